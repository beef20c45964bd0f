/*
 * Keeps the last commanded state on disk as checksummed lines, so that it survives a sudden end of
 * the program. Read recovers the state from an earlier file, and Open replaces that file with one
 * starting from the carried state. RecordFrame and RecordRun each build a changed copy of m_state
 * and hand it to Record, which skips equal states and then appends a line or rewrites the file.
 */
#include "CommandJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "SafeFileWriter.h"

namespace {
constexpr char kClosedLine[] = "closed";
constexpr char kHeaderLine[] = "KIV-7000 command journal";
// Past this size the journal is written anew with the current state only.
constexpr long long kCompactAt = 1 << 20;

std::uint32_t Checksum(const std::string& text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

// The suffix is 11 characters long: a space, the #, 8 digits and the newline. With the terminating
// zero it fits the buffer of 16.
std::string Line(const std::string& text) {
  char digits[16];
  std::snprintf(digits, sizeof digits, " #%08x\n", Checksum(text));
  return text + digits;
}

// The text of a whole line, or nothing when its checksum does not match.
std::optional<std::string> Verified(const std::string& line) {
  // The last mark is searched for, so a text that itself contains " #" still reads back. The mark
  // and its digits must make up exactly the final 10 characters.
  const auto mark = line.rfind(" #");
  if (mark == std::string::npos || line.size() - mark != 10) return std::nullopt;
  const std::string text = line.substr(0, mark);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08x", Checksum(text));
  if (line.compare(mark + 2, 8, digits) != 0) return std::nullopt;
  return text;
}

// Reads errno, so it must be called right after the call that failed.
QString ErrnoText(const char* what) {
  return QStringLiteral("%1: %2").arg(QString::fromUtf8(what),
                                      QString::fromLocal8Bit(std::strerror(errno)));
}
}  // namespace

CommandJournal::~CommandJournal() {
  if (m_fd >= 0) ::close(m_fd);
}

JournalHistory CommandJournal::Read(const QString& path) {
  JournalHistory history;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return history;
  // Reading is capped at 4 MiB, four times the size at which the journal is rewritten.
  const QByteArray bytes = file.read(4 * kCompactAt);
  std::size_t start = 0;
  while (start < static_cast<std::size_t>(bytes.size())) {
    const auto end = bytes.indexOf('\n', static_cast<qsizetype>(start));
    if (end < 0) break;  // torn last line
    const auto text =
        Verified(bytes.mid(static_cast<qsizetype>(start), end - static_cast<qsizetype>(start))
                     .toStdString());
    start = static_cast<std::size_t>(end) + 1;
    // Reading ends at the first damaged line, and the result is what the lines before it said.
    if (!text) break;
    if (*text == kClosedLine) {
      history.cleanEnd = true;
    } else if (auto state = DecodeCommandedState(*text)) {
      history.found = true;
      // A state after a closing line means work went on, so the end no longer counts as clean.
      history.cleanEnd = false;
      history.state = *state;
    }
  }
  return history;
}

bool CommandJournal::Open(const QString& path, const CommandedState& carried) {
  if (m_fd >= 0) ::close(m_fd);
  // From here until the file is open again m_fd is -1, so after a failure Append does nothing
  // while m_state is still kept.
  m_fd = -1;
  m_path = path;
  m_state = carried;
  const std::string fresh = Line(kHeaderLine) + Line(EncodeCommandedState(m_state));
  if (!WriteFileSafely(path, QByteArrayView(fresh.data(), static_cast<qsizetype>(fresh.size())))) {
    m_error = QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (m_fd < 0) {
    m_error = ErrnoText("open");
    return false;
  }
  m_size = static_cast<long long>(fresh.size());
  m_error.clear();
  return true;
}

void CommandJournal::RecordFrame(Peer to, std::span<const std::uint8_t> bytes) {
  CommandedState next = m_state;
  ApplySentFrame(next, to, bytes);
  Record(next);
}

void CommandJournal::RecordRun(bool active, int position, int step) {
  CommandedState next = m_state;
  next.runActive = active;
  // Position and step are zeroed without a run, so repeated idle calls compare equal and write no
  // line.
  next.runPosition = active ? position : 0;
  next.runStep = active ? step : 0;
  Record(next);
}

void CommandJournal::Record(const CommandedState& state) {
  if (state == m_state) return;
  m_state = state;
  // Compact writes m_state as part of the new file, so no line is appended as well.
  if (m_size > kCompactAt) return Compact();
  Append(EncodeCommandedState(m_state));
}

void CommandJournal::MarkClosed() {
  Append(kClosedLine);
}

void CommandJournal::Append(const std::string& text) {
  if (m_fd < 0) return;
  const std::string line = Line(text);
  const ssize_t written = ::write(m_fd, line.data(), line.size());
  // A short write counts as a failure just as an error does, and m_size grows only after the sync
  // has succeeded.
  if (written != static_cast<ssize_t>(line.size()) || ::fdatasync(m_fd) != 0) {
    m_error = ErrnoText("write");
    return;
  }
  m_size += written;
}

void CommandJournal::Compact() {
  Open(m_path, m_state);
}
