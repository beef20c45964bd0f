/*
 * Goes through the crash snapshots of the data folder and puts those it can claim to the user.
 * OfferSnapshotRecovery takes the claim and passes it to OfferOne, which asks a question built
 * from a trial load of the file. The answer moves the claim on to the main frame, deletes the
 * snapshot after a second question, or keeps it. Once one has been opened, the rest are only
 * counted for the closing notice.
 */
#include "SnapshotRecovery.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "CKIVDoc.h"
#include "CMainFrame.h"
#include "CrashSnapshot.h"
#include "CrashSnapshotClaim.h"
#include "InstrumentFigures.h"
#include "Prompts.h"
#include "SeriesFiles.h"

namespace {

struct RecoveryText {
  Q_DECLARE_TR_FUNCTIONS(SnapshotRecovery)
};

// Deleting cannot be undone, so the answer is asked for twice.
void DeleteIfConfirmed(CrashSnapshotClaim& claim, Prompts& prompts) {
  const QString name = QFileInfo(claim.SnapshotPath()).fileName();
  const QString question =
      RecoveryText::tr("确定删除数据快照 %1？删除后其中的数据无法恢复。").arg(name);
  if (prompts.Message(NoticeTitle(), question, PromptIcon::Warning, PromptButtons::OkCancel) !=
      PromptAnswer::Ok)
    return;
  if (!claim.RemoveSnapshot())
    prompts.Notice(RecoveryText::tr("数据快照删除失败：%1").arg(claim.SnapshotPath()));
}

// True when the snapshot is now shown on the opened-file page.
bool OfferOne(CrashSnapshotClaim claim, Prompts& prompts, CMainFrame& frame) {
  const QString question = RecoveryQuestion(SummarizeSnapshot(claim.SnapshotPath()));
  switch (prompts.Message(NoticeTitle(), question, PromptIcon::Question,
                          PromptButtons::OpenKeepDelete)) {
    case PromptAnswer::Yes:
      // A file that cannot be opened says so there, and stays.
      return frame.OpenRecoveredSnapshot(std::move(claim));
    case PromptAnswer::No:
      DeleteIfConfirmed(claim, prompts);
      return false;
    default:
      return false;  // kept: offered again at the next start
  }
}

}  // namespace

SnapshotSummary SummarizeSnapshot(const QString& path) {
  SnapshotSummary summary;
  summary.path = path;
  summary.written = QFileInfo(path).lastModified();
  // The load goes into a throwaway document, so the summary needs none of the program's own.
  CKIVDoc scratch;
  const LoadResult read = LoadSeries(scratch, path);
  summary.samples = read.samplesRead;
  // A file that cannot be opened counts as damaged too, so it is still offered, with the remark
  // that it is incomplete.
  summary.damaged = !read.opened || read.damaged;
  return summary;
}

QString RecoveryQuestion(const SnapshotSummary& snapshot) {
  // Dividing by 60.0 keeps the fraction: samples covering 90 seconds are shown as 1.5 minutes.
  const double minutes = snapshot.samples * kSampleSeconds / 60.0;
  QString text =
      RecoveryText::tr("发现上次未正常结束时的数据快照 %1（写于 %2），共 %3 个采样点，约 %4 分钟")
          .arg(QFileInfo(snapshot.path).fileName(),
               snapshot.written.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
          .arg(snapshot.samples)
          .arg(minutes, 0, 'f', 1);
  if (snapshot.damaged) text += RecoveryText::tr("（文件不完整）");
  return text + RecoveryText::tr(
                    "。\n是否打开？\n打开：在打开页面中显示，另存为数据文件后快照即删除；\n"
                    "保留：下次启动时再询问；\n删除：删除快照文件。");
}

int OfferSnapshotRecovery(const QString& dataFolder, Prompts& prompts, CMainFrame& frame) {
  RemoveStaleSnapshotClaims(dataFolder);
  int offered = 0;
  int keptUnasked = 0;
  bool opened = false;
  for (const QString& path : CrashSnapshotsIn(dataFolder)) {
    // Made anew for each path, so a claim that is not handed on ends with its turn of the loop.
    CrashSnapshotClaim claim;
    if (!claim.Take(path)) continue;  // written or shown by a program still running
    // Tested after the claim is taken, so that snapshots held by another program stay out of the
    // count in the notice.
    if (opened) {
      ++keptUnasked;
      continue;
    }
    ++offered;
    // Stays false after a keep, a delete or an open that failed, and the next snapshot is then
    // offered as well.
    opened = OfferOne(std::move(claim), prompts, frame);
  }
  if (keptUnasked > 0)
    prompts.Notice(
        RecoveryText::tr("另有 %1 个数据快照已保留，下次启动时将再次询问。").arg(keptUnasked));
  return offered;
}
