/*
 * Builds the window's lines by joining a translated name to a number formatted apart from it. Each
 * value is loaded separately, so the texts need not all come from the same moment.
 */
#include "ReadingsText.h"

#include <QCoreApplication>

namespace {

struct Label {
  Q_DECLARE_TR_FUNCTIONS(ReadingsText)
};

// The name is translated, the number keeps its printf form in either language.
QString Format(const QString& name, const char* number, float value) {
  return name + QString::asprintf(number, static_cast<double>(value));
}

}  // namespace

std::array<QString, kReadingsTextCount> ReadingsTexts(const LiveReadings& r) {
  std::array<QString, kReadingsTextCount> texts;
  // The running index ties the order of these statements to the display order; one more line needs
  // a larger kReadingsTextCount, or the last writes pass the array's end.
  int i = 0;
  texts[i++] = Format(Label::tr("TCD温度："), "%.1f℃", r.tcdTemp.load());
  texts[i++] = Format(Label::tr("六通阀温度："), "%.1f℃", r.sixPortValveTemp.load());
  texts[i++] = Format(Label::tr("蒸汽发生器温度："), "%.1f℃", r.steamGenTemp.load());
  texts[i++] = Format(Label::tr("仪器内部温度："), "%.1f℃", r.internalTemp.load());
  texts[i++] = Format(Label::tr("管路温度："), "%.1f℃", r.lineTemp.load());
  texts[i++] = Format(Label::tr("炉体1温度："), "%.1f℃", r.furnace1Temp.load());
  texts[i++] = Format(Label::tr("炉体2温度："), "%.1f℃", r.furnace2Temp.load());
  for (int c = 0; c < kPressureChannels; ++c)
    texts[i++] = Format(Label::tr("通道%1压力：").arg(c + 1), "%.1fkpa", r.pressure[c].load());
  for (int c = 0; c < kFlowChannels; ++c)
    texts[i++] = Format(Label::tr("通道%1流量：").arg(c + 1), "%.1fml", r.flow[c].load());
  return texts;
}
