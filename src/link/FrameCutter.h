#pragma once
// Cuts a byte stream into frames whose length follows from their first byte.
//
// A frame that its reader rejects costs only its first byte: cutting resumes
// at the byte after it, so stray bytes ahead of a good frame never swallow
// it. Between calls the cutter holds only the start of one frame, shorter
// than that frame. Not thread-safe: each receive thread owns its cutter.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class FrameCutter {
 public:
  // The whole length of the frame that letter starts; 0 counts as 1.
  using LengthOf = std::size_t (*)(std::uint8_t letter);

  explicit FrameCutter(LengthOf lengthOf) : m_lengthOf(lengthOf) {}

  // Appends bytes to what came before and hands every whole frame, in order,
  // to take(frame), which returns whether it accepts the frame. Returns how
  // many frames were handed over.
  template <typename Take>
  int Feed(std::span<const std::uint8_t> bytes, Take&& take) {
    m_held.insert(m_held.end(), bytes.begin(), bytes.end());
    int frames = 0;
    std::size_t at = 0;
    while (at < m_held.size()) {
      const std::size_t length = LengthAt(at);
      if (m_held.size() - at < length) break;
      ++frames;
      at += take(std::span<const std::uint8_t>(m_held).subspan(at, length)) ? length : 1;
    }
    m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(at));
    return frames;
  }

  // The bytes of a frame not yet complete.
  std::size_t Held() const { return m_held.size(); }

 private:
  std::size_t LengthAt(std::size_t at) const {
    const std::size_t length = m_lengthOf(m_held[at]);
    return length == 0 ? 1 : length;
  }

  LengthOf m_lengthOf;
  std::vector<std::uint8_t> m_held;
};
