#include "StopAll.h"

#include <functional>

#include "AllOff.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "FrameHooks.h"
#include "Prompts.h"

namespace {
struct Activity {
  std::uint8_t& on;
  const char* question;
  std::function<void()> stop;
};
}  // namespace

bool ConfirmStopAll(CKIVDoc& doc, CommandSender& commands, Pause& pause, Prompts& prompts,
                    FrameHooks& frame) {
  const Activity activities[] = {
      {doc.m_uaeRunning, "自定义实验将停止！",
       [&] {
         frame.StopTimer(kRunnerTimer);
         AllOff(doc, commands, pause);
       }},
      {doc.m_programRunning, "程序升温将停止！", [&] { commands.HeatStop(); }},
      {doc.m_zoneOn[0], "TCD升温将停止！", [&] { commands.ZoneOff(0); }},
      {doc.m_zoneOn[1], "六通阀升温将停止！", [&] { commands.ZoneOff(1); }},
      {doc.m_zoneOn[2], "蒸汽发生器升温将停止！", [&] { commands.ZoneOff(2); }},
      {doc.m_zoneOn[3], "管路升温将停止！", [&] { commands.ZoneOff(3); }},
      {doc.m_coldOn, "低温控制将停止！", [&] { commands.ColdTrapOff(); }},
  };
  for (const Activity& activity : activities) {
    if (activity.on == 0) continue;
    if (prompts.Message(kNoticeTitle, QString::fromUtf8(activity.question), PromptIcon::Information,
                        PromptButtons::OkCancel) != PromptAnswer::Ok)
      return false;
    activity.on = 0;
    activity.stop();
  }
  return true;
}
