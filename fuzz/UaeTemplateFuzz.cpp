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
#include "UaeTemplate.h"

namespace {

std::size_t RecordsOf(const CKIVDoc& doc, UaeStepType type) {
  switch (type) {
    case UaeStepType::GasPath:
      return doc.m_uaeGasSteps.size();
    case UaeStepType::Heating:
      return doc.m_uaeHeatSteps.size();
    case UaeStepType::Wait:
      return doc.m_uaeWaitSteps.size();
    case UaeStepType::Zeroing:
      return doc.m_uaeZeroSteps.size();
    case UaeStepType::Pulse:
      return doc.m_uaePulseSteps.size();
    case UaeStepType::Loop:
      return doc.m_uaeLoopSteps.size();
  }
  return 0;
}

void CheckProgram(const CKIVDoc& doc) {
  for (std::int32_t code : doc.m_uaeProgram) {
    const auto ref = ReadStepCode(code);
    FUZZ_CHECK(ref.has_value());
    FUZZ_CHECK(ref->recordIndex >= 0 &&
               static_cast<std::size_t>(ref->recordIndex) < RecordsOf(doc, ref->type));
  }
  for (UaeStepType type : {UaeStepType::GasPath, UaeStepType::Heating, UaeStepType::Wait,
                           UaeStepType::Zeroing, UaeStepType::Pulse})
    FUZZ_CHECK(RecordsOf(doc, type) <= static_cast<std::size_t>(kUaeMaxStepsPerType));
  FUZZ_CHECK(doc.m_uaeLoopSteps.size() <= static_cast<std::size_t>(kUaeMaxLoopSteps));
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
