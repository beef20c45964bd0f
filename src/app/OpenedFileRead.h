#pragma once
// What the Open command reads into the opened-file document: a data file's
// series, or a calibration file's with its fitted line. The derived
// concentration curve goes whatever the file; a file of another kind is not
// read.
//
// Main thread only.

#include <QString>
#include <functional>

class CKIVOpenDoc;
class Prompts;

// False, with a notice, when the file cannot be read or its calibration line
// cannot be fitted; a notice also tells of a damaged file that was read in
// part. seriesReplaced runs once a data file's series have replaced the
// document's, before any notice.
bool ReadOpenedFile(CKIVOpenDoc& doc, const QString& path, Prompts& prompts,
                    const std::function<void()>& seriesReplaced);
