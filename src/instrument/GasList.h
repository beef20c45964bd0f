#pragma once
// The gas list of the flow channels: list text, chemical formula and the gas
// code the flow module expects. A gas entry stores the list index as its
// selection and sends the code. Several gases share a code (the module knows
// twelve gas correction classes).

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

#include "CKIVDoc.h"

struct GasInfo {
  std::string_view name;     // list text, UTF-8
  std::string_view formula;  // ASCII
  std::int32_t code;
};

inline constexpr std::array<GasInfo, kGasListSize> kGasList{{
    {"氨气", "NH3", 3},     {"丙炔", "C3H4", 10},   {"丙烷", "C3H8", 12},   {"氮气", "N2", 1},
    {"二氧化氮", "NO2", 7}, {"二氧化硫", "SO2", 9}, {"二氧化碳", "CO2", 5}, {"氦气", "He", 2},
    {"甲烷", "CH4", 3},     {"氪气", "Kr", 2},      {"空气", "Air", 1},     {"氯化氢", "HCl", 1},
    {"氖气", "Ne", 2},      {"氢气", "H2", 4},      {"氙气", "Xe", 2},      {"溴化氢", "HBr", 1},
    {"氩气", "Ar", 2},      {"氧气", "O2", 8},      {"一氧化氮", "NO", 6},  {"一氧化碳", "CO", 1},
    {"乙烷", "C2H6", 11},
}};

// An index of the list, or nitrogen (the preselected entry) for one outside
// it, so that a damaged record cannot select past the list.
std::int32_t ValidGasIndex(std::int32_t index);

QString GasName(std::int32_t index);
std::int32_t GasCode(std::int32_t index);

// Fills doc.m_gasFormula with the formulas in list order (start-up).
void FillGasFormulas(CKIVDoc& doc);
