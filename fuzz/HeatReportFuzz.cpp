// A temperature-programmed report file (.rept), as any report page opens it.
//
// Holds after any input: the two series of the curve are of equal length;
// nothing read is longer than the bytes could hold; an input read as whole
// is exactly the file its fields write (so a file cut anywhere, one with
// bytes added or one of another layout is never taken as whole); what was
// read writes a file that reads back whole to the same bytes; the page's
// plot draws it.

#include <cstddef>
#include <cstdint>

#include "ReportChecks.h"
#include "ReportFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView input = fuzz::Bytes(data, size);
  HeatReportFile report;
  report.voltages = {1, 2, 3};
  report.temperatures = {1.0f};
  report.marks = {{1, 2}};
  const FileDamage damage = DecodeHeatReport(input, report);
  if (damage == FileDamage::None) FUZZ_CHECK(EncodeHeatReport(report) == input);
  FUZZ_CHECK(report.voltages.size() == report.temperatures.size());
  FUZZ_CHECK(report.voltages.size() * 8 + report.marks.size() * 8 <= size);
  fuzz::CheckRoundTrip(report, DecodeHeatReport, EncodeHeatReport);
  fuzz::CheckPlot(ReportCurve{report.voltages, report.temperatures}, true);
  return 0;
}
