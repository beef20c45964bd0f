#include "CKIVDoc.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

CKIVDoc::CKIVDoc() = default;

QString DefaultExperimentFileName() {
  return QCoreApplication::translate("CKIVDoc", "实验");
}

// The live page opens after the language is installed, but its document is
// made before: the name it proposes is filled in again here, in the language
// the page speaks. The settings read next put back a name the user gave.
bool CKIVDoc::OnNewDocument() {
  SetTitle(QCoreApplication::translate("CKIVDoc", "主页面"));
  m_fileName = DefaultExperimentFileName();
  return true;
}

std::int32_t CKIVDoc::SampleCount() const {
  return static_cast<std::int32_t>(std::min(m_voltage.size(), m_temperature.size()));
}

void CKIVDoc::EqualizeSeries() {
  const auto count = static_cast<std::size_t>(SampleCount());
  m_voltage.resize(count);
  m_temperature.resize(count);
}

void CKIVDoc::DeleteSelection() {
  EqualizeSeries();
  if (m_cutEnd < m_cutStart) std::swap(m_cutStart, m_cutEnd);
  // The end is clamped to the last sample index, so a range drawn past the
  // end of the curve leaves the last sample in place.
  m_cutEnd = std::min(m_cutEnd, SampleCount() - 1);
  // A click left of the plot gives a negative index: the range then starts
  // at the first sample.
  m_cutStart = std::max(m_cutStart, 0);
  if (m_cutStart >= m_cutEnd) return;

  const auto first = static_cast<std::ptrdiff_t>(m_cutStart);
  const auto last = static_cast<std::ptrdiff_t>(m_cutEnd);
  m_deletedVoltage.assign(m_voltage.begin() + first, m_voltage.begin() + last);
  m_deletedTemperature.assign(m_temperature.begin() + first, m_temperature.begin() + last);
  m_deletedPos = m_cutStart;
  m_voltage.erase(m_voltage.begin() + first, m_voltage.begin() + last);
  m_temperature.erase(m_temperature.begin() + first, m_temperature.begin() + last);
}

void CKIVDoc::RestoreDeleted() {
  if (m_deletedPos < 0) return;
  EqualizeSeries();
  const auto pos = static_cast<std::ptrdiff_t>(std::min(m_deletedPos, SampleCount()));
  // Only whole samples go back, so the curves stay of equal length.
  const auto count =
      static_cast<std::ptrdiff_t>(std::min(m_deletedVoltage.size(), m_deletedTemperature.size()));
  m_voltage.insert(m_voltage.begin() + pos, m_deletedVoltage.begin(),
                   m_deletedVoltage.begin() + count);
  m_temperature.insert(m_temperature.begin() + pos, m_deletedTemperature.begin(),
                       m_deletedTemperature.begin() + count);
  m_deletedVoltage.clear();
  m_deletedTemperature.clear();
}
