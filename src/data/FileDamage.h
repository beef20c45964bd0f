#pragma once
// What a reader found wrong with a file that has no header, magic number or
// length of its own. Such a file is whole when every field its layout names
// is there, every count fits the bytes that follow it, and nothing is left
// after the last field; anything else is a file cut short, a file of another
// layout, or bytes that were never written by the program. The first fault
// found is the one kept.
//
// Threads: any; plain data and functions.

#include <QString>

enum class FileDamage {
  None,
  CutShort,        // the bytes end before a field
  CountBeyondEnd,  // a count announces more than the bytes that follow
  NegativeCount,   // a count below zero
  TrailingBytes,   // bytes after the last field
};

// What a load from a path found.
struct FileRead {
  bool opened = false;  // false: the file could not be read, nothing changed
  FileDamage damage = FileDamage::None;
  bool Whole() const { return opened && damage == FileDamage::None; }
};

// The notice of a damaged file: "文件已损坏：" with what was wrong, and that
// the page shows what could be read.
QString DamagedNotice(FileDamage damage);
// The fault in plain words for the command-line tool ("cut-short" ...);
// empty for None.
QString DamageName(FileDamage damage);

// Keeps the first fault: what follows it is read out of place anyway.
inline void NoteDamage(FileDamage& kept, FileDamage found) {
  if (kept == FileDamage::None) kept = found;
}
