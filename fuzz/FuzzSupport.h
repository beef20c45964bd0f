#pragma once
// What every harness shares: a check that stops the run whatever the build
// type, the fuzz input as a file for the readers that take a path, and a
// split of the input into chunks as a socket might deliver it.

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

// Aborts with the failed condition, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace fuzz {

inline QByteArrayView Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

// One folder per process, removed at exit.
inline QTemporaryDir& ScratchFolder() {
  static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kiv-fuzz-XXXXXX"));
  return folder;
}

// Writes the input to name in the scratch folder and returns its path.
inline QString InputFile(const std::uint8_t* data, std::size_t size, const QString& name) {
  const QString path = ScratchFolder().filePath(name);
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
             static_cast<qint64>(size));
  return path;
}

// The input cut into chunks of 1..16 bytes whose lengths follow from the
// bytes themselves, so that every frame boundary is met in every position.
inline std::vector<std::span<const std::uint8_t>> Chunks(std::span<const std::uint8_t> bytes) {
  std::vector<std::span<const std::uint8_t>> chunks;
  std::size_t at = 0;
  std::uint32_t state = bytes.empty() ? 1u : bytes[0] + 1u;
  while (at < bytes.size()) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = std::min<std::size_t>(1 + (state >> 16) % 16, bytes.size() - at);
    chunks.push_back(bytes.subspan(at, length));
    at += length;
  }
  return chunks;
}

// Compares floats by their bits, so that a NaN read back equals itself.
template <typename Vector>
bool SameBits(const Vector& a, const Vector& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

}  // namespace fuzz
