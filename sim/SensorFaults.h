#pragma once
// Which reading sensors report a fault: a faulty sensor's reading frame
// carries a non-zero status byte. Letters 'a'..'o' are the instrument's
// readings, 'p'..'s' the flow module's.

#include <bitset>
#include <string>

namespace kivsim {

// What the reading of a letter measures, for messages.
inline const char* SensorName(char letter) {
  switch (letter) {
    case 'a':
      return "bed temperature";
    case 'b':
      return "TCD block temperature";
    case 'c':
      return "six-port valve oven temperature";
    case 'd':
      return "steam generator temperature";
    case 'e':
      return "heated line temperature";
    case 'f':
    case 'g':
    case 'h':
      return "unused reading";
    case 'i':
      return "furnace temperature 1";
    case 'j':
      return "furnace temperature 2";
    case 'k':
      return "internal temperature";
    case 'l':
      return "pressure 1";
    case 'm':
      return "pressure 2";
    case 'n':
      return "pressure 3";
    case 'o':
      return "pressure 4";
    case 'p':
      return "MFC-1 flow";
    case 'q':
      return "MFC-2 flow";
    case 'r':
      return "MFC-3 flow";
    case 's':
      return "flow channel 4";
    default:
      return "no sensor";
  }
}

struct SensorFaults {
  static constexpr char kFirst = 'a';
  static constexpr char kLast = 's';
  static constexpr int kCount = kLast - kFirst + 1;

  static bool IsSensor(char letter) { return letter >= kFirst && letter <= kLast; }
  bool Has(char letter) const { return IsSensor(letter) && bits.test(letter - kFirst); }
  void Set(char letter, bool faulty) {
    if (IsSensor(letter)) bits.set(letter - kFirst, faulty);
  }
  bool Any() const { return bits.any(); }
  std::string Letters() const {
    std::string out;
    for (char c = kFirst; c <= kLast; ++c)
      if (Has(c)) out += c;
    return out;
  }

  std::bitset<kCount> bits;
};

}  // namespace kivsim
