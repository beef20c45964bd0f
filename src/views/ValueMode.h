#pragma once
// What the value dialog asks for, by the dialog's mode numbers: the chart's
// axis clicks and the experiment editor name the same numbers.

#include <cstdint>

enum class ValueMode : std::int32_t {
  ExportStep = 0,   // point interval of the comparison page's spreadsheet export
  MolarMass = 1,    // molecular mass of the measured gas, g/mol
  SignalStep = 2,   // mV per signal grid step of the active chart
  TimeStep = 3,     // s per time grid step of the active chart
  SignalRange = 4,  // mV, half-range of the live chart's signal scroll bar
  TimeRange = 5,    // h, range of the live chart's time scroll bar
  AddWait = 6,      // a new wait step of a user-programmed experiment, min
  ShowWait = 7,     // shows the wait of a step; cannot be confirmed
  AddLoop = 8,      // a new loop step, its count
  ShowLoop = 9,     // shows the loop count of a step; cannot be confirmed
};
