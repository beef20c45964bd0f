#pragma once
// The step types of a user-programmed experiment, one entry each: the code
// range, the parameter record and where its list lives (in the live document
// and in a run's copy of the program), how many steps of the type a program
// may hold, and the names the editor shows. Everything that handles steps
// walks this table (ForEachUaeStepType) or dispatches through it
// (VisitUaeStepType) instead of keeping a list of the types of its own.
//
// The parts that need more than plain data are registered where they live,
// one entry per type as well: the template file's record readers and writers
// (UaeTemplate.cpp, by record type), the runner's steps (UaeRun.cpp), the
// editor's dialogs (CUAEDlg.cpp), the PDF's lines (PdfReportCommon.cpp) and
// the limits checks (CommandLimits.cpp). Each walks kUaeStepTypes, so a type
// missing from one of them does not compile.
//
// A new step type: its enumerator (at the end: the code ranges and the
// template file follow this order), its record in StepRecords.h, its lists in
// CKIVDoc and RunProgram, an entry below, and its functions in each part.
//
// Codes: code = base + k, base = (type − 1) × 100, k (1-based) the step's
// position among its type's records (record index k − 1).

#include <QCoreApplication>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "CKIVDoc.h"
#include "GasPathStep.h"
#include "RunProgram.h"
#include "StepRecords.h"

enum class UaeStepType : std::int32_t { GasPath = 1, Heating, Wait, Zeroing, Pulse, Loop };

// Every type, in code order, which is also the template file's order.
inline constexpr std::array kUaeStepTypes = {UaeStepType::GasPath, UaeStepType::Heating,
                                             UaeStepType::Wait,    UaeStepType::Zeroing,
                                             UaeStepType::Pulse,   UaeStepType::Loop};
inline constexpr int kUaeStepTypeCount = static_cast<int>(kUaeStepTypes.size());

inline constexpr std::int32_t kUaeCodesPerType = 100;
inline constexpr std::int32_t kUaeMaxStepsPerType = kUaeCodesPerType - 1;
inline constexpr std::int32_t kUaeMaxLoopSteps = 1;

// Why a step is not made, moved or deleted.
enum class UaeEditResult { Done, TypeFull, LoopExists, NoSuchStep };

constexpr std::int32_t UaeCodeBase(UaeStepType type) {
  return (static_cast<std::int32_t>(type) - 1) * kUaeCodesPerType;
}

// The position of the type in kUaeStepTypes.
constexpr std::size_t UaeTypeSlot(UaeStepType type) {
  return static_cast<std::size_t>(type) - 1;
}

// What a code names: the step's type and the index of its record.
struct UaeStepRef {
  UaeStepType type;
  std::int32_t recordIndex;
  bool operator==(const UaeStepRef&) const = default;
};

// The type whose code range holds the code (0 .. 100 × types − 1), whether or
// not k names a record; empty for a negative code or one past the last type.
std::optional<UaeStepType> UaeCodeType(std::int32_t code);
// Empty for codes that name no step: negative, k = 0, or past the last type.
std::optional<UaeStepRef> ReadStepCode(std::int32_t code);

// What every entry has: its record, where the record lists are, how many
// steps a program may hold, what a full type says and the editor's texts.
template <class R, auto DocList, auto RunList, std::int32_t MaxSteps, UaeEditResult WhenFull>
struct UaeStepEntry {
  using Record = R;
  static constexpr std::int32_t kMaxSteps = MaxSteps;
  static constexpr UaeEditResult kWhenFull = WhenFull;
  // The type's records in the live document or in a run's program, with the
  // constness of what is passed.
  static auto& List(CKIVDoc& doc) { return doc.*DocList; }
  static const auto& List(const CKIVDoc& doc) { return doc.*DocList; }
  static auto& List(RunProgram& run) { return run.*RunList; }
  static const auto& List(const RunProgram& run) { return run.*RunList; }
};

template <UaeStepType T>
struct UaeStepKind;

// kName: the editor's button; kLabel: a step in the program list, with the
// step's 1-based number within its type.
template <>
struct UaeStepKind<UaeStepType::GasPath>
    : UaeStepEntry<GasPathStep, &CKIVDoc::m_uaeGasSteps, &RunProgram::gasSteps, kUaeMaxStepsPerType,
                   UaeEditResult::TypeFull> {
  static constexpr const char* kName = QT_TRANSLATE_NOOP("UaeStepTypes", "气路控制");
  static constexpr const char* kLabel = QT_TRANSLATE_NOOP("UaeStepTypes", "气路控制%1");
};
template <>
struct UaeStepKind<UaeStepType::Heating>
    : UaeStepEntry<HeatStepRecord, &CKIVDoc::m_uaeHeatSteps, &RunProgram::heatSteps,
                   kUaeMaxStepsPerType, UaeEditResult::TypeFull> {
  static constexpr const char* kName = QT_TRANSLATE_NOOP("UaeStepTypes", "程序升温");
  static constexpr const char* kLabel = QT_TRANSLATE_NOOP("UaeStepTypes", "程序升温%1");
};
template <>
struct UaeStepKind<UaeStepType::Wait>  // minutes
    : UaeStepEntry<std::int32_t, &CKIVDoc::m_uaeWaitSteps, &RunProgram::waitSteps,
                   kUaeMaxStepsPerType, UaeEditResult::TypeFull> {
  static constexpr const char* kName = QT_TRANSLATE_NOOP("UaeStepTypes", "等待时间");
  static constexpr const char* kLabel = QT_TRANSLATE_NOOP("UaeStepTypes", "等待时间%1");
};
template <>
struct UaeStepKind<UaeStepType::Zeroing>
    : UaeStepEntry<ZeroStepRecord, &CKIVDoc::m_uaeZeroSteps, &RunProgram::zeroSteps,
                   kUaeMaxStepsPerType, UaeEditResult::TypeFull> {
  static constexpr const char* kName = QT_TRANSLATE_NOOP("UaeStepTypes", "基线调零");
  static constexpr const char* kLabel = QT_TRANSLATE_NOOP("UaeStepTypes", "基线调零%1");
};
template <>
struct UaeStepKind<UaeStepType::Pulse>
    : UaeStepEntry<PulseStepRecord, &CKIVDoc::m_uaePulseSteps, &RunProgram::pulseSteps,
                   kUaeMaxStepsPerType, UaeEditResult::TypeFull> {
  static constexpr const char* kName = QT_TRANSLATE_NOOP("UaeStepTypes", "脉冲");
  static constexpr const char* kLabel = QT_TRANSLATE_NOOP("UaeStepTypes", "脉冲%1");
};
// A program loops once at most: a second loop step would restart counters
// that the first one keeps.
template <>
struct UaeStepKind<UaeStepType::Loop>  // loop count
    : UaeStepEntry<std::int32_t, &CKIVDoc::m_uaeLoopSteps, &RunProgram::loopSteps, kUaeMaxLoopSteps,
                   UaeEditResult::LoopExists> {
  static constexpr const char* kName = QT_TRANSLATE_NOOP("UaeStepTypes", "循环");
  static constexpr const char* kLabel = QT_TRANSLATE_NOOP("UaeStepTypes", "循环%1");
};

template <UaeStepType T>
using UaeRecord = typename UaeStepKind<T>::Record;

// f.template operator()<T>() for every type, in code order.
template <class F>
constexpr void ForEachUaeStepType(F&& f) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f.template operator()<kUaeStepTypes[I]>(), ...);
  }
  (std::make_index_sequence<kUaeStepTypeCount>{});
}

// f.template operator()<T>() for the type passed; every call must return the
// same type. The type must be one of kUaeStepTypes (ReadStepCode's types are).
template <class F, std::size_t I = 0>
decltype(auto) VisitUaeStepType(UaeStepType type, F&& f) {
  constexpr UaeStepType T = kUaeStepTypes[I];
  if constexpr (I + 1 == kUaeStepTypeCount) {
    return f.template operator()<T>();
  } else {
    if (type == T) return f.template operator()<T>();
    return VisitUaeStepType<F, I + 1>(type, std::forward<F>(f));
  }
}

// One value per type, indexed by UaeTypeSlot; how a part keeps what it
// registers for each type.
template <class F>
constexpr auto UaeStepTable(F&& entryOf) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array{entryOf.template operator()<kUaeStepTypes[I]>()...};
  }
  (std::make_index_sequence<kUaeStepTypeCount>{});
}

// Whether a part's registrations, one per type with a member `type`, follow
// kUaeStepTypes one for one, so that parts[UaeTypeSlot(type)] is the type's.
template <class Part, std::size_t N>
constexpr bool CoversEveryUaeStepType(const std::array<Part, N>& parts) {
  if (N != kUaeStepTypes.size()) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (parts[i].type != kUaeStepTypes[i]) return false;
  return true;
}

// The same for parts kept as a tuple, whose entries are typed by their
// type's record.
template <class... Parts>
constexpr bool CoversEveryUaeStepType(const std::tuple<Parts...>& parts) {
  if (sizeof...(Parts) != kUaeStepTypes.size()) return false;
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return ((std::get<I>(parts).type == kUaeStepTypes[I]) && ...);
  }
  (std::index_sequence_for<Parts...>{});
}

// The type's records in a document or a run's program.
template <UaeStepType T, class Lists>
auto& UaeStepList(Lists& lists) {
  return UaeStepKind<T>::List(lists);
}

std::size_t UaeStepRecordCount(const CKIVDoc& doc, UaeStepType type);

// The editor's texts, translated.
QString UaeStepName(UaeStepType type);
QString UaeStepLabel(UaeStepType type, int number);
