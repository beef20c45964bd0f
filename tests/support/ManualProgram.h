#pragma once
// Puts a manual heating program into a document, as the heating dialog would
// leave it: one {temperature ℃, rate ℃/min, hold min} per segment.

#include <array>
#include <vector>

#include "CKIVDoc.h"

inline void SetManualProgram(CKIVDoc& doc, const std::vector<std::array<int, 3>>& segments) {
  doc.m_heatSegCount = static_cast<int>(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    doc.m_heatTemp[i] = segments[i][0];
    doc.m_heatRate[i] = segments[i][1];
    doc.m_heatHold[i] = segments[i][2];
  }
}
