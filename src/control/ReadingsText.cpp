#include "ReadingsText.h"

namespace {

QString Format(const char* format, float value) {
  return QString::asprintf(format, static_cast<double>(value));
}

QString Format(const char* format, int channel, float value) {
  return QString::asprintf(format, channel, static_cast<double>(value));
}

}  // namespace

std::array<QString, kReadingsTextCount> ReadingsTexts(const LiveReadings& r) {
  std::array<QString, kReadingsTextCount> texts;
  int i = 0;
  texts[i++] = Format("TCD温度：%.1f℃", r.tcdTemp.load());
  texts[i++] = Format("六通阀温度：%.1f℃", r.sixPortValveTemp.load());
  texts[i++] = Format("蒸汽发生器温度：%.1f℃", r.steamGenTemp.load());
  texts[i++] = Format("仪器内部温度：%.1f℃", r.internalTemp.load());
  texts[i++] = Format("管路温度：%.1f℃", r.lineTemp.load());
  texts[i++] = Format("炉体1温度：%.1f℃", r.furnace1Temp.load());
  texts[i++] = Format("炉体2温度：%.1f℃", r.furnace2Temp.load());
  for (int c = 0; c < kPressureChannels; ++c)
    texts[i++] = Format("通道%d压力：%.1fkpa", c + 1, r.pressure[c].load());
  for (int c = 0; c < kFlowChannels; ++c)
    texts[i++] = Format("通道%d流量：%.1fml", c + 1, r.flow[c].load());
  return texts;
}
