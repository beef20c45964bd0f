/*
 * Composes the gas path picture in an off-screen image and turns clicks on it into switch changes
 * or further dialogs. The mode decides where switch states live: Output, SixPort and Detector
 * read, and the Toggle methods change, either the live document or its m_stepEdit. Render collects
 * states and readings and draws the whole bitmap, which paintEvent copies to the window. A click
 * goes through HitTest, acts on each element hit and redraws; the repaint timer redraws too, so
 * the readings stay current.
 */
#include "CGPCDlg.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "ApplyGasPathStep.h"
#include "CFlowSetDlg.h"
#include "CKIVDoc.h"
#include "CommandSender.h"
#include "DialogUnits.h"
#include "LiveReadings.h"
#include "Pause.h"
#include "Prompts.h"
#include "SampledReadings.h"
#include "SchematicImages.h"
#include "UaeProgramEdit.h"

namespace {

constexpr QSize kOkButtonSize = DluSize(50, 14);
constexpr int kReadingFontPx = 13;
constexpr int kLoopFontPx = 11;
constexpr int kReadingTextInset = 2;

// Any non-zero value counts as on, so the result is exactly 0 or 1 whatever was stored.
std::uint8_t Toggled(std::uint8_t on) {
  return on ? 0 : 1;
}

// An image that is null is skipped, so the rest of the picture is still drawn.
void DrawImage(QPainter& painter, const QImage& image, PanelPoint at) {
  if (!image.isNull()) painter.drawImage(QPoint(at.x, at.y), image);
}

}  // namespace

CGPCDlg::CGPCDlg(PanelMode mode, CKIVDoc& doc, const LiveReadings& readings,
                 const SampledReadings& sampled, CommandSender& commands, Pause& pause,
                 Prompts& prompts, QWidget* parent, int stepIndex)
    : QDialog(parent),
      m_mode(mode),
      m_stepIndex(stepIndex),
      m_doc(doc),
      m_readings(readings),
      m_sampled(sampled),
      m_commands(commands),
      m_pause(pause),
      m_prompts(prompts),
      m_bitmap(kPanelWidth, kPanelHeight, QImage::Format_ARGB32_Premultiplied) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("气路控制"));
  setFixedSize(kPanelWidth, kPanelHeight);

  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(QRect(QPoint(kPanelOkButton.x, kPanelOkButton.y), kOkButtonSize));
  // Push buttons in a QDialog are auto-default, which would let Enter press this one;
  // keyPressEvent swallows Enter for the same reason.
  m_okButton->setAutoDefault(false);
  m_okButton->setVisible(m_mode == kPanelNewStep);
  connect(m_okButton, &QPushButton::clicked, this, &CGPCDlg::OnOK);

  // Must come before the first Render, which reads m_stepEdit in the step modes.
  if (!Manual()) LoadStep();
  Render();
  m_timer.setInterval(kRepaintMs);
  connect(&m_timer, &QTimer::timeout, this, &CGPCDlg::OnTimer);
  m_timer.start();
}

CGPCDlg::~CGPCDlg() = default;

// A viewed step is copied from its record, while a new step starts as a copy of the last gas step,
// whatever the list selection is. If there is no such record, m_stepEdit keeps what it held. The
// copy sits in the document, so panels open in the step modes work on the same one.
void CGPCDlg::LoadStep() {
  if (m_mode == kPanelViewStep) {
    if (const GasPathStep* step = UaeStepRecordAt<UaeStepType::GasPath>(m_doc, m_stepIndex))
      m_doc.m_stepEdit = *step;
  } else if (!m_doc.m_uaeGasSteps.empty()) {
    m_doc.m_stepEdit = m_doc.m_uaeGasSteps.back();
  }
}

std::uint8_t CGPCDlg::Output(int n) const {
  return Manual() ? m_doc.m_valveOn[n] : m_doc.m_stepEdit.outputs[n];
}

std::uint8_t CGPCDlg::SixPort(int valve) const {
  return Manual() ? m_doc.m_sixPortOn[valve] : m_doc.m_stepEdit.sixPort[valve];
}

std::uint8_t CGPCDlg::Detector() const {
  return Manual() ? m_doc.m_detectorOn : m_doc.m_stepEdit.detector;
}

// The switches follow the mode, but the flows are the sampled live ones in every mode, so an
// edited step is drawn with the flows of the moment.
GasPathState CGPCDlg::State() const {
  GasPathState state;
  for (int n = 0; n < kOutputCount; ++n) state.outputs[n] = Output(n);
  for (int v = 0; v < kSixPortValveCount; ++v) state.sixPort[v] = SixPort(v);
  state.detector = Detector();
  for (int c = 0; c < kPanelFlowChannels; ++c) state.flow[c] = m_sampled.flow[c];
  return state;
}

PanelReadings CGPCDlg::Readings() const {
  PanelReadings r;
  for (int c = 0; c < kPanelFlowChannels; ++c) r.flow[c] = m_sampled.flow[c];
  r.furnaceTemp = m_readings.bedTemp.load();
  r.programRunning = m_doc.m_programRunning == 1;
  // The order fixes the zone numbers: 0 detector, 1 six-port valve, 2 steam generator, matching
  // m_zoneOn and the index given to openZoneDialog.
  r.zoneTemp = {m_readings.tcdTemp.load(), m_readings.sixPortValveTemp.load(),
                m_readings.steamGenTemp.load()};
  for (int z = 0; z < kPanelZones; ++z) r.zoneOn[z] = m_doc.m_zoneOn[z] == 1;
  r.loopVolume = m_doc.m_loopVolume;
  return r;
}

// Later layers cover earlier ones: background, readings, icons, then path segments. The white fill
// comes first so that nothing of the previous picture remains where the images leave gaps.
void CGPCDlg::Render() {
  m_bitmap.fill(Qt::white);
  QPainter painter(&m_bitmap);
  DrawImage(painter, m_doc.m_images[kSlotBackground], {0, 0});

  QFont font = painter.font();
  for (const ReadingDraw& reading : ReadingDraws(Readings())) {
    painter.fillRect(reading.box, QColor(kReadingBackground));
    // A box lower than the standard text area marks the loop volume, which gets the 11 px font
    // instead of the 13 px one.
    const bool loop = reading.box.height() < kReadingTextArea.bottom - kReadingTextArea.top;
    font.setPixelSize(loop ? kLoopFontPx : kReadingFontPx);
    painter.setFont(font);
    painter.setPen(QColor(reading.colour));
    painter.drawText(reading.box.adjusted(kReadingTextInset, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, reading.text);
  }

  const GasPathState state = State();
  for (const IconDraw& icon : IconDraws(state))
    DrawImage(painter, m_doc.m_images[icon.slot], icon.at);
  for (const SegmentPlacement& path : PathDraws(state))
    DrawImage(painter, m_doc.m_pathImages[path.segment - 1], path.at);
}

void CGPCDlg::Refresh() {
  // Rendering here, ahead of the paint event that update() only schedules, makes Bitmap() current
  // as soon as a click or tick has been handled.
  Render();
  update();
}

void CGPCDlg::OnTimer() {
  Refresh();
}

void CGPCDlg::paintEvent(QPaintEvent*) {
  Render();
  QPainter painter(this);
  painter.drawImage(0, 0, m_bitmap);
}

void CGPCDlg::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    OnLButtonDown(at.x(), at.y());
  } else if (event->button() == Qt::RightButton) {
    OnRButtonDown(at.x(), at.y());
  }
  QDialog::mousePressEvent(event);
}

void CGPCDlg::keyPressEvent(QKeyEvent* event) {
  // Enter must not store a step by accident; Escape closes as usual.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

// HitTest may report several elements for one point, and each is acted on in turn. The callbacks
// are tested first because calling an empty std::function throws.
void CGPCDlg::OnLButtonDown(int x, int y) {
  for (const PanelHit& hit : HitTest(x, y)) {
    switch (hit.element) {
      case PanelElement::GasValve:
        ToggleOutput(hit.index);
        break;
      case PanelElement::Detector:
        ToggleDetector();
        break;
      case PanelElement::Output6:
        ToggleOutput(kOutput6);
        break;
      case PanelElement::Output7:
        ToggleOutput(kOutput7);
        break;
      case PanelElement::SixPortValve:
        ToggleSixPort(hit.index);
        break;
      case PanelElement::FlowReading:
        // Hits count flow readings from 0 and the dialog counts channels from 1, so index 2 opens
        // channel 3.
        OpenFlowDialog(hit.index + 1);
        break;
      case PanelElement::FurnaceReading:
        if (Manual() && openHeatingDialog) openHeatingDialog();
        break;
      case PanelElement::ZoneBox:
        if (openZoneDialog) openZoneDialog(hit.index, m_mode);
        break;
    }
  }
  // Shows the new state at once instead of at the next timer tick, up to a second later.
  Refresh();
}

void CGPCDlg::OnRButtonDown(int x, int y) {
  if (Manual() && HitsPulseValve(x, y) && openSixPortPulseDialog) openSixPortPulseDialog();
}

// In the step modes the edited step is the panel's own to change; the live
// state goes through the document's one writer.
void CGPCDlg::ToggleOutput(int output) {
  if (!Manual()) {
    m_doc.m_stepEdit.outputs[output] = Toggled(m_doc.m_stepEdit.outputs[output]);
    return;
  }
  // The copy holds the whole commanded state, so the step that is applied differs from it in this
  // one output.
  GasPathStep next = CommandedGasPath(m_doc);
  next.outputs[output] = Toggled(next.outputs[output]);
  ApplyManual(next, false);
}

void CGPCDlg::ToggleDetector() {
  if (!Manual()) {
    m_doc.m_stepEdit.detector = Toggled(m_doc.m_stepEdit.detector);
    return;
  }
  GasPathStep next = CommandedGasPath(m_doc);
  next.detector = Toggled(next.detector);
  ApplyManual(next, false);
}

void CGPCDlg::ToggleSixPort(int valve) {
  if (!Manual()) {
    m_doc.m_stepEdit.sixPort[valve] = Toggled(m_doc.m_stepEdit.sixPort[valve]);
    return;
  }
  GasPathStep next = CommandedGasPath(m_doc);
  next.sixPort[valve] = Toggled(next.sixPort[valve]);
  ApplyManual(next, true);
}

void CGPCDlg::ApplyManual(const GasPathStep& next, bool pauseAfter) {
  // ApplyGasPathStep needs a Pause in every case, so a NoPause object is passed when no wait is
  // wanted.
  NoPause noPause;
  ApplyGasPathStep(m_doc, next, m_commands, pauseAfter ? m_pause : noPause);
}

void CGPCDlg::OpenFlowDialog(int channel) {
  const CFlowSetDlg::Mode mode = Manual() ? CFlowSetDlg::kManualMode : CFlowSetDlg::kStepMode;
  // The dialog deletes itself when closed, and as a child it also goes when the panel is
  // destroyed. show() returns at once, so the panel stays usable beside it.
  auto* dlg = new CFlowSetDlg(mode, channel, m_doc, m_commands, m_prompts, this);
  dlg->show();
}

// The step goes in relative to m_stepIndex, the selection handed over when the panel was opened. A
// refusal is shown as a notice and the panel closes in that case too; stepStored runs only for a
// stored step, and before the close.
void CGPCDlg::OnOK() {
  if (m_mode != kPanelNewStep) return;
  const UaeEditResult result =
      AddUaeStep<UaeStepType::GasPath>(m_doc, m_doc.m_stepEdit, m_stepIndex);
  if (const QString refusal = UaeEditRefusal(result); !refusal.isEmpty()) m_prompts.Notice(refusal);
  if (result == UaeEditResult::Done && stepStored) stepStored();
  close();
}
