#include "IdentityTexts.h"

#include <QCoreApplication>
#include <string_view>

#include "Identity.h"

namespace {
// Identity.h's words, spelled out for lupdate; the build stops should they
// change there without here.
constexpr const char* kSecondLine =
    QT_TRANSLATE_NOOP("Identity", "化学吸附仪控制、采集与数据处理程序");
constexpr const char* kFolder = QT_TRANSLATE_NOOP("Identity", "创建根目录失败！");
static_assert(std::string_view(kAboutSecondLine) == std::string_view(kSecondLine));
static_assert(std::string_view(kFolderFailed) == std::string_view(kFolder));
}  // namespace

QString AboutSecondLine() {
  return QCoreApplication::translate("Identity", kSecondLine);
}

QString FolderFailedText() {
  return QCoreApplication::translate("Identity", kFolder);
}
