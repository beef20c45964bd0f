/*
 * Holds the one palette that the background, icons and segments draw from, so a state or material
 * looks the same in each picture.
 */
#pragma once
// Colours and fonts of the schematic pictures.

#include <QColor>
#include <QFont>
#include <QString>

#include "SchematicGeometry.h"

namespace schematic {

inline const QColor kPage(238, 242, 246);
// Crossings also uses this and kPage to paint the breaks in pipes, so they must match the areas
// drawn behind.
inline const QColor kOvenTint(252, 244, 230);
inline const QColor kOvenBorder(196, 150, 90);
inline const QColor kPipe(158, 166, 176);
inline const QColor kInk(40, 48, 60);
inline const QColor kSoftInk(96, 106, 120);
inline const QColor kDeviceFill(252, 252, 250);
inline const QColor kDeviceBorder(86, 96, 112);
inline const QColor kBoxFrame(168, 178, 192);
inline const QColor kButtonFill(226, 234, 246);
inline const QColor kButtonBorder(120, 140, 175);
inline const QColor kOpenGreen(40, 168, 82);
inline const QColor kClosedRed(204, 62, 52);
inline const QColor kOffGrey(150, 156, 164);
inline const QColor kChannelBlue(40, 90, 170);

// Gives the colour of a segment overlay; a value outside the enum falls back to the plain pipe
// grey.
QColor GasColour(Gas gas);

// The schematic's font at a pixel size.
QFont SchematicFont(int pixelSize, bool bold = false);

}  // namespace schematic
