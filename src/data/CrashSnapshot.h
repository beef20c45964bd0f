#pragma once
// The crash snapshot: the live document's whole series written as a data
// file to m_dataFolder/crash.dat every 3001 ticks of a live link, so that a
// crash or power failure loses at most about ten minutes of acquisition.
//
// The main tick encodes the snapshot (the consistent copy of the series) and
// hands it to a CrashSnapshotWriter, which writes it on its own thread.
//
// Threads: main thread, but WriteSnapshotJob, which any thread may call.

#include <QString>
#include <cstdint>
#include <optional>

#include "CrashSnapshotWriter.h"

class CKIVDoc;

inline constexpr char kCrashSnapshotName[] = "crash.dat";
// The snapshot is written on the tick that takes the counter past this.
inline constexpr std::int32_t kSnapshotTickLimit = 3000;

// Counts one live tick on ticks. True, with ticks back at 0, when the
// snapshot is due.
bool CountSnapshotTick(std::int32_t& ticks);

QString CrashSnapshotPath(const CKIVDoc& doc);

// The snapshot's path and bytes; none without a data folder, whose path
// would fall into the working directory.
std::optional<SnapshotJob> EncodeCrashSnapshot(const CKIVDoc& doc);

// Replaces the file of the job atomically: the previous one stays whole until
// the new one is complete. False when it could not be written (folder gone or
// not writable, disk full); nothing is reported.
bool WriteSnapshotJob(const SnapshotJob& job);

// Both of the above at once, on the caller's thread. False, with nothing
// written, without a data folder.
bool WriteCrashSnapshot(const CKIVDoc& doc);
