/*
 * Draws the PDF reports onto a PdfCanvas and saves them through libharu. WritePdfReport passes
 * DrawPdfReport to WritePdfDocument as a callback; it draws the sample's details and the steps of
 * the run program, then the curve on a page of its own. The flow's lines go through WriteFlowLine,
 * which keeps height and page count in a FlowState and opens further pages. The curve, the axes
 * and the report's own callbacks share one CurveScale. Font size, line width and colours carry
 * over from one drawing function to the next, so the order of calls matters.
 */
#include "PdfReportCommon.h"

#include <QCoreApplication>
#include <algorithm>
#include <tuple>

#include "CKIVDoc.h"
#include "GasList.h"
#include "HpdfCanvas.h"
#include "InstrumentFigures.h"
#include "SafeFileWriter.h"
#include "TimeLabel.h"
#include "UaeStepTypes.h"

namespace {
struct Text {
  Q_DECLARE_TR_FUNCTIONS(PdfReportCommon)
};

constexpr int kRowStep = 20;
constexpr int kColumnGap = 10;      // the least room between the two columns
constexpr int kFlowTopOffset = 75;  // first line of a continuation page, below H
constexpr int kPlotHeight = 300;
// Both axes have this many steps and one tick more. DrawVoltageAxis spaces its ticks 30 points
// apart, which is kPlotHeight / kAxisSteps = 300 / 10, so these three figures change together.
constexpr int kAxisSteps = 10;

// Seconds as "m:ss", the way every time axis of the program reads.
void DrawHeader(PdfCanvas& canvas, const ReportTexts& texts) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  canvas.SetFontSize(12);
  canvas.Text(60, h - 45, texts.title);
  // The size has to be set before TextWidth measures the name. On a page 595 points wide a name of
  // 130 points starts at min(445, 415) = 415 and ends at 545, level with the rule below.
  canvas.SetFontSize(20);
  // A longer maker's name ends at the page's text margin.
  canvas.Text(std::min(w - 150.0, w - kTextMargin - canvas.TextWidth(texts.maker)), h - 45,
              texts.maker);
  canvas.SetLineWidth(1);
  canvas.Line(50, h - 50, w - 50, h - 50);
}

void DrawFooter(PdfCanvas& canvas, const ReportTexts& texts) {
  const int w = canvas.Width();
  canvas.SetLineWidth(1);
  canvas.Line(50, 50, w - 50, 50);
  canvas.SetFontSize(12);
  canvas.Text(60, 30, texts.hotline);
  canvas.Text(w - 250, 30, texts.email);
}

QString OnOffText(bool on) {
  return on ? Text::tr("开启") : Text::tr("关闭");
}

QString OnOffText(bool on, std::int32_t temperature) {
  return on ? Text::tr("开启 %1℃").arg(temperature) : Text::tr("关闭");
}

// Carries the flow's position from line to line. The step writers take it by reference, because a
// copy would advance its own state and later lines would be printed over the earlier ones.
struct FlowWriter {
  PdfCanvas& canvas;
  const ReportTexts& texts;
  FlowState state;
  void operator()(const QString& text, FlowColumn column = kLeftNextRow) {
    WriteFlowLine(canvas, texts, text, column, state);
  }
};

void WriteGasPath(FlowWriter& write, const CKIVDoc& doc, const GasPathStep& step) {
  QString valves = Text::tr("开启的阀门：");
  // The count comes from the document but the flags from the step, so it is held to kOutputCount
  // before it serves as an index.
  const int outputs = std::clamp(doc.m_outputCount, 0, kOutputCount);
  for (int i = 0; i < outputs; ++i)
    if (step.outputs[static_cast<std::size_t>(i)]) valves += QString::asprintf("%d ", i + 1);
  write(valves);
  const auto sixPort = [&](int i) {
    return Text::tr("%1#六通阀：状态%2")
        .arg(i + 1)
        .arg(step.sixPort[static_cast<std::size_t>(i)] ? 2 : 1);
  };
  // kLeftSameRow leaves the height as it is, so a kRightNextRow line has to follow; otherwise the
  // next left text would land on this one.
  write(sixPort(0), kLeftSameRow);
  write(sixPort(1), kRightNextRow);
  write(Text::tr("TCD恒温：") + OnOffText(step.zoneOn[0], step.zoneTemp[0]), kLeftSameRow);
  write(Text::tr("六通阀恒温：") + OnOffText(step.zoneOn[1], step.zoneTemp[1]), kRightNextRow);
  write(Text::tr("蒸汽发生器恒温：") + OnOffText(step.zoneOn[2], step.zoneTemp[2]));
  const int channels = std::clamp(doc.m_mfcCount, 0, kGasChannelCount);
  // The gas line uses the arg() overload that takes all strings at once. It replaces the markers
  // in a single pass, so a percent sign and digit inside a gas text are not taken for a marker;
  // the numbers become strings for this.
  for (int i = 0; i < channels; ++i) {
    const GasEntry& gas = step.gas[static_cast<std::size_t>(i)];
    // A channel the step leaves unused has no gas worth naming.
    if (gas.flow == kFlowNotSet) {
      write(Text::tr("MFC-%1：未使用").arg(i + 1));
      continue;
    }
    // A step keeps the list's texts as stored (Chinese), shown in the reader's language.
    write(Text::tr("MFC-%1：气体A %2%3% 气体B %4%5% 流量 %6ml")
              .arg(QString::number(i + 1), ShownGasListText(gas.gasAText),
                   QString::number(gas.ratioA), ShownGasListText(gas.gasBText),
                   QString::number(gas.ratioB), QString::number(gas.flow)));
  }
  write(Text::tr("TCD：") + OnOffText(step.detector));
}

void WriteHeating(FlowWriter& write, const CKIVDoc&, const HeatStepRecord& step) {
  const int segments = std::clamp(step.segmentCount, 0, kMaxHeatSegments);
  for (int i = 0; i < segments; ++i) {
    const auto s = static_cast<std::size_t>(i);
    write(Text::tr("升温段%1：温度 %2℃ 升温速率 %3℃/min 恒温时间 %4min")
              .arg(i + 1)
              .arg(step.temperature[s])
              .arg(step.rate[s])
              .arg(step.hold[s]));
  }
  // A value other than the two tested prints as the end of heating.
  QString next = Text::tr("进行下一步的时间：");
  if (step.nextStep == kNextAfterHeatStart)
    next += Text::tr("升温启动后");
  else if (step.nextStep == kNextAfterPeakTemp)
    next += Text::tr("到达最高温后");
  else
    next += Text::tr("升温结束后");
  write(next);
}

// The document parameter is unused and only makes the function fit the details pointer of
// PdfStepPart. This type's record is a bare std::int32_t.
void WriteWait(FlowWriter& write, const CKIVDoc&, const std::int32_t& minutes) {
  write(Text::tr("等待时间：%1min").arg(minutes));
}

void WriteZeroing(FlowWriter& write, const CKIVDoc&, const ZeroStepRecord& step) {
  write(Text::tr("基线调稳标准：") + (step.criterion == kZeroByBand
                                          ? Text::tr("电压变动范围 ±%1uv").arg(step.band)
                                          : Text::tr("调零次数 %1").arg(step.count)));
}

void WritePulse(FlowWriter& write, const CKIVDoc&, const PulseStepRecord& step) {
  write(Text::tr("脉冲次数：%1").arg(step.count), kLeftSameRow);
  write(Text::tr("等待时间：%1min").arg(step.interval), kRightNextRow);
}

void WriteLoop(FlowWriter& write, const CKIVDoc&, const std::int32_t& loops) {
  write(Text::tr("循环次数：%1").arg(loops));
}

// The PDF's part of each step type: the step's line ("%1" its number within
// the type) and the lines of its parameters.
template <UaeStepType T>
struct PdfStepPart {
  UaeStepType type = T;
  const char* label;
  void (*details)(FlowWriter&, const CKIVDoc&, const UaeRecord<T>&);
};

// Entries stand in the order of UaeTypeSlot, because WriteStep picks them by that index. Wait and
// Loop both take an std::int32_t, so the parameter types alone would not reveal those two being
// swapped. QT_TRANSLATE_NOOP only marks the labels; WriteStep translates them when it draws.
constexpr std::tuple kPdfStepParts = {
    PdfStepPart<UaeStepType::GasPath>{.label = QT_TRANSLATE_NOOP("PdfReportCommon", "气路控制%1"),
                                      .details = WriteGasPath},
    PdfStepPart<UaeStepType::Heating>{.label = QT_TRANSLATE_NOOP("PdfReportCommon", "程序升温%1"),
                                      .details = WriteHeating},
    PdfStepPart<UaeStepType::Wait>{.label = QT_TRANSLATE_NOOP("PdfReportCommon", "等待时间%1"),
                                   .details = WriteWait},
    PdfStepPart<UaeStepType::Zeroing>{.label = QT_TRANSLATE_NOOP("PdfReportCommon", "基线调零%1"),
                                      .details = WriteZeroing},
    PdfStepPart<UaeStepType::Pulse>{.label = QT_TRANSLATE_NOOP("PdfReportCommon", "脉冲%1"),
                                    .details = WritePulse},
    PdfStepPart<UaeStepType::Loop>{.label = QT_TRANSLATE_NOOP("PdfReportCommon", "循环%1"),
                                   .details = WriteLoop},
};
static_assert(CoversEveryUaeStepType(kPdfStepParts));

// The step's line, then its parameters when the run kept its record. A code
// whose number names no record (0, or past the list) prints its line alone;
// codes past the last type print nothing.
void WriteStep(FlowWriter& write, const CKIVDoc& doc, const RunProgram& program, int k,
               std::int32_t code) {
  const auto type = UaeCodeType(code);
  if (!type) return;
  // The remainder is the one-based number within the type: number 2 reads records[1].
  // DrawExperimentFlow has already skipped negative codes, whose remainder could be negative.
  const std::int32_t number = code % kUaeCodesPerType;
  VisitUaeStepType(*type, [&]<UaeStepType T>() {
    const auto& part = std::get<UaeTypeSlot(T)>(kPdfStepParts);
    write(QString::asprintf("%d ", k) +
          QCoreApplication::translate("PdfReportCommon", part.label).arg(number));
    const auto& records = UaeStepList<T>(program);
    if (number >= 1 && number <= static_cast<std::int32_t>(records.size()))
      part.details(write, doc, records[static_cast<std::size_t>(number - 1)]);
  });
}

}  // namespace

void DrawVoltageAxis(PdfCanvas& canvas, const CurveScale& scale, bool withValues) {
  const int h = scale.height;
  canvas.SetFontSize(10);
  canvas.Text(50, h - 90, Text::tr("电压[mv]"));
  for (int k = 0; k <= kAxisSteps; ++k) {
    if (withValues) {
      // Reverses the curve's y formula: the tick's height over the box's bottom divided by points
      // per µV, plus the minimum, in millivolts. With vs 0.05 and vmin 1000, tick 5 reads 150 /
      // 0.05 / 1000 + 1 = 4.000. An empty curve leaves vs at 0, which is why DrawCurvePage then
      // asks for no values.
      const double mv = (30.0 * k / scale.vs / 1000.0) + scale.vmin / 1000.0;
      const QString value = QString::asprintf("%.3f", mv);
      canvas.Text(95 - canvas.TextWidth(value), h - 404 + 30 * k, value);
    }
    canvas.Line(97, h - 400 + 30 * k, 100, h - 400 + 30 * k);
  }
}

// Sets no font size: on the curve page the labels take the 10 points from DrawVoltageAxis, unless
// the axis callback in between changes it.
void DrawTimeAxis(PdfCanvas& canvas, const CurveScale& scale, std::size_t samples) {
  const int w = scale.width;
  const int h = scale.height;
  // The curve page arrives here with red fill and stroke from the voltage curve and its axis. Both
  // go back to black in this function, and the footer, which sets no colour, depends on that.
  canvas.SetFillRgb(0, 0, 0);
  canvas.Text(w - 90, h - 425, Text::tr("时间[min]"));
  const int g = (w - 200) / kAxisSteps;
  // Whole seconds per step, rounded down twice: 3000 samples at five a second are 600 s, so the
  // labels are 60 s apart.
  const long long step = static_cast<long long>(samples / kSamplesPerSecond) / kAxisSteps;
  for (int k = 0; k <= kAxisSteps; ++k) {
    const QString label = TimeLabel(k * step);
    canvas.Text(100 + k * g - canvas.TextWidth(label) / 2, h - 415, label);
  }
  canvas.SetStrokeRgb(0, 0, 0);
  for (int k = 0; k <= kAxisSteps; ++k) canvas.Line(100 + k * g, h - 403, 100 + k * g, h - 400);
}
void DrawPageFrame(PdfCanvas& canvas, const ReportTexts& texts) {
  DrawHeader(canvas, texts);
  DrawFooter(canvas, texts);
}

void DrawBasicInfo(PdfCanvas& canvas, const CKIVDoc& doc) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  canvas.SetFontSize(12);
  canvas.Text(75, h - 75, Text::tr("基本信息"));
  const auto row = [h](int index) { return h - 100 - kRowStep * index; };
  const BlockText texts[] = {
      {row(0), false, Text::tr("设备型号：") + doc.m_infoModel},
      {row(1), false, Text::tr("实验类型：") + doc.m_infoTypeText},
      {row(2), false, Text::tr("样品名称：") + doc.m_infoSample},
      {row(3), false,
       Text::tr("样品质量[g]：") +
           QString::asprintf("%f", static_cast<double>(doc.m_sampleWeight))},
      {row(4), false, Text::tr("运行方式：") + doc.m_infoRunMode},
      {row(5), false, Text::tr("联用质谱：") + doc.m_infoMs},
      {row(0), true, Text::tr("送样单位：") + doc.m_infoUnit},
      {row(1), true, Text::tr("送样人：") + doc.m_infoSubmitter},
      {row(2), true, Text::tr("操作员：") + doc.m_infoOperator},
      {row(3), true, Text::tr("审核员：") + doc.m_infoReviewer},
      {row(4), true, Text::tr("分析时间：") + doc.m_infoTime},
  };
  DrawBlockTexts(canvas, texts);
  canvas.SetLineWidth(1);
  canvas.Line(70, h - 220, w - 70, h - 220);
}

// Draws at the current height, then moves on. On a page 842 points high the first flow page starts
// at 582 and takes 27 rows, the last at 62; moving to 42 opens the next page at once, without
// waiting for another line.
void WriteFlowLine(PdfCanvas& canvas, const ReportTexts& texts, const QString& text,
                   FlowColumn column, FlowState& state) {
  if (state.y < kFlowPageBottom) return;  // the page table is full
  canvas.Text(column == kRightNextRow ? kBlockRightX : kBlockLeftX, state.y, text);
  if (column != kLeftSameRow) state.y -= kRowStep;
  if (state.y >= kFlowPageBottom || state.pages >= kMaxExperimentPages) return;
  // When no page can be added the height stays below kFlowPageBottom, so the check at the top
  // drops the lines that follow.
  if (!canvas.AddPage()) return;
  ++state.pages;
  DrawPageFrame(canvas, texts);
  canvas.SetFontSize(12);
  state.y = canvas.Height() - kFlowTopOffset;
}

void DrawExperimentFlow(PdfCanvas& canvas, const ReportTexts& texts, const CKIVDoc& liveDoc,
                        CurveOrigin origin) {
  const bool fromFile = origin == CurveOrigin::LoadedFile;
  // Points into the live document without a copy, so the program has to stay in place while the
  // flow is drawn. For a loaded file it is null even if the live document holds a run.
  const RunProgram* program = fromFile || !liveDoc.m_runProgram ? nullptr : &*liveDoc.m_runProgram;
  if (!fromFile && (!program || program->codes.empty())) return;
  canvas.SetFontSize(12);
  const int h = canvas.Height();
  canvas.Text(75, h - 240, Text::tr("实验流程"));
  FlowWriter write{canvas, texts, FlowState{h - 260, 1}};
  if (!program) return write(NoRunProgramText());
  // k counts places in the program, skipped codes included: with a negative code in second place,
  // the steps around it are numbered 1 and 3.
  int k = 1;
  for (const std::int32_t code : program->codes) {
    if (code >= 0) WriteStep(write, liveDoc, *program, k, code);
    ++k;
  }
}

CurveScale CurveScaleFor(int width, int height, std::span<const std::int32_t> voltage) {
  CurveScale scale;
  scale.width = width;
  scale.height = height;
  if (voltage.empty()) return scale;
  const auto [lo, hi] = std::minmax_element(voltage.begin(), voltage.end());
  scale.vmin = *lo;
  scale.vmax = *hi;
  scale.xs = static_cast<double>(width - 200) / static_cast<double>(voltage.size());
  // A flat curve has no span: the scale is then the cap.
  const double span = static_cast<double>(scale.vmax) - scale.vmin;
  // The curve gets half the plot's height, at no more than 1 point per µV. A span of 3000 µV gives
  // 300 / 3000 * 0.5 = 0.05 and a curve 150 points high; a span of 100 µV would give 1.5 and is
  // held to 1. The span is a double because the difference of two 32-bit values can overflow.
  scale.vs = span > 0 ? std::min(kPlotHeight / span * 0.5, 1.0) : 1.0;
  return scale;
}

// Callbacks run at fixed points, and an unset one is skipped: curves after the voltage curve and
// only when there are samples, axis between the two axes, results once the colours are black
// again. The footer takes whatever colours the results callback leaves.
bool DrawCurvePage(PdfCanvas& canvas, const ReportTexts& texts,
                   std::span<const std::int32_t> voltage, const CurvePageAdditions& additions) {
  if (!canvas.AddPage()) return false;
  DrawHeader(canvas, texts);
  const CurveScale scale = CurveScaleFor(canvas.Width(), canvas.Height(), voltage);
  canvas.SetLineWidth(0.5);
  canvas.Rectangle(100, scale.plotBottom(), scale.width - 200, kPlotHeight);
  if (!voltage.empty()) {
    canvas.SetStrokeRgb(1, 0, 0);
    std::vector<std::pair<int, int>> points;
    points.reserve(voltage.size());
    for (std::size_t i = 0; i < voltage.size(); ++i)
      points.emplace_back(
          static_cast<int>(static_cast<double>(i) * scale.xs + 100),
          static_cast<int>((static_cast<double>(voltage[i]) - scale.vmin) * scale.vs +
                           scale.plotBottom()));
    canvas.Polyline(points);
    if (additions.curves) additions.curves(canvas, scale);
  }
  canvas.SetFillRgb(1, 0, 0);
  DrawVoltageAxis(canvas, scale, !voltage.empty());
  if (additions.axis) additions.axis(canvas, scale);
  DrawTimeAxis(canvas, scale, voltage.size());
  canvas.SetFontSize(12);
  if (additions.results) additions.results(canvas, scale);
  DrawFooter(canvas, texts);
  return true;
}

bool DrawPdfReport(PdfCanvas& canvas, const ReportTexts& texts, const CKIVDoc& liveDoc,
                   std::span<const std::int32_t> voltage, const CurvePageAdditions& additions,
                   CurveOrigin origin) {
  if (!canvas.AddPage()) return false;
  DrawPageFrame(canvas, texts);
  DrawBasicInfo(canvas, liveDoc);
  DrawExperimentFlow(canvas, texts, liveDoc, origin);
  return DrawCurvePage(canvas, texts, voltage, additions);
}

bool WritePdfDocument(const QString& path, const QString& title,
                      const std::function<bool(PdfCanvas&)>& draw) {
  HpdfCanvas canvas;
  if (!canvas.IsValid()) {
    // The notice and the tool name the font that is missing.
    SetLastWriteError({WriteError::Cause::Described, 0, canvas.Problem()});
    return false;
  }
  canvas.SetTitle(title);
  // Returns before WriteFileSafely is reached, so a failed drawing does not touch path.
  if (!draw(canvas)) return false;
  return WriteFileSafely(path, [&](QIODevice& device) { return canvas.SaveTo(device); });
}

bool WritePdfReport(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                    std::span<const std::int32_t> voltage, const CurvePageAdditions& additions,
                    CurveOrigin origin) {
  return WritePdfDocument(path, texts.title, [&](PdfCanvas& canvas) {
    return DrawPdfReport(canvas, texts, liveDoc, voltage, additions, origin);
  });
}

// Measures at the canvas's current font size, which therefore has to be the one the texts are
// drawn in.
double RightColumnX(PdfCanvas& canvas, std::span<const BlockText> texts) {
  double leftEnd = 0;
  double rightWidth = 0;
  for (const BlockText& t : texts) {
    const double width = canvas.TextWidth(t.text);
    if (t.right)
      rightWidth = std::max(rightWidth, width);
    else
      leftEnd = std::max(leftEnd, kBlockLeftX + width);
  }
  const double fitting = canvas.Width() - kTextMargin - rightWidth;
  // On a page 595 points wide with a widest right text of 220, the fitting start is 325. Left
  // texts ending at 300 let the column start there; an end at 330 pushes it to 340. Short texts
  // leave it at kBlockRightX.
  return std::min<double>(kBlockRightX, std::max(fitting, leftEnd + kColumnGap));
}

void DrawBlockTexts(PdfCanvas& canvas, std::span<const BlockText> texts) {
  const double rightX = RightColumnX(canvas, texts);
  for (const BlockText& t : texts) canvas.Text(t.right ? rightX : kBlockLeftX, t.y, t.text);
}

std::vector<BlockText> SampleRowTexts(int height, const QString& sampleName, const QString& weight,
                                      const QString& operatorName) {
  return {{height - 470, false, Text::tr("样品名称：") + sampleName},
          {height - 470, true, Text::tr("样品重量[g]：") + weight},
          {height - 490, false, Text::tr("检测员：") + operatorName}};
}
