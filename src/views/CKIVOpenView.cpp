#include "CKIVOpenView.h"

#include "CKIVOpenDoc.h"
#include "ChartLabels.h"

CKIVOpenView::CKIVOpenView(CKIVOpenDoc& doc, QWidget* parent) : CKIVView(doc, parent) {}

void CKIVOpenView::SetLiveView(CKIVView* live) {
  m_live = live;
}

void CKIVOpenView::LayoutChart() {
  if (m_live) {
    CKIVView::SetSignalRange(m_live->SignalRange());
    CKIVView::SetTimeRange(m_live->TimeRange());
  }
  CKIVView::LayoutChart();
}

float CKIVOpenView::SignalRange() const {
  return m_live ? m_live->SignalRange() : CKIVView::SignalRange();
}

float CKIVOpenView::TimeRange() const {
  return m_live ? m_live->TimeRange() : CKIVView::TimeRange();
}

// The ranges belong to the live chart; it is laid out again at once so that
// its scroll bars match when its page is shown next.
void CKIVOpenView::SetSignalRange(float mv) {
  if (m_live) {
    m_live->SetSignalRange(mv);
    m_live->LayoutChart();
  }
  CKIVView::SetSignalRange(mv);
}

void CKIVOpenView::SetTimeRange(float seconds) {
  if (m_live) {
    m_live->SetTimeRange(seconds);
    m_live->LayoutChart();
  }
  CKIVView::SetTimeRange(seconds);
}

QString CKIVOpenView::SignalAxisCaption() const {
  const CKIVDoc& doc = Document();
  return ScaledSignalCaption(doc.m_concUnit, doc.m_concScaleLabel, doc.m_concScaleLabel2);
}

float CKIVOpenView::ConcentrationScale() const {
  return Document().m_concScale;
}

float CKIVOpenView::MolarMass() const {
  return m_liveDoc ? m_liveDoc->m_molarMass : Document().m_molarMass;
}
