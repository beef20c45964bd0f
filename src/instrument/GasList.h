#pragma once
// The gas list of the flow channels: list text, chemical formula and the gas
// code the flow module expects. A gas entry stores the list index as its
// selection and sends the code. Several gases share a code (the module knows
// twelve gas correction classes).
//
// The list text is stored in templates and gas labels as it stands (Chinese);
// lists show it in the user's language.

#include <QCoreApplication>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

#include "CKIVDoc.h"

struct GasInfo {
  std::string_view name;     // list text, UTF-8 (stored form)
  std::string_view formula;  // ASCII
  std::int32_t code;
};

inline constexpr std::array<GasInfo, kGasListSize> kGasList{{
    {QT_TRANSLATE_NOOP("GasList", "氨气"), "NH3", 3},
    {QT_TRANSLATE_NOOP("GasList", "丙炔"), "C3H4", 10},
    {QT_TRANSLATE_NOOP("GasList", "丙烷"), "C3H8", 12},
    {QT_TRANSLATE_NOOP("GasList", "氮气"), "N2", 1},
    {QT_TRANSLATE_NOOP("GasList", "二氧化氮"), "NO2", 7},
    {QT_TRANSLATE_NOOP("GasList", "二氧化硫"), "SO2", 9},
    {QT_TRANSLATE_NOOP("GasList", "二氧化碳"), "CO2", 5},
    {QT_TRANSLATE_NOOP("GasList", "氦气"), "He", 2},
    {QT_TRANSLATE_NOOP("GasList", "甲烷"), "CH4", 3},
    {QT_TRANSLATE_NOOP("GasList", "氪气"), "Kr", 2},
    {QT_TRANSLATE_NOOP("GasList", "空气"), "Air", 1},
    {QT_TRANSLATE_NOOP("GasList", "氯化氢"), "HCl", 1},
    {QT_TRANSLATE_NOOP("GasList", "氖气"), "Ne", 2},
    {QT_TRANSLATE_NOOP("GasList", "氢气"), "H2", 4},
    {QT_TRANSLATE_NOOP("GasList", "氙气"), "Xe", 2},
    {QT_TRANSLATE_NOOP("GasList", "溴化氢"), "HBr", 1},
    {QT_TRANSLATE_NOOP("GasList", "氩气"), "Ar", 2},
    {QT_TRANSLATE_NOOP("GasList", "氧气"), "O2", 8},
    {QT_TRANSLATE_NOOP("GasList", "一氧化氮"), "NO", 6},
    {QT_TRANSLATE_NOOP("GasList", "一氧化碳"), "CO", 1},
    {QT_TRANSLATE_NOOP("GasList", "乙烷"), "C2H6", 11},
}};

// An index of the list, or nitrogen (the preselected entry) for one outside
// it, so that a damaged record cannot select past the list.
std::int32_t ValidGasIndex(std::int32_t index);

// The list text as lists show it, in the user's language.
QString GasName(std::int32_t index);
// The list text as files and gas labels keep it, whatever the language.
QString GasListText(std::int32_t index);
// A stored list text shown in the user's language; any other text as it is.
QString ShownGasListText(const QString& stored);
std::int32_t GasCode(std::int32_t index);

// Fills doc.m_gasFormula with the formulas in list order (start-up).
void FillGasFormulas(CKIVDoc& doc);
