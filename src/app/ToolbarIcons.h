#pragma once
// The pictures of the large toolbar buttons, painted rather than shipped.

#include <QIcon>

QIcon ToolbarIcon(int commandId);
QIcon ProgramIcon();
