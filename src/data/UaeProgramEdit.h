#pragma once
// Editing the step list of a user-programmed experiment.
//
// The program (m_uaeProgram) holds one code per step: code = base + k, base 0
// gas path, 100 heating, 200 wait, 300 zeroing, 400 pulse, 500 loop, and k
// (1-based) points at the step's record in its type's list (record index
// k - 1). Every edit here moves codes and records together, so that each code
// keeps pointing at its own record. A type holds at most 99 steps (k stays
// below 100, or the code would read as the next type), and the program holds
// at most one loop step.
//
// Every step dialog's "确定" goes through AddUaeStep, which appends or, when
// the editor is in insert mode (m_uaeInsert), inserts at the list selection.
//
// Threads: main thread only. The functions change only the document passed in.

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "CKIVDoc.h"

enum class UaeStepType : std::int32_t { GasPath = 1, Heating, Wait, Zeroing, Pulse, Loop };

inline constexpr std::int32_t kUaeCodesPerType = 100;
inline constexpr std::int32_t kUaeMaxStepsPerType = kUaeCodesPerType - 1;
inline constexpr std::int32_t kUaeMaxLoopSteps = 1;

inline QString UaeLoopOnceText() {
  return QCoreApplication::translate("UaeProgramEdit", "循环单元只能添加一次！");
}
inline QString UaeTypeFullText() {
  return QCoreApplication::translate("UaeProgramEdit", "同一类实验单元最多只能添加99个！");
}

constexpr std::int32_t UaeCodeBase(UaeStepType type) {
  return (static_cast<std::int32_t>(type) - 1) * kUaeCodesPerType;
}

// What a code names: the step's type and the index of its record.
struct UaeStepRef {
  UaeStepType type;
  std::int32_t recordIndex;
  bool operator==(const UaeStepRef&) const = default;
};

// Empty for codes that name no step: negative, k = 0, or past the loop type.
std::optional<UaeStepRef> ReadStepCode(std::int32_t code);

enum class UaeEditResult { Done, TypeFull, LoopExists, NoSuchStep };

// The notice for a refused step ("提示", information icon); empty when there
// is nothing to tell the user.
QString UaeEditRefusal(UaeEditResult result);

// The record list of each step type. List() takes a const or a mutable
// document and gives the list with the same constness.
template <UaeStepType T>
struct UaeStepKind;
template <>
struct UaeStepKind<UaeStepType::GasPath> {
  using Record = GasPathStep;
  static auto& List(auto& doc) { return doc.m_uaeGasSteps; }
};
template <>
struct UaeStepKind<UaeStepType::Heating> {
  using Record = HeatStepRecord;
  static auto& List(auto& doc) { return doc.m_uaeHeatSteps; }
};
template <>
struct UaeStepKind<UaeStepType::Wait> {
  using Record = std::int32_t;  // minutes
  static auto& List(auto& doc) { return doc.m_uaeWaitSteps; }
};
template <>
struct UaeStepKind<UaeStepType::Zeroing> {
  using Record = ZeroStepRecord;
  static auto& List(auto& doc) { return doc.m_uaeZeroSteps; }
};
template <>
struct UaeStepKind<UaeStepType::Pulse> {
  using Record = PulseStepRecord;
  static auto& List(auto& doc) { return doc.m_uaePulseSteps; }
};
template <>
struct UaeStepKind<UaeStepType::Loop> {
  using Record = std::int32_t;  // loop count
  static auto& List(auto& doc) { return doc.m_uaeLoopSteps; }
};

template <UaeStepType T>
using UaeRecord = typename UaeStepKind<T>::Record;

// Whether one more step of the type may be made. The editor asks before it
// opens a step dialog; the add functions ask again.
UaeEditResult CanAddUaeStep(const CKIVDoc& doc, UaeStepType type);

// Inserts the code of a new step of the type at the program position
// (0..size) and raises the codes that now point one record further. Returns
// the record index the new step takes. The caller has checked the limits.
std::int32_t PlaceUaeCode(std::vector<std::int32_t>& program, UaeStepType type,
                          std::int32_t position, std::size_t recordCount);

// Appends: the record goes to the end of its list, the code base + new
// length to the end of the program.
template <UaeStepType T>
UaeEditResult AppendUaeStep(CKIVDoc& doc, const UaeRecord<T>& record) {
  if (auto refusal = CanAddUaeStep(doc, T); refusal != UaeEditResult::Done) return refusal;
  auto& list = UaeStepKind<T>::List(doc);
  list.push_back(record);
  doc.m_uaeProgram.push_back(UaeCodeBase(T) + static_cast<std::int32_t>(list.size()));
  return UaeEditResult::Done;
}

// Inserts before the step at position (0..size; size appends): the new step
// takes the record index after those of its type that stand before it, and
// the later steps of its type move up one record.
template <UaeStepType T>
UaeEditResult InsertUaeStep(CKIVDoc& doc, const UaeRecord<T>& record, std::int32_t position) {
  if (position < 0 || position > static_cast<std::int32_t>(doc.m_uaeProgram.size()))
    return UaeEditResult::NoSuchStep;
  if (auto refusal = CanAddUaeStep(doc, T); refusal != UaeEditResult::Done) return refusal;
  auto& list = UaeStepKind<T>::List(doc);
  const std::int32_t index = PlaceUaeCode(doc.m_uaeProgram, T, position, list.size());
  list.insert(list.begin() + index, record);
  return UaeEditResult::Done;
}

// What a step dialog's "确定" does: insert at the list selection when the
// editor is in insert mode and the selection is a program position,
// otherwise append.
template <UaeStepType T>
UaeEditResult AddUaeStep(CKIVDoc& doc, const UaeRecord<T>& record, std::int32_t selection) {
  const bool insert = doc.m_uaeInsert == 1 && selection >= 0 &&
                      selection <= static_cast<std::int32_t>(doc.m_uaeProgram.size());
  return insert ? InsertUaeStep<T>(doc, record, selection) : AppendUaeStep<T>(doc, record);
}

// The record at an index of the type's list, or null when there is none.
template <UaeStepType T>
const UaeRecord<T>* UaeStepRecordAt(const CKIVDoc& doc, std::int32_t recordIndex) {
  const auto& list = UaeStepKind<T>::List(doc);
  if (recordIndex < 0 || recordIndex >= static_cast<std::int32_t>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(recordIndex)];
}

// Deletes the step at a program position with its record; the steps of its
// type that pointed further down the list move down one record. Deleting a
// gas-path step also starts the gas-path edit record afresh.
UaeEditResult DeleteUaeStep(CKIVDoc& doc, std::int32_t position);

// Empties the program and every record list and starts the gas-path edit
// record afresh.
void ClearUaeProgram(CKIVDoc& doc);

// Gives the n-th step of each type (n from 0) the code base + 1 + n, so that
// steps point at their records in program order (after templates have been
// appended one after another). Codes that name no step are left alone.
void RenumberUaeProgram(CKIVDoc& doc);
