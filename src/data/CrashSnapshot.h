#pragma once
// The crash snapshot: the live document's whole series written as a data
// file into m_dataFolder once a minute of a live link, so that a crash, a
// kill or a power failure loses at most about a minute of acquisition.
//
// Each start of the program writes a snapshot of its own,
// "crash-<start time>.dat" (CrashSnapshotFile.h), so that no start ever
// replaces what an earlier one left; older versions wrote one "crash.dat".
// Both are data files: the type character of their names is the 'd' of
// ".dat", and they open on the opened page like any other.
//
// The main tick encodes the snapshot (the consistent copy of the series) and
// hands it to a CrashSnapshotWriter, which writes it on its own thread.
//
// Threads: main thread, but WriteSnapshotJob, which any thread may call.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "Clock.h"
#include "CrashSnapshotWriter.h"
#include "InstrumentFigures.h"

class CKIVDoc;

// The one snapshot of older versions, still offered for recovery.
inline constexpr char kCrashSnapshotName[] = "crash.dat";
inline constexpr char kOwnSnapshotPrefix[] = "crash-";
// A snapshot every this many live ticks (one a sample): one minute. Encoding a day of
// samples takes about 0.3 ms of the tick and the write (some 7 ms with its
// syncs) is the writer thread's, so a minute costs the tick nothing it would
// notice, and a kill loses at most a minute.
inline constexpr std::int32_t kSnapshotEveryTicks = kSamplesPerMinute;
// Past a day of samples the interval grows with the series (one tick per this
// many samples), so that a program left running for weeks does not rewrite
// tens of megabytes every minute: the disk sees at most 8 × 1440 bytes per
// tick, some 5 GB a day, whatever the series' length.
inline constexpr std::int64_t kSnapshotSamplesPerTick = kSamplesPerDay / kSnapshotEveryTicks;
// Gives up after this many names of one start second are taken.
inline constexpr int kMaxSnapshotSuffix = 1000;

// Counts one live tick on ticks, for a live series of samples. True, with
// ticks back at 0, when the snapshot is due.
bool CountSnapshotTick(std::int32_t& ticks, std::int64_t samples = 0);

// "crash-20261218093005.dat" for a start at that local time; attempt 2, 3 ...
// gives "crash-20261218093005_2.dat" ..., for starts within one second.
QString OwnSnapshotName(const LocalTime& start, int attempt = 1);
// crash.dat and every name OwnSnapshotName gives.
bool IsCrashSnapshotName(const QString& fileName);
// The snapshots in folder, newest first (by their last write).
QStringList CrashSnapshotsIn(const QString& folder);
// Removes the claim files in folder that no living claim holds and whose
// snapshot is gone (a start killed before its first snapshot leaves one).
// Returns how many were removed.
int RemoveStaleSnapshotClaims(const QString& folder);

// The snapshot named fileName in the document's data folder.
QString CrashSnapshotPath(const CKIVDoc& doc,
                          const QString& fileName = QString::fromLatin1(kCrashSnapshotName));

// The snapshot's path and bytes; none without a data folder, whose path
// would fall into the working directory.
std::optional<SnapshotJob> EncodeCrashSnapshot(
    const CKIVDoc& doc, const QString& fileName = QString::fromLatin1(kCrashSnapshotName));

// Replaces the file of the job atomically: the previous one stays whole until
// the new one is complete. False when it could not be written (folder gone or
// not writable, disk full); nothing is reported.
bool WriteSnapshotJob(const SnapshotJob& job);

// Both of the above at once, on the caller's thread. False, with nothing
// written, without a data folder.
bool WriteCrashSnapshot(const CKIVDoc& doc,
                        const QString& fileName = QString::fromLatin1(kCrashSnapshotName));
