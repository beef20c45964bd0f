#pragma once
// What the report-file harnesses share, through each kind's entry
// (ReportKinds.h, ReportKindPdfs.h): what a read gives writes a file that
// reads again whole, to the same bytes (a file read whole need not write
// back as its own bytes: a count longer than what remains is cut to it);
// the tool's inspect of the bytes agrees with the reader on whether they
// are whole; and the kind's page draws whatever the file holds, NaN and
// infinities included.

#include <QByteArray>
#include <QString>

#include "FileDamage.h"
#include "FuzzSupport.h"
#include "ReportKindPdfs.h"
#include "ReportKinds.h"

namespace fuzz {

inline qsizetype Units(std::initializer_list<const QString*> texts) {
  qsizetype units = 0;
  for (const QString* text : texts) units += text->size();
  return units;
}

// report: what the kind's reader made of input, damage: what it found.
template <ReportKind K>
void CheckReadReport(QByteArrayView input, const ReportFileOf<K>& report, FileDamage damage) {
  using Info = ReportKindInfo<K>;
  const QByteArray written = Info::Encode(report);
  ReportFileOf<K> again;
  FUZZ_CHECK(Info::Decode(written, again) == FileDamage::None);
  FUZZ_CHECK(Info::Encode(again) == written);

  const ReportKindEntry* entry = FindReportKind(QString::fromLatin1(Info::kToolName));
  FUZZ_CHECK(entry && entry->kind == K);
  FUZZ_CHECK(entry->inspect(input).complete == (damage == FileDamage::None));

  const QSize plot = ReportPlotPixels();
  FUZZ_CHECK(ReportKindPdf<K>::Plot(report, plot).bitmap.size() == plot);
}

}  // namespace fuzz
