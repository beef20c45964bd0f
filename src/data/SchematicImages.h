#pragma once
// The pictures of the gas path panel: backgrounds, icons for valve and
// detector states and the path segments laid over the background where gas
// flows. They are PNG files of the installation in the image folder ("Icon"
// beside the executable; the segments in its "Path" sub-folder), loaded once
// at start-up into the live document's image slots.
//
// Images with an alpha channel are kept premultiplied, computed by our own
// truncating loop so that every copy of the program blends the same pixels.
// A missing or undecodable file leaves its slot empty, which draws nothing.
//
// Main thread only (QImage may be used from any thread, but the document
// belongs to the main thread).

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

#include "CKIVDoc.h"

// Slots of CKIVDoc::m_images that the panel of this instrument draws.
enum ImageSlot : int {
  kSlotValveOpen = 1,
  kSlotValveClosed = 2,
  kSlotMarkOpen = 3,
  kSlotMarkClosed = 4,
  kSlotSixPort0Inject = 6,
  kSlotSixPort0Back = 7,
  kSlotDetectorOn = 10,
  kSlotDetectorOff = 11,
  kSlotOutputOff = 14,
  kSlotOutputOn = 15,
  kSlotSixSwitchInject = 16,
  kSlotSixSwitchBack = 17,
  kSlotSixPort1Back = 19,
  kSlotSixPort1Inject = 20,
  kSlotBackground = 33,
};

// File names of the image slots, in slot order. Slots 22 to 31 are "1.png"
// to "10.png".
inline constexpr std::array<std::string_view, kImageSlotCount> kImageFileNames{
    "KIV7000B.png",  "1open.png", "1close.png",   "FR.png",       "FS.png",    "FA.png",
    "six1.png",      "six2.png",  "four1.png",    "four2.png",    "tcdOn.png", "tcdOff.png",
    "ky7a.png",      "ky7b.png",  "ky8a.png",     "ky8b.png",     "sixL.png",  "sixR.png",
    "KIV7000V2.png", "six3.png",  "six4.png",     "KIV8000.png",  "1.png",     "2.png",
    "3.png",         "4.png",     "5.png",        "6.png",        "7.png",     "8.png",
    "9.png",         "10.png",    "KIV7000P.png", "KIV7000P1.png"};

inline constexpr std::string_view kPathFolderName = "Path";

// The file of path segment k (1..41), relative to the image folder.
inline QString PathSegmentFile(int segment) {
  return QString::fromUtf8(kPathFolderName.data(), static_cast<qsizetype>(kPathFolderName.size())) +
         QStringLiteral("/%1.png").arg(segment);
}

// The image folder of a program in executableDir: "Icon" beside it (a build
// folder), else "../share/kiv7000/Icon" (an installed program), else "Icon"
// beside it again, whose missing images then leave their slots empty.
QString IconFolderFor(const QString& executableDir);

// IconFolderFor the folder of the running executable.
QString IconFolderBesideExecutable();

// One pixel in the byte order of a 32-bit bitmap.
struct BgraPixel {
  std::uint8_t b = 0;
  std::uint8_t g = 0;
  std::uint8_t r = 0;
  std::uint8_t a = 0;
  bool operator==(const BgraPixel&) const = default;
};

// Colour channels become value × alpha ÷ 255, truncated; alpha stays.
constexpr BgraPixel Premultiplied(BgraPixel p) {
  auto scale = [a = p.a](std::uint8_t v) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(v) * a / 255u);
  };
  return {scale(p.b), scale(p.g), scale(p.r), p.a};
}

// Loads one PNG. An image with an alpha channel comes back premultiplied
// (Format_ARGB32_Premultiplied); one without is used as loaded. A file that
// is missing or cannot be decoded gives a null image.
QImage LoadSchematicImage(const QString& path);

// Fills doc.m_images and doc.m_pathImages from the image folder.
void LoadSchematicImages(CKIVDoc& doc, const QString& iconFolder);
