/*
 * Joins FrameCutter, which cuts by FlowCommandLength, to IsFlowCommand, whose false answer makes
 * the cutter drop one byte and retry from the next.
 */
#include "FlowCommandStream.h"

#include "CommandSender.h"

FlowCommandStream::FlowCommandStream() : m_cutter(FlowCommandLength) {}

std::span<const std::uint8_t> FlowCommandStream::Feed(std::span<const std::uint8_t> bytes) {
  m_commands.clear();
  m_cutter.Feed(bytes, [this](std::span<const std::uint8_t> frame) {
    if (!IsFlowCommand(frame)) return false;
    m_commands.insert(m_commands.end(), frame.begin(), frame.end());
    return true;
  });
  return m_commands;
}
