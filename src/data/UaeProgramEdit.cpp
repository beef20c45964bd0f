#include "UaeProgramEdit.h"

#include <algorithm>
#include <array>

namespace {

// Moves by delta every code of the type whose record index lies in
// [first, end): those are the codes whose records shift in the list. Codes
// that point past the list keep their value, so no code can reach into the
// next type's range.
void ShiftCodes(std::vector<std::int32_t>& program, UaeStepType type, std::int32_t first,
                std::int32_t end, std::int32_t delta) {
  for (auto& code : program) {
    const auto ref = ReadStepCode(code);
    if (ref && ref->type == type && ref->recordIndex >= first && ref->recordIndex < end)
      code += delta;
  }
}

}  // namespace

QString UaeEditRefusal(UaeEditResult result) {
  switch (result) {
    case UaeEditResult::TypeFull:
      return UaeTypeFullText();
    case UaeEditResult::LoopExists:
      return UaeLoopOnceText();
    case UaeEditResult::Done:
    case UaeEditResult::NoSuchStep:
      break;
  }
  return {};
}

UaeEditResult CanAddUaeStep(const CKIVDoc& doc, UaeStepType type) {
  return VisitUaeStepType(type, [&]<UaeStepType T>() {
    using Kind = UaeStepKind<T>;
    const bool full = UaeStepList<T>(doc).size() >= static_cast<std::size_t>(Kind::kMaxSteps);
    return full ? Kind::kWhenFull : UaeEditResult::Done;
  });
}

std::int32_t PlaceUaeCode(std::vector<std::int32_t>& program, UaeStepType type,
                          std::int32_t position, std::size_t recordCount) {
  const auto before = std::count_if(program.begin(), program.begin() + position, [type](auto c) {
    const auto ref = ReadStepCode(c);
    return ref && ref->type == type;
  });
  // A template may hold more codes than records; the record still goes
  // inside its list.
  const auto index =
      static_cast<std::int32_t>(std::min(static_cast<std::size_t>(before), recordCount));
  ShiftCodes(program, type, index, static_cast<std::int32_t>(recordCount), 1);
  program.insert(program.begin() + position, UaeCodeBase(type) + 1 + index);
  return index;
}

UaeEditResult DeleteUaeStep(CKIVDoc& doc, std::int32_t position) {
  auto& program = doc.m_uaeProgram;
  if (position < 0 || position >= static_cast<std::int32_t>(program.size()))
    return UaeEditResult::NoSuchStep;
  const auto ref = ReadStepCode(program[static_cast<std::size_t>(position)]);
  program.erase(program.begin() + position);
  if (!ref) return UaeEditResult::Done;

  const auto count = static_cast<std::int32_t>(UaeStepRecordCount(doc, ref->type));
  if (ref->recordIndex < count) {
    VisitUaeStepType(ref->type, [&]<UaeStepType T>() {
      auto& list = UaeStepList<T>(doc);
      list.erase(list.begin() + ref->recordIndex);
    });
    ShiftCodes(program, ref->type, ref->recordIndex + 1, count, -1);
  }
  if (ref->type == UaeStepType::GasPath) doc.m_stepEdit = GasPathStep{};
  return UaeEditResult::Done;
}

void ClearUaeProgram(CKIVDoc& doc) {
  doc.m_uaeProgram.clear();
  ForEachUaeStepType([&]<UaeStepType T>() { UaeStepList<T>(doc).clear(); });
  doc.m_stepEdit = GasPathStep{};
}

void RenumberUaeProgram(CKIVDoc& doc) {
  std::array<std::int32_t, kUaeStepTypeCount> seen{};
  for (auto& code : doc.m_uaeProgram) {
    const auto ref = ReadStepCode(code);
    if (!ref) continue;
    auto& n = seen[UaeTypeSlot(ref->type)];
    code = UaeCodeBase(ref->type) + 1 + n;
    ++n;
  }
}
