/*
 * Keeps the prompt and tooltip of each command in one string split by a newline, and looks them up
 * by identifier. CommandString finds and translates the whole entry, and CommandPrompt and
 * CommandTooltip each cut their half from it through Half. Shortcuts are separate and come from a
 * switch. An unknown identifier gives empty results throughout, so callers need no check of their
 * own.
 */
#include "CommandIds.h"

#include <QCoreApplication>
#include <QStringList>
#include <map>

namespace {
// Built on the first call and shared afterwards. The texts here are only marked for translation;
// the lookup happens in CommandString. The separator and the range kLookFirst to kLookLast have no
// entry.
const std::map<int, const char*>& Table() {
  static const std::map<int, const char*> table = {
      {cmd::kOpen, QT_TRANSLATE_NOOP("CommandIds", "打开现有数据文件\n打开")},
      {cmd::kClose, QT_TRANSLATE_NOOP("CommandIds", "关闭活动页面\n关闭")},
      {cmd::kSaveData, QT_TRANSLATE_NOOP("CommandIds", "保存当前页面的数据\n保存数据")},
      {cmd::kExit, QT_TRANSLATE_NOOP("CommandIds", "退出应用程序\n退出")},
      {cmd::kAbout, QT_TRANSLATE_NOOP("CommandIds", "显示程序信息、版本号和版权\n关于")},
      {cmd::kUserGuide, QT_TRANSLATE_NOOP("CommandIds", "打开用户指南\n用户指南")},
      {cmd::kZoomIn, QT_TRANSLATE_NOOP("CommandIds", "放大曲线\n放大")},
      {cmd::kZoomOut, QT_TRANSLATE_NOOP("CommandIds", "缩小曲线\n缩小")},
      {cmd::kHZoomOut, QT_TRANSLATE_NOOP("CommandIds", "横向缩小曲线\n横向缩小")},
      {cmd::kHZoomIn, QT_TRANSLATE_NOOP("CommandIds", "横向放大曲线\n横向放大")},
      {cmd::kVZoomOut, QT_TRANSLATE_NOOP("CommandIds", "纵向缩小曲线\n纵向缩小")},
      {cmd::kVZoomIn, QT_TRANSLATE_NOOP("CommandIds", "纵向放大曲线\n纵向放大")},
      {cmd::kZero, QT_TRANSLATE_NOOP("CommandIds", "以当前信号为零点\n调零")},
      {cmd::kCutPeak, QT_TRANSLATE_NOOP("CommandIds", "在曲线上选取峰的起点和终点\n切峰")},
      {cmd::kDelete, QT_TRANSLATE_NOOP("CommandIds", "删除曲线上选取的区域\n删除")},
      {cmd::kRestore, QT_TRANSLATE_NOOP("CommandIds", "恢复上次删除的区域\n恢复")},
      {cmd::kRuler, QT_TRANSLATE_NOOP("CommandIds", "显示光标处的读数\n标尺")},
      {cmd::kFlip, QT_TRANSLATE_NOOP("CommandIds", "翻转信号极性\n翻转")},
      {cmd::kDenoise, QT_TRANSLATE_NOOP("CommandIds", "将曲线上选取的区域拉直\n降噪")},
      {cmd::kGasPath, QT_TRANSLATE_NOOP("CommandIds", "打开气路控制面板\n气路控制")},
      {cmd::kHeating, QT_TRANSLATE_NOOP("CommandIds", "设置并启动程序升温\n升温")},
      {cmd::kStop, QT_TRANSLATE_NOOP("CommandIds", "停止自动化、升温\n停止")},
      {cmd::kReport, QT_TRANSLATE_NOOP("CommandIds", "计算所选峰并生成报告\n报告")},
      {cmd::kExpInfo, QT_TRANSLATE_NOOP("CommandIds", "填写实验信息\n实验信息")},
      {cmd::kDatabase, QT_TRANSLATE_NOOP("CommandIds", "数据库\n数据库")},
      {cmd::kUserProgram,
       QT_TRANSLATE_NOOP("CommandIds", "编辑并运行自定义编程实验\n自定义编程实验")},
      {cmd::kTempLine, QT_TRANSLATE_NOOP("CommandIds", "处理温度线\n温度线处理")},
      {cmd::kVoltage, QT_TRANSLATE_NOOP("CommandIds", "以电压显示曲线\n电压处理")},
      {cmd::kConcPercent, QT_TRANSLATE_NOOP("CommandIds", "以浓度(%)显示曲线\n浓度(%)处理")},
      {cmd::kConcPpm, QT_TRANSLATE_NOOP("CommandIds", "以浓度(ppm)显示曲线\n浓度(ppm)处理")},
      {cmd::kConcMgM3, QT_TRANSLATE_NOOP("CommandIds", "以浓度(mg/m3)显示曲线\n浓度(mg/m3)处理")},
      {cmd::kSettings, QT_TRANSLATE_NOOP("CommandIds", "设置仪器参数\n设置")},
      {cmd::kControl, QT_TRANSLATE_NOOP("CommandIds", "控制电炉的位置\n控制")},
      {cmd::kShow, QT_TRANSLATE_NOOP("CommandIds", "显示仪器的全部读数\n显示")},
      {cmd::kStatusBar, QT_TRANSLATE_NOOP("CommandIds", "显示或隐藏状态栏\n切换状态栏")},
      {cmd::kToolbar, QT_TRANSLATE_NOOP("CommandIds", "显示或隐藏工具栏\n切换工具栏")},
  };
  return table;
}

// Part 0 is the prompt and part 1 the tooltip: "放大曲线\n放大" gives "放大曲线" and "放大". An unknown id
// splits into a single empty part, so part 1 fails the size test and is empty too. A translation
// must keep the newline, or its tooltip disappears.
QString Half(int id, int which) {
  const QStringList parts = CommandString(id).split(QLatin1Char('\n'));
  return which < parts.size() ? parts[which] : QString();
}
}  // namespace

QString CommandString(int id) {
  auto it = Table().find(id);
  // The context must equal the one in the table's QT_TRANSLATE_NOOP marks, otherwise the source
  // text is returned. Translating on each call picks up the translators installed at that moment.
  return it == Table().end() ? QString() : QCoreApplication::translate("CommandIds", it->second);
}
QString CommandPrompt(int id) {
  return Half(id, 0);
}
QString CommandTooltip(int id) {
  return Half(id, 1);
}

// An empty sequence means no accelerator, so the result can be set on an action without a test.
QKeySequence CommandShortcut(int id) {
  switch (id) {
    case cmd::kOpen:
      return QKeySequence(Qt::CTRL | Qt::Key_O);
    case cmd::kSaveData:
      return QKeySequence(Qt::CTRL | Qt::Key_S);
    case cmd::kUserGuide:
      return QKeySequence(Qt::Key_F1);
    default:
      return {};
  }
}
