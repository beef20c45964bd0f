#include <QJsonObject>

#include "BinaryReader.h"
#include "CKIVDoc.h"
#include "DesorptionReportPdf.h"
#include "HeatReportPdf.h"
#include "PulseReport.h"
#include "PulseReportPdf.h"
#include "ReportCurve.h"
#include "ReportFiles.h"
#include "ReportPlot.h"
#include "ToolArgs.h"
#include "ToolCommands.h"
#include "ToolInput.h"
#include "ToolJson.h"

namespace {

const QString kCommand = QStringLiteral("report");

const char kHelp[] =
    "usage: kiv7000-tool report FILE.rept --as pulse-report|heat-report|desorption-report\n"
    "         --pdf OUT\n"
    "Writes the PDF of a saved report file as its report page writes it, opened\n"
    "afresh on the page (pulse: platinum's density and no particle size, which\n"
    "the file does not keep). Prints {\"kind\", \"complete\", \"path\"}.\n";

// The PDF of the report in bytes; complete tells whether every field was there.
bool WriteReport(const QString& kind, const QByteArray& bytes, const QString& path,
                 bool& complete) {
  const ReportTexts texts = ProgramReportTexts();
  const CKIVDoc live;
  if (kind == QStringLiteral("heat-report")) {
    HeatReportFile report;
    complete = DecodeHeatReport(bytes, report) == FileDamage::None;
    const double xs = ReportPlotXScale(ReportCurve{report.voltages, report.temperatures});
    return WriteHeatReportPdf(path, texts, live, report, live.m_expType, xs);
  }
  if (kind == QStringLiteral("pulse-report")) {
    PulseReportFile report;
    complete = DecodePulseReport(bytes, report) == FileDamage::None;
    return WritePulseReportPdf(path, texts, live, report, MetalTableRow(kDefaultMetal).density,
                               0.0f);
  }
  DesorptionReportFile report;
  complete = DecodeDesorptionReport(bytes, report) == FileDamage::None;
  return WriteDesorptionReportPdf(path, texts, live, report);
}

}  // namespace

int RunReport(const QStringList& args, ToolOutput& out) {
  const ToolArgs parsed(args, {QStringLiteral("--as"), QStringLiteral("--pdf")});
  if (parsed.Help()) {
    out.out = kHelp;
    return kExitOk;
  }
  if (!parsed.Ok()) return UsageError(out, kCommand, parsed.Error());
  if (parsed.Positional().size() != 1)
    return UsageError(out, kCommand, QStringLiteral("give one FILE"));
  const QString kind = parsed.Value(QStringLiteral("--as")).value_or(QString());
  if (kind != QStringLiteral("pulse-report") && kind != QStringLiteral("heat-report") &&
      kind != QStringLiteral("desorption-report"))
    return UsageError(out, kCommand,
                      QStringLiteral("--as takes pulse-report, heat-report or desorption-report"));
  const auto pdf = parsed.Value(QStringLiteral("--pdf"));
  if (!pdf) return UsageError(out, kCommand, QStringLiteral("--pdf OUT is required"));

  const QString source = parsed.Positional().front();
  QByteArray bytes;
  if (!BinaryReader::LoadFile(source, bytes))
    return FileError(out, QStringLiteral("cannot read %1").arg(source));
  bool complete = true;
  PrepareOutput(*pdf);
  if (!WriteReport(kind, bytes, *pdf, complete)) return CannotWrite(out, *pdf);
  out.out = JsonLine({{"kind", kind}, {"complete", complete}, {"path", *pdf}});
  return DoneStatus(complete);
}
