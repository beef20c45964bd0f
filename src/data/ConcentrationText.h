#pragma once
// The concentration text of an opened data file: time and the concentration
// curve in the unit the page shows, UTF-16LE with a byte-order mark and CR LF.

#include <QString>

class CKIVDoc;

// molarMass is the live document's (g/mol), used for mg/m3. Shown as voltage
// (unit 0) the file holds only its byte-order mark. False when the file
// cannot be created or written.
bool WriteConcentrationText(const CKIVDoc& doc, float molarMass, const QString& path);
