#pragma once
// The parts every PDF report shares: the page frame, the basic information
// block and the experiment flow of the experiment pages, and the curve page
// with its plot box, voltage curve and axes. Each report adds its own curves,
// axis and block of results through CurvePageAdditions.

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "PdfCanvas.h"

class CKIVDoc;

// The captions are read when the texts are made, in the language installed
// then; the title also becomes the PDF's title.
struct ReportTexts {
  QString title = QCoreApplication::translate("PdfReportCommon", "KIV-7000实验报告");
  QString maker = QCoreApplication::translate("PdfReportCommon", "Ostrel电子");
  // followed by the number
  QString hotline = QCoreApplication::translate("PdfReportCommon", "技术热线：");
  // followed by the address
  QString email = QCoreApplication::translate("PdfReportCommon", "企业邮箱：");
};

inline constexpr int kMaxExperimentPages = 100;
// The two columns of every text block of a report, and the margin its rules
// keep on either side.
inline constexpr int kBlockLeftX = 100;
inline constexpr int kBlockRightX = 350;
inline constexpr int kBlockRuleMargin = 80;
// Texts end this far inside the page's edge, where the frame's rules end.
inline constexpr int kTextMargin = 50;
inline constexpr int kFlowPageBottom = 62;  // below it the flow goes on a new page

// Where the report's curve came from, which decides the program the
// experiment pages print: a curve cut from the live record prints the program
// of the run that recorded it (nothing when no run of this session did); a
// curve from a file (data or report file, neither of which keeps a program)
// prints that no program was recorded.
enum class CurveOrigin { LiveRecord, LoadedFile };
inline QString NoRunProgramText() {
  return QCoreApplication::translate("PdfReportCommon", "数据文件未记录实验流程");
}

// Where the experiment flow writes next.
enum FlowColumn { kLeftNextRow = 0, kRightNextRow = 1, kLeftSameRow = 2 };
struct FlowState {
  int y = 0;
  int pages = 1;  // experiment pages made, the first included
};

void DrawPageFrame(PdfCanvas& canvas, const ReportTexts& texts);
void DrawBasicInfo(PdfCanvas& canvas, const CKIVDoc& doc);
// Writes one line of the flow; past the bottom of a page it goes on with a
// new framed page, and once the page table is full lines are dropped.
void WriteFlowLine(PdfCanvas& canvas, const ReportTexts& texts, const QString& text,
                   FlowColumn column, FlowState& state);
// The steps of the program the live document's run ran (m_runProgram), with
// their parameters; nothing when no run has started. For a curve from a file
// the heading and NoRunProgramText().
void DrawExperimentFlow(PdfCanvas& canvas, const ReportTexts& texts, const CKIVDoc& liveDoc,
                        CurveOrigin origin = CurveOrigin::LiveRecord);

// One text of a two-column block at height y: left or right column.
struct BlockText {
  int y = 0;
  bool right = false;
  QString text;
};
// The right column starts at kBlockRightX unless its widest text would pass
// the page's text margin there (English captions are longer): then it moves
// left as far as that text needs, but never onto the left column's texts.
double RightColumnX(PdfCanvas& canvas, std::span<const BlockText> texts);
// Draws the texts at kBlockLeftX and RightColumnX, in the current font.
void DrawBlockTexts(PdfCanvas& canvas, std::span<const BlockText> texts);

// The head of a results block under the curve, below its rule 450 under
// the page's top: the sample's name and weight, and the operator under the
// name, for the block's texts.
std::vector<BlockText> SampleRowTexts(int height, const QString& sampleName, const QString& weight,
                                      const QString& operatorName);

// The scales of the curve page, for a report's own curves and axis.
struct CurveScale {
  int width = 0;   // W
  int height = 0;  // H
  double xs = 0;   // points per sample
  double vs = 0;   // points per µV
  std::int32_t vmin = 0;
  std::int32_t vmax = 0;
  int plotBottom() const { return height - 400; }
};
CurveScale CurveScaleFor(int width, int height, std::span<const std::int32_t> voltage);

struct CurvePageAdditions {
  std::function<void(PdfCanvas&, const CurveScale&)> curves;
  std::function<void(PdfCanvas&, const CurveScale&)> axis;
  std::function<void(PdfCanvas&, const CurveScale&)> results;  // at font size 12
};

// The voltage axis left of the plot box, in the current fill: its caption
// and, with values, eleven millivolt labels; a tick at each.
void DrawVoltageAxis(PdfCanvas& canvas, const CurveScale& scale, bool withValues);

// The time axis under the plot box: its caption, eleven labels of the
// samples' time (five samples a second) and their ticks.
void DrawTimeAxis(PdfCanvas& canvas, const CurveScale& scale, std::size_t samples);

// Adds the curve page for the report curve (µV) and draws it.
bool DrawCurvePage(PdfCanvas& canvas, const ReportTexts& texts,
                   std::span<const std::int32_t> voltage, const CurvePageAdditions& additions);

// The whole report: the experiment pages from the live document, then the
// curve page.
bool DrawPdfReport(PdfCanvas& canvas, const ReportTexts& texts, const CKIVDoc& liveDoc,
                   std::span<const std::int32_t> voltage, const CurvePageAdditions& additions,
                   CurveOrigin origin = CurveOrigin::LiveRecord);

// Draws into a libharu document and saves it at path. False when the
// document cannot be made, draw fails or the file cannot be written; then no
// file is left at path and an existing file there stays as it was.
// The title goes into the document's information as its title.
bool WritePdfDocument(const QString& path, const QString& title,
                      const std::function<bool(PdfCanvas&)>& draw);

// Draws the report into a libharu document and saves it at path. False when
// the document cannot be made or written; then no file is left at path and
// an existing file there stays as it was.
bool WritePdfReport(const QString& path, const ReportTexts& texts, const CKIVDoc& liveDoc,
                    std::span<const std::int32_t> voltage, const CurvePageAdditions& additions,
                    CurveOrigin origin = CurveOrigin::LiveRecord);
