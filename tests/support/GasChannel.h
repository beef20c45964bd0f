#pragma once
// A flow channel of a gas-path step as the gas path panel fills it: gas A at
// ratioA % in gas B (gas list indices), at flow ml/min.

#include <cstdint>

#include "GasList.h"
#include "GasPathStep.h"

inline GasEntry Channel(std::int32_t gasA, std::int32_t ratioA, std::int32_t gasB,
                        std::int32_t flow) {
  GasEntry e;
  e.gasASelection = gasA;
  e.gasA = GasCode(gasA);
  e.ratioA = ratioA;
  e.gasBSelection = gasB;
  e.gasB = GasCode(gasB);
  e.ratioB = 100 - ratioA;
  e.flow = flow;
  return e;
}
