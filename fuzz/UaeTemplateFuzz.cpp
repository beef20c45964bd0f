// A user-programmed experiment's template, loaded in place of the program
// and added after one.
//
// Holds after any input: a refused template leaves the document exactly as
// it was; an accepted one leaves every step code naming a record of its
// type, no type over its limit, no more records than the bytes can hold,
// and writes back to the very bytes it was read from.

#include <cstddef>
#include <cstdint>

#include "CKIVDoc.h"
#include "FuzzSupport.h"
#include "UaeProgramEdit.h"
#include "UaeStepTypes.h"
#include "UaeTemplate.h"

namespace {

void CheckProgram(const CKIVDoc& doc) {
  for (std::int32_t code : doc.m_uaeProgram) {
    const auto ref = ReadStepCode(code);
    FUZZ_CHECK(ref.has_value());
    FUZZ_CHECK(ref->recordIndex >= 0 &&
               static_cast<std::size_t>(ref->recordIndex) < UaeStepRecordCount(doc, ref->type));
  }
  ForEachUaeStepType([&]<UaeStepType T>() {
    FUZZ_CHECK(UaeStepList<T>(doc).size() <= static_cast<std::size_t>(UaeStepKind<T>::kMaxSteps));
  });
  for (const HeatStepRecord& step : doc.m_uaeHeatSteps)
    FUZZ_CHECK(step.segmentCount >= 0 && step.segmentCount <= kMaxHeatSegments);
}

// Loads and checks what must hold whichever way the load went.
bool LoadAndCheck(CKIVDoc& doc, const QString& path, bool append) {
  const QByteArray before = EncodeUaeTemplate(doc);
  const GasPathStep editBefore = doc.m_stepEdit;
  const bool loaded = LoadUaeTemplate(doc, path, append);
  if (!loaded) {
    FUZZ_CHECK(EncodeUaeTemplate(doc) == before);
    FUZZ_CHECK(doc.m_stepEdit == editBefore);
  }
  CheckProgram(doc);
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = fuzz::InputFile(data, size, QStringLiteral("input.uae"));
  CKIVDoc doc;
  if (!LoadAndCheck(doc, path, false)) return 0;
  // Each record takes at least four bytes, each code four.
  FUZZ_CHECK(doc.m_uaeProgram.size() * 4 <= size);
  FUZZ_CHECK(EncodeUaeTemplate(doc) == fuzz::Bytes(data, size));

  // Added after itself: refused as a whole, or every step renumbered.
  const std::size_t steps = doc.m_uaeProgram.size();
  if (LoadAndCheck(doc, path, true)) FUZZ_CHECK(doc.m_uaeProgram.size() == 2 * steps);
  return 0;
}
