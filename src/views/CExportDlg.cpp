/*
 * Runs a one-number dialog whose mode selects its texts, its accepted values and the effect of
 * confirming. Construction builds the controls and then loads the mode's captions and, for the
 * show modes, the stored step. Confirming parses the edit into m_value, checks it with Accepts and
 * passes it to Apply, which writes to a document, a chart or the step program. Truncated relies on
 * the limits in Accepts, so the two must change together.
 */
#include "CExportDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "CCompareDoc.h"
#include "CKIVDoc.h"
#include "ChartAxes.h"
#include "ChartLimits.h"
#include "CommandLimits.h"
#include "DialogUnits.h"
#include "Prompts.h"
#include "UaeProgramEdit.h"

namespace {

// The dialog resource, in dialog units.
constexpr int kDialogWidthDlu = 309;
constexpr int kDialogHeightDlu = 177;

constexpr float kMinSignalRange = 500.0f;  // mV
constexpr float kMinTimeRangeHours = 10.0f;
constexpr std::int32_t kSecondsPerHour = 3600;

// Integer division gives 2147483647 / 3600 = 596523 whole hours, or 2147482800 seconds. One hour
// more would overflow the int32 product computed in Apply.
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// 2^31: the first float whose truncation no longer fits an int32.
constexpr float kInt32Ceiling = 2147483648.0f;
// The time range is stored in seconds as int32.
constexpr float kMaxTimeRangeHours = static_cast<float>(kInt32Max / kSecondsPerHour);

// Source texts of context CExportDlg, translated when shown.
struct ModeTexts {
  const char* window;
  const char* caption;
  const char* hint;
};
// Rows are indexed by the numeric value of ValueMode, so their order must follow the enumerators.
// A new mode needs its row at the matching position.
constexpr std::array<ModeTexts, 10> kModeTexts{{
    {QT_TRANSLATE_NOOP("CExportDlg", "导出"), QT_TRANSLATE_NOOP("CExportDlg", "取点间隔："), ""},
    {QT_TRANSLATE_NOOP("CExportDlg", "分子质量"), QT_TRANSLATE_NOOP("CExportDlg", "分子质量："),
     ""},
    {QT_TRANSLATE_NOOP("CExportDlg", "坐标轴刻度"), QT_TRANSLATE_NOOP("CExportDlg", "纵轴刻度："),
     QT_TRANSLATE_NOOP("CExportDlg", "mv(1-100的整数)")},
    {QT_TRANSLATE_NOOP("CExportDlg", "坐标轴刻度"), QT_TRANSLATE_NOOP("CExportDlg", "横轴刻度："),
     QT_TRANSLATE_NOOP("CExportDlg", "s(1-3600的整数)")},
    {QT_TRANSLATE_NOOP("CExportDlg", "坐标轴量程"), QT_TRANSLATE_NOOP("CExportDlg", "电压量程："),
     QT_TRANSLATE_NOOP("CExportDlg", "mv(>=500的整数)")},
    {QT_TRANSLATE_NOOP("CExportDlg", "坐标轴量程"), QT_TRANSLATE_NOOP("CExportDlg", "时间量程："),
     QT_TRANSLATE_NOOP("CExportDlg", "h(>=10的整数)")},
    {QT_TRANSLATE_NOOP("CExportDlg", "等待时间"), QT_TRANSLATE_NOOP("CExportDlg", "等待时间："),
     QT_TRANSLATE_NOOP("CExportDlg", "min(>0的整数)")},
    {QT_TRANSLATE_NOOP("CExportDlg", "等待时间"), QT_TRANSLATE_NOOP("CExportDlg", "等待时间："),
     QT_TRANSLATE_NOOP("CExportDlg", "min(>0的整数)")},
    {QT_TRANSLATE_NOOP("CExportDlg", "循环"), QT_TRANSLATE_NOOP("CExportDlg", "循环次数："),
     QT_TRANSLATE_NOOP("CExportDlg", "(>0的整数)")},
    {QT_TRANSLATE_NOOP("CExportDlg", "循环"), QT_TRANSLATE_NOOP("CExportDlg", "循环次数："),
     QT_TRANSLATE_NOOP("CExportDlg", "(>0的整数)")},
}};

// Guards the index into kModeTexts: only 0 to 9 pass, and the signed cast lets a negative value be
// refused too.
bool KnownMode(ValueMode mode) {
  const auto n = static_cast<std::int32_t>(mode);
  return n >= 0 && n < static_cast<std::int32_t>(kModeTexts.size());
}

// Drops the fraction towards zero, so 12.9 gives 12. The value must already fit an int32, because
// converting a float outside that range is undefined behaviour.
std::int32_t Truncated(float value) {
  return static_cast<std::int32_t>(std::trunc(value));
}

// The shortest text that reads back as the same float.
QString FloatText(float value) {
  std::array<char, 32> buf{};
  const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return QString::fromLatin1(buf.data(), static_cast<qsizetype>(result.ptr - buf.data()));
}

}  // namespace

CExportDlg::CExportDlg(ValueMode mode, std::int32_t stepIndex, Targets targets, QWidget* parent)
    : QDialog(parent),
      m_mode(mode),
      m_stepIndex(stepIndex),
      m_targets(std::move(targets)),
      m_captionStatic(new QLabel(this)),
      m_edit(new QLineEdit(this)),
      m_hintStatic(new QLabel(this)),
      m_ok(new QPushButton(tr("确定"), this)) {
  // This title remains only for a mode without a row in kModeTexts; OnInitDialog replaces it
  // otherwise.
  setWindowTitle(tr("导出"));
  setModal(true);
  setFixedSize(DluSize(kDialogWidthDlu, kDialogHeightDlu));

  m_captionStatic->setObjectName(QStringLiteral("captionStatic"));
  m_captionStatic->setGeometry(DluRect(20, 62, 80, 10));
  m_captionStatic->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_edit->setObjectName(QStringLiteral("valueEdit"));
  m_edit->setGeometry(DluRect(104, 60, 90, 14));
  m_hintStatic->setObjectName(QStringLiteral("hintStatic"));
  m_hintStatic->setGeometry(DluRect(198, 62, 100, 10));
  m_ok->setObjectName(QStringLiteral("okButton"));
  m_ok->setGeometry(DluRect(129, 128, 50, 14));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &CExportDlg::OnOK);

  // Must come last, since it fills, enables and focuses the controls created above.
  OnInitDialog();
}

void CExportDlg::OnInitDialog() {
  if (KnownMode(m_mode)) {
    const ModeTexts& texts = kModeTexts[static_cast<std::size_t>(m_mode)];
    setWindowTitle(tr(texts.window));
    m_caption = tr(texts.caption);
    m_hint = *texts.hint ? tr(texts.hint) : QString();
  }
  // Stays null in the other modes and when the lookup yields no step; the edit then shows the
  // initial m_value of 0.
  const std::int32_t* shown = nullptr;
  if (m_mode == ValueMode::ShowWait)
    shown = UaeStepRecordAt<UaeStepType::Wait>(m_targets.doc, m_stepIndex);
  if (m_mode == ValueMode::ShowLoop)
    shown = UaeStepRecordAt<UaeStepType::Loop>(m_targets.doc, m_stepIndex);
  if (shown) m_value = static_cast<float>(*shown);

  const bool viewOnly = m_mode == ValueMode::ShowWait || m_mode == ValueMode::ShowLoop;
  // An unknown mode is blocked here as well as the show modes, and OnOK tests this enabled state
  // again.
  m_ok->setEnabled(KnownMode(m_mode) && !viewOnly);
  m_edit->setReadOnly(viewOnly);
  // Copies the members to the controls, so the captions and m_value have to be set before it. The
  // selection made afterwards lets typing replace the shown number.
  UpdateData(false);
  m_edit->selectAll();
  m_edit->setFocus();
}

bool CExportDlg::UpdateData(bool save) {
  if (!save) {
    m_captionStatic->setText(m_caption);
    m_hintStatic->setText(m_hint);
    m_edit->setText(FloatText(m_value));
    return true;
  }
  bool ok = false;
  // QString::toFloat reads the C locale, so "1.5" parses and "1,5" does not. It also takes "inf"
  // and "nan", which the finite test turns away. On failure m_value keeps its former value.
  const float value = m_edit->text().trimmed().toFloat(&ok);
  if (!ok || !std::isfinite(value)) return false;
  m_value = value;
  return true;
}

bool CExportDlg::Accepts(ValueMode mode, float value) {
  if (!std::isfinite(value)) return false;
  switch (mode) {
    case ValueMode::ExportStep:
      // Testing the truncated value lets -0.5 through as 0, while -1 is refused.
      return std::trunc(value) >= 0.0f && value < kInt32Ceiling;
    case ValueMode::MolarMass:
      return true;
    case ValueMode::SignalStep:
      return value >= kMinSignalStep && value <= kMaxSignalStep;
    case ValueMode::TimeStep:
      return value >= kMinTimeStep && value <= kMaxTimeStep;
    case ValueMode::SignalRange:
      return value >= kMinSignalRange && value < kInt32Ceiling;
    case ValueMode::TimeRange:
      // The upper bound is compared after truncation, as Apply stores whole hours: 596523.9 passes
      // and counts as 596523, but 9.9 fails the lower bound.
      return value >= kMinTimeRangeHours && std::trunc(value) <= kMaxTimeRangeHours;
    case ValueMode::AddWait:
      // The same limits as a template's steps are checked against.
      return WithinLimit(LimitId::WaitTime, std::trunc(value));
    case ValueMode::AddLoop:
      return WithinLimit(LimitId::LoopCount, std::trunc(value));
    case ValueMode::ShowWait:
    case ValueMode::ShowLoop:
      break;
  }
  return false;  // the view modes and unknown modes take nothing
}

void CExportDlg::OnOK() {
  if (!m_ok->isEnabled()) return;
  // The order matters: Accepts must see the number just parsed, not the one left in m_value by an
  // earlier attempt.
  if (!UpdateData(true) || !Accepts(m_mode, m_value)) {
    m_targets.prompts.Notice(tr("数值 无效！"));
    m_edit->selectAll();
    m_edit->setFocus();
    return;
  }
  if (Apply())
    accept();
  else
    reject();
}

// Expects m_value to have passed Accepts for this mode. Cases that break go on to the relayout of
// the active chart, while those that return leave the charts alone.
bool CExportDlg::Apply() {
  ChartAxes* active = m_targets.activeChart;
  ChartAxes* live = m_targets.liveChart;
  switch (m_mode) {
    case ValueMode::ExportStep:
      m_targets.compare.m_exportStep = Truncated(m_value);
      return true;
    case ValueMode::MolarMass:
      m_targets.doc.m_molarMass = m_value;
      return true;
    case ValueMode::SignalStep:
      if (active) active->SetSignalStep(m_value);
      break;
    case ValueMode::TimeStep:
      if (active) active->SetTimeStep(std::trunc(m_value));
      break;
    case ValueMode::SignalRange:
      if (live) live->SetSignalRange(std::trunc(m_value));
      break;
    case ValueMode::TimeRange:
      // Hours become seconds in integer arithmetic: 10.5 is cut to 10 and passed on as 36000.
      if (live) live->SetTimeRange(static_cast<float>(Truncated(m_value) * kSecondsPerHour));
      break;
    case ValueMode::AddWait:
    case ValueMode::AddLoop:
      return AddStep();
    default:
      return false;
  }
  // The scroll ranges depend on steps and ranges alike.
  if (active) active->Relayout();
  return true;
}

// Adds the truncated value as a wait or loop step at m_stepIndex. A false result makes OnOK close
// the dialog through reject, so callers can tell a refused step from an added one.
bool CExportDlg::AddStep() {
  const std::int32_t value = Truncated(m_value);
  const UaeEditResult result =
      m_mode == ValueMode::AddWait
          ? AddUaeStep<UaeStepType::Wait>(m_targets.doc, value, m_stepIndex)
          : AddUaeStep<UaeStepType::Loop>(m_targets.doc, value, m_stepIndex);
  if (result != UaeEditResult::Done) {
    // No value can make a full type take another step: say why and close.
    if (const QString why = UaeEditRefusal(result); !why.isEmpty()) m_targets.prompts.Notice(why);
    return false;
  }
  // Runs only after the program has changed, so the editor never refreshes for a refused step.
  if (m_targets.refreshEditor) m_targets.refreshEditor();
  return true;
}
