// A picture of the gas path panel, as found in the image folder.
//
// Holds after any input: an image that cannot be decoded comes back null;
// one with an alpha channel comes back premultiplied by our own truncating
// loop, pixel for pixel, from the straight-alpha pixels Qt decodes.

#include <QImage>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "SchematicImages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile(data, size, QStringLiteral("input.png"));
  const QImage image = LoadSchematicImage(path);
  const QImage decoded(path);
  FUZZ_CHECK(image.isNull() == decoded.isNull());
  if (image.isNull()) return 0;
  FUZZ_CHECK(image.size() == decoded.size());
  if (!decoded.hasAlphaChannel()) {
    FUZZ_CHECK(image.format() == decoded.format());
    return 0;
  }
  FUZZ_CHECK(image.format() == QImage::Format_ARGB32_Premultiplied);
  const QImage straight = decoded.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    const auto* out = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const BgraPixel p = Premultiplied(
          {static_cast<std::uint8_t>(qBlue(in[x])), static_cast<std::uint8_t>(qGreen(in[x])),
           static_cast<std::uint8_t>(qRed(in[x])), static_cast<std::uint8_t>(qAlpha(in[x]))});
      FUZZ_CHECK(out[x] == qRgba(p.r, p.g, p.b, p.a));
      FUZZ_CHECK(qRed(out[x]) <= qAlpha(out[x]) && qGreen(out[x]) <= qAlpha(out[x]) &&
                 qBlue(out[x]) <= qAlpha(out[x]));
    }
  }
  return 0;
}
