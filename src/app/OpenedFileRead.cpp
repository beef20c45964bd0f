/*
 * Chooses a loader by the file's kind, fills the document and reports trouble through prompts, in
 * a fixed order: load, series callback, load notice, calibration fit.
 */
#include "OpenedFileRead.h"

#include <QCoreApplication>

#include "CKIVOpenDoc.h"
#include "CalibrationFit.h"
#include "Prompts.h"
#include "SeriesFiles.h"

namespace {
// Told by the main window's Open command: the texts keep its translation
// context.
struct FrameText {
  Q_DECLARE_TR_FUNCTIONS(CMainFrame)
};
}  // namespace

bool ReadOpenedFile(CKIVOpenDoc& doc, const QString& path, Prompts& prompts,
                    const std::function<void()>& seriesReplaced) {
  // Cleared before the kind is checked, so the curve is gone even if the file then fails to open.
  doc.m_concentration.clear();
  const FileKind kind = FileKindOf(path);
  // Another kind counts as success, without callback or notice.
  if (kind != FileKind::Data && kind != FileKind::Calibration) return true;
  const LoadResult result =
      kind == FileKind::Data ? LoadSeries(doc, path) : LoadCalibration(doc, path);
  if (!result.opened) {
    prompts.Notice(FrameText::tr("无法打开文件！"));
    return false;
  }
  if (kind == FileKind::Data) seriesReplaced();
  if (const QString notice = LoadNotice(result, kind); !notice.isEmpty()) prompts.Notice(notice);
  // A calibration file read in part is still fitted, so it can bring two notices.
  if (kind == FileKind::Calibration && !FitDocumentCalibration(doc)) {
    prompts.Notice(FrameText::tr("无法拟合数据！"));
    return false;
  }
  return true;
}
