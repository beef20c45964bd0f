#pragma once
// Reads console commands, one per line, from a descriptor (standard input)
// on a thread of its own and hands each line to a handler.
//
// The simulator is often started in the background, so the descriptor may be
// at its end at once (/dev/null), closed, or a terminal it may not read yet:
// the end of input and a closed descriptor end the reader quietly; a read
// refused for a while (a background job reading its terminal, with SIGTTIN
// ignored) is retried once a second. Lines longer than kMaxConsoleLine are
// cut there and the rest of the line dropped.
//
// Threads: the handler runs on the reader's thread. Start and Stop come from
// the owner's thread; Stop returns promptly even while a read is waiting.
// Does not own the descriptor.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace kivsim {

inline constexpr std::size_t kMaxConsoleLine = 1000;

class ConsoleReader {
 public:
  using Handler = std::function<void(const std::string& line)>;

  ConsoleReader(int fd, Handler handler);  // throws std::system_error without a wake-up descriptor
  ~ConsoleReader();
  ConsoleReader(const ConsoleReader&) = delete;
  ConsoleReader& operator=(const ConsoleReader&) = delete;

  void Start();
  void Stop();                                  // joins the thread; safe to call twice
  bool Finished() const { return m_finished; }  // the input has ended

 private:
  enum class Wait { Readable, Stopped, Retry };

  void Run();
  Wait WaitForInput();
  bool Pause(int ms);  // false when stopped meanwhile
  void Take(const char* bytes, std::size_t n);
  void Deliver();

  int m_fd;
  int m_wakeFd;
  Handler m_handler;
  std::string m_line;
  bool m_cutting = false;  // dropping the rest of an overlong line
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_finished{false};
  std::thread m_thread;
};

}  // namespace kivsim
