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
// Why a save failed is kept per thread (LastWriteError below): the system's
// error of the call that failed, or a reason of the program's own, so that
// the notice can say "磁盘已满" instead of only that the save failed.
//
// Threads: any; one writer object per thread.

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

// Why the last save of a thread failed.
struct WriteError {
  enum class Cause {
    None,           // the last save succeeded (or none was made)
    System,         // a call of the system failed: code is its errno
    SheetRowLimit,  // a spreadsheet would need more rows than a sheet has: code is the limit
    Incomplete,     // a library said it wrote the file, but the file is not whole
    Described,      // the program knows why in words of its own: detail
    Unknown,        // the save failed without telling why
  };
  WriteError(Cause cause = Cause::None, std::int64_t code = 0, QString detail = {})
      : cause(cause), code(code), detail(std::move(detail)) {}

  Cause cause;
  std::int64_t code;
  QString detail;  // Described: the reason, in the user's language

  bool operator==(const WriteError&) const = default;
  // In the user's words, for a notice: "磁盘已满", "没有写入权限", the
  // system's text of other errors; empty when there is nothing to tell.
  QString Notice() const;
  // In the system's words (strerror), for the tool's lines: "No space left
  // on device"; empty when there is nothing to tell.
  QString Text() const;
};

// The reason of the last save on the calling thread: every SafeFileWriter
// clears it when it is made and sets it where it fails.
WriteError LastWriteError();
// For a writer that refuses before it writes (a sheet's row limit).
void SetLastWriteError(const WriteError& error);
// message followed by the reason of the last failed save, if there is one:
// "数据保存失败！磁盘已满".
QString WithWriteReason(const QString& message);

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
  // True once a write to Device() has failed.
  bool DeviceFailed() const { return m_device.error() != QFileDevice::NoError; }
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
  // Each returns 0, or the errno of what failed.
  int SyncTemp();
  int TakeOverTarget();
  void Close();
  // Keeps errno (taken at once, before anything else can change it) as
  // the reason, drops the temporary and closes.
  void FailWith(int error);

  QString m_target;
  QString m_tempPath;
  int m_fd = -1;
  QFile m_device;
};

// The callback writes the whole file to the device and returns false on a
// failure of its own; a write error of the device fails the save as well.
// A callback that knows why it failed may say so with SetLastWriteError;
// otherwise the errno of the call that failed is kept.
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
