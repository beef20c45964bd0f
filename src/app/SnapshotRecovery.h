#pragma once
// Start-up's look at the crash snapshots earlier starts left in the data
// folder (each start's own "crash-<time>.dat", and the "crash.dat" of older
// versions): a start that ended cleanly removed its own, so every one found
// here is what remains of a start that did not.
//
// Each one that no running program holds is offered, newest first: open it
// on the opened-file page (where the user saves it as a data file, which
// removes the snapshot), keep it for the next start to offer again, or delete
// it (asked once more). Nothing is removed or written over without an answer.
// After one has been opened the others are kept without a question, since the
// page shows one file at a time; a notice says so.
//
// Main thread; runs once the data folder exists and before the first tick.

#include <QDateTime>
#include <QString>
#include <cstdint>

class CMainFrame;
class Prompts;

struct SnapshotSummary {
  QString path;
  std::int32_t samples = 0;  // whole samples the file holds
  bool damaged = false;      // the count did not match the bytes
  QDateTime written;         // its last write, local time
};

SnapshotSummary SummarizeSnapshot(const QString& path);
// The question of the recovery box.
QString RecoveryQuestion(const SnapshotSummary& snapshot);

// Returns how many snapshots were offered.
int OfferSnapshotRecovery(const QString& dataFolder, Prompts& prompts, CMainFrame& frame);
