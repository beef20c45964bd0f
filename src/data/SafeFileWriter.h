#pragma once
// Writes a user file so that whoever reads it finds the old file whole or the
// new one whole, never a mixture: the bytes go to a temporary file in the
// target's folder, are synced to disk, and the temporary is renamed over the
// target. A failed write removes the temporary, so the folder is left as it
// was. Every user file the program writes goes this way.
//
// Temporaries are named ".kivsave-<16 hex digits>.tmp" (hidden from the file
// dialogs) and locked (flock) for as long as their writer lives. A writer
// killed mid-save leaves its temporary unlocked, and RemoveStaleTempFiles
// tells such leftovers from a save in progress by that lock.
//
// Threads: any; one writer object per thread.

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <functional>

class SafeFileWriter {
 public:
  // Creates the temporary in the folder of target; IsOpen() is false when it
  // cannot. A target that is a symbolic link is written through to the file
  // it names.
  explicit SafeFileWriter(const QString& target);
  ~SafeFileWriter();  // removes the temporary unless committed
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  // A buffered device over the temporary, open for writing.
  QIODevice& Device() { return m_device; }
  // For libraries that write by path: they may open, truncate and write the
  // temporary themselves.
  const QString& TempPath() const { return m_tempPath; }
  const QString& Target() const { return m_target; }

  // Syncs the temporary and renames it over the target. False, with the
  // temporary removed and the target untouched, on any failure, and where
  // the target is not a file we may write (a folder, a read-only file).
  bool Commit();

  enum class NewResult { Done, NameTaken, Failed };
  // Like Commit, but to path (in the same folder) only if nothing has that
  // name yet; on NameTaken the temporary stays for another name.
  NewResult CommitNew(const QString& path);

  // Drops the temporary; the target stays as it was.
  void Discard();

 private:
  bool SyncTemp();
  bool TakeOverTarget();
  void Close();

  QString m_target;
  QString m_tempPath;
  int m_fd = -1;
  QFile m_device;
};

// The callback writes the whole file to the device and returns false on a
// failure of its own; a write error of the device fails the save as well.
using DeviceWrite = std::function<bool(QIODevice& device)>;
// The callback writes the whole file at the temporary path.
using PathWrite = std::function<bool(const QString& tempPath)>;

bool WriteFileSafely(const QString& path, const DeviceWrite& write);
bool WriteFileSafely(const QString& path, QByteArrayView bytes);
bool WriteFileSafelyByPath(const QString& path, const PathWrite& write);

// True for names that SafeFileWriter gives its temporaries.
bool IsSafeWriterTempName(const QString& fileName);

// Removes the temporaries in folder that no living writer holds (left by a
// writer that was killed). Returns how many were removed.
int RemoveStaleTempFiles(const QString& folder);
