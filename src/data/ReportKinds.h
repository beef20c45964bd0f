#pragma once
// The kinds of file the report pages save, one entry each: the file's
// structure, its name for kiv7000-tool (inspect --as, report --as), its
// extension, its reader and writer, and its fields as JSON. Everything that
// handles report files by kind walks this table (ForEachReportKind,
// ReportKindEntries) or dispatches through it (VisitReportKind) instead of
// keeping a list of the kinds of its own.
//
// The parts that need more than the data layer are registered where they
// live, one entry per kind as well: the PDF writer and the page's plot of a
// file (ReportKindPdfs.h), the report container's page and tab
// (CReportDlg.cpp). Each covers kReportKinds, so a kind missing from one of
// them does not compile.
//
// A new kind: its enumerator, its file's reader and writer, an entry below
// (and its Json and Inspect in ReportKinds.cpp), and its functions in each
// part.
//
// Threads: any; plain data and functions.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "ConcFile.h"
#include "EquationFile.h"
#include "FileDamage.h"
#include "ReportFiles.h"

enum class ReportKind { Pulse, Heat, Desorption, Concentration, Equation };

// Every kind, in the order the tool lists them.
inline constexpr std::array kReportKinds = {ReportKind::Pulse, ReportKind::Heat,
                                            ReportKind::Desorption, ReportKind::Concentration,
                                            ReportKind::Equation};
inline constexpr std::size_t kReportKindCount = kReportKinds.size();

// The position of the kind in kReportKinds.
constexpr std::size_t ReportKindSlot(ReportKind kind) {
  return static_cast<std::size_t>(kind);
}

// What reading the bytes of a file as a kind found, for kiv7000-tool
// inspect: whether they are a whole file of the kind, every field read, and
// "damage" with what was wrong when the reader could tell.
struct FileInspection {
  bool complete = true;
  QJsonObject fields;
};

// The reader and writer of a file whose reader tells whether the bytes are a
// whole file (FileDamage.h).
template <class F, auto DecodeFn, auto EncodeFn, auto LoadFn, auto SaveFn>
struct ReportFileCodec {
  using File = F;
  static FileDamage Decode(QByteArrayView bytes, File& file) { return DecodeFn(bytes, file); }
  static QByteArray Encode(const File& file) { return EncodeFn(file); }
  static FileRead Load(const QString& path, File& file) { return LoadFn(path, file); }
  static bool Save(const QString& path, const File& file) { return SaveFn(path, file); }
};

template <ReportKind K>
struct ReportKindInfo;

// kToolName: the kind's name on kiv7000-tool's command line and in its JSON;
// kExtension: the file's, without the dot. Json: every field of the file;
// Inspect: what the tool's inspect prints of the bytes.
template <>
struct ReportKindInfo<ReportKind::Pulse>
    : ReportFileCodec<PulseReportFile, DecodePulseReport, EncodePulseReport, LoadPulseReport,
                      SavePulseReport> {
  static constexpr const char* kToolName = "pulse-report";
  static constexpr const char* kExtension = "rept";
  static QJsonObject Json(const File& file);
  static FileInspection Inspect(QByteArrayView bytes);
};
template <>
struct ReportKindInfo<ReportKind::Heat>
    : ReportFileCodec<HeatReportFile, DecodeHeatReport, EncodeHeatReport, LoadHeatReport,
                      SaveHeatReport> {
  static constexpr const char* kToolName = "heat-report";
  static constexpr const char* kExtension = "rept";
  static QJsonObject Json(const File& file);
  static FileInspection Inspect(QByteArrayView bytes);
};
template <>
struct ReportKindInfo<ReportKind::Desorption>
    : ReportFileCodec<DesorptionReportFile, DecodeDesorptionReport, EncodeDesorptionReport,
                      LoadDesorptionReport, SaveDesorptionReport> {
  static constexpr const char* kToolName = "desorption-report";
  static constexpr const char* kExtension = "rept";
  static QJsonObject Json(const File& file);
  static FileInspection Inspect(QByteArrayView bytes);
};
template <>
struct ReportKindInfo<ReportKind::Concentration>
    : ReportFileCodec<ConcFile, DecodeConcFile, EncodeConcFile, LoadConcFile, SaveConcFile> {
  static constexpr const char* kToolName = "concentration";
  static constexpr const char* kExtension = "conc";
  static QJsonObject Json(const File& file);
  static FileInspection Inspect(QByteArrayView bytes);
};
// The equation file's reader refuses what is not a line instead of reading
// what it can, so its Decode and Load say only whether a line was taken.
template <>
struct ReportKindInfo<ReportKind::Equation> {
  using File = EquationLine;
  static constexpr const char* kToolName = "equation";
  static constexpr const char* kExtension = "eqt";
  static bool Decode(QByteArrayView bytes, File& line) { return DecodeEquation(bytes, line); }
  static QByteArray Encode(const File& line) { return EncodeEquation(line); }
  static bool Load(const QString& path, File& line, FileDamage* damage = nullptr) {
    return LoadEquation(path, line, damage);
  }
  static bool Save(const QString& path, const File& line) { return SaveEquation(path, line); }
  static QJsonObject Json(const File& line);
  static FileInspection Inspect(QByteArrayView bytes);
};

template <ReportKind K>
using ReportFileOf = typename ReportKindInfo<K>::File;

// f.template operator()<K>() for every kind, in the order of kReportKinds.
template <class F>
constexpr void ForEachReportKind(F&& f) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f.template operator()<kReportKinds[I]>(), ...);
  }
  (std::make_index_sequence<kReportKindCount>{});
}

// f.template operator()<K>() for the kind passed; every call must return the
// same type.
template <class F, std::size_t I = 0>
decltype(auto) VisitReportKind(ReportKind kind, F&& f) {
  constexpr ReportKind K = kReportKinds[I];
  if constexpr (I + 1 == kReportKindCount) {
    return f.template operator()<K>();
  } else {
    if (kind == K) return f.template operator()<K>();
    return VisitReportKind<F, I + 1>(kind, std::forward<F>(f));
  }
}

// One value per kind, indexed by ReportKindSlot; how a part keeps what it
// registers for each kind.
template <class F>
constexpr auto ReportKindTable(F&& entryOf) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::array{entryOf.template operator()<kReportKinds[I]>()...};
  }
  (std::make_index_sequence<kReportKindCount>{});
}

// Whether registrations, one per kind with a member `kind`, hold every kind
// once, in whatever order the part needs.
template <class Part, std::size_t N>
constexpr bool CoversEveryReportKind(const std::array<Part, N>& parts) {
  if (N != kReportKindCount) return false;
  for (const ReportKind kind : kReportKinds) {
    int found = 0;
    for (const Part& part : parts) found += part.kind == kind;
    if (found != 1) return false;
  }
  return true;
}

// The entries as plain data, for what picks a kind by its name or its
// file's extension.
struct ReportKindEntry {
  ReportKind kind;
  const char* toolName;
  const char* extension;
  FileInspection (*inspect)(QByteArrayView bytes);
};

inline constexpr auto kReportKindEntries = ReportKindTable([]<ReportKind K>() {
  using Info = ReportKindInfo<K>;
  return ReportKindEntry{K, Info::kToolName, Info::kExtension, &Info::Inspect};
});

inline const ReportKindEntry& ReportKindEntryOf(ReportKind kind) {
  return kReportKindEntries[ReportKindSlot(kind)];
}
// The kind of that tool name; null for none.
const ReportKindEntry* FindReportKind(const QString& toolName);
// The kinds whose files have the extension (compared without case), in
// table order.
std::vector<const ReportKindEntry*> ReportKindsWithExtension(const QString& extension);
