#include "UaeProgramEdit.h"

#include <algorithm>

namespace {

constexpr std::int32_t kLastStepType = static_cast<std::int32_t>(UaeStepType::Loop);

// Calls f with the record list of the type.
template <class Doc, class F>
decltype(auto) WithList(Doc& doc, UaeStepType type, F&& f) {
  switch (type) {
    case UaeStepType::GasPath:
      return f(UaeStepKind<UaeStepType::GasPath>::List(doc));
    case UaeStepType::Heating:
      return f(UaeStepKind<UaeStepType::Heating>::List(doc));
    case UaeStepType::Wait:
      return f(UaeStepKind<UaeStepType::Wait>::List(doc));
    case UaeStepType::Zeroing:
      return f(UaeStepKind<UaeStepType::Zeroing>::List(doc));
    case UaeStepType::Pulse:
      return f(UaeStepKind<UaeStepType::Pulse>::List(doc));
    case UaeStepType::Loop:
      break;
  }
  return f(UaeStepKind<UaeStepType::Loop>::List(doc));
}

std::size_t RecordCount(const CKIVDoc& doc, UaeStepType type) {
  return WithList(doc, type, [](const auto& list) { return list.size(); });
}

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

std::optional<UaeStepRef> ReadStepCode(std::int32_t code) {
  if (code < 0) return std::nullopt;
  const std::int32_t type = code / kUaeCodesPerType + 1;
  const std::int32_t k = code % kUaeCodesPerType;
  if (type > kLastStepType || k == 0) return std::nullopt;
  return UaeStepRef{static_cast<UaeStepType>(type), k - 1};
}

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
  const std::size_t count = RecordCount(doc, type);
  if (type == UaeStepType::Loop && count >= static_cast<std::size_t>(kUaeMaxLoopSteps))
    return UaeEditResult::LoopExists;
  if (count >= static_cast<std::size_t>(kUaeMaxStepsPerType)) return UaeEditResult::TypeFull;
  return UaeEditResult::Done;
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

  const auto count = static_cast<std::int32_t>(RecordCount(doc, ref->type));
  if (ref->recordIndex < count) {
    WithList(doc, ref->type, [&](auto& list) { list.erase(list.begin() + ref->recordIndex); });
    ShiftCodes(program, ref->type, ref->recordIndex + 1, count, -1);
  }
  if (ref->type == UaeStepType::GasPath) doc.m_stepEdit = GasPathStep{};
  return UaeEditResult::Done;
}

void ClearUaeProgram(CKIVDoc& doc) {
  doc.m_uaeProgram.clear();
  doc.m_uaeGasSteps.clear();
  doc.m_uaeHeatSteps.clear();
  doc.m_uaeWaitSteps.clear();
  doc.m_uaeZeroSteps.clear();
  doc.m_uaePulseSteps.clear();
  doc.m_uaeLoopSteps.clear();
  doc.m_stepEdit = GasPathStep{};
}

void RenumberUaeProgram(CKIVDoc& doc) {
  std::int32_t seen[kLastStepType] = {};
  for (auto& code : doc.m_uaeProgram) {
    const auto ref = ReadStepCode(code);
    if (!ref) continue;
    auto& n = seen[static_cast<std::int32_t>(ref->type) - 1];
    code = UaeCodeBase(ref->type) + 1 + n;
    ++n;
  }
}
