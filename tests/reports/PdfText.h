#pragma once
// What poppler-utils read from a PDF: its text (pdftotext) and its fonts
// (pdffonts); empty when it cannot be read.

#include <QProcess>
#include <QString>
#include <QStringList>

struct PopplerOutput {
  QString out;
  QString err;
};

inline PopplerOutput RunPoppler(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return {QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// Read as it is, without normalisation: a report's text layer must give back
// exactly the characters that were drawn.
inline QString PdfText(const QString& path) {
  return RunPoppler(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")})
      .out;
}

// The rows of pdffonts' table, one per font (its two header lines dropped).
inline QStringList PdfFontRows(const QString& path) {
  QStringList rows =
      RunPoppler(QStringLiteral("pdffonts"), {path}).out.split(u'\n', Qt::SkipEmptyParts);
  return rows.size() < 2 ? QStringList() : rows.mid(2);
}
