/*
 * Walks a fixed table of activities, asks about those that are on and stops them one at a time.
 * The table's order is the order of the questions: the user-programmed run comes first, since
 * ending it may switch off what the later rows would ask about. Zones are switched off through the
 * gas-path state; heating and flows are judged from the instrument evidence when it is given.
 */
#include "StopAll.h"

#include <QCoreApplication>
#include <functional>

#include "AllOff.h"
#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "CommandedMirrors.h"
#include "FrameHooks.h"
#include "LiveReadings.h"
#include "Prompts.h"
#include "TimerIds.h"

namespace {
// on is called just before its question would be shown, not when the table is built, so an
// activity that an earlier stop already ended is skipped.
struct Activity {
  std::function<bool()> on;
  const char* question;
  std::function<void()> stop;  // clears the activity's flag and stops it
};

// A zone belongs to the commanded gas-path state, so it is switched off
// through the one writer of that state; the frame goes without a pause.
void ZoneOff(CKIVDoc& doc, CommandSender& commands, int zone) {
  // Starts from the full commanded state so that nothing but this zone's flag differs.
  GasPathStep next = CommandedGasPath(doc);
  next.zoneOn[zone] = 0;
  NoPause noPause;
  ApplyGasPathStep(doc, next, commands, noPause);
}

bool Heating(const CKIVDoc& doc, const InstrumentEvidence& evidence) {
  // Without both parts of the evidence the program flag alone decides. Flowing has no such
  // fallback and then answers no, so flows are not offered for stopping.
  if (!evidence.commanded || !evidence.readings) return doc.m_programRunning != 0;
  return MayBeHeating(doc, *evidence.commanded, *evidence.readings);
}

bool Flowing(const CKIVDoc& doc, const InstrumentEvidence& evidence) {
  return evidence.commanded && evidence.readings &&
         MayBeFlowing(doc, *evidence.commanded, *evidence.readings);
}
}  // namespace

bool ConfirmStopAll(CKIVDoc& doc, CommandSender& commands, Pause& pause, Prompts& prompts,
                    FrameHooks& frame, const std::function<void()>& endRun,
                    const InstrumentEvidence& evidence) {
  auto zone = [&](int z, const char* question) {
    // z is captured by value because the parameter is gone once this lambda returns.
    return Activity{[&doc, z] { return doc.m_zoneOn[z] != 0; }, question,
                    [&doc, &commands, z] { ZoneOff(doc, commands, z); }};
  };
  const Activity activities[] = {
      {[&] { return doc.m_uaeRunning != 0; },
       QT_TRANSLATE_NOOP("StopAll", "自定义实验将停止！已记录的数据将保存为未完成实验。"),
       [&] {
         // A given endRun takes over the whole ending; the flag, the timer and AllOff below are
         // for callers without one.
         if (endRun) return endRun();
         doc.m_uaeRunning = 0;
         frame.StopTimer(timer_id::kRunner);
         AllOff(doc, commands, pause);
       }},
      {[&] { return Heating(doc, evidence); }, QT_TRANSLATE_NOOP("StopAll", "程序升温将停止！"),
       [&] {
         doc.m_programRunning = 0;
         commands.HeatStop();
       }},
      {[&] { return Flowing(doc, evidence); }, QT_TRANSLATE_NOOP("StopAll", "气体流量将停止！"),
       [&] { StopFlows(doc, commands); }},
      zone(0, QT_TRANSLATE_NOOP("StopAll", "TCD升温将停止！")),
      zone(1, QT_TRANSLATE_NOOP("StopAll", "六通阀升温将停止！")),
      zone(2, QT_TRANSLATE_NOOP("StopAll", "蒸汽发生器升温将停止！")),
      zone(3, QT_TRANSLATE_NOOP("StopAll", "管路升温将停止！")),
      {[&] { return doc.m_coldOn != 0; }, QT_TRANSLATE_NOOP("StopAll", "低温控制将停止！"),
       [&] {
         doc.m_coldOn = 0;
         commands.ColdTrapOff();
       }},
  };
  for (const Activity& activity : activities) {
    if (!activity.on()) continue;
    // Cancel leaves this activity running, but those agreed to earlier stay stopped.
    if (prompts.Message(NoticeTitle(), QCoreApplication::translate("StopAll", activity.question),
                        PromptIcon::Information, PromptButtons::OkCancel) != PromptAnswer::Ok)
      return false;
    activity.stop();
  }
  return true;
}
