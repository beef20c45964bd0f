// The data layer in English: the exports keep their layout with English
// captions, the messages a user reads hold no Chinese, and a value the user
// gave stays as given. The Chinese texts are what the other tests of this
// suite expect.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "BinaryWriter.h"
#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "CompareSpreadsheet.h"
#include "Concentration.h"
#include "ConcentrationReport.h"
#include "EnglishLanguage.h"
#include "FileDamage.h"
#include "HeatReport.h"
#include "Kissinger.h"
#include "Prompts.h"
#include "PulseReport.h"
#include "QStringPrinter.h"
#include "QuantFit.h"
#include "SafeFileWriter.h"
#include "SeriesFiles.h"
#include "SettingsFile.h"
#include "SignalUnits.h"
#include "TextExports.h"
#include "UaeProgramEdit.h"

namespace {

using Export = std::function<bool(const CKIVDoc&, QIODevice&)>;

// A run whose typed fields hold Chinese and Latin, so that the English
// export can be told to keep them as typed.
void FillDoc(CKIVDoc& doc) {
  doc.m_infoModel = QStringLiteral("KIV-7000");
  doc.m_infoTypeText = QStringLiteral("TPR");
  doc.m_infoSample = QStringLiteral("样品甲 Pt/Al2O3");
  doc.m_sampleWeight = 0.1f;
  doc.m_infoRunMode = QStringLiteral("R");
  doc.m_infoMs = QStringLiteral("无");
  doc.m_infoUnit = QStringLiteral("Lab");
  doc.m_infoSubmitter = QStringLiteral("S");
  doc.m_infoOperator = QStringLiteral("O");
  doc.m_infoReviewer = QStringLiteral("V");
  doc.m_infoTime = QStringLiteral("2024-01-02 03:04:05");
  // Five samples, numbered 0 to 4, so the cut below runs from the first sample to the last. The
  // voltages include a zero and a negative value, whose digits must come out the same in both
  // languages.
  doc.m_voltage = {0, -5, 10, 20, 30};
  doc.m_temperature = {20.0f, 21.0f, 22.25f, 23.0f, 24.0f};
  doc.m_cutStart = 0;
  doc.m_cutEnd = 4;
  doc.m_concentration = {0.5f, 1.5f, 2.5f};
  doc.m_concScale = 1.0f;
  // Both scale labels are plain Latin text, so they need no removal before the search for Chinese
  // and can be looked for as they stand in the English header row.
  doc.m_concScaleLabel = QStringLiteral("*100");
  doc.m_concScaleLabel2 = QStringLiteral("*10^6");
}

// Runs one export into memory and returns its text split at CRLF. The first two bytes, where
// UTF-16 text carries its byte order mark, are dropped before decoding. A failed write is reported
// with EXPECT_TRUE because the ASSERT macros return without a value and cannot be used in a
// function that returns a list.
QStringList Lines(const CKIVDoc& doc, const Export& write) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(write(doc, buffer));
  // The decoder's call returns a proxy object, not a QString, so the conversion operator is called
  // by name before split can be used.
  return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2))
      .
      operator QString()
      .split(QStringLiteral("\r\n"));
}

// Takes out the two typed fields that FillDoc gives Chinese text, so that Chinese found in what is
// left must come from the export's own words. A further Chinese value in FillDoc has to be added
// to this list, or the English lines that hold it fail. The line is a copy; the caller's text
// stays whole.
QString WithoutTyped(QString line, const CKIVDoc& doc) {
  for (const QString& typed : {doc.m_infoSample, doc.m_infoMs}) line.remove(typed);
  return line;
}

// Each export of one document, in Chinese and in English: the same lines
// with the same separators, the numbers unchanged, the captions English and
// the typed values as typed.
TEST(EnglishTextTest, ExportsKeepTheirLayoutWithEnglishCaptions) {
  struct Case {
    const char* name;
    ConcUnit unit;
    bool typedHeader;  // the export starts with the experiment information
    Export write;
  };
  // The lambdas give the exports one signature, and the concentration ones fix the argument 30.0f,
  // so a difference between the two runs of a case can come from the language alone.
  const Case cases[] = {
      {"measurement", kUnitVoltage, true,
       [](const CKIVDoc& d, QIODevice& io) { return WriteMeasurementText(d, io); }},
      {"two temperatures", kUnitVoltage, false,
       [](const CKIVDoc& d, QIODevice& io) { return WriteTwoTemperatureText(d, io); }},
      {"concentration %", kUnitPercent, false,
       [](const CKIVDoc& d, QIODevice& io) { return WriteConcentrationText(d, 30.0f, io); }},
      {"concentration ppm", kUnitPpm, false,
       [](const CKIVDoc& d, QIODevice& io) { return WriteConcentrationText(d, 30.0f, io); }},
      {"concentration mg/m3", kUnitMgPerM3, false,
       [](const CKIVDoc& d, QIODevice& io) { return WriteConcentrationText(d, 30.0f, io); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each case, so the unit set for one case does not reach the next.
    CKIVDoc doc;
    FillDoc(doc);
    doc.m_concUnit = c.unit;
    // The Chinese text has to be taken first, while no ScopedEnglish is alive.
    const QStringList chinese = Lines(doc, c.write);
    QStringList english;
    {
      // English ends at the closing brace of this block. Without the block the guard would last to
      // the end of the loop body, over the checks as well.
      ScopedEnglish inEnglish;
      english = Lines(doc, c.write);
    }
    // Both size checks stop the test: the loop below reads the two lists with one index, and an
    // empty export would still split into a list of one empty string.
    ASSERT_EQ(english.size(), chinese.size());
    ASSERT_GT(english.size(), 2);
    bool captionsDiffer = false;
    for (qsizetype i = 0; i < english.size(); ++i) {
      SCOPED_TRACE(english[i].toStdString());
      // Columns are separated by tabs, sometimes two in a row, so an equal count shows that a
      // translated caption has not moved a column.
      EXPECT_EQ(english[i].count(u'\t'), chinese[i].count(u'\t'));
      EXPECT_FALSE(HasChinese(WithoutTyped(english[i], doc)));
      if (!HasChinese(chinese[i])) EXPECT_EQ(english[i], chinese[i]);  // numbers, the rule
      captionsDiffer = captionsDiffer || english[i] != chinese[i];
    }
    // At least one line must have changed; otherwise a case without translated captions would pass
    // by comparing two equal texts.
    EXPECT_TRUE(captionsDiffer);
    // What the user typed stays as typed, behind its English caption.
    if (c.typedHeader) {
      EXPECT_TRUE(english.contains(QStringLiteral("Sample name: 样品甲 Pt/Al2O3")));
      EXPECT_TRUE(english.contains(QStringLiteral("Coupled MS: 无")));
    }
  }
}

TEST(EnglishTextTest, ExportHeaderRowsReadInEnglish) {
  CKIVDoc doc;
  FillDoc(doc);
  ScopedEnglish inEnglish;
  // value() gives an empty string for an index beyond the end, so an export that is too short
  // fails the comparisons below and does not crash the test.
  const QStringList measured =
      Lines(doc, [](const CKIVDoc& d, QIODevice& io) { return WriteMeasurementText(d, io); });
  EXPECT_EQ(measured.value(0), QStringLiteral("Model: KIV-7000"));
  EXPECT_EQ(measured.value(12), QStringLiteral("Time(s)\t\tVoltage(uv)\t\tTemperature(℃)"));
  EXPECT_EQ(
      Lines(doc, [](const CKIVDoc& d, QIODevice& io) { return WriteTwoTemperatureText(d, io); })
          .value(0),
      QStringLiteral("Time(s)\t\tTemperature1(℃)\tTemperature2(℃)"));
  // With ppm the header row starts with the text that FillDoc put in m_concScaleLabel2, joined to
  // the caption without a blank.
  doc.m_concUnit = kUnitPpm;
  EXPECT_EQ(Lines(doc, [](const CKIVDoc& d,
                          QIODevice& io) { return WriteConcentrationText(d, 30.0f, io); })
                .value(0),
            QStringLiteral("Time(s)\t\t*10^6Concentration(ppm)"));
}

// Representative texts a user reads, each produced in English: none holds
// Chinese, and the values inside them come through.
TEST(EnglishTextTest, MessagesAndCaptionsReadInEnglish) {
  // This must stand before the table: the texts are made while the array is initialised, in the
  // language of that moment.
  ScopedEnglish inEnglish;
  CCompareDoc compare;
  // One curve is too few for the Kissinger analysis, which needs three, so its refusal below holds
  // a message.
  compare.AddCurve({1, 2}, {100.0f, 101.0f});
  // A fit that was made but cannot be used. The table also holds a default QuantFit, so both
  // states have their text checked.
  QuantFit failed;
  failed.state = kFitFitted;
  failed.usable = false;
  const struct {
    const char* what;
    QString text;
  } cases[] = {
      {"notice title", NoticeTitle()},
      {"warning title", WarningTitle()},
      {"compare page", compare.Title()},
      {"damaged file", DamagedNotice(FileDamage::CountBeyondEnd)},
      {"damaged file, no reason", DamagedNotice(FileDamage::None)},
      {"damaged series",
       LoadNotice({.damaged = true, .samplesRead = 7, .nonFinite = 2}, FileKind::Calibration)},
      {"non-finite temperatures", NonFiniteMessage(3, FileKind::Data)},
      {"flow", ConcentrationInputsInvalid(QStringLiteral("x"), 0, 0, 0)},
      {"date", ConcentrationInputsInvalid(QStringLiteral("20"), 2024, 2, 30)},
      {"no calibration", CalibrationNeeded()},
      {"kissinger", KissingerAnalysis(compare).refusal},
      {"fit", FitText(failed)},
      {"fit not made", FitText(QuantFit{})},
      {"calculator", LoadedCalcText(2.0f, 1.0f)},
      {"open to read", CalcTextToOpen()},
      {"loop once", UaeEditRefusal(UaeEditResult::LoopExists)},
      {"type full", UaeEditRefusal(UaeEditResult::TypeFull)},
      {"heat caption", AmountCaptionsFor(0).mmol},
      {"acid caption", AmountCaptionsFor(4).ml},
      {"metal", MetalTableRow(1).name},
      {"sheet header filter", CompareSaveFilter()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty text holds no Chinese either and would pass the next check, so it is ruled out
    // here.
    EXPECT_FALSE(c.text.isEmpty());
    EXPECT_FALSE(HasChinese(c.text)) << c.text.toStdString();
  }
  EXPECT_EQ(DamagedNotice(FileDamage::CutShort),
            QStringLiteral("The file is damaged: its content is incomplete. What could be read is "
                           "shown."));
  EXPECT_EQ(NonFiniteMessage(3, FileKind::Data),
            QStringLiteral("3 temperature values in the file are not valid numbers (NaN or "
                           "infinity)."));
  EXPECT_EQ(AmountCaptionsFor(0).mmol, QStringLiteral("H2 consumed [mmol/g]: "));
  EXPECT_EQ(MetalTableRow(0).name, QStringLiteral("Platinum"));
  EXPECT_EQ(MetalTableRow(0).atomicMass, QStringLiteral("195.080"));  // numbers are not words
  // The minus sign comes from the number itself: k = 2 and b = -1 read "2x -1", with no plus sign
  // before it.
  EXPECT_EQ(LoadedCalcText(2.0f, -1.0f), QStringLiteral("Equation: y = 2x -1"));
}

// The reason of a failed save follows the message after a blank; without a
// reason the message stands alone, in either language.
TEST(EnglishTextTest, SaveFailureReasonsReadInEnglish) {
  const QString message = QStringLiteral("Save failed.");
  // WithWriteReason takes its reason from this shared last error, so the error has to be set
  // before the call. Here ENOSPC adds "磁盘已满" directly behind the Chinese message.
  SetLastWriteError({WriteError::Cause::System, ENOSPC});
  EXPECT_EQ(WithWriteReason(QStringLiteral("数据保存失败！")),
            QStringLiteral("数据保存失败！磁盘已满"));
  {
    ScopedEnglish inEnglish;
    // The error was set before English was installed and still reads in English, so its wording is
    // chosen when the text is asked for, not when the error is stored.
    EXPECT_EQ(WithWriteReason(message), QStringLiteral("Save failed. The disk is full."));
    // The system causes carry an errno value as their code, the row limit carries a number of
    // rows, and Incomplete is given no code.
    for (const WriteError& error : {WriteError{WriteError::Cause::System, EACCES},
                                    WriteError{WriteError::Cause::System, EROFS},
                                    WriteError{WriteError::Cause::System, ENOENT},
                                    WriteError{WriteError::Cause::System, EISDIR},
                                    WriteError{WriteError::Cause::System, ENAMETOOLONG},
                                    WriteError{WriteError::Cause::System, EFBIG},
                                    WriteError{WriteError::Cause::SheetRowLimit, 1048576},
                                    WriteError{WriteError::Cause::Incomplete}}) {
      SCOPED_TRACE(error.code);
      EXPECT_FALSE(error.Notice().isEmpty());
      EXPECT_FALSE(HasChinese(error.Notice())) << error.Notice().toStdString();
    }
    // The row count must appear as plain digits: a grouped form such as 1,048,576 would not match.
    EXPECT_TRUE(WriteError({WriteError::Cause::SheetRowLimit, 1048576})
                    .Notice()
                    .contains(QStringLiteral("1048576")));
    // A default error means there is no reason, so the message comes back unchanged. It also keeps
    // the ENOSPC set above from staying behind for later tests in the same process.
    SetLastWriteError({});
    EXPECT_EQ(WithWriteReason(message), message);
  }
}

// The page names and the proposed data file name are the installed
// language's; a name read from the settings file stays as stored.
TEST(EnglishTextTest, PageNamesAndTheProposedFileNameFollowTheLanguage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The order matters: this document is constructed before English is installed, so the names
  // checked below must be set again by OnNewDocument and cannot be left from the constructor.
  CKIVDoc madeInChinese;  // as the program's documents are, before the language
  ScopedEnglish inEnglish;
  ASSERT_TRUE(madeInChinese.OnNewDocument());
  EXPECT_EQ(madeInChinese.Title(), QStringLiteral("Live page"));
  EXPECT_EQ(madeInChinese.m_fileName, QStringLiteral("Experiment"));
  CKIVOpenDoc opened;
  ASSERT_TRUE(opened.OnNewDocument());
  EXPECT_EQ(opened.Title(), QStringLiteral("Opened page"));
  // No OnNewDocument here: under English the constructor alone already proposes the English name.
  EXPECT_EQ(CKIVDoc().m_fileName, QStringLiteral("Experiment"));

  // An empty stored name gives way to the proposed one. The stored "实验" stays Chinese although
  // English is installed, because it counts as the user's own name.
  const struct {
    const char* stored;
    const char* expected;
  } cases[] = {{"", "Experiment"}, {"实验", "实验"}, {"Run 7", "Run 7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each turn writes the same settings.ini again from a new document, and a second new document
    // reads it, so the name can reach the reader only through the file.
    CKIVDoc writer;
    writer.m_fileName = QString::fromUtf8(c.stored);
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(EncodeSettings(writer, {}).WriteToFile(path));
    CKIVDoc reader;
    ChartRanges ranges;
    ASSERT_TRUE(ReadSettingsFileAt(path, reader, ranges).complete);
    EXPECT_EQ(reader.m_fileName, QString::fromUtf8(c.expected));
  }
}

}  // namespace
