#include "StopAll.h"

#include <functional>

#include "AllOff.h"
#include "ApplyGasPathStep.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FrameHooks.h"
#include "Prompts.h"
#include "TimerIds.h"

namespace {
struct Activity {
  std::function<bool()> on;
  const char* question;
  std::function<void()> stop;  // clears the activity's flag and stops it
};

// A zone belongs to the commanded gas-path state, so it is switched off
// through the one writer of that state; the frame goes without a pause.
void ZoneOff(CKIVDoc& doc, CommandSender& commands, int zone) {
  GasPathStep next = CommandedGasPath(doc);
  next.zoneOn[zone] = 0;
  NoPause noPause;
  ApplyGasPathStep(doc, next, commands, noPause);
}
}  // namespace

bool ConfirmStopAll(CKIVDoc& doc, CommandSender& commands, Pause& pause, Prompts& prompts,
                    FrameHooks& frame) {
  auto zone = [&](int z, const char* question) {
    return Activity{[&doc, z] { return doc.m_zoneOn[z] != 0; }, question,
                    [&doc, &commands, z] { ZoneOff(doc, commands, z); }};
  };
  const Activity activities[] = {
      {[&] { return doc.m_uaeRunning != 0; }, "自定义实验将停止！",
       [&] {
         doc.m_uaeRunning = 0;
         frame.StopTimer(timer_id::kRunner);
         AllOff(doc, commands, pause);
       }},
      {[&] { return doc.m_programRunning != 0; }, "程序升温将停止！",
       [&] {
         doc.m_programRunning = 0;
         commands.HeatStop();
       }},
      zone(0, "TCD升温将停止！"),
      zone(1, "六通阀升温将停止！"),
      zone(2, "蒸汽发生器升温将停止！"),
      zone(3, "管路升温将停止！"),
      {[&] { return doc.m_coldOn != 0; }, "低温控制将停止！",
       [&] {
         doc.m_coldOn = 0;
         commands.ColdTrapOff();
       }},
  };
  for (const Activity& activity : activities) {
    if (!activity.on()) continue;
    if (prompts.Message(kNoticeTitle, QString::fromUtf8(activity.question), PromptIcon::Information,
                        PromptButtons::OkCancel) != PromptAnswer::Ok)
      return false;
    activity.stop();
  }
  return true;
}
