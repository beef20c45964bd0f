// The charts and the value dialog in English: in each state that shows other
// texts (units, read-out, selected duration, legend, Tm marks, the dialog's
// modes) nothing is Chinese but what came from the user, and the dialog's
// texts fit their widgets.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <functional>
#include <memory>
#include <vector>

#include "CCompareDoc.h"
#include "CCompareView.h"
#include "CExportDlg.h"
#include "CKIVDoc.h"
#include "CKIVOpenDoc.h"
#include "CKIVOpenView.h"
#include "CKIVView.h"
#include "EnglishWindows.h"
#include "QStringPrinter.h"
#include "ScriptedPrompts.h"
#include "SignalUnits.h"
#include "ViewEvents.h"

namespace {

// What the chart draws into its back buffer, read by drawing it once more
// onto a device that keeps only the texts.
QStringList DrawnTexts(ChartBase& view) {
  english_windows::TextDevice device(view.size());
  view.DrawChartOn(device);
  return device.Texts();
}

// Everything the chart draws: its back buffer and what it paints over it.
QStringList ShownTexts(ChartBase& view) {
  // Text in the back buffer is already pixels by the time the widget is rendered, so this device
  // collects only what is painted on top, and DrawnTexts supplies the rest.
  english_windows::TextDevice device(view.size());
  view.render(&device);
  return DrawnTexts(view) + device.Texts();
}

// The window's own texts and its painted read-out (ChineseTexts) and what it
// draws into its back buffer.
QStringList ChineseChartTexts(ChartBase& view, const QStringList& typed = {}) {
  QStringList chinese = ChineseTexts(view, typed);
  // Text the user typed is excused, and a text that is already in the list is not reported twice.
  for (const QString& t : DrawnTexts(view))
    if (HasChinese(t) && !english_windows::Typed(t, typed) && !chinese.contains(t)) chinese << t;
  return chinese;
}

// Extends the three vectors together so that every sample has all its values. The voltage is a
// sawtooth from 0 to 49 mV, stored in microvolts, and the concentration follows it from 0 to 0.49.
// With 3000 samples the temperature climbs from 50 to 349.9 ℃.
void FillRamp(CKIVDoc& doc, int count) {
  for (int i = 0; i < count; ++i) {
    doc.m_voltage.push_back(1000 * (i % 50));
    doc.m_temperature.push_back(50.0f + i * 0.1f);
    doc.m_concentration.push_back(0.01f * static_cast<float>(i % 50));
  }
}

// The members are public because the functions in the ChartCase table are lambdas that reach them
// through an EnglishViews reference, which protected access would not allow.
class EnglishViews : public ::testing::Test {
 public:
  ScopedEnglish english;  // first: the windows below are built in English
  // Each view is built on its document, so the document is declared first. Members are destroyed
  // in reverse order, which takes the view down while its document still exists.
  CKIVDoc liveDoc;
  CKIVView live{liveDoc};
  CKIVOpenDoc openDoc;
  CKIVOpenView opened{openDoc};
  CCompareDoc compareDoc;
  CCompareView compare{compareDoc};

 protected:
  void SetUp() override {
    opened.SetLiveView(&live);
    opened.SetLiveDocument(&liveDoc);
    for (ChartBase* view : {static_cast<ChartBase*>(&live), static_cast<ChartBase*>(&opened),
                            static_cast<ChartBase*>(&compare)}) {
      // The mouse positions in the tests are pixels of a view of this size, so another size would
      // move them to other samples or off the legend.
      view->resize(1600, 900);
      view->show();
    }
    // The data goes in before the layout. The comparison document stays empty here, and the tests
    // that need curves add them and lay that chart out themselves.
    FillRamp(liveDoc, 3000);
    FillRamp(openDoc, 3000);
    live.LayoutChart();
    opened.LayoutChart();
  }
};

struct ChartCase {
  const char* name;
  std::function<ChartBase&(EnglishViews&)> open;  // sets the chart up in its state
  // Compared as whole strings, so a caption must match to the last character, its prefix and unit
  // included.
  QStringList drawn;  // texts it must draw in English (the check reads its drawing)
  // Chinese that belongs to the user's data and may therefore appear.
  QStringList typed = {};
};

TEST_F(EnglishViews, EveryChartStateDrawsEnglish) {
  // All rows share one fixture and run in order, so whatever a row sets stays set for the next
  // ones. The live chart, for instance, is still in ppm with its read-out on when the peak cut is
  // tested.
  const std::vector<ChartCase> cases = {
      {"live chart in mV",
       [](EnglishViews& t) -> ChartBase& { return t.live; },
       {"Voltage (mV)", "Time (min)", "Temp. (℃)"}},
      {"live chart in each concentration unit",
       [](EnglishViews& t) -> ChartBase& {
         t.liveDoc.m_concUnit = kUnitMgPerM3;
         t.live.DrawChart();
         return t.live;
       },
       {"*10000 Conc. (mg/m3)"}},
      {"live chart in ppm",
       [](EnglishViews& t) -> ChartBase& {
         t.liveDoc.m_concUnit = kUnitPpm;
         t.live.DrawChart();
         return t.live;
       },
       {"*10000 Conc. (ppm)"}},
      {"live read-out beyond the data",
       [](EnglishViews& t) -> ChartBase& {
         t.liveDoc.m_readoutMode = 1;
         // The ramp's samples end far to the left of x = 1400, so the read-out has no value to
         // show here.
         Move(t.live, {1400, 300});
         return t.live;
       },
       {"Invalid"}},
      {"live peak cut with its duration",
       [](EnglishViews& t) -> ChartBase& {
         t.liveDoc.m_peakMode = 1;
         t.live.DrawChart();
         // The clicks are 10 pixels apart and must read 0:30, which is 150 samples at five a
         // second. One pixel is thus 15 samples, and the 3000 samples of the ramp take up 200
         // pixels.
         Click(t.live, {170, 300});
         Click(t.live, {180, 300});
         return t.live;
       },
       {"0:30"}},
      {"opened file with scale labels",
       [](EnglishViews& t) -> ChartBase& {
         t.openDoc.m_concUnit = kUnitPercent;
         t.openDoc.m_concScaleLabel = QStringLiteral("*10");
         t.opened.DrawChart();
         return t.opened;
       },
       {"*10 Conc. (%)"}},
      {"opened file in mg/m3 without a label",
       [](EnglishViews& t) -> ChartBase& {
         // The label set by the row above goes with percent only. The mg/m3 caption takes a
         // different one, which is not set, so no factor stands in front of it.
         t.openDoc.m_concUnit = kUnitMgPerM3;
         t.opened.DrawChart();
         return t.opened;
       },
       {"Conc. (mg/m3)"}},
      {"opened file read-out",
       [](EnglishViews& t) -> ChartBase& {
         // Needed because the row above left this document in mg/m3, which would change the
         // caption.
         t.openDoc.m_concUnit = kUnitVoltage;
         t.openDoc.m_readoutMode = 1;
         t.opened.DrawChart();
         Move(t.opened, {200, 300});
         return t.opened;
       },
       {"Voltage (mV)"}},
      {"comparison with curves, Tm marks and read-out",
       [](EnglishViews& t) -> ChartBase& {
         for (int c = 0; c < 2; ++c) {
           std::vector<std::int32_t> v;
           std::vector<float> temps;
           // One sample per degree from 0 to 600, with a constant voltage of 0 mV for the first
           // curve and 20 mV for the second, gives two flat lines that do not cover each other.
           for (int i = 0; i <= 600; ++i) {
             v.push_back(c * 20000);
             temps.push_back(static_cast<float>(i));
           }
           t.compareDoc.AddCurve(std::move(v), std::move(temps));
         }
         // A curve name is the user's own text and stays as typed. Its Chinese part is listed in
         // the row's typed texts, otherwise the check would report it as untranslated.
         t.compareDoc.SetCurveStyle(0, QStringLiteral("样品一 TPR"), 0xFF0000);
         t.compareDoc.SetCurveStyle(1, QStringLiteral("blank"), 0x0000FF);
         t.compareDoc.m_selCurve = 0;
         // The mark's temperature is drawn with one decimal, which is the 300.0 expected below.
         t.compareDoc.AddTm(300.0f, 1000, -200);
         t.compareDoc.m_readoutMode = 1;
         t.compare.LayoutChart();
         Move(t.compare, {700, 300});
         return t.compare;
       },
       {"Voltage (mV)", "Temperature (℃)", "blank", "300.0"},
       {QStringLiteral("样品一")}},
  };
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChartBase& view = c.open(*this);
    EXPECT_EQ(ChineseChartTexts(view, c.typed), QStringList());
    // Finding no Chinese would also be true of an empty chart, so the expected English texts must
    // be found as well.
    const QStringList drawn = ShownTexts(view);
    for (const QString& text : c.drawn)
      EXPECT_TRUE(drawn.contains(text))
          << text.toStdString() << " in " << drawn.join(" | ").toStdString();
  }
}

// The read-out boxes are painted over the live chart's top right corner: its
// temperature caption must end up beside them, not under them.
TEST_F(EnglishViews, TemperatureCaptionClearsTheReadout) {
  const ChartGeometry g = live.Geometry();
  // Width left for the caption between the right edge of box 1 and a margin of 4 pixels at the
  // chart's edge.
  const int room = g.Width() - 4 - ChartTextBox(g, 1).right();
  // translate() returns its source text when it finds no translation. The check for Chinese
  // catches that before the width of the wrong text is taken for a result.
  const QString caption = QCoreApplication::translate("CKIVView", "温度(℃)");
  EXPECT_FALSE(HasChinese(caption));
  EXPECT_LE(live.fontMetrics().horizontalAdvance(caption), room);
}

TEST_F(EnglishViews, LegendMenuIsEnglish) {
  std::vector<std::int32_t> v(100, 0);
  std::vector<float> temps(100, 20.0f);
  compareDoc.AddCurve(v, temps);
  compareDoc.SetCurveStyle(0, QStringLiteral("curve"), 0xFF0000);
  compare.LayoutChart();
  compare.onKissinger = [] {};
  QStringList menuTexts;
  QStringList chinese;
  // Stands in for showing the menu, so the test does not wait for a user. The texts are collected
  // while the menu is at hand, and returning null means that no entry was chosen.
  compare.runMenu = [&](QMenu& menu, QPoint) -> QAction* {
    chinese = ChineseTexts(menu);
    for (QAction* a : menu.actions()) menuTexts << a->text();
    return nullptr;
  };
  // Lands on the legend entry of the only curve, 100 pixels in from the right edge of the chart.
  Click(compare, {1585 - 100, 15 + 8}, Qt::RightButton);
  // The comparison covers the order of the entries too. It also fails if no menu opened, a case in
  // which the check for Chinese alone would pass.
  EXPECT_EQ(menuTexts, (QStringList{"Delete", "Mark Tm", "Clear Tm", "Kissinger analysis"}));
  EXPECT_EQ(chinese, QStringList());
}

class EnglishValueDialog : public ::testing::Test {
 protected:
  // Builds the dialog on the fixture's documents and prompts, without any chart to act on. It is
  // shown before it is returned, so its widgets are laid out when the tests measure their texts.
  std::unique_ptr<CExportDlg> Make(ValueMode mode) {
    auto dlg = std::make_unique<CExportDlg>(mode, 0,
                                            CExportDlg::Targets{.doc = doc,
                                                                .compare = compare,
                                                                .prompts = prompts,
                                                                .activeChart = nullptr,
                                                                .liveChart = nullptr,
                                                                .refreshEditor = {}});
    dlg->show();
    return dlg;
  }

  ScopedEnglish english;
  CKIVDoc doc;
  CCompareDoc compare;
  ScriptedPrompts prompts;
};

TEST_F(EnglishValueDialog, EveryModeIsEnglishAndFits) {
  // Stored before any dialog is made, so the wait and loop modes open on a document that holds one
  // step of each kind.
  doc.m_uaeWaitSteps = {5};
  doc.m_uaeLoopSteps = {3};
  // Several modes share a title, such as the two axis steps, and only the caption tells those
  // apart.
  const struct {
    ValueMode mode;
    const char* title;
    const char* caption;
  } cases[] = {
      {ValueMode::ExportStep, "Export", "Point interval:"},
      {ValueMode::MolarMass, "Molar mass", "Molar mass:"},
      {ValueMode::SignalStep, "Axis step", "Y-axis step:"},
      {ValueMode::TimeStep, "Axis step", "X-axis step:"},
      {ValueMode::SignalRange, "Axis range", "Voltage range:"},
      {ValueMode::TimeRange, "Axis range", "Time range:"},
      {ValueMode::AddWait, "Wait time", "Wait time:"},
      {ValueMode::ShowWait, "Wait time", "Wait time:"},
      {ValueMode::AddLoop, "Loop", "Loop count:"},
      {ValueMode::ShowLoop, "Loop", "Loop count:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    auto dlg = Make(c.mode);
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(dlg->m_caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(ChineseTexts(*dlg), QStringList());
    EXPECT_EQ(UnfittedTexts(*dlg), QStringList());
  }
  // 42 is not among the modes above, and such a value must fall back to the export title.
  EXPECT_EQ(Make(static_cast<ValueMode>(42))->windowTitle(), QStringLiteral("Export"));
}

TEST_F(EnglishValueDialog, RefusedValueIsNoticedInEnglish) {
  auto dlg = Make(ValueMode::SignalStep);
  // 500 lies outside the 1 to 100 that the hint allows, so OK must refuse it with a single notice.
  dlg->ValueEdit()->setText(QStringLiteral("500"));
  dlg->OkButton()->click();
  // An assertion that stops the test, because the next lines read the first element.
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Value is invalid."));
  EXPECT_FALSE(HasChinese(prompts.shown[0].title)) << prompts.shown[0].title.toStdString();
  EXPECT_EQ(dlg->findChild<QLabel*>("hintStatic")->text(), QStringLiteral("mV (integer, 1-100)"));
}

}  // namespace
