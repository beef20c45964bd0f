// The report pages and their dialogs in English: no Chinese left but what
// the user typed, every caption fitting its room, and the failure notices
// of Open and Save in English.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "CCompareDoc.h"
#include "CConcentrationReportDlg.h"
#include "CDissorptionReportDlg.h"
#include "CHeatReportDlg.h"
#include "CKIVOpenDoc.h"
#include "CKissingerDlg.h"
#include "CRationPeakReportDlg.h"
#include "CRationReportDlg.h"
#include "CReportDlg.h"
#include "CSelectDlg.h"
#include "CSorptionReportDlg.h"
#include "CStyleDlg.h"
#include "CTemLineHandleDlg.h"
#include "EnglishWindows.h"
#include "PageRig.h"
#include "ReportFiles.h"
#include "SignalUnits.h"

namespace {

// Chinese on purpose: ExpectEnglish exempts exactly these two texts, so what the user typed may
// stay on an English page.
const QString kTypedName = QStringLiteral("铂催化剂样品一号");
const QString kTypedOperator = QStringLiteral("王工");

// A run with a calibration pulse, a cut peak, a temperature ramp and a
// concentration line (k = 1, b = 0), so that every page has results to show.
void FillRun(CKIVDoc& doc) {
  // The calibration pulse and the sample's own figures; left at their defaults in the "empty"
  // cases, which skip this function.
  doc.m_stdPeakArea = 1000;
  doc.m_stdPeakVolume = 0.5f;
  doc.m_sampleWeight = 0.1f;
  doc.m_peakArea = 500;
  doc.m_expType = 4;
  for (int i = 0; i < 100; ++i) {
    // Rises from 2000 to 2490 at i = 49, peaks at 2500 for i = 50, then falls to 2010 at i = 99.
    // The cut from 10 to 60 set below therefore contains the top of the peak.
    doc.m_voltage.push_back(i < 50 ? 10 * i + 2000 : 3000 - 10 * i);
    // One temperature for each voltage, from 100 to 298 in steps of 2; the two vectors must stay
    // the same length.
    doc.m_temperature.push_back(100.0f + 2.0f * static_cast<float>(i));
  }
  doc.m_cutStart = 10;
  doc.m_cutEnd = 60;
  doc.m_fitK = 1.0f;
  doc.m_fitB = 0.0f;
  doc.m_concUnit = kUnitPercent;
  doc.m_molarMass = 22.4f;
}

void TypeNames(QLineEdit* name, QLineEdit* analyst) {
  TypeInto(name, kTypedName);
  TypeInto(analyst, kTypedOperator);
}

// What a window says in English, printed when it says more.
void ExpectEnglish(QWidget& window, const char* state) {
  // Shown before it is searched, so that the layout has given the widgets their sizes when the fit
  // of their texts is measured.
  window.show();
  // Lists the offending texts instead of only counting them, so that a failure names what is left
  // to translate; the state tells which case it was.
  const QStringList chinese = ChineseTexts(window, {kTypedName, kTypedOperator});
  EXPECT_TRUE(chinese.isEmpty()) << state << ": " << chinese.join(" | ").toStdString();
  const QStringList unfitted = UnfittedTexts(window);
  EXPECT_TRUE(unfitted.isEmpty()) << state << ": " << unfitted.join(" | ").toStdString();
}

// A ready-made result for the Kissinger window, filled in by hand so that no curves need to be
// fitted. The energy agrees with the slope: 10000 * 8.31446 J/mol is 83.1446 kJ/mol.
KissingerResult TwoRamps() {
  KissingerResult r;
  r.ok = true;
  r.slope = -10000;
  r.intercept = 8;
  r.activationEnergy = 83.1446;
  r.standardError = 0.4561;
  r.rSquared = 0.998765;
  for (int k = 0; k < 2; ++k) {
    KissingerPoint p;
    p.curve = k;
    // 5 << k gives 5 and 10, the same values as the rate below.
    p.name = QStringLiteral("%1℃/min").arg(5 << k);
    p.rate = 5.0 * (1 << k);
    p.x = 0.0018 - 0.00006 * k;
    p.tmCelsius = 1 / p.x - kKelvinOffset;
    // Puts both points exactly on the line of slope -10000 and intercept 8: x = 0.0018 gives y =
    // -10, and x = 0.00174 gives y = -9.4.
    p.y = 8 - 10000 * p.x;
    r.points.push_back(p);
  }
  return r;
}

// One window in one state. The function gets a fresh rig and may change it before it builds the
// window.
struct Case {
  const char* state;
  std::function<std::unique_ptr<QWidget>(PageRig&)> open;
};

// GoogleTest finds this overload by the type's namespace and prints the state's name for a
// parameter instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.state;
}

// A page on its own, sized as the container lays it out.
template <typename Page>
std::unique_ptr<QWidget> PageOf(PageRig& rig) {
  auto page = std::make_unique<Page>(rig.context);
  page->resize(684, 800);
  return page;
}

// Fills in the page's inputs as well as the run, so that texts which appear only with results are
// searched too. The rig must have been filled before the call, as the page is built on its
// context.
std::unique_ptr<QWidget> FilledSorption(PageRig& rig) {
  auto page = std::make_unique<CSorptionReportDlg>(rig.context);
  page->resize(684, 800);
  TypeNames(page->SampleNameEdit(), page->OperatorEdit());
  page->PulseCountEdit()->setText(QStringLiteral("5"));
  return page;
}

std::unique_ptr<QWidget> FilledHeat(PageRig& rig) {
  auto page = std::make_unique<CHeatReportDlg>(rig.context);
  page->resize(684, 800);
  // Places the Tm mark, so that the texts belonging to it are on the page when it is searched.
  page->OnPlotClicked({200, 100});
  return page;
}

std::unique_ptr<QWidget> FilledDesorption(PageRig& rig) {
  auto page = std::make_unique<CDissorptionReportDlg>(rig.context);
  page->resize(684, 800);
  TypeNames(page->SampleNameEdit(), page->OperatorEdit());
  return page;
}

std::unique_ptr<QWidget> FilledConcentration(PageRig& rig) {
  auto page = std::make_unique<CConcentrationReportDlg>(rig.context);
  page->resize(684, 800);
  TypeNames(page->SampleNameEdit(), page->OperatorEdit());
  page->FlowEdit()->setText(QStringLiteral("50"));
  return page;
}

// Adds three points through the page's own fields, fits them, and only then switches to the wanted
// mode. The loaded-line case thus has fitted points behind it but no equation file opened.
std::unique_ptr<QWidget> FittedPoints(PageRig& rig, int mode) {
  auto page = std::make_unique<CRationReportDlg>(rig.context);
  page->resize(684, 800);
  // The last y is 3.1 rather than 3.0, so the points do not lie exactly on one line. The first
  // pair spells out its type so that the braced ones after it can convert to it.
  for (const auto& [x, y] : {std::pair{1000, 1.0}, {2000, 2.0}, {3000, 3.1}}) {
    page->XEdit()->setText(QString::number(x));
    page->YEdit()->setText(QString::number(y));
    page->OnAdd();
  }
  page->OnFit();
  page->ModeCombo()->setCurrentIndex(mode);
  return page;
}

std::unique_ptr<QWidget> ContainerOn(PageRig& rig, int tab) {
  return std::make_unique<CReportDlg>(rig.context, tab);
}

std::unique_ptr<QWidget> StyleDialog(PageRig&) {
  // Static because the dialog goes on using the document after this function has returned. It is
  // reset on each call, then given one curve without a name or colour for the dialog to style.
  static CCompareDoc compare;
  compare = CCompareDoc();
  compare.m_curveVolt.push_back({1, 2});
  compare.m_curveTemp.push_back({100.0f, 101.0f});
  return std::make_unique<CStyleDlg>(compare);
}

std::unique_ptr<QWidget> TemLineDialog(PageRig& rig) {
  // Static for the same reason as in StyleDialog: the dialog refers to the document and outlives
  // this call. No shift is applied here, so it may stay empty.
  static CKIVOpenDoc opened;
  return std::make_unique<CTemLineHandleDlg>(opened, rig.prompts, std::function<void()>{});
}

std::unique_ptr<QWidget> SelectDialog(PageRig& rig, bool compare) {
  auto dialog = std::make_unique<CSelectDlg>(rig.context, rig.live, std::function<void()>{},
                                             std::function<void()>{});
  // The comparison choice is present only once a callback is set; an empty one is enough, as
  // nothing is pressed here.
  if (compare) dialog->SetCompare([] {});
  return dialog;
}

class EnglishPages : public ::testing::TestWithParam<Case> {
 protected:
  ScopedEnglish english;  // before any window: texts are read as widgets are built
};

TEST_P(EnglishPages, SayNothingInChineseAndFit) {
  // Declared before the window, so it is destroyed after it: the window refers to the rig's
  // context and documents until its end.
  PageRig rig;
  std::unique_ptr<QWidget> window = GetParam().open(rig);
  ExpectEnglish(*window, GetParam().state);
}

// The same run filled in for the pages that show results.
PageRig& Filled(PageRig& rig) {
  // Returns the rig it was given, so that a case can fill it and open a page in one expression;
  // the run is then in place before the page is built.
  FillRun(rig.live);
  return rig;
}

// Most pages appear both empty and filled, because some captions and results show in only one of
// the two states. A new page or dialog needs its own entry here to be checked.
const Case kCases[] = {
    {"sorption empty", [](PageRig& r) { return PageOf<CSorptionReportDlg>(r); }},
    {"sorption filled", [](PageRig& r) { return FilledSorption(Filled(r)); }},
    {"sorption on the comparison page",
     [](PageRig& r) {
       // Set before the page is built, so the page opens with no active document, as it does on
       // the comparison page.
       r.active = nullptr;
       return PageOf<CSorptionReportDlg>(r);
     }},
    {"heat empty", [](PageRig& r) { return PageOf<CHeatReportDlg>(r); }},
    {"heat filled with a Tm mark", [](PageRig& r) { return FilledHeat(Filled(r)); }},
    {"desorption empty", [](PageRig& r) { return PageOf<CDissorptionReportDlg>(r); }},
    {"desorption filled", [](PageRig& r) { return FilledDesorption(Filled(r)); }},
    {"concentration empty", [](PageRig& r) { return PageOf<CConcentrationReportDlg>(r); }},
    {"concentration filled", [](PageRig& r) { return FilledConcentration(Filled(r)); }},
    {"concentration without a calibration",
     [](PageRig& r) {
       // Must follow the filling, which sets the slope to 1; zero stands for a run without a
       // calibration.
       Filled(r).live.m_fitK = 0.0f;
       return PageOf<CConcentrationReportDlg>(r);
     }},
    {"fit empty", [](PageRig& r) { return PageOf<CRationReportDlg>(r); }},
    {"fit fitted", [](PageRig& r) { return FittedPoints(r, CRationReportDlg::kFittedLine); }},
    {"fit with an equation file",
     [](PageRig& r) { return FittedPoints(r, CRationReportDlg::kLoadedLine); }},
    {"container empty", [](PageRig& r) { return ContainerOn(r, CReportDlg::kSorptionTab); }},
    {"container filled on the heat tab",
     [](PageRig& r) { return ContainerOn(Filled(r), CReportDlg::kHeatTab); }},
    {"standard peak empty",
     [](PageRig& r) {
       return std::make_unique<CRationPeakReportDlg>(r.context, std::function<void()>{});
     }},
    {"standard peak cut",
     [](PageRig& r) {
       return std::make_unique<CRationPeakReportDlg>(Filled(r).context, std::function<void()>{});
     }},
    {"selection", [](PageRig& r) { return SelectDialog(r, false); }},
    {"selection with comparison", [](PageRig& r) { return SelectDialog(r, true); }},
    {"curve style", StyleDialog},
    {"temperature curve shift", TemLineDialog},
    {"Kissinger", [](PageRig&) { return std::make_unique<CKissingerDlg>(TwoRamps()); }},
};

INSTANTIATE_TEST_SUITE_P(EveryPage, EnglishPages, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Test names may hold only letters, digits and underscores, so "heat
                           // filled with a Tm mark" becomes heat_filled_with_a_Tm_mark. States
                           // must still differ after this replacement, since names within a suite
                           // have to be unique.
                           QString name = QString::fromUtf8(info.param.state);
                           name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")),
                                        QStringLiteral("_"));
                           return name.toStdString();
                         });

// Runs one failing action per test against scripted prompts and checks the notice it leaves. The
// language is declared first, so it is set before the rig is built and lasts until the rig is
// gone.
class EnglishPageMessages : public ::testing::Test {
 protected:
  EnglishPageMessages() {
    rig.live.m_dataFolder = dir.path();
    FillRun(rig.live);
  }
  // The one box shown, in English.
  void ExpectOneEnglishBox(const char* expected) {
    // Exactly one box is allowed, so a test that provokes a second notice has to clear the list in
    // between.
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    const PromptRecord& box = rig.prompts.shown.front();
    EXPECT_FALSE(HasChinese(box.title)) << box.title.toStdString();
    EXPECT_FALSE(HasChinese(box.text)) << box.text.toStdString();
    // Only the beginning is compared, so a notice may go on with details after the expected words.
    EXPECT_TRUE(box.text.startsWith(QString::fromUtf8(expected))) << box.text.toStdString();
  }
  ScopedEnglish english;
  QTemporaryDir dir;
  PageRig rig;
};

TEST_F(EnglishPageMessages, OpenOfAMissingReportFails) {
  CSorptionReportDlg page(rig.context);
  // The scripted answer to the file dialog: a path in the fresh temporary folder, where no such
  // file exists.
  rig.prompts.files = {dir.filePath(QStringLiteral("missing.rept"))};
  page.OnOpen();
  ExpectOneEnglishBox("Open failed.");
  EXPECT_EQ(rig.prompts.lastFilter, QStringLiteral("Report file (*.rept)|*.rept||"));
}

TEST_F(EnglishPageMessages, SaveIntoAMissingFolderFails) {
  CDissorptionReportDlg page(rig.context);
  TypeNames(page.SampleNameEdit(), page.OperatorEdit());
  // The parent folders do not exist either, so the file cannot be created and the save has to fail
  // on any machine.
  rig.prompts.files = {dir.filePath(QStringLiteral("no/such/folder/dReport1.rept"))};
  page.OnSave();
  ExpectOneEnglishBox("Save failed.");
  EXPECT_EQ(rig.prompts.lastFilter,
            QStringLiteral("Report file (*.rept)|*.rept|PDF (*.pdf)|*.pdf||"));
  // What the user typed stays as typed.
  EXPECT_EQ(page.m_sampleName, kTypedName);
  EXPECT_EQ(page.m_operatorName, kTypedOperator);
}

TEST_F(EnglishPageMessages, SaveOfAPdfIntoAMissingFolderFails) {
  CSorptionReportDlg page(rig.context);
  // The .pdf ending selects the other kind of output; its failure must give the same notice as a
  // report's.
  rig.prompts.files = {dir.filePath(QStringLiteral("no/such/folder/sReport1.pdf"))};
  page.OnSave();
  ExpectOneEnglishBox("Save failed.");
}

TEST_F(EnglishPageMessages, EquationFileThatCannotBeOpened) {
  CRationReportDlg page(rig.context);
  // Puts the page in the mode that works with an equation file before Open is pressed; the filter
  // checked below is the one for .eqt files.
  page.ModeCombo()->setCurrentIndex(CRationReportDlg::kLoadedLine);
  rig.prompts.files = {dir.filePath(QStringLiteral("missing.eqt"))};
  page.OnOpen();
  ExpectOneEnglishBox("Open failed.");
  EXPECT_EQ(rig.prompts.lastFilter, QStringLiteral("Equation file (*.eqt)|*.eqt||"));
}

TEST_F(EnglishPageMessages, NumbersTheDialogsRefuse) {
  // Both texts below are refused, so no redraw is asked for and an empty callback will do.
  CTemLineHandleDlg shift(rig.live, rig.prompts, {});
  shift.TemperatureEdit()->setText(QStringLiteral("abc"));
  shift.OkButton()->click();
  ExpectOneEnglishBox("Please enter a number.");
  // The dialog stays open after the refusal, so the same one is used again; without clearing, the
  // second check would count two boxes.
  rig.prompts.shown.clear();
  shift.TemperatureEdit()->setText(QStringLiteral("80"));
  shift.OkButton()->click();
  ExpectOneEnglishBox("Temperature is invalid.");
}

// The scale stays as the file keeps it; only the caption is English.
TEST_F(EnglishPageMessages, ConcentrationUnitShowsTheScaleAndAnEnglishCaption) {
  CConcentrationReportDlg page(rig.context);
  EXPECT_EQ(page.m_unitLabel, QStringLiteral("*10浓度(%)"));
  EXPECT_EQ(page.UnitLabel()->text(), QStringLiteral("*10 Concentration (%)"));
}

// The report file holds no text of the program: it is the same in either
// language, the typed names as typed.
QByteArray SavedDesorptionReport(const QString& path, bool english) {
  // Held by pointer so that English can be switched on for one call only. Declared before the rig
  // and the page, it covers their building and the save, and ends after both.
  std::unique_ptr<ScopedEnglish> language;
  if (english) language = std::make_unique<ScopedEnglish>();
  PageRig rig;
  FillRun(rig.live);
  CDissorptionReportDlg page(rig.context);
  TypeNames(page.SampleNameEdit(), page.OperatorEdit());
  rig.prompts.files = {path};
  page.OnSave();
  // A successful save is silent; a box here means that the file was not written.
  EXPECT_TRUE(rig.prompts.shown.empty());
  QFile file(path);
  // An unreadable file gives an empty array, which the caller has to rule out before comparing.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(EnglishReportFiles, AreTheChineseProgramsFiles) {
  QTemporaryDir dir;
  const QByteArray chinese = SavedDesorptionReport(dir.filePath(QStringLiteral("zh.rept")), false);
  const QByteArray english = SavedDesorptionReport(dir.filePath(QStringLiteral("en.rept")), true);
  // Without this check two failed saves would compare equal as empty arrays and the test would
  // pass.
  ASSERT_FALSE(chinese.isEmpty());
  EXPECT_EQ(english, chinese);
  // Equal bytes alone do not show that the names are right, so the English file is also loaded and
  // its names compared with what was typed.
  DesorptionReportFile read;
  EXPECT_TRUE(LoadDesorptionReport(dir.filePath(QStringLiteral("en.rept")), read).opened);
  EXPECT_EQ(read.sampleName, kTypedName);
  EXPECT_EQ(read.operatorName, kTypedOperator);
}

}  // namespace
