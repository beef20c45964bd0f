/*
 * Finds the image folder and fills the document's two image arrays from it. LoadSchematicImages
 * joins each file name to the folder and passes it to LoadSchematicImage, which decodes the file
 * and sends images with an alpha channel through PremultiplyInPlace. An unreadable file yields a
 * null QImage in its slot, and loading goes on with the next.
 */
#include "SchematicImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Our own premultiplication over a straight-alpha ARGB32 image, reinterpreted
// in place as premultiplied.
QImage PremultiplyInPlace(QImage straight) {
  for (int y = 0; y < straight.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(straight.scanLine(y));
    for (int x = 0; x < straight.width(); ++x) {
      const QRgb c = line[x];
      // With alpha 128 a channel of 200 becomes 200 × 128 ÷ 255 = 100.39, stored as 100.
      const BgraPixel p =
          Premultiplied({static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qGreen(c)),
                         static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qAlpha(c))});
      line[x] = qRgba(p.r, p.g, p.b, p.a);
    }
  }
  // Only the format label changes here, so the loop must have scaled every pixel first.
  straight.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  return straight;
}

}  // namespace

QString IconFolderFor(const QString& executableDir) {
  const QDir dir(executableDir);
  const QString beside = dir.filePath(QStringLiteral("Icon"));
  if (QFileInfo(beside).isDir()) return beside;
  const QString installed = QDir::cleanPath(dir.filePath(QStringLiteral("../share/kiv7000/Icon")));
  return QFileInfo(installed).isDir() ? installed : beside;
}

QString IconFolderBesideExecutable() {
  return IconFolderFor(QCoreApplication::applicationDirPath());
}

QImage LoadSchematicImage(const QString& path) {
  if (!QFileInfo(path).isFile()) return {};
  QImage loaded(path);
  if (loaded.isNull() || !loaded.hasAlphaChannel()) return loaded;
  // The loop reads pixels as QRgb, so palette and other layouts are first brought to 32-bit
  // straight alpha.
  return PremultiplyInPlace(loaded.convertToFormat(QImage::Format_ARGB32));
}

void LoadSchematicImages(CKIVDoc& doc, const QString& iconFolder) {
  const QDir folder(iconFolder);
  for (int slot = 0; slot < kImageSlotCount; ++slot)
    doc.m_images[slot] = LoadSchematicImage(folder.filePath(FromView(kImageFileNames[slot])));
  for (int k = 1; k <= kPathSegmentCount; ++k)
    doc.m_pathImages[k - 1] = LoadSchematicImage(folder.filePath(PathSegmentFile(k)));
}
