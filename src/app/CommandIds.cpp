#include "CommandIds.h"

#include <QStringList>
#include <map>

namespace {
const std::map<int, const char*>& Table() {
  static const std::map<int, const char*> table = {
      {cmd::kOpen, "打开现有数据文件\n打开"},
      {cmd::kClose, "关闭活动页面\n关闭"},
      {cmd::kSaveData, "保存当前页面的数据\n保存数据"},
      {cmd::kExit, "退出应用程序\n退出"},
      {cmd::kAbout, "显示程序信息、版本号和版权\n关于"},
      {cmd::kZoomIn, "放大曲线\n放大"},
      {cmd::kZoomOut, "缩小曲线\n缩小"},
      {cmd::kHZoomOut, "横向缩小曲线\n横向缩小"},
      {cmd::kHZoomIn, "横向放大曲线\n横向放大"},
      {cmd::kVZoomOut, "纵向缩小曲线\n纵向缩小"},
      {cmd::kVZoomIn, "纵向放大曲线\n纵向放大"},
      {cmd::kZero, "以当前信号为零点\n调零"},
      {cmd::kCutPeak, "在曲线上选取峰的起点和终点\n切峰"},
      {cmd::kDelete, "删除曲线上选取的区域\n删除"},
      {cmd::kRestore, "恢复上次删除的区域\n恢复"},
      {cmd::kRuler, "显示光标处的读数\n标尺"},
      {cmd::kFlip, "翻转信号极性\n翻转"},
      {cmd::kDenoise, "将曲线上选取的区域拉直\n降噪"},
      {cmd::kGasPath, "打开气路控制面板\n气路控制"},
      {cmd::kHeating, "设置并启动程序升温\n升温"},
      {cmd::kStop, "停止自动化、升温\n停止"},
      {cmd::kReport, "计算所选峰并生成报告\n报告"},
      {cmd::kExpInfo, "填写实验信息\n实验信息"},
      {cmd::kDatabase, "数据库\n数据库"},
      {cmd::kUserProgram, "编辑并运行自定义编程实验\n自定义编程实验"},
      {cmd::kTempLine, "处理温度线\n温度线处理"},
      {cmd::kVoltage, "以电压显示曲线\n电压处理"},
      {cmd::kConcPercent, "以浓度(%)显示曲线\n浓度(%)处理"},
      {cmd::kConcPpm, "以浓度(ppm)显示曲线\n浓度(ppm)处理"},
      {cmd::kConcMgM3, "以浓度(mg/m3)显示曲线\n浓度(mg/m3)处理"},
      {cmd::kSettings, "设置仪器参数\n设置"},
      {cmd::kControl, "控制电炉的位置\n控制"},
      {cmd::kShow, "显示仪器的全部读数\n显示"},
      {cmd::kStatusBar, "显示或隐藏状态栏\n切换状态栏"},
      {cmd::kToolbar, "显示或隐藏工具栏\n切换工具栏"},
  };
  return table;
}

QString Half(int id, int which) {
  const QStringList parts = CommandString(id).split(QLatin1Char('\n'));
  return which < parts.size() ? parts[which] : QString();
}
}  // namespace

QString CommandString(int id) {
  auto it = Table().find(id);
  return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}
QString CommandPrompt(int id) {
  return Half(id, 0);
}
QString CommandTooltip(int id) {
  return Half(id, 1);
}

QKeySequence CommandShortcut(int id) {
  switch (id) {
    case cmd::kOpen:
      return QKeySequence(Qt::CTRL | Qt::Key_O);
    case cmd::kSaveData:
      return QKeySequence(Qt::CTRL | Qt::Key_S);
    default:
      return {};
  }
}
