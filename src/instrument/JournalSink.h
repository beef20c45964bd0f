#pragma once
// The last stop of every outgoing frame: a command outside the table of
// limits is refused here (whatever dialog, file or step built it), and a
// command that changes the instrument's state is written to the journal
// before it is handed to the link.
//
// Main thread, as every sender; a lock keeps the journal whole should another
// thread ever send.

#include <functional>
#include <mutex>
#include <string>

#include "CommandJournal.h"
#include "FrameSink.h"

class JournalSink : public FrameSink {
 public:
  JournalSink(FrameSink& link, CommandJournal& journal) : m_link(link), m_journal(journal) {}

  void Send(Peer to, std::span<const std::uint8_t> bytes) override;

  // Called with the reason for each refused frame (after the refusal, on the
  // sending thread); may be empty.
  void SetOnRefused(std::function<void(const std::string&)> onRefused) {
    m_onRefused = std::move(onRefused);
  }

 private:
  FrameSink& m_link;
  CommandJournal& m_journal;
  std::mutex m_mutex;
  std::function<void(const std::string&)> m_onRefused;
};
