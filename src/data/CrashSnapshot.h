#pragma once
// The crash snapshot: the live document's whole series written as a data
// file to m_dataFolder/crash.dat every 3001 ticks of a live link, so that a
// crash or power failure loses at most about ten minutes of acquisition.
//
// Threads: main thread (the main tick).

#include <QString>
#include <cstdint>

class CKIVDoc;

inline constexpr char kCrashSnapshotName[] = "crash.dat";
// The snapshot is written on the tick that takes the counter past this.
inline constexpr std::int32_t kSnapshotTickLimit = 3000;

// Counts one live tick on ticks. True, with ticks back at 0, when the
// snapshot is due.
bool CountSnapshotTick(std::int32_t& ticks);

QString CrashSnapshotPath(const CKIVDoc& doc);

// Replaces the snapshot atomically: the previous one stays whole until the
// new one is complete. False when it could not be written (no data folder,
// folder not writable, disk full); nothing is reported.
bool WriteCrashSnapshot(const CKIVDoc& doc);
