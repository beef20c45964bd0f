#pragma once
// The chart of the opened-file page: the live chart for a data file opened
// for viewing. It takes the signal and time ranges of the live chart over
// each time it lays out, ignores zero requests, shows no selected duration,
// writes the document's scale labels into the concentration captions,
// multiplies concentrations by the document's display factor, and converts
// to mg/m3 with the live document's molar mass.
//
// Main thread only. The live view and the live document are the
// application's; the live view is watched, so its going away is harmless.

#include <QPointer>

#include "CKIVView.h"

class CKIVOpenDoc;

class CKIVOpenView : public CKIVView {
  Q_OBJECT
 public:
  explicit CKIVOpenView(CKIVOpenDoc& doc, QWidget* parent = nullptr);

  // The live chart whose ranges this chart uses; the value dialog's range
  // changes made here go to it.
  void SetLiveView(CKIVView* live);
  // The live document, whose molar mass the mg/m3 curve uses (without one,
  // this chart's own document's).
  void SetLiveDocument(const CKIVDoc* live) { m_liveDoc = live; }

  void LayoutChart() override;
  float SignalRange() const override;
  void SetSignalRange(float mv) override;
  float TimeRange() const override;
  void SetTimeRange(float seconds) override;
  QString SignalAxisCaption() const override;

 protected:
  float ConcentrationScale() const override;
  float MolarMass() const override;
  bool ShowsDuration() const override { return false; }
  bool HonoursZeroRequest() const override { return false; }

 private:
  QPointer<CKIVView> m_live;
  const CKIVDoc* m_liveDoc = nullptr;
};
