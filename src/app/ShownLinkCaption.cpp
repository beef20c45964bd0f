#include "ShownLinkCaption.h"

#include <QCoreApplication>
#include <string_view>

#include "Link.h"

namespace {
// The link's states, spelled out for lupdate; the build stops should the
// link's words change without these.
constexpr const char* kStates[] = {
    QT_TRANSLATE_NOOP("Link", " 设备连接失败！"),
    QT_TRANSLATE_NOOP("Link", " 设备连接成功！"),
};
static_assert(std::string_view(kCaptionFailed) == std::string_view(kStates[0]));
static_assert(std::string_view(kCaptionConnected) == std::string_view(kStates[1]));
}  // namespace

QString ShownLinkCaption(const std::string& utf8) {
  QString caption = QString::fromStdString(utf8);
  for (const char* state : kStates) {
    const QString source = QString::fromUtf8(state);
    if (caption.contains(source))
      return caption.replace(source, QCoreApplication::translate("Link", state));
  }
  return caption;
}
