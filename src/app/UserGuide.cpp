/*
 * Finds the guide page for the current language and shows it in a window. ShowUserGuide asks
 * UserGuideFileFor for the path and either gives a notice or opens a CUserGuideDlg, which loads
 * the page into a text browser.
 */
#include "UserGuide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "Prompts.h"

namespace {
// Told by the main window's Help menu: the text keeps its translation context.
struct FrameText {
  Q_DECLARE_TR_FUNCTIONS(CMainFrame)
};
}  // namespace

QString UserGuideFileFor(const QString& executableDir, Language language) {
  const QString name = QStringLiteral("guide_%1.html").arg(LanguageCode(language));
  const QDir dir(executableDir);
  // The first folder holding the page wins, so a copy beside the executable hides an installed
  // one. A folder that has only other languages is passed over.
  for (const QString& folder :
       {dir.filePath(QStringLiteral("guide")),
        QDir::cleanPath(dir.filePath(QStringLiteral("../share/kiv7000/guide"))),
        QStringLiteral(KIV_BUILD_GUIDE_DIR)}) {
    const QString file = QDir(folder).filePath(name);
    if (QFileInfo(file).isFile()) return file;
  }
  return {};
}

void ShowUserGuide(QWidget* owner, Prompts& prompts) {
  const QString file = UserGuideFileFor(QCoreApplication::applicationDirPath(), CurrentLanguage());
  if (file.isEmpty()) return prompts.Notice(FrameText::tr("未找到用户指南。"));
  auto* guide = new CUserGuideDlg(file, owner);
  // Nothing keeps the pointer, so the window has to free itself; each call opens another one.
  guide->setAttribute(Qt::WA_DeleteOnClose);
  guide->show();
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
