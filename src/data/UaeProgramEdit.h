#pragma once
// Editing the step list of a user-programmed experiment.
//
// The program (m_uaeProgram) holds one code per step (see UaeStepTypes.h):
// the k of code = base + k points at the step's record in its type's list.
// Every edit here moves codes and records together, so that each code keeps
// pointing at its own record. A type holds at most its entry's kMaxSteps
// steps: 99, so that k stays below 100 and the code does not read as the
// next type, and one loop step.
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
#include "UaeStepTypes.h"

inline QString UaeLoopOnceText() {
  return QCoreApplication::translate("UaeProgramEdit", "循环单元只能添加一次！");
}
inline QString UaeTypeFullText() {
  return QCoreApplication::translate("UaeProgramEdit", "同一类实验单元最多只能添加99个！");
}

// The notice for a refused step ("提示", information icon); empty when there
// is nothing to tell the user.
QString UaeEditRefusal(UaeEditResult result);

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
