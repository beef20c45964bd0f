#pragma once
// What a command of kiv7000-tool hands back: the JSON for standard output,
// the one-line message for standard error, and the exit status.
//
// Threads: any; plain data.

#include <QByteArray>
#include <QString>
#include <cstdio>

inline constexpr int kExitOk = 0;
inline constexpr int kExitUnreadable = 1;  // a file could not be read or written
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDamaged = 3;  // read what there was: "complete": false

struct ToolOutput {
  QByteArray out;  // standard output
  QString err;     // standard error, one line
  // Where a long answer goes while it is made, so that it needs no more
  // memory than a buffer; null: it is gathered in out.
  std::FILE* stream = nullptr;
};
