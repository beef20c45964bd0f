// A calibration file (.rat) opened and fitted.
//
// Holds after any input: the two point lists are of equal length and hold
// no more points than the bytes allow; a fit either fails and leaves the
// document's line as it was, or gives a finite line.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "CKIVOpenDoc.h"
#include "CalibrationFit.h"
#include "FuzzSupport.h"
#include "SeriesFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile(data, size, QStringLiteral("input.rat"));
  CKIVOpenDoc doc;
  doc.m_calX = {1.0f};
  doc.m_fitK = 2.0f;
  doc.m_fitB = 3.0f;
  const LoadResult result = LoadCalibration(doc, path);
  FUZZ_CHECK(result.opened);
  FUZZ_CHECK(doc.m_calX.size() == doc.m_calY.size());
  FUZZ_CHECK(doc.m_calX.size() <= (size >= 4 ? (size - 4) / 8 : 0));
  FUZZ_CHECK(static_cast<std::size_t>(result.samplesRead) == doc.m_calX.size());

  if (FitDocumentCalibration(doc)) {
    FUZZ_CHECK(std::isfinite(doc.m_fitK) && std::isfinite(doc.m_fitB));
  } else {
    FUZZ_CHECK(doc.m_fitK == 2.0f && doc.m_fitB == 3.0f);
  }
  return 0;
}
