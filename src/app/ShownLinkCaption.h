#pragma once
// The window caption that the link sets, in the language installed. The link
// builds it without Qt (model, connection state, port); the state's words
// are translated here, where it is shown.

#include <QString>
#include <string>

QString ShownLinkCaption(const std::string& utf8);
