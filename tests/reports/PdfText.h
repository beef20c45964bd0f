#pragma once
// The text of a PDF as pdftotext (poppler-utils) reads it; empty when it
// cannot be read.

#include <QProcess>
#include <QString>

inline QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  // GB-EUC-H shows single-byte characters as full-width glyphs; compatibility
  // normalisation reads them back as ASCII.
  return QString::fromUtf8(process.readAllStandardOutput())
      .normalized(QString::NormalizationForm_KC);
}
