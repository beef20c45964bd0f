/*
 * Keeps one run at a time: Start joins the previous run before clearing m_finished, so a late
 * store from the old body cannot mark the new run finished.
 */
#include "ReceiveThread.h"

#include <system_error>
#include <utility>

void ReceiveThread::Start(int fd, Body body) {
  Join();
  m_finished.store(false);
  try {
    m_thread = std::thread([this, fd, body = std::move(body)] {
      body(fd);
      m_finished.store(true);
    });
    m_fd = fd;
  } catch (const std::system_error&) {
    m_fd = kNoSocket;
  }
}

void ReceiveThread::Join() {
  if (m_thread.joinable()) m_thread.join();
  m_fd = kNoSocket;
}

void ReceiveThread::JoinIfFinished() {
  if (m_thread.joinable() && m_finished.load()) Join();
}
