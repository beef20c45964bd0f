#include "DataFolders.h"

#include <QDir>
#include <QFileInfo>

#include "Identity.h"
#include "IdentityTexts.h"
#include "Prompts.h"

namespace {
void EnsureFolder(const QString& path, Prompts& prompts) {
  if (QFileInfo(path).isDir()) return;
  if (!QDir().mkdir(path)) prompts.Notice(FolderFailedText());
}
}  // namespace

QString CreateDataFolders(const QString& root, Prompts& prompts) {
  // The root stands for the drive the data live on: a root named on the
  // command line that does not exist yet is made, like a freshly mounted disk.
  QDir().mkpath(root);
  const QString family =
      QDir(root).filePath(QString::fromUtf8(kModelFamily) + QString::fromUtf8(kDataFolderSuffix));
  EnsureFolder(family, prompts);
  const QString folder = family + QLatin1Char('/') + QString::fromUtf8(kDataFolderPort);
  EnsureFolder(folder, prompts);
  return folder;
}
