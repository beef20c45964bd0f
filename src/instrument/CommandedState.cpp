/*
 * Rebuilds what the instrument was told to do from the bytes of the frames sent to it, one frame
 * at a time. ApplySentFrame picks the decoder by receiver, and a frame that matches no known form
 * leaves the state as it was. The state can be written as one line of text, read back with strict
 * checks, and described in words for the user. Writing and reading share EachNumber, so their
 * field order cannot drift apart.
 */
#include "CommandedState.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <sstream>
#include <vector>

#include "CommandLimits.h"

namespace {
constexpr std::uint8_t kValve = 0x3A, kSixPort = 0x38, kDetector = 0x3B, kFurnace = 0x39;
constexpr std::uint8_t kHeat = 0x40, kFirstZone = 0x41, kCold = 0x47;
constexpr std::uint8_t kFlow = 0x4A;
constexpr std::uint8_t kOn = 0x30, kOff = 0x31;

// High byte first: 0x01 0x2C gives 300. The caller must have checked the length.
int Word(std::span<const std::uint8_t> f, std::size_t at) {
  return (f[at] << 8) | f[at + 1];
}

// Looks for the trailer where a frame of this length ends; bytes after it are ignored.
bool Trailed(std::span<const std::uint8_t> f, std::size_t length) {
  return f.size() >= length && f[length - 2] == 0xFF && f[length - 1] == 0xFC;
}

// Tells the frame forms apart by trailer position, shortest first, then by letter. Once the 4-byte
// form matches, the longer ones are not tried, even if the letter is unknown.
void ApplyInstrument(CommandedState& s, std::span<const std::uint8_t> f) {
  const std::uint8_t letter = f[0];
  if (Trailed(f, 4)) {
    const int arg = f[1];
    // Switching on counts from 0x10 and switching off from 0x30, so 0x12 sets output 2 and 0x32
    // clears it.
    if (letter == kValve && arg >= 0x10 && arg < 0x10 + kOutputCount)
      s.outputs[arg - 0x10] = 1;
    else if (letter == kValve && arg >= 0x30 && arg < 0x30 + kOutputCount)
      s.outputs[arg - 0x30] = 0;
    else if (letter == kSixPort && (arg == 0x10 || arg == 0x11))
      s.sixPort[arg - 0x10] = 1;
    else if (letter == kSixPort && (arg == 0x20 || arg == 0x21))
      s.sixPort[arg - 0x20] = 0;
    else if (letter == kDetector && (arg == 0x10 || arg == 0x20))
      s.detector = arg == 0x10;
    else if (letter == kFurnace && (arg == 0x10 || arg == 0x20))
      s.furnaceUp = arg == 0x10;
    else if (letter == kFurnace && (arg == 0x30 || arg == 0x40))
      s.furnaceForward = arg == 0x30;
    return;
  }
  if (Trailed(f, 6) && (letter >= kFirstZone && letter < kFirstZone + kZoneCount)) {
    const int zone = letter - kFirstZone;
    // Off keeps the last temperature, and any other switch byte changes nothing.
    if (f[3] == kOn) {
      s.zoneOn[zone] = 1;
      s.zoneTemp[zone] = Word(f, 1);
    } else if (f[3] == kOff) {
      s.zoneOn[zone] = 0;
    }
    return;
  }
  if (Trailed(f, 6) && letter == kCold) {
    if (f[3] == kOn) {
      s.coldOn = 1;
      // The frame carries the setpoint without its sign: 80 is stored as -80.
      s.coldTemp = -Word(f, 1);
    } else if (f[3] == kOff) {
      s.coldOn = 0;
    }
    return;
  }
  if (!Trailed(f, 10) || letter != kHeat) return;
  const int segment = f[1];
  // Segment 0 carries no segment data but starts or stops the program. Either one ends loading, so
  // the next segment frame clears the old list.
  if (segment == 0) {
    if (f[7] == kOn) s.heating = true;
    if (f[7] == kOff) s.heating = false;
    if (f[7] == kOn || f[7] == kOff) s.loading = false;
    return;
  }
  // The number indexes the segment array below, so larger ones are dropped.
  if (segment > kMaxHeatSegments) return;
  // The first segment after a start or stop begins a new program.
  if (!s.loading) {
    s.segmentCount = 0;
    s.segments = {};
    s.loading = true;
  }
  s.segments[segment - 1] = {Word(f, 2), f[4], Word(f, 5)};
  // Keeps the highest number seen, so sending segment 2 again after segment 3 leaves the count at
  // 3.
  s.segmentCount = std::max(s.segmentCount, segment);
}

void ApplyFlowModule(CommandedState& s, std::span<const std::uint8_t> f) {
  if (f[0] == kFlow && Trailed(f, 10) && f[1] < kGasChannelCount)
    s.flows[f[1]] = {Word(f, 6), f[2], f[3], f[4], f[5]};
}

// The state's numbers in one fixed order, for writing and reading alike.
template <class Visit>
void EachNumber(CommandedState& s, Visit visit) {
  // This order is the text format. A changed number of fields is refused on reading, but two
  // swapped fields would be misread from text written earlier under the same tag.
  visit(s.segmentCount);
  for (auto& seg : s.segments) {
    visit(seg.target);
    visit(seg.rate);
    visit(seg.hold);
  }
  visit(s.heating);
  visit(s.loading);
  for (auto& flow : s.flows) {
    visit(flow.flow);
    visit(flow.gasA);
    visit(flow.percentA);
    visit(flow.gasB);
    visit(flow.percentB);
  }
  for (auto& v : s.outputs) visit(v);
  for (auto& v : s.sixPort) visit(v);
  visit(s.detector);
  for (auto& v : s.zoneOn) visit(v);
  for (auto& v : s.zoneTemp) visit(v);
  visit(s.coldOn);
  visit(s.coldTemp);
  visit(s.furnaceUp);
  visit(s.furnaceForward);
  visit(s.runActive);
  visit(s.runPosition);
  visit(s.runStep);
}

constexpr char kStateTag[] = "S1";

struct CommandedText {
  Q_DECLARE_TR_FUNCTIONS(CommandedState)
};

QString ChannelName(int channel) {
  return QStringLiteral("MFC-%1").arg(channel + 1);
}
}  // namespace

// The target of the last segment, not the highest one: 300 followed by 120 gives 120.
std::int32_t CommandedState::HeatTarget() const {
  return segmentCount > 0 ? segments[segmentCount - 1].target : 0;
}

bool CommandedState::AnyFlow() const {
  return std::any_of(flows.begin(), flows.end(), [](const Flow& f) { return f.flow > 0; });
}

// Segments that are loaded but not started do not count, nor does the furnace's position.
bool CommandedState::AnythingOn() const {
  auto on = [](const auto& values) {
    return std::any_of(values.begin(), values.end(), [](auto v) { return v != 0; });
  };
  return heating || AnyFlow() || on(outputs) || on(sixPort) || detector || on(zoneOn) || coldOn ||
         runActive;
}

void ApplySentFrame(CommandedState& state, Peer to, std::span<const std::uint8_t> bytes) {
  // Both decoders read the first byte without checking.
  if (bytes.empty()) return;
  if (to == Peer::Instrument) ApplyInstrument(state, bytes);
  if (to == Peer::FlowModule) ApplyFlowModule(state, bytes);
}

std::string EncodeCommandedState(const CommandedState& state) {
  std::ostringstream out;
  out << kStateTag;
  // EachNumber takes a state it may change, so a const one has to be copied.
  CommandedState copy = state;
  // The cast makes byte-sized fields print as digits instead of characters.
  EachNumber(copy, [&out](auto& v) { out << ' ' << static_cast<std::int64_t>(v); });
  return out.str();
}

std::optional<CommandedState> DecodeCommandedState(const std::string& text) {
  std::istringstream in(text);
  std::string tag;
  if (!(in >> tag) || tag != kStateTag) return std::nullopt;
  std::vector<std::int64_t> numbers;
  std::int64_t n = 0;
  while (in >> n) numbers.push_back(n);
  // The loop also ends at something that is not a number; text left over there means the line is
  // damaged.
  if (!in.eof()) return std::nullopt;
  CommandedState state;
  std::size_t count = 0;
  // A dry pass over a fresh state gets the expected count from EachNumber itself, so it follows
  // when fields are added.
  EachNumber(state, [&count](auto&) { ++count; });
  if (numbers.size() != count) return std::nullopt;
  std::size_t at = 0;
  bool fits = true;
  EachNumber(state, [&](auto& v) {
    using T = std::remove_reference_t<decltype(v)>;
    const std::int64_t value = numbers[at++];
    // The visitor cannot stop the walk, so a misfit is only noted here and the whole state refused
    // afterwards.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
      fits = false;
    v = static_cast<T>(value);
  });
  // HeatTarget and AdoptHeating index the segments by this count, so one outside the array must
  // not get through.
  if (!fits || state.segmentCount < 0 || state.segmentCount > kMaxHeatSegments) return std::nullopt;
  return state;
}

// Lists only what is on, so the text is empty when nothing is. Channels, six-port valves and the
// run position count from 0 inside and are shown from 1.
QString DescribeCommanded(const CommandedState& s) {
  QStringList parts;
  if (s.heating) parts << CommandedText::tr("仪器可能仍在升温（目标 %1 ℃）").arg(s.HeatTarget());
  for (int c = 0; c < kGasChannelCount; ++c)
    if (s.flows[c].flow > 0)
      parts << CommandedText::tr("%1 通气 %2 ml/min").arg(ChannelName(c)).arg(s.flows[c].flow);
  if (s.detector) parts << CommandedText::tr("检测器开启");
  for (int z = 0; z < kZoneCount; ++z)
    if (s.zoneOn[z]) parts << QStringLiteral("%1 %2 ℃").arg(ZoneName(z)).arg(s.zoneTemp[z]);
  if (s.coldOn) parts << CommandedText::tr("低温控制 %1 ℃").arg(s.coldTemp);
  // Outputs are reported as a number of open valves, not one by one.
  int open = 0;
  for (auto v : s.outputs) open += v != 0;
  if (open > 0) parts << CommandedText::tr("%1 路阀门打开").arg(open);
  for (int v = 0; v < kSixPortValveCount; ++v)
    if (s.sixPort[v]) parts << CommandedText::tr("六通阀%1 在进样位置").arg(v + 1);
  if (s.runActive) parts << CommandedText::tr("自定义实验进行到第 %1 步").arg(s.runPosition + 1);
  return parts.join(CommandedText::tr("、"));
}
