#pragma once
// Every writer of a user file, each writing a large file of its kind into a
// folder, from documents built once per test program.

#include <QByteArray>
#include <QString>
#include <functional>
#include <ostream>
#include <vector>

struct UserFileWriter {
  const char* name;    // for test names: letters and digits only
  const char* target;  // the file written, relative to the folder
  // False for the run data, which never replaces a file: it takes a new name.
  bool replaces = true;
  // Kill moments spread over one write.
  int kills = 30;
  std::function<bool(const QString& folder)> write;
  // What two writes of the same document share, for a file that records
  // when it was written; unset: every byte.
  std::function<QByteArray(const QByteArray& file)> content = {};
};

const std::vector<UserFileWriter>& UserFileWriters();

// Names the parameter in test output.
inline void PrintTo(const UserFileWriter& writer, std::ostream* out) {
  *out << writer.name;
}
