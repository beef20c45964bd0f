#pragma once
// The .uae template of a user-programmed experiment: the program's step codes
// and every type's parameter records, little-endian, without a header. Heating
// steps store only the segments in use. The zones of gas-path steps are not
// stored: a loaded gas-path step takes the zones that m_stepEdit holds when
// the template is loaded.
//
// Main thread only.

#include <QByteArray>
#include <QString>

class CKIVDoc;

// The file's bytes for the document's program.
QByteArray EncodeUaeTemplate(const CKIVDoc& doc);
// Writes the template through the safe writer; false when it could not be
// written (the folder is then as it was).
bool SaveUaeTemplate(const CKIVDoc& doc, const QString& path);

// Reads a template into the document. append false: the template replaces
// the program; true: it is added after the program there and the codes are
// renumbered in load order. A file that cannot be read or is not a whole,
// consistent template is refused (false) and the document is left exactly as
// it was.
//
// Refused: a file cut short or with bytes after the loop counts; a negative
// count or one the rest of the file cannot hold; a heating step with a
// segment count outside 0..10; a code without a type or past its type's
// records; more records of a type than 99 (loop: 1), or more steps of a type
// than records, counting the program already there when appending.
//
// On success m_stepEdit holds the last gas-path step loaded, as if it had just
// been made on the gas path panel; the heating edit fields are not touched.
// Replacing does not start m_stepEdit afresh first, so the caller should not
// clear the program before loading: a refused file then leaves it whole.
bool LoadUaeTemplate(CKIVDoc& doc, const QString& path, bool append);
