#pragma once
// "气路控制": the gas path panel. A picture of the instrument's gas path with
// the valve, detector and six-port valve icons, coloured path segments where
// gas flows and the live flow, temperature and zone readings written onto
// it. Clicking an icon switches it; clicking a reading opens the flow,
// heating or constant-temperature dialog.
//
// Mode 0 (manual) switches the live document's states and sends each command
// at once. Modes 1 (new step) and 2 (existing step, shown) work on the step
// being edited (m_stepEdit) and send nothing; in mode 1 "确定" stores the
// step in the user-programmed experiment and closes the panel. The panel
// never touches the live states in the step modes, so the instrument's
// mirror stays true while a step is edited.
//
// The flows shown are those the main tick sampled (SampledReadings), as the
// status bar shows them, so that an idle channel's lingering offset reads 0.0
// here too; temperatures come from the live readings.
//
// Modeless; several may be open. Create it with new: it deletes itself when
// closed. Main thread only; the readings are read once per repaint while the
// receive threads write them. The document, readings, sender, pause and
// prompts outlive the panel. Flow dialogs opened from it are its children.

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "GasPathScene.h"
#include "PanelMode.h"

class CKIVDoc;
class CommandSender;
class Pause;
class Prompts;
class QPushButton;
struct GasPathStep;
struct LiveReadings;
struct SampledReadings;

class CGPCDlg : public QDialog {
  Q_OBJECT
 public:
  // The panel's own repaint timer (timer_id::kDialogRepaint on this window).
  static constexpr int kRepaintMs = 1000;

  // stepIndex: kPanelNewStep, the editor's list selection (where an inserted
  // step goes, -1 for none); kPanelViewStep, the record index of the step
  // shown.
  CGPCDlg(PanelMode mode, CKIVDoc& doc, const LiveReadings& readings,
          const SampledReadings& sampled, CommandSender& commands, Pause& pause, Prompts& prompts,
          QWidget* parent = nullptr, int stepIndex = -1);
  ~CGPCDlg() override;

  // Set by whoever opens the panel. The furnace reading (manual mode only)
  // opens a heating dialog in its mode 0; a zone box opens the
  // constant-temperature dialog for zone 0..2 (detector, six-port valve,
  // steam generator) with the panel's mode; a right click on six-port valve 0
  // (manual mode only) opens the six-port pulse settings, modeless;
  // stepStored runs after "确定" has stored a step, so that the editor can
  // refresh its list.
  std::function<void()> openHeatingDialog;
  std::function<void(int zone, PanelMode panelMode)> openZoneDialog;
  std::function<void()> openSixPortPulseDialog;
  std::function<void()> stepStored;

  // One tick of the repaint timer.
  void OnTimer();
  // Clicks in client coordinates, as the mouse handlers pass them.
  void OnLButtonDown(int x, int y);
  void OnRButtonDown(int x, int y);
  // "确定" (mode 1).
  void OnOK();

  // Draws the picture into the memory bitmap.
  void Render();
  const QImage& Bitmap() const { return m_bitmap; }
  // The states and flows the picture shows now.
  GasPathState State() const;
  PanelReadings Readings() const;

  PanelMode Mode() const { return m_mode; }
  QPushButton* OkButton() const { return m_okButton; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Manual() const { return m_mode == kPanelManual; }
  void LoadStep();
  void ToggleOutput(int output);
  void ToggleDetector();
  void ToggleSixPort(int valve);
  void OpenFlowDialog(int channel);
  void Refresh();

  // The switch states the panel shows: the commanded ones in manual mode,
  // the edited step's otherwise.
  std::uint8_t Output(int n) const;
  std::uint8_t SixPort(int valve) const;
  std::uint8_t Detector() const;
  // Manual mode: the commanded state with one change, applied through the
  // document's one writer. Only the six-port valves pause after their frame.
  void ApplyManual(const GasPathStep& next, bool pauseAfter);

  const PanelMode m_mode;
  const int m_stepIndex;
  CKIVDoc& m_doc;
  const LiveReadings& m_readings;
  const SampledReadings& m_sampled;
  CommandSender& m_commands;
  Pause& m_pause;
  Prompts& m_prompts;

  QImage m_bitmap;
  QTimer m_timer;
  QPushButton* m_okButton = nullptr;
};
