#pragma once
// The pictures of the large toolbar buttons, painted rather than shipped.

#include <QIcon>

// The picture of a command's button, in the inks of a light or a dark look,
// with a faded form for the disabled button.
QIcon ToolbarIcon(int commandId, bool darkLook = false);
QIcon ProgramIcon();
