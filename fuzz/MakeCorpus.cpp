// Writes the seed corpora of the fuzz harnesses: a few small, valid files of
// every kind a reader takes, made by the program's own writers, and a few
// byte streams of every connection.
//
//   kiv_fuzz_corpus DIR     writes DIR/<harness>/<seed>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "BinaryWriter.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "ConcFile.h"
#include "CrashSnapshot.h"
#include "EquationFile.h"
#include "FrameSink.h"
#include "Pause.h"
#include "ReportFiles.h"
#include "SeriesFiles.h"
#include "SettingsFile.h"
#include "UaeProgramEdit.h"
#include "UaeTemplate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A default QDir points at the working directory, so main must set this before any seed function
// runs, or the seeds would land there.
QDir g_root;

// Creates the harness folder on each call, which does nothing if it already exists. Writers that
// open the path themselves, such as SaveCalibration and QImage::save, therefore find it in place.
QString SeedPath(const char* harness, const char* seed) {
  g_root.mkpath(QString::fromLatin1(harness));
  return g_root.filePath(QString::fromLatin1(harness) + QLatin1Char('/') + QLatin1String(seed));
}

// A short write counts as a failure just like a file that won't open. Either ends the whole run
// with status 1, so later seeds are not written.
void Write(const char* harness, const char* seed, QByteArrayView bytes) {
  QFile file(SeedPath(harness, seed));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(bytes.data(), bytes.size()) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s/%s\n", harness, seed);
    std::exit(1);
  }
}

void Write(const char* harness, const char* seed, const Bytes& bytes) {
  Write(harness, seed,
        QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qsizetype>(bytes.size())));
}

// Joins the bytes of successive sends into one stream and ignores the peer, so frames lie back to
// back as on a connection.
class RecordingSink : public FrameSink {
 public:
  void Send(Peer, std::span<const std::uint8_t> bytes) override {
    frames.insert(frames.end(), bytes.begin(), bytes.end());
  }
  Bytes frames;
};

// Returns at once, so a wait requested through it costs the corpus run no time.
class NoPause : public Pause {
 public:
  void Wait(std::chrono::milliseconds) override {}
};

// Appends, so the document must start empty to hold exactly this many samples. The signal is a
// seven-sample sawtooth on a falling base: sample 6 is 200 + 240 - 18 = 422, sample 7 drops to
// 179.
void FillSeries(CKIVDoc& doc, int samples) {
  for (int i = 0; i < samples; ++i) {
    doc.m_voltage.push_back(200 + 40 * (i % 7) - 3 * i);
    doc.m_temperature.push_back(25.0f + 0.5f * static_cast<float>(i));
  }
}

void Streams() {
  // Instrument: a sample, readings good and faulty, an alarm, the tube lock,
  // the ignored letter, and stray bytes between frames.
  const Bytes instrument = {0x60, 0x01, 0x02, 0x03, 0x04, 0xFF, 0xFC, 'a',  0x00, 0x01, 0xF4, 0xFF,
                            0xFC, 'a',  0x00, 0x80, 0x64, 0xFF, 0xFC, 'b',  0x01, 0x00, 0x00, 0xFF,
                            0xFC, 0xEE, 0x05, 0xFF, 0xFC, 0xE0, 0x01, 0xFF, 0xFC, 0x5F, 0,    0,
                            0,    0,    0xFF, 0xFC, 0x13, 0x37, 'l',  0x00, 0x03, 0xE8, 0xFF, 0xFC,
                            0xEE, 0x00, 0xFF, 0xFC, 0x60, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFC};
  // Frames here run from four to seven bytes and end in 0xFF 0xFC. The last one also carries 0xFF
  // bytes in its data, so 0xFF alone does not mark an end.
  Write("instrument_stream", "frames", instrument);
  // Flow module: flows of every channel, one faulty, one pressure.
  const Bytes flow = {'p', 0x00, 0x01, 0x2C, 0xFF, 0xFC, 'q', 0x00, 0x00, 0x64, 0xFF, 0xFC,
                      'r', 0x01, 0x00, 0x00, 0xFF, 0xFC, 's', 0x00, 0x00, 0x00, 0xFF, 0xFC,
                      'w', 0x00, 0x00, 0x32, 0xFF, 0xFC, 'm', 0x00, 0x00, 0x65, 0xFF, 0xFC};
  // All six frames are six bytes long, the fixed length the harness steps through, so whole frames
  // start at offsets 0, 6, 12 and so on.
  Write("flow_module_frames", "frames", flow);
  // Relayed station: the commands the program itself sends the flow module.
  RecordingSink sink;
  // Declared before the sender, like the sink, so both outlive it.
  NoPause pause;
  CommandSender sender(sink, pause);
  sender.Poll(Peer::FlowModule);
  sender.LinkHello(Peer::FlowModule);
  sender.SetFlow(1, 3, 10, 1, 90, 30);
  sender.SetFlowRange(2, 100);
  sender.PurgeStart(3);
  sender.PurgeStop(3);
  sender.FlowOff(4);
  sender.LinkBye(Peer::FlowModule);
  Write("relay_commands", "commands", sink.frames);
}

void SeriesAndSnapshot() {
  CKIVDoc doc;
  FillSeries(doc, 60);
  Write("data_file", "run", EncodeDataFile(doc).View());
  // Copied because the encoder's result is a temporary: a view kept past this statement would
  // dangle.
  const QByteArray whole = EncodeDataFile(doc).View().toByteArray();
  // Sixty samples take 4 + 60 * 8 = 484 bytes. Dropping five leaves 479, which is 59 whole pairs
  // and three bytes of the last, while the count still says 60.
  Write("data_file", "cut-short", QByteArrayView(whole).first(whole.size() - 5));
  Write("data_file", "empty", EncodeDataFile(CKIVDoc{}).View());

  doc.m_calX = {0.5f, 1.0f, 1.5f, 2.0f};
  doc.m_calY = {1010.0f, 2030.0f, 2990.0f, 4020.0f};
  SaveCalibration(doc, SeedPath("calibration_file", "four-points"));
  // Both points share one x, so no finite slope passes through them and the fit meets its
  // degenerate case.
  doc.m_calX = {1.0f, 1.0f};
  doc.m_calY = {2.0f, 3.0f};
  SaveCalibration(doc, SeedPath("calibration_file", "vertical"));

  // The snapshot writer picks its own file name inside m_dataFolder, so SeedPath is not used and
  // the folder is made here first. The document still holds the sixty samples from above.
  g_root.mkpath(QStringLiteral("crash_snapshot"));
  doc.m_dataFolder = g_root.filePath(QStringLiteral("crash_snapshot"));
  WriteCrashSnapshot(doc);
}

void Settings() {
  CKIVDoc doc;
  doc.m_dataFolder = g_root.filePath(QStringLiteral("settings_file"));
  g_root.mkpath(QStringLiteral("settings_file"));
  doc.m_fileName = QStringLiteral("铂分散度");
  doc.m_loopVolume = 0.5f;
  doc.m_settingsReserved.valveGas[0].texts[0] = QStringLiteral("Ar");
  doc.m_settingsReserved.valveGas[1].texts[2] = QStringLiteral("10%H2/Ar");
  WriteSettingsFile(doc, ChartRanges{250.0f, 7200.0f});
}

void Templates() {
  CKIVDoc doc;
  GasPathStep gas;
  gas.outputs[0] = 1;
  gas.gas[0].gasName = QStringLiteral("Ar");
  gas.gas[0].flow = 30;
  doc.m_uaeGasSteps = {gas, gas};
  HeatStepRecord heat;
  // Matches the two segments filled in below; raise it together with them.
  heat.segmentCount = 2;
  heat.temperature[0] = 300;
  heat.rate[0] = 10;
  heat.hold[0] = 5;
  heat.temperature[1] = 500;
  heat.rate[1] = 10;
  doc.m_uaeHeatSteps = {heat};
  doc.m_uaeWaitSteps = {5};
  doc.m_uaeZeroSteps = {ZeroStepRecord{}};
  doc.m_uaePulseSteps = {PulseStepRecord{}};
  doc.m_uaeLoopSteps = {3};
  // A program entry is the type's base plus the record's zero-based index plus one, so the second
  // gas step is base + 2. Each index used below must exist in that type's list above.
  auto code = [](UaeStepType type, int record) { return UaeCodeBase(type) + record + 1; };
  doc.m_uaeProgram = {code(UaeStepType::GasPath, 0), code(UaeStepType::Wait, 0),
                      code(UaeStepType::Zeroing, 0), code(UaeStepType::Heating, 0),
                      code(UaeStepType::GasPath, 1), code(UaeStepType::Pulse, 0),
                      code(UaeStepType::Loop, 0)};
  SaveUaeTemplate(doc, SeedPath("uae_template", "every-type"));
  SaveUaeTemplate(CKIVDoc{}, SeedPath("uae_template", "empty"));
}

void Reports() {
  HeatReportFile heat;
  // Both series grow together because a heat report needs them equal in length. The signal is a
  // parabola rising from 100 to 500 at i = 20.
  for (int i = 0; i < 40; ++i) {
    heat.voltages.push_back(100 + i * (40 - i));
    heat.temperatures.push_back(100.0f + 10.0f * static_cast<float>(i));
  }
  heat.stdPeakArea = 1000;
  heat.peakArea = 5000;
  heat.amount = 0.25f;
  heat.marks = {{120, 80}, {300, 40}};
  Write("heat_report", "tpr", EncodeHeatReport(heat));

  PulseReportFile pulse;
  pulse.voltages = {0, 50, 400, 90, 0, 60, 410, 80, 0};
  pulse.sampleName = QStringLiteral("Pt/Al2O3");
  pulse.operatorName = QStringLiteral("张");
  pulse.temperature = 35;
  pulse.weight = QStringLiteral("0.2");
  pulse.pulseCount = QStringLiteral("5");
  pulse.atomicMass = QStringLiteral("195.08");
  pulse.dispersion = 0.35f;
  Write("pulse_report", "pulse", EncodePulseReport(pulse));

  DesorptionReportFile desorption;
  desorption.voltages = {0, 30, 300, 60, 0};
  desorption.sampleName = QStringLiteral("H-ZSM-5");
  desorption.weight = QStringLiteral("0.1");
  desorption.peakArea = 4000;
  Write("desorption_report", "desorption", EncodeDesorptionReport(desorption));

  ConcFile conc;
  conc.curve = {0.0f, 0.1f, 0.4f, 0.9f, 0.5f, 0.1f};
  conc.sampleName = QStringLiteral("CuO");
  conc.weight = QStringLiteral("0.05");
  conc.year = 2026;
  conc.month = 12;
  conc.day = 18;
  conc.flow = QStringLiteral("30");
  conc.unitLabel = QStringLiteral("%");
  Write("conc_file", "curve", EncodeConcFile(conc));

  Write("equation_file", "line", EncodeEquation({2.5f, -0.125f}));
}

// Saves one picture in four pixel layouts, so the reader meets alpha, plain colour, a palette and
// grey.
void Images() {
  QImage alpha(12, 8, QImage::Format_ARGB32);
  // Channels stay within 0 to 255 at this size: at x = 11 red is 220 and alpha 24. From a width of
  // 14 they would wrap, since qRgba keeps only the low eight bits.
  for (int y = 0; y < alpha.height(); ++y)
    for (int x = 0; x < alpha.width(); ++x)
      alpha.setPixel(x, y, qRgba(20 * x, 30 * y, 200, 255 - 21 * x));
  alpha.save(SeedPath("schematic_image", "alpha.png"), "PNG");
  QImage opaque = alpha.convertToFormat(QImage::Format_RGB32);
  opaque.save(SeedPath("schematic_image", "opaque.png"), "PNG");
  alpha.convertToFormat(QImage::Format_Indexed8)
      .save(SeedPath("schematic_image", "palette.png"), "PNG");
  opaque.convertToFormat(QImage::Format_Grayscale8)
      .save(SeedPath("schematic_image", "grey.png"), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kiv_fuzz_corpus DIR\n");
    return 2;
  }
  g_root = QDir(QString::fromLocal8Bit(argv[1]));
  // Creates the target folder itself, with any missing parents.
  g_root.mkpath(QStringLiteral("."));
  Streams();
  SeriesAndSnapshot();
  Settings();
  Templates();
  Reports();
  Images();
  return 0;
}
