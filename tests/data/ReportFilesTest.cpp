#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ConcFile.h"
#include "FileBytes.h"
#include "QStringPrinter.h"
#include "ReportFiles.h"

namespace {

HeatReportFile HeatFixture() {
  return {{1000, -1500}, {25.5f, 30.0f}, 7, 9, 0.5f, {{3, 4}}};
}
const char* const kHeatBytes =
    "02000000 e8030000 0000cc41 24faffff 0000f041 07000000 09000000 0000003f"
    "01000000 03000000 04000000";

PulseReportFile PulseFixture() {
  PulseReportFile r;
  r.voltages = {1000};
  r.sampleName = QStringLiteral("样");
  r.temperature = 25;
  r.weight = QStringLiteral("0.1");
  r.amountMl = 10.0f;
  r.amountMmol = 0.5f;
  r.stdPeakArea = 1000;
  r.stdPeakVolume = 0.5f;
  r.pulseCount = QStringLiteral("5");
  r.residualArea = 3000;
  r.residualVolume = 1.5f;
  r.adsorbedVolume = 1.0f;
  r.atomicMass = QStringLiteral("1");
  r.massFraction = QStringLiteral("2");
  r.dispersion = 0.25f;
  r.surfaceArea = 2.0f;
  return r;
}
const char* const kPulseBytes =
    "01000000 e8030000"                              // curve
    "01000000 3768 00000000 19000000"                // name, operator, titration temperature
    "03000000 30002e003100"                          // weight
    "00000000 00000000 00000000"                     // reserved
    "00002041 0000003f"                              // q ml/g, q mmol/g
    "e8030000 0000003f 0000003f"                     // pulse area, pulse volume twice
    "01000000 3500"                                  // pulse count
    "b80b0000 0000c03f 0000c03f 0000803f"            // residual area, volume twice, adsorbed
    "01000000 3100 00000000 01000000 3200 00000000"  // M, sigma, f, F
    "0000803e 00000040";                             // D, S

DesorptionReportFile DesorptionFixture() {
  DesorptionReportFile r;
  r.operatorName = QStringLiteral("A");
  r.temperature = -1;
  r.amountMl = 2.0f;
  r.amountMmol = 0.5f;
  r.stdPeakArea = 1000;
  r.stdPeakVolume = 0.5f;
  r.peakArea = 4000;
  r.desorbedVolume = 2.0f;
  return r;
}
const char* const kDesorptionBytes =
    "00000000 00000000 01000000 4100 ffffffff 00000000"  // curve, name, operator, temp, weight
    "00000040 0000003f"                                  // q ml/g, q mmol/g
    "e8030000 0000003f 0000003f"                         // pulse area, volume twice
    "a00f0000 00000040 00000040";                        // peak area, volume twice

TEST(ReportFilesTest, EachLayoutMatchesItsByteFixture) {
  EXPECT_EQ(EncodeHeatReport(HeatFixture()).toHex(' '), Hex(kHeatBytes).toHex(' '));
  EXPECT_EQ(EncodePulseReport(PulseFixture()).toHex(' '), Hex(kPulseBytes).toHex(' '));
  EXPECT_EQ(EncodeDesorptionReport(DesorptionFixture()).toHex(' '),
            Hex(kDesorptionBytes).toHex(' '));

  HeatReportFile heat;
  heat.marks = {{9, 9}, {8, 8}};  // replaced by the file's marks
  EXPECT_EQ(DecodeHeatReport(Hex(kHeatBytes), heat), FileDamage::None);
  EXPECT_EQ(heat, HeatFixture());
  PulseReportFile pulse;
  EXPECT_EQ(DecodePulseReport(Hex(kPulseBytes), pulse), FileDamage::None);
  EXPECT_EQ(pulse, PulseFixture());
  DesorptionReportFile desorption;
  desorption.voltages = {5, 6};
  EXPECT_EQ(DecodeDesorptionReport(Hex(kDesorptionBytes), desorption), FileDamage::None);
  EXPECT_EQ(desorption, DesorptionFixture());
}

TEST(ReportFilesTest, SecondCopyOfARepeatedValueWins) {
  QByteArray bytes = Hex(kDesorptionBytes);
  // First copy of the pulse volume 1.0 instead of 0.5; of V_d 4.0 instead of 2.0.
  bytes.replace(bytes.size() - 20, 4, Hex("0000803f"));
  bytes.replace(bytes.size() - 8, 4, Hex("00008040"));
  DesorptionReportFile r;
  EXPECT_EQ(DecodeDesorptionReport(bytes, r), FileDamage::None);
  EXPECT_FLOAT_EQ(r.stdPeakVolume, 0.5f);
  EXPECT_FLOAT_EQ(r.desorbedVolume, 2.0f);
}

TEST(ReportFilesTest, SavedFilesLoadBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("报告.rept"));
  HeatReportFile heat;
  PulseReportFile pulse;
  DesorptionReportFile desorption;
  ASSERT_TRUE(SaveHeatReport(path, HeatFixture()));
  ASSERT_TRUE(LoadHeatReport(path, heat).Whole());
  EXPECT_EQ(heat, HeatFixture());
  ASSERT_TRUE(SavePulseReport(path, PulseFixture()));
  EXPECT_EQ(FileBytes(path), Hex(kPulseBytes));
  ASSERT_TRUE(LoadPulseReport(path, pulse).Whole());
  EXPECT_EQ(pulse, PulseFixture());
  ASSERT_TRUE(SaveDesorptionReport(path, DesorptionFixture()));
  ASSERT_TRUE(LoadDesorptionReport(path, desorption).Whole());
  EXPECT_EQ(desorption, DesorptionFixture());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ReportFilesTest, FailuresLeaveTheReportAsItWas) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  PulseReportFile pulse = PulseFixture();
  EXPECT_FALSE(LoadPulseReport(dir.filePath(QStringLiteral("missing.rept")), pulse).opened);
  EXPECT_EQ(pulse, PulseFixture());
  EXPECT_FALSE(SavePulseReport(dir.filePath(QStringLiteral("no/such/folder.rept")), pulse));
  EXPECT_FALSE(SaveHeatReport(dir.path(), HeatFixture()));  // a folder
}

TEST(ReportFilesTest, CutShortFileKeepsWhatWasReadAndTheRestAsBefore) {
  // Ends inside the pulse count string: the fields before it are read, the
  // count string is emptied, and the fields after it keep their values.
  const QByteArray whole = Hex(kPulseBytes);
  const qsizetype countAt = whole.indexOf(Hex("01000000 3500"));
  PulseReportFile r;
  r.pulseCount = QStringLiteral("9");
  r.residualArea = 77;
  r.atomicMass = QStringLiteral("kept");
  EXPECT_EQ(DecodePulseReport(whole.left(countAt + 4), r), FileDamage::CountBeyondEnd);
  EXPECT_EQ(r.stdPeakArea, 1000);
  EXPECT_FLOAT_EQ(r.stdPeakVolume, 0.5f);
  EXPECT_EQ(r.pulseCount, QString());
  EXPECT_EQ(r.residualArea, 77);
  EXPECT_EQ(r.atomicMass, QStringLiteral("kept"));

  // A temperature-programmed file ending inside its second sample.
  HeatReportFile heat;
  heat.amount = 3.0f;
  EXPECT_EQ(DecodeHeatReport(Hex(kHeatBytes).left(4 + 8 + 6), heat), FileDamage::CountBeyondEnd);
  EXPECT_EQ(heat.voltages, std::vector<std::int32_t>{1000});
  EXPECT_EQ(heat.temperatures, std::vector<float>{25.5f});
  EXPECT_FLOAT_EQ(heat.amount, 3.0f);
}

TEST(ReportFilesTest, HugeCountsAreCutAndNegativeCountsReadAsZero) {
  HeatReportFile heat;
  EXPECT_EQ(DecodeHeatReport(Hex("ffffff7f e8030000 0000cc41 0102"), heat),
            FileDamage::CountBeyondEnd);
  EXPECT_EQ(heat.voltages.size(), 1u);

  // A name length of 0x40000000 over a few bytes: what is there is read,
  // and the file is damaged.
  PulseReportFile pulse;
  EXPECT_EQ(DecodePulseReport(Hex("00000000 00000040 41004200 43"), pulse),
            FileDamage::CountBeyondEnd);
  EXPECT_EQ(pulse.sampleName, QStringLiteral("AB"));

  // A negative count reads nothing, and the fields after it are read in
  // place; no writer makes such a file, so it is damaged all the same.
  QByteArray bytes = Hex(kDesorptionBytes);
  bytes.replace(0, 4, Hex("fbffffff"));
  bytes.replace(4, 4, Hex("00000080"));  // name count INT32_MIN
  DesorptionReportFile desorption;
  desorption.voltages = {1, 2, 3};
  EXPECT_EQ(DecodeDesorptionReport(bytes, desorption), FileDamage::NegativeCount);
  EXPECT_EQ(desorption, DesorptionFixture());
}

// The files carry no type, so every page may be given any file, whole or cut
// anywhere. Under the address sanitizer this also shows no read beyond it.
TEST(ReportFilesTest, AnyFileCutAnywhereLoadsOnEveryPage) {
  const QByteArray files[] = {Hex(kHeatBytes), Hex(kPulseBytes), Hex(kDesorptionBytes),
                              QByteArray(64, '\xff'), QByteArray(64, '\x7f')};
  for (const QByteArray& file : files) {
    for (qsizetype size = 0; size <= file.size(); ++size) {
      const QByteArray cut = file.left(size);
      HeatReportFile heat;
      PulseReportFile pulse;
      DesorptionReportFile desorption;
      DecodeHeatReport(cut, heat);
      DecodePulseReport(cut, pulse);
      DecodeDesorptionReport(cut, desorption);
      EXPECT_LE(heat.voltages.size() * 8, static_cast<std::size_t>(size));
      EXPECT_EQ(heat.voltages.size(), heat.temperatures.size());
      EXPECT_LE(pulse.voltages.size() * 4, static_cast<std::size_t>(size));
      EXPECT_LE(static_cast<qsizetype>(desorption.weight.size()) * 2, size);
    }
  }
}

}  // namespace

// The files as the pages write them after a run: a curve, the texts the
// pages fill in, and for the temperature-programmed report two Tm marks;
// and each kind as a fresh page saves it, with nothing in it.
struct PageFiles {
  QByteArray heat, pulse, desorption, conc;
};

PageFiles RunFiles() {
  HeatReportFile heat;
  for (int i = 0; i < 40; ++i) {
    heat.voltages.push_back(200 + 30 * i);
    heat.temperatures.push_back(25.0f + 10.0f * static_cast<float>(i));
  }
  heat.stdPeakArea = 123456;
  heat.peakArea = 654321;
  heat.amount = 0.4461f;
  heat.marks = {{120, 80}, {300, 40}};

  PulseReportFile pulse = PulseFixture();
  pulse.voltages = heat.voltages;
  pulse.weight = QStringLiteral("0.200000");
  pulse.atomicMass = QStringLiteral("195.080");
  pulse.crossSection = QStringLiteral("0.089");
  pulse.stoichiometry = QStringLiteral("0.6667");

  DesorptionReportFile desorption = DesorptionFixture();
  desorption.voltages = heat.voltages;
  desorption.sampleName = QStringLiteral("CuO");
  desorption.weight = QStringLiteral("0.200000");

  ConcFile conc;
  conc.curve = heat.temperatures;
  conc.sampleName = QStringLiteral("样");
  conc.weight = QStringLiteral("0.200000");
  conc.year = 2026;
  conc.flow = QStringLiteral("30");
  conc.unitLabel = QStringLiteral("*100浓度(%)");
  return {EncodeHeatReport(heat), EncodePulseReport(pulse), EncodeDesorptionReport(desorption),
          EncodeConcFile(conc)};
}

PageFiles FreshPageFiles() {
  return {EncodeHeatReport({}), EncodePulseReport({}), EncodeDesorptionReport({}),
          EncodeConcFile({})};
}

// What each reader makes of bytes.
std::vector<FileDamage> DamageOnEveryPage(const QByteArray& bytes) {
  HeatReportFile heat;
  PulseReportFile pulse;
  DesorptionReportFile desorption;
  ConcFile conc;
  return {DecodeHeatReport(bytes, heat), DecodePulseReport(bytes, pulse),
          DecodeDesorptionReport(bytes, desorption), DecodeConcFile(bytes, conc)};
}

// Nothing in the files names their kind; their layouts tell them apart:
// each is whole on its own page only, and an added byte is noticed there.
TEST(ReportFilesTest, AFileIsWholeOnlyOnItsOwnPage) {
  for (const PageFiles& files : {RunFiles(), FreshPageFiles()}) {
    const QByteArray kinds[] = {files.heat, files.pulse, files.desorption, files.conc};
    for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
      const std::vector<FileDamage> read = DamageOnEveryPage(kinds[kind]);
      for (std::size_t page = 0; page < read.size(); ++page) {
        SCOPED_TRACE(testing::Message() << "file kind " << kind << " on page " << page);
        EXPECT_EQ(read[page] == FileDamage::None, page == kind);
      }
      EXPECT_EQ(DamageOnEveryPage(kinds[kind] + '\0')[kind], FileDamage::TrailingBytes);
    }
  }
}

// The pulse report on the temperature-programmed page once showed its
// weight's characters as the standard peak area.
TEST(ReportFilesTest, APulseReportOnTheHeatPageIsDamaged) {
  HeatReportFile heat;
  EXPECT_NE(DecodeHeatReport(RunFiles().pulse, heat), FileDamage::None);
}

TEST(ReportFilesTest, AHeatReportCutInsideItsMarksKeepsTheFirstMarkAndIsDamaged) {
  const QByteArray whole = RunFiles().heat;
  HeatReportFile heat;
  EXPECT_EQ(DecodeHeatReport(whole.chopped(8), heat), FileDamage::CountBeyondEnd);
  EXPECT_EQ(heat.marks, (std::vector<ReportMark>{{120, 80}}));
  EXPECT_EQ(heat.voltages.size(), 40u);
  EXPECT_EQ(DecodeHeatReport(whole.chopped(3), heat), FileDamage::CountBeyondEnd);
  EXPECT_EQ(heat.marks.size(), 1u);
}

TEST(ReportFilesTest, DamagedNoticeSaysWhatWasWrong) {
  EXPECT_EQ(DamagedNotice(FileDamage::CutShort),
            QStringLiteral("文件已损坏：内容不完整。已显示读取到的内容。"));
  EXPECT_TRUE(DamagedNotice(FileDamage::TrailingBytes).startsWith(QStringLiteral("文件已损坏：")));
}
