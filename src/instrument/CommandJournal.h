#pragma once
// The journal of what was commanded: a small append-only file in the data
// folder that holds, after every command that changed the instrument's state,
// the whole commanded state as one checksummed line, and a closing line when
// the program ends through its close. A program that dies any other way
// (killed, power cut) leaves the journal without its closing line, and the
// next start knows from it what the instrument may still be doing.
//
// A line is "<text> #<8 hex digits>\n", the digits a checksum of the text, so
// that a line torn by the death of the program is recognised and ignored.
// Each line is written with one write and synced before the frame leaves.
//
// Main thread, or whichever thread owns the journal; not shared.

#include <QString>
#include <span>

#include "CommandedState.h"

inline constexpr char kCommandJournalName[] = "commands.journal";

struct JournalHistory {
  bool found = false;    // a journal with at least one readable line
  bool cleanEnd = true;  // its last readable line is the closing line
  CommandedState state;  // the last state it holds
};

class CommandJournal {
 public:
  CommandJournal() = default;
  ~CommandJournal();
  CommandJournal(const CommandJournal&) = delete;
  CommandJournal& operator=(const CommandJournal&) = delete;

  // What an earlier start left at path.
  static JournalHistory Read(const QString& path);

  // Starts a fresh journal at path (replacing the earlier one atomically)
  // that begins with `carried`, the state an earlier start left. False when
  // the file cannot be written; the journal then keeps the state in memory
  // only.
  bool Open(const QString& path, const CommandedState& carried);

  // The frame's effect on the state, recorded when it changes anything.
  void RecordFrame(Peer to, std::span<const std::uint8_t> bytes);
  // The user-programmed run and its step, recorded when they change.
  void RecordRun(bool active, int position, int step);
  // Any other change of the whole state (restored mirrors, for instance).
  void Record(const CommandedState& state);
  // The closing line: the program ended through its close.
  void MarkClosed();

  const CommandedState& State() const { return m_state; }
  bool IsOpen() const { return m_fd >= 0; }
  // Why the journal could not be written, empty while it can.
  const QString& Error() const { return m_error; }

 private:
  void Append(const std::string& text);
  void Compact();

  QString m_path;
  int m_fd = -1;
  long long m_size = 0;
  CommandedState m_state;
  QString m_error;
};
