#pragma once
// The wire bytes as the simulated peers see them: the command letters the
// program sends, and the encoding of the frames the peers send back. Numbers
// on the wire are big-endian; most frames end in the trailer FF FC.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ReadingsModel.h"
#include "SensorFaults.h"

namespace kivsim {

inline constexpr std::uint8_t kTrailerHigh = 0xFF;
inline constexpr std::uint8_t kTrailerLow = 0xFC;

// Commands from the program.
inline constexpr std::uint8_t kValveLetter = 0x3A;
inline constexpr std::uint8_t kPortValveLetter = 0x38;
inline constexpr std::uint8_t kTcdLetter = 0x3B;
inline constexpr std::uint8_t kFurnaceLetter = 0x39;
inline constexpr std::uint8_t kOvershootLetter = 0x49;
inline constexpr std::uint8_t kBridgeVoltageLetter = 0x3C;
inline constexpr std::uint8_t kHeatLetter = 0x40;
inline constexpr std::uint8_t kZoneALetter = 0x41;  // zones A..D are 0x41..0x44
inline constexpr std::uint8_t kColdTrapLetter = 0x47;
inline constexpr std::uint8_t kPollLetter = 0x44;  // 'D', also zone D's letter
inline constexpr std::uint8_t kLinkLetter = 0xEE;
inline constexpr std::uint8_t kFlowLetter = 0x4A;
inline constexpr std::uint8_t kPurgeLetter = 0x3D;
inline constexpr std::uint8_t kFlowRangeLetter = 0x3E;

inline constexpr std::uint8_t kHelloCode = 0x37;
inline constexpr std::uint8_t kByeCode = 0x48;
inline constexpr std::uint8_t kZoneOnMark = 0x30;
inline constexpr std::uint8_t kZoneOffMark = 0x31;
inline constexpr std::uint8_t kHeatStartMark = 0x30;
inline constexpr std::uint8_t kHeatStopMark = 0x31;

inline constexpr std::size_t kShortFrameSize = 4;
inline constexpr std::size_t kZoneFrameSize = 6;
inline constexpr std::size_t kLongFrameSize = 10;

// Frames to the program.
inline constexpr std::uint8_t kSampleLetter = 0x60;
inline constexpr std::size_t kSampleFrameSize = 7;
inline constexpr std::size_t kReadingFrameSize = 6;
// The program turns a raw detector count into µV as raw × 10 V / (2³¹ − 1).
inline constexpr double kMicroVoltsPerCount = 0.0023283064376228985 * 2.0;
inline constexpr std::uint16_t kNegativeBedFlag = 0x8000;
inline constexpr int kReadingsPerAnswer = 15;  // 'a'..'o'
inline constexpr std::uint8_t kGoodStatus = 0x00;
inline constexpr std::uint8_t kFaultStatus = 0x01;  // any non-zero status is a fault
inline constexpr std::uint8_t kAlarmClearCode = 0;
inline constexpr std::size_t kAlarmFrameSize = 4;

// Spectrometer message from the program.
inline constexpr std::size_t kMsMessageSize = 106;
inline constexpr std::size_t kMsRunStateOffset = 41;
inline constexpr std::size_t kMsEndOffset = 101;
inline constexpr std::array<std::uint8_t, 13> kMsHeader = {'Z', 'e', 'z', 'a', 'd', 'E', 'z',
                                                           'a', 'v', 'A', 'r', 'u', 0};
inline constexpr std::array<std::uint8_t, 5> kMsEnd = {'D', 'o', 'n', 'e', 0};

// The raw count whose conversion, truncated toward zero, gives microVolts
// rounded to a whole µV.
std::int32_t SampleCount(double microVolts);
// The tenths the reading frames carry, rounded and clamped to 0..0xFFFF.
std::uint16_t ReadingTenths(double value);
// The bed temperature in sign-magnitude tenths (below zero: 0x8000 | tenths).
std::uint16_t BedTenths(double celsius);

void AppendSample(std::vector<std::uint8_t>& out, double microVolts);
void AppendReading(std::vector<std::uint8_t>& out, char letter, std::uint16_t tenths,
                   std::uint8_t status = kGoodStatus);
// EE code FF FC.
void AppendAlarm(std::vector<std::uint8_t>& out, std::uint8_t code);

// The samples, then one frame each of 'a'..'o'. A faulty sensor's frame
// carries the fault status and no value.
std::vector<std::uint8_t> EncodeInstrumentAnswer(const InstrumentReadings& readings,
                                                 const SensorFaults& faults = {});
// One frame each of 'p', 'q', 'r'; and 's' (the fourth flow channel, which
// this flow module does not have) only while its sensor reports a fault.
std::vector<std::uint8_t> EncodeFlowAnswer(const FlowReadings& readings,
                                           const SensorFaults& faults = {});
// One frame each of 't', 'u', 'v', 'w'.
std::vector<std::uint8_t> EncodeRelayedFlows(const RelayedReadings& readings);

}  // namespace kivsim
