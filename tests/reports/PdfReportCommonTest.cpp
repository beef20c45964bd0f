/*
 * Checks the PDF report: the framed information pages with the program's flow, the curve page
 * after them, and the saving of the whole. Most tests draw a CKIVDoc on a RecordingCanvas and
 * compare texts, lines and points with exact places, so a change of layout by one point fails. The
 * last tests write files instead, read them back with the poppler tools, and check that a failed
 * save leaves nothing behind. The helpers at the top fill the document and look for the frame that
 * the pages share.
 */
#include "PdfReportCommon.h"
#include "PdfText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CKIVDoc.h"
#include "QStringPrinter.h"
#include "RecordingCanvas.h"
#include "SafeFileWriter.h"

namespace {
// PDF coordinates start at the lower left corner and y grows upwards, so H - 75 lies 75 points
// below the top edge.
constexpr int W = RecordingCanvas::kWidth;
constexpr int H = RecordingCanvas::kHeight;

// The program of the run that recorded the live document's series.
RunProgram& RunOf(CKIVDoc& doc) {
  // The program is created on the first call and kept on later ones, so a test can fill its lists
  // one statement at a time.
  if (!doc.m_runProgram) doc.m_runProgram.emplace();
  return *doc.m_runProgram;
}

// Appends to the captions that ReportTexts already holds, so the hotline is expected on the page
// as its caption followed by the number.
ReportTexts Texts() {
  ReportTexts texts;
  texts.hotline += QStringLiteral("400-000-0000");
  texts.email += QStringLiteral("help@example.com");
  return texts;
}

// Find gives the first match only, so a text that stands on several pages is checked at its first
// place. The ASSERT leaves this helper alone; the calling test goes on with its next check.
void ExpectTextAt(const RecordingCanvas& canvas, const QString& text, int page, double x, double y,
                  double size) {
  const RecordedText* found = canvas.Find(text);
  ASSERT_NE(found, nullptr) << text.toStdString();
  EXPECT_EQ(found->page, page) << text.toStdString();
  EXPECT_DOUBLE_EQ(found->x, x) << text.toStdString();
  EXPECT_DOUBLE_EQ(found->y, y) << text.toStdString();
  EXPECT_DOUBLE_EQ(found->fontSize, size) << text.toStdString();
}

// Counts the matches instead of searching for one, so a frame that is drawn twice on a page fails
// just like a missing one. Each comparison adds 0 or 1 to its counter.
void ExpectFrameOn(const RecordingCanvas& canvas, int page) {
  int titles = 0, makers = 0, hotlines = 0, mails = 0;
  for (const auto& t : canvas.OnPage(page)) {
    titles += t.text == QStringLiteral("KIV-7000实验报告") && t.x == 60 && t.y == H - 45;
    makers += t.text == QStringLiteral("Ostrel电子") && t.x == W - 150 && t.fontSize == 20;
    hotlines += t.text == QStringLiteral("技术热线：400-000-0000") && t.x == 60 && t.y == 30;
    mails += t.text == QStringLiteral("企业邮箱：help@example.com") && t.x == W - 250;
  }
  EXPECT_EQ(titles, 1) << "page " << page;
  EXPECT_EQ(makers, 1) << "page " << page;
  EXPECT_EQ(hotlines, 1) << "page " << page;
  EXPECT_EQ(mails, 1) << "page " << page;
  int rules = 0;
  // The two rules run from x = 50 to W - 50, one 50 points above the foot and one 50 points below
  // the top.
  for (const auto& l : canvas.lines)
    rules += l.page == page && l.x1 == 50 && l.x2 == W - 50 && (l.y1 == 50 || l.y1 == H - 50);
  EXPECT_EQ(rules, 2) << "page " << page;
}

// Fills the fields of the information block with distinct values, so that a value printed under
// the wrong caption is noticed.
void FillInfo(CKIVDoc& doc) {
  doc.m_infoModel = QStringLiteral("KIV-7000(V2)");
  doc.m_infoTypeText = QStringLiteral("脉冲化学吸附");
  doc.m_infoSample = QStringLiteral("铂催化剂");
  doc.m_sampleWeight = 0.1f;
  doc.m_infoRunMode = QStringLiteral("自定义编程");
  doc.m_infoMs = QStringLiteral("无");
  doc.m_infoUnit = QStringLiteral("化学所");
  doc.m_infoSubmitter = QStringLiteral("张三");
  doc.m_infoOperator = QStringLiteral("李四");
  doc.m_infoReviewer = QStringLiteral("王五");
  doc.m_infoTime = QStringLiteral("2026-12-18");
}

TEST(PdfReport, RunWithoutStepsHasFramedFirstPageWithInformationBlockOnly) {
  CKIVDoc doc;
  FillInfo(doc);
  RecordingCanvas canvas;
  ASSERT_TRUE(DrawPdfReport(canvas, Texts(), doc, {}, {}));

  // The curve page is added even though the voltage list is empty.
  EXPECT_EQ(canvas.pages, 2);  // information page and curve page
  ExpectFrameOn(canvas, 1);
  ExpectTextAt(canvas, QStringLiteral("基本信息"), 1, 75, H - 75, 12);
  ExpectTextAt(canvas, QStringLiteral("设备型号：KIV-7000(V2)"), 1, 100, H - 100, 12);
  ExpectTextAt(canvas, QStringLiteral("送样单位：化学所"), 1, 350, H - 100, 12);
  ExpectTextAt(canvas, QStringLiteral("送样人：张三"), 1, 350, H - 120, 12);
  ExpectTextAt(canvas, QStringLiteral("样品名称：铂催化剂"), 1, 100, H - 140, 12);
  ExpectTextAt(canvas, QStringLiteral("样品质量[g]：0.100000"), 1, 100, H - 160, 12);
  ExpectTextAt(canvas, QStringLiteral("审核员：王五"), 1, 350, H - 160, 12);
  ExpectTextAt(canvas, QStringLiteral("分析时间：2026-12-18"), 1, 350, H - 180, 12);
  ExpectTextAt(canvas, QStringLiteral("联用质谱：无"), 1, 100, H - 200, 12);
  EXPECT_EQ(canvas.Find(QStringLiteral("实验流程")), nullptr);
  bool separator = false;
  // The line that closes the information block, 20 points below its last row at H - 200.
  for (const auto& l : canvas.lines)
    separator |= l.page == 1 && l.x1 == 70 && l.y1 == H - 220 && l.x2 == W - 70 && l.y2 == H - 220;
  EXPECT_TRUE(separator);
}

// A code holds the kind of step in its hundreds and a record number counted from 1 in the rest: 1
// is the first gas step, 101 the first heat step, 202 the second wait step. The printed number is
// the place in the list of codes, so the wait step after 650 is number 8, not 7.
TEST(PdfReport, FlowListsEachStepWithItsParametersAndSkipsCode650) {
  CKIVDoc doc;
  GasPathStep gas;
  // Outputs are printed by place, counted from 1: the entries set at indexes 0, 2 and 7 give "1 3
  // 8 ".
  gas.outputs = {1, 0, 1, 0, 0, 0, 0, 1};
  // The values 0 and 1 are printed as states 1 and 2.
  gas.sixPort = {0, 1};
  gas.zoneOn = {1, 0, 1, 0};
  gas.zoneTemp = {100, 0, 120, 0};
  gas.detector = 1;
  gas.gas[0].gasAText = QStringLiteral("H2");
  gas.gas[0].gasBText = QStringLiteral("Ar");
  gas.gas[0].ratioA = 10;
  gas.gas[0].ratioB = 90;
  gas.gas[0].flow = 30;
  RunOf(doc).gasSteps = {gas};
  HeatStepRecord heat;
  heat.segmentCount = 2;
  heat.temperature[0] = 300;
  heat.rate[0] = 10;
  heat.hold[0] = 30;
  // The second segment sets no hold time, and its row below expects the default of 0min.
  heat.temperature[1] = 500;
  heat.rate[1] = 5;
  heat.nextStep = kNextAfterPeakTemp;
  RunOf(doc).heatSteps = {heat};
  RunOf(doc).waitSteps = {15, 20};
  RunOf(doc).zeroSteps = {ZeroStepRecord{kZeroByBand, 5, 0}};
  RunOf(doc).pulseSteps = {PulseStepRecord{3, 5}};
  RunOf(doc).loopSteps = {2};
  RunOf(doc).codes = {1, 101, 201, 301, 401, 501, 650, 202};
  RecordingCanvas canvas;
  ASSERT_TRUE(DrawPdfReport(canvas, Texts(), doc, {}, {}));

  ExpectTextAt(canvas, QStringLiteral("实验流程"), 1, 75, H - 240, 12);
  struct Row {
    const char* text;
    double x;
    // Row 7 has no entry in the table, so nothing is checked there.
    int row;  // rows of 20 points below H - 260
  };
  const Row rows[] = {
      {"1 气路控制1", 100, 0},
      {"开启的阀门：1 3 8 ", 100, 1},
      {"1#六通阀：状态1", 100, 2},
      {"2#六通阀：状态2", 350, 2},
      {"TCD恒温：开启 100℃", 100, 3},
      {"六通阀恒温：关闭", 350, 3},
      {"蒸汽发生器恒温：开启 120℃", 100, 4},
      {"MFC-1：气体A H210% 气体B Ar90% 流量 30ml", 100, 5},
      {"MFC-2：未使用", 100, 6},  // flow -1: the channel is not used
      {"TCD：开启", 100, 8},
      {"2 程序升温1", 100, 9},
      {"升温段1：温度 300℃ 升温速率 10℃/min 恒温时间 30min", 100, 10},
      {"升温段2：温度 500℃ 升温速率 5℃/min 恒温时间 0min", 100, 11},
      {"进行下一步的时间：到达最高温后", 100, 12},
      {"3 等待时间1", 100, 13},
      {"等待时间：15min", 100, 14},
      {"4 基线调零1", 100, 15},
      {"基线调稳标准：电压变动范围 ±5uv", 100, 16},
      {"5 脉冲1", 100, 17},
      {"脉冲次数：3", 100, 18},
      {"等待时间：5min", 350, 18},
      {"6 循环1", 100, 19},
      {"循环次数：2", 100, 20},
      {"8 等待时间2", 100, 21},
      {"等待时间：20min", 100, 22},
  };
  for (const Row& row : rows)
    ExpectTextAt(canvas, QString::fromUtf8(row.text), 1, row.x, H - 260 - 20 * row.row, 12);
  // The skipped code uses up number 7, so no text may begin with it.
  for (const auto& t : canvas.texts)
    EXPECT_FALSE(t.text.startsWith(QStringLiteral("7 "))) << t.text.toStdString();
}

// The flow is the run's own program, not what the editor holds now; a curve
// from a file, which keeps no program, says that none was recorded.
TEST(PdfReport, FlowIsTheRunsOwnProgramOrSaysAFileHasNone) {
  CKIVDoc doc;
  RunOf(doc).waitSteps = {15};
  RunOf(doc).codes = {201};
  // The editor's program differs from the run's in both the waiting time and the number of steps,
  // so printing the wrong one shows up in either of the two checks for absence.
  doc.m_uaeWaitSteps = {99};
  doc.m_uaeProgram = {201, 201};
  RecordingCanvas live;
  ASSERT_TRUE(DrawPdfReport(live, Texts(), doc, {}, {}));
  ExpectTextAt(live, QStringLiteral("1 等待时间1"), 1, 100, H - 260, 12);
  ExpectTextAt(live, QStringLiteral("等待时间：15min"), 1, 100, H - 280, 12);
  EXPECT_EQ(live.Find(QStringLiteral("等待时间：99min")), nullptr);
  EXPECT_EQ(live.Find(QStringLiteral("2 等待时间1")), nullptr);

  RecordingCanvas file;
  // The document still holds the run's program here. Only the CurveOrigin argument makes the
  // report print the notice in its place.
  ASSERT_TRUE(DrawPdfReport(file, Texts(), doc, {}, {}, CurveOrigin::LoadedFile));
  ExpectTextAt(file, QStringLiteral("实验流程"), 1, 75, H - 240, 12);
  ExpectTextAt(file, NoRunProgramText(), 1, 100, H - 260, 12);
  EXPECT_EQ(file.Find(QStringLiteral("1 等待时间1")), nullptr);

  // No run this session: the editor's program is not printed either.
  CKIVDoc noRun;
  noRun.m_uaeWaitSteps = {99};
  noRun.m_uaeProgram = {201};
  RecordingCanvas none;
  ASSERT_TRUE(DrawPdfReport(none, Texts(), noRun, {}, {}));
  EXPECT_EQ(none.Find(QStringLiteral("实验流程")), nullptr);
}

// Each wait step takes two lines, a label and its time. The first page holds 26 lines, from 581
// down to 81 in steps of 20, which is 13 steps; step 14 opens the second page with the remaining
// 14 lines.
TEST(PdfReport, LongFlowContinuesOnFramedPagesAndStopsAtTheirLimit) {
  CKIVDoc doc;
  RunOf(doc).waitSteps = {1};
  RunOf(doc).codes.assign(20, 201);  // 40 lines
  RecordingCanvas canvas;
  ASSERT_TRUE(DrawPdfReport(canvas, Texts(), doc, {}, {}));

  // Lines go at H - 260 down to 81; the line that lowers y below 62 is the
  // last on the page, and the flow goes on at H - 75 of a framed page.
  ASSERT_EQ(canvas.pages, 3);
  ExpectFrameOn(canvas, 2);
  ExpectTextAt(canvas, QStringLiteral("13 等待时间1"), 1, 100, H - 260 - 20 * 24, 12);
  ExpectTextAt(canvas, QStringLiteral("14 等待时间1"), 2, 100, H - 75, 12);
  // The last text recorded on the page is a flow line, which means that the frame is drawn before
  // the flow.
  EXPECT_EQ(canvas.OnPage(2).back().text, QStringLiteral("等待时间：1min"));

  CKIVDoc huge;
  RunOf(huge).waitSteps = {1};
  RunOf(huge).codes.assign(5000, 201);
  RecordingCanvas capped;
  ASSERT_TRUE(DrawPdfReport(capped, Texts(), huge, {}, {}));
  // The limit counts the experiment pages only; the curve page still follows them, hence the 1
  // added.
  EXPECT_EQ(capped.pages, kMaxExperimentPages + 1);
  ExpectFrameOn(capped, kMaxExperimentPages);
  // The footer at y = 30 is the lowest text allowed, so a flow cut off at the limit must not run
  // on below it.
  for (const auto& t : capped.texts) EXPECT_GE(t.y, 30) << t.text.toStdString();
}

// 405 asks for pulse record 5 of an empty list, and 0 gives record number 0, which is index -1.
// Neither may be read from the lists; the label is printed with the number as it stands and no
// parameter line follows.
TEST(PdfReport, StepWithoutParameterRecordPrintsItsLabelOnly) {
  CKIVDoc doc;
  RunOf(doc).codes = {405, 0};  // no pulse record 5; code 0 has index -1
  RecordingCanvas canvas;
  ASSERT_TRUE(DrawPdfReport(canvas, Texts(), doc, {}, {}));
  ExpectTextAt(canvas, QStringLiteral("1 脉冲5"), 1, 100, H - 260, 12);
  ExpectTextAt(canvas, QStringLiteral("2 气路控制0"), 1, 100, H - 280, 12);
  int flowLines = 0;
  // Both bounds are strict, which leaves out the heading at H - 240 and the footer at y = 30.
  for (const auto& t : canvas.OnPage(1)) flowLines += t.y < H - 240 && t.y > 30;
  EXPECT_EQ(flowLines, 2);
}

// The plot box is 395 points wide and 300 high, with its corner at (100, H - 400). The single peak
// of 600 fills half the height, 600 × 0.25 = 150 points, so the scale and the places of the labels
// can be worked out by hand.
TEST(PdfReport, CurvePagePlotsTheCurveOnItsAxesAndCallsTheAdditionsInOrder) {
  std::vector<std::int32_t> voltage(3000, 0);
  voltage[1500] = 600;  // vmin 0, vmax 600: vs = 0.25
  std::vector<QString> order;
  CurvePageAdditions additions;
  additions.curves = [&](PdfCanvas&, const CurveScale& s) {
    order.push_back("curves");
    EXPECT_DOUBLE_EQ(s.vs, 0.25);
    EXPECT_DOUBLE_EQ(s.xs, 395.0 / 3000);
  };
  additions.axis = [&](PdfCanvas&, const CurveScale&) { order.push_back("axis"); };
  additions.results = [&](PdfCanvas& c, const CurveScale&) {
    order.push_back("results");
    c.Text(100, H - 450, QStringLiteral("金属分散度"));
  };
  RecordingCanvas canvas;
  ASSERT_TRUE(DrawCurvePage(canvas, Texts(), voltage, additions));

  EXPECT_EQ(order, (std::vector<QString>{"curves", "axis", "results"}));
  ASSERT_EQ(canvas.rectangles.size(), 1u);
  EXPECT_DOUBLE_EQ(canvas.rectangles[0].x1, 100);
  EXPECT_DOUBLE_EQ(canvas.rectangles[0].y1, H - 400);
  EXPECT_DOUBLE_EQ(canvas.rectangles[0].x2, W - 200);
  // RecordingCanvas keeps a rectangle's width and height in x2 and y2, so these are sizes, not the
  // opposite corner.
  EXPECT_DOUBLE_EQ(canvas.rectangles[0].y2, 300);
  EXPECT_DOUBLE_EQ(canvas.rectangles[0].width, 0.5);
  ASSERT_EQ(canvas.polylines.size(), 1u);
  ASSERT_EQ(canvas.polylines[0].size(), 3000u);
  EXPECT_EQ(canvas.polylines[0][0], std::make_pair(100, H - 400));
  // 1500 × 395 / 3000 = 197.5 is cut to 197, and the left edge adds 100. The height is H - 400 +
  // 150.
  EXPECT_EQ(canvas.polylines[0][1500], std::make_pair(297, H - 250));  // 1500 × 0.1316…

  ExpectTextAt(canvas, QStringLiteral("电压[mv]"), 1, 50, H - 90, 10);
  ExpectTextAt(canvas, QStringLiteral("0.000"), 1, 95 - 30, H - 404, 10);
  // The top of the axis stands for 300 / 0.25 = 1200 units, printed as thousandths. Labels end at
  // x = 95: five characters of 6 points each on this canvas make the 30 subtracted.
  ExpectTextAt(canvas, QStringLiteral("1.200"), 1, 95 - 30, H - 404 + 300, 10);
  ExpectTextAt(canvas, QStringLiteral("时间[min]"), 1, W - 90, H - 425, 10);
  // 3000 samples: a step of 60 s; g = 39.
  ExpectTextAt(canvas, QStringLiteral("1:00"), 1, 139 - 12, H - 415, 10);
  // Time labels are centred on their marks. The tenth mark is at 100 + 10 × 39 = 490, and half of
  // five characters of 6 points is 15.
  ExpectTextAt(canvas, QStringLiteral("10:00"), 1, 490 - 15, H - 415, 10);
  ExpectTextAt(canvas, QStringLiteral("金属分散度"), 1, 100, H - 450, 12);
  ExpectTextAt(canvas, QStringLiteral("技术热线：400-000-0000"), 1, 60, 30, 12);
}

// With no samples there is no scale to draw by, so the curves callback is skipped, while the
// results callback still runs because its block does not depend on the curve.
TEST(PdfReport, EmptyCurvePageHasBoxCaptionsAndBlockButNoCurveOrValues) {
  bool curvesCalled = false, resultsCalled = false;
  CurvePageAdditions additions;
  additions.curves = [&](PdfCanvas&, const CurveScale&) { curvesCalled = true; };
  additions.results = [&](PdfCanvas&, const CurveScale&) { resultsCalled = true; };
  RecordingCanvas canvas;
  ASSERT_TRUE(DrawCurvePage(canvas, Texts(), {}, additions));
  EXPECT_FALSE(curvesCalled);
  EXPECT_TRUE(resultsCalled);
  EXPECT_TRUE(canvas.polylines.empty());
  EXPECT_EQ(canvas.rectangles.size(), 1u);
  int zeros = 0;
  for (const auto& t : canvas.texts) {
    // The footer is left out because the email address there contains a dot of its own.
    if (t.y > 30) {
      EXPECT_FALSE(t.text.contains('.')) << t.text.toStdString();  // no values
    }
    zeros += t.text == QStringLiteral("0:00");
  }
  // The time axis keeps its marks, the origin and ten steps, and with no samples each of them
  // reads 0:00.
  EXPECT_EQ(zeros, 11);
}

// A flat curve has a range of 0, which cannot be divided by, so it gets the cap of 1.0. The cap
// also keeps a small signal from being stretched over the full box.
TEST(PdfReport, FlatCurveUsesTheScaleCap) {
  const std::vector<std::int32_t> flat(10, 2500);
  const CurveScale scale = CurveScaleFor(W, H, flat);
  EXPECT_DOUBLE_EQ(scale.vs, 1.0);
  EXPECT_EQ(scale.vmin, 2500);
  const std::vector<std::int32_t> small{0, 100};  // 300 / 100 × 0.5 = 1.5, capped
  EXPECT_DOUBLE_EQ(CurveScaleFor(W, H, small).vs, 1.0);
}

TEST(PdfReport, WritesARealPdfWhoseChineseTextsReadBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder and the file have Chinese names, so the path itself is tested along with the texts.
  const QString folder = dir.filePath(QStringLiteral("报告"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + QStringLiteral("/铂样品.pdf");
  CKIVDoc doc;
  FillInfo(doc);
  RunOf(doc).waitSteps = {1};
  // Twenty steps make 40 lines, enough for a second experiment page.
  RunOf(doc).codes.assign(20, 201);
  std::vector<std::int32_t> voltage(1000);
  for (int i = 0; i < 1000; ++i) voltage[static_cast<std::size_t>(i)] = (i % 200) * 10;
  CurvePageAdditions additions;
  additions.results = [](PdfCanvas& c, const CurveScale&) {
    c.Text(100, c.Height() - 450, QStringLiteral("金属分散度：0.058"));
  };
  ASSERT_TRUE(WritePdfReport(path, Texts(), doc, voltage, additions));

  const QString text = PdfText(path);
  ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) could not read the file";
  for (const char* expected :
       {"KIV-7000实验报告", "Ostrel电子", "基本信息", "样品名称：铂催化剂", "实验流程",
        "14 等待时间1", "电压[mv]", "金属分散度：0.058", "技术热线：400-000-0000"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  // pdftotext ends each page with a form feed, so their number is the number of pages.
  EXPECT_EQ(text.count(QChar(u'\f')), 3);  // two experiment pages and the curve page
  // Hidden files are counted too, so a temporary file left beside the report would fail this.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // The font travels with the report, cut down to the glyphs it uses.
  const QStringList fonts = PdfFontRows(path);
  ASSERT_FALSE(fonts.isEmpty());
  for (const QString& row : fonts) {
    const QStringList columns = row.split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 7) << row.toStdString();
    // Counted from the end, because a font type such as "CID TrueType" contains a space and shifts
    // the columns counted from the start. The last five are emb, sub, uni and the two numbers of
    // the object ID.
    EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << row.toStdString();  // emb
  }
  const qint64 bytes = QFileInfo(path).size();
  ::testing::Test::RecordProperty("pdfBytes", static_cast<int>(bytes));
  EXPECT_LT(bytes, 1024 * 1024);
}

// Two targets that cannot be written: one in a folder that does not exist, and one that is itself
// a folder, which must still be there afterwards.
TEST(PdfReport, UnwritablePathFailsAndLeavesNoFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CKIVDoc doc;
  EXPECT_FALSE(
      WritePdfReport(dir.filePath(QStringLiteral("无此目录/a.pdf")), Texts(), doc, {}, {}));
  const QString folderTarget = dir.filePath(QStringLiteral("已有目录"));
  ASSERT_TRUE(QDir().mkpath(folderTarget));
  EXPECT_FALSE(WritePdfReport(folderTarget, Texts(), doc, {}, {}));
  EXPECT_TRUE(QFileInfo(folderTarget).isDir());
  // The filter takes files only, so the folder made above does not count, while a temporary file
  // left by either attempt would.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// Without its font no PDF is written, and the save's notice says which file is missing.
TEST(PdfReport, MissingFontFailsTheSaveAndTheNoticeNamesIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The path lies in the fresh temporary folder and is never created, so the font is certain to be
  // missing.
  const QString font = dir.filePath(QStringLiteral("gone.ttc"));
  qputenv("KIV_REPORT_FONT", font.toUtf8());
  CKIVDoc doc;
  const QString target = dir.filePath(QStringLiteral("a.pdf"));
  const bool written = WritePdfReport(target, Texts(), doc, {}, {});
  // Cleared right after the save, so that later tests in the same process get their usual font
  // again.
  qunsetenv("KIV_REPORT_FONT");
  EXPECT_FALSE(written);
  EXPECT_FALSE(QFile::exists(target));
  // The reason outlasts the failed call: the notice is put together afterwards, by adding the
  // stored reason to the caller's own words.
  EXPECT_EQ(WithWriteReason(QStringLiteral("保存失败！")),
            QStringLiteral("保存失败！未找到字体文件 ") + font);
  EXPECT_EQ(LastWriteError().Text(), QStringLiteral("未找到字体文件 ") + font);
}
}  // namespace
