// Paints the gas path panel's images into an image folder:
//   kiv_schematic_gen <folder>
// writes every slot file of the folder and the path segments into its
// "Path" sub-folder. Fails when a segment's pipes would not fit the place
// the panel draws it at. Needs no display (offscreen platform).

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <set>

#include "SchematicImages.h"
#include "SchematicPainters.h"

namespace {

// Backgrounds of the other models are the same drawing.
const std::set<int> kBackgroundSlots = {0, 18, 21, 32, kSlotBackground};

bool Save(const QImage& image, const QString& path) {
  if (!image.isNull() && image.save(path, "PNG")) return true;
  std::fprintf(stderr, "kiv_schematic_gen: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kiv_schematic_gen <image folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QString::fromUtf8(kPathFolderName.data(),
                                       static_cast<qsizetype>(kPathFolderName.size())))) {
    std::fprintf(stderr, "kiv_schematic_gen: cannot create %s\n", argv[1]);
    return 1;
  }

  bool ok = true;
  const QImage background = schematic::PaintBackground();
  for (int slot = 0; slot < kImageSlotCount; ++slot) {
    const QImage image = kBackgroundSlots.count(slot) ? background : schematic::PaintIcon(slot);
    const std::string_view name = kImageFileNames[slot];
    ok &=
        Save(image,
             folder.filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))));
  }
  for (const schematic::SegmentShape& shape : schematic::SegmentShapes()) {
    QString error;
    const QImage image = schematic::PaintSegment(shape, error);
    if (!error.isEmpty()) {
      std::fprintf(stderr, "kiv_schematic_gen: %s\n", qPrintable(error));
      ok = false;
      continue;
    }
    ok &= Save(image, folder.filePath(PathSegmentFile(shape.segment)));
  }
  return ok ? 0 : 1;
}
