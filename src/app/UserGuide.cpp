#include "UserGuide.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString UserGuideFileFor(const QString& executableDir, Language language) {
  const QString name = QStringLiteral("guide_%1.html").arg(LanguageCode(language));
  const QDir dir(executableDir);
  for (const QString& folder :
       {dir.filePath(QStringLiteral("guide")),
        QDir::cleanPath(dir.filePath(QStringLiteral("../share/kiv7000/guide"))),
        QStringLiteral(KIV_BUILD_GUIDE_DIR)}) {
    const QString file = QDir(folder).filePath(name);
    if (QFileInfo(file).isFile()) return file;
  }
  return {};
}

CUserGuideDlg::CUserGuideDlg(const QString& file, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("用户指南"));
  m_browser = new QTextBrowser(this);
  m_browser->setOpenExternalLinks(true);
  m_browser->setSource(QUrl::fromLocalFile(file));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_browser);
  resize(760, 620);
}
