/*
 * Edits the descriptive fields of one document together with the data file name of the live one.
 * LoadDocument copies the documents into the members, and UpdateData moves the members to the
 * controls and back. Nothing reaches a document before OnOK has read the controls and Refusal has
 * passed the weight and the time. Text fields are handled in loops over TextField, with tables
 * that map a field to its document member and its place in the dialog; the weight and the type box
 * have their own controls and code.
 */
#include "CExperimentInfoDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <cmath>

#include "CKIVDoc.h"
#include "Clock.h"
#include "CommandLimits.h"
#include "DialogUnits.h"
#include "Link.h"
#include "Prompts.h"

namespace {

constexpr QSize kDialogSize = DluSize(316, 164);
constexpr QRect kGroup = DluRect(7, 7, 302, 127);
constexpr int kColumnX[] = {14, 162};
constexpr int kLabelWidth = 58;
constexpr int kFieldOffset = 60;  // from the label to its field
constexpr int kFieldWidth = 80;
constexpr int kFirstRow = 20;
constexpr int kRowStep = 18;
constexpr int kRowHeight = 14;
constexpr int kRowsPerColumn = 6;
constexpr QRect kOkButton = DluRect(259, 142, 50, 14);
// Digits beyond this would show rounding noise: a float of 0.1 appears as 0.1 and not as
// 0.100000001.
constexpr int kWeightDigits = 6;  // what a float holds

// Gives the free functions here a tr() in the dialog's own translation context.
struct InfoText {
  Q_DECLARE_TR_FUNCTIONS(CExperimentInfoDlg)
};

QString ConfirmCloseText() {
  return InfoText::tr("实验信息未保存，确定关闭窗口吗？");
}
QString NotANumberText() {
  return InfoText::tr("请输入一个数字。");
}
QString TimeInvalidText() {
  return InfoText::tr("分析时间 无效！");
}

// The document field behind each text field; the file name is the live
// document's and is handled apart.
QString CKIVDoc::*const kDocField[] = {
    &CKIVDoc::m_infoModel,    &CKIVDoc::m_infoSample,   &CKIVDoc::m_infoRunMode,
    &CKIVDoc::m_infoMs,       &CKIVDoc::m_infoUnit,     &CKIVDoc::m_infoSubmitter,
    &CKIVDoc::m_infoOperator, &CKIVDoc::m_infoReviewer, &CKIVDoc::m_infoTime,
};
// kFileName comes last in TextField, so its value is also the number of fields before it. A field
// added to the enum without a table entry stops the build here.
static_assert(std::size(kDocField) == CExperimentInfoDlg::kFileName);

// The place of each control in the "基本信息" group, top to bottom in two
// columns: the type box and the weight among the text fields.
enum Slot : int {
  kSlotModel,
  kSlotType,
  kSlotSample,
  kSlotWeight,
  kSlotRunMode,
  kSlotMs,
  kSlotUnit,
  kSlotSubmitter,
  kSlotOperator,
  kSlotReviewer,
  kSlotTime,
  kSlotFileName,
};
// Indexed by TextField. kSlotType and kSlotWeight do not appear, as those two controls are placed
// on their own.
constexpr int kSlotOfField[] = {kSlotModel, kSlotSample,    kSlotRunMode,  kSlotMs,
                                kSlotUnit,  kSlotSubmitter, kSlotOperator, kSlotReviewer,
                                kSlotTime,  kSlotFileName};
static_assert(std::size(kSlotOfField) == CExperimentInfoDlg::kTextFieldCount);

// Indexed by Slot, so the order must follow that enum. The macro only marks the texts;
// BuildControls translates them.
const char* const kLabels[] = {
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "设备型号："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "实验类型："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "样品名称："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "样品质量[ g ]："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "运行方式："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "联用质谱："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "送样单位："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "送样人："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "操作员："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "审核员："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "分析时间："),
    QT_TRANSLATE_NOOP("CExperimentInfoDlg", "文件名称："),
};

QRect LabelRect(int slot) {
  // Division picks the column and the remainder the row: slot 7 is column 1, row 1, at x 162 and y
  // 38.
  return DluRect(kColumnX[slot / kRowsPerColumn], kFirstRow + kRowStep * (slot % kRowsPerColumn),
                 kLabelWidth, kRowHeight);
}

QRect FieldRect(int slot) {
  return DluRect(kColumnX[slot / kRowsPerColumn] + kFieldOffset,
                 kFirstRow + kRowStep * (slot % kRowsPerColumn), kFieldWidth, kRowHeight);
}

// With a four-digit year this gives a form that IsAnalysisTime accepts, such as "2026-03-07
// 09:05:02", so a time filled in by LoadDocument passes OnOK unedited.
QString TimeText(const LocalTime& t) {
  return QString::asprintf("%4d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                           t.second);
}

}  // namespace

CExperimentInfoDlg::CExperimentInfoDlg(Page page, CKIVDoc& doc, CKIVDoc& live, Prompts& prompts,
                                       const Clock& clock, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_live(live), m_prompts(prompts), m_clock(clock) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(page == kOpenedPage ? tr("实验信息 - 打开页面") : tr("实验信息 - 主页面"));
  setFixedSize(kDialogSize);
  BuildControls();
  LoadDocument(page);
  // Runs before the signals are connected, so filling the controls cannot count as a pick by the
  // user.
  UpdateData(false);
  connect(m_typeBox, &QComboBox::activated, this, &CExperimentInfoDlg::OnTypePicked);
  connect(m_okButton, &QPushButton::clicked, this, &CExperimentInfoDlg::OnOK);
}

QStringList CExperimentInfoDlg::TypeNames() {
  // The position of a name is what OnOK stores as the experiment type, so reordering the list
  // changes what a stored number means.
  return {QStringLiteral("TPR"),     QStringLiteral("TPO"),     QStringLiteral("TPD"),
          QStringLiteral("CO2-TPD"), QStringLiteral("NH3-TPD"), tr("脉冲")};
}

void CExperimentInfoDlg::BuildControls() {
  auto* group = new QGroupBox(tr("基本信息"), this);
  group->setGeometry(kGroup);
  for (int slot = 0; slot < static_cast<int>(std::size(kLabels)); ++slot) {
    auto* label =
        new QLabel(QCoreApplication::translate("CExperimentInfoDlg", kLabels[slot]), this);
    label->setGeometry(LabelRect(slot));
  }
  for (int field = 0; field < kTextFieldCount; ++field) {
    m_edits[field] = new QLineEdit(this);
    m_edits[field]->setGeometry(FieldRect(kSlotOfField[field]));
  }
  m_weightEdit = new QLineEdit(this);
  m_weightEdit->setGeometry(FieldRect(kSlotWeight));
  // Editable, with no item selected until the user picks one.
  m_typeBox = new QComboBox(this);
  m_typeBox->setEditable(true);
  // Typed text must not become a new item, which would add positions that TypeNames does not have.
  m_typeBox->setInsertPolicy(QComboBox::NoInsert);
  m_typeBox->addItems(TypeNames());
  m_typeBox->setGeometry(FieldRect(kSlotType));
  m_okButton = new QPushButton(tr("确定"), this);
  m_okButton->setGeometry(kOkButton);
  m_okButton->setDefault(true);
}

void CExperimentInfoDlg::LoadDocument(Page page) {
  for (int field = 0; field < kFileName; ++field) m_texts[field] = m_doc.*kDocField[field];
  m_texts[kFileName] = m_live.m_fileName;
  m_typeText = m_doc.m_infoTypeText;
  m_weight = m_doc.m_sampleWeight;
  // The defaults go into the members only, so closing without "确定" leaves the document's fields
  // empty.
  if (page == kLivePage) {
    if (m_texts[kModel].isEmpty()) m_texts[kModel] = QString::fromUtf8(kModelName);
    if (m_texts[kTime].isEmpty()) m_texts[kTime] = TimeText(m_clock.Now());
  }
}

bool CExperimentInfoDlg::UpdateData(bool save) {
  if (!save) {
    for (int field = 0; field < kTextFieldCount; ++field) m_edits[field]->setText(m_texts[field]);
    m_weightEdit->setText(QString::number(m_weight, 'g', kWeightDigits));
    // The index is cleared first because changing it also resets the edit text, which the next
    // line then sets.
    m_typeBox->setCurrentIndex(-1);
    m_typeBox->setEditText(m_typeText);
    return true;
  }
  bool ok = false;
  const float weight = m_weightEdit->text().trimmed().toFloat(&ok);
  // toFloat accepts "inf" and "nan", so a successful conversion is not enough. Returning here
  // leaves the members as they were.
  if (!ok || !std::isfinite(weight)) {
    m_prompts.Notice(NotANumberText());
    m_weightEdit->setFocus();
    m_weightEdit->selectAll();
    return false;
  }
  for (int field = 0; field < kTextFieldCount; ++field) m_texts[field] = m_edits[field]->text();
  m_typeText = m_typeBox->currentText();
  m_weight = weight;
  return true;
}

void CExperimentInfoDlg::OnTypePicked(int index) {
  // Only remembered here; the document takes the position in OnOK.
  m_typePicked = index;
}

bool CExperimentInfoDlg::IsAnalysisTime(const QString& text) {
  // Groups 1 to 3 are the date and 4 to 6 the time of day. The separators are matched
  // independently, so "2026-3/7" passes as well as "2026年3月7日".
  static const QRegularExpression pattern(
      QStringLiteral("^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?"
                     "\\s*(?:(\\d{1,2})\\s*[:：]\\s*(\\d{1,2})(?:\\s*[:：]\\s*(\\d{1,2}))?)?$"));
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return true;
  const QRegularExpressionMatch m = pattern.match(trimmed);
  if (!m.hasMatch()) return false;
  auto number = [&m](int group) { return m.captured(group).toInt(); };
  // The pattern checks only the digits' layout; "2026-02-30" matches it and is refused here.
  if (!QDate::isValid(number(1), number(2), number(3))) return false;
  // Missing seconds convert from an empty capture to 0, so "09:05" is checked as 9, 5, 0. Without
  // an hour there is no time to check.
  return m.captured(4).isEmpty() || QTime::isValid(number(4), number(5), number(6));
}

QString CExperimentInfoDlg::Refusal(float weight, const QString& analysisTime) {
  // The weight is judged first, so when both values are wrong only its message appears.
  if (!WithinLimit(LimitId::SampleMass, weight)) return InvalidText(LimitId::SampleMass);
  if (!IsAnalysisTime(analysisTime)) return TimeInvalidText();
  return {};
}

void CExperimentInfoDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (const QString refusal = Refusal(m_weight, m_texts[kTime]); !refusal.isEmpty()) {
    m_prompts.Notice(refusal);
    // The field to correct is recognised by comparing the message. Any text other than the time
    // message leads to the weight edit, which holds while Refusal has just these two.
    QLineEdit* edit = refusal == TimeInvalidText() ? m_edits[kTime] : m_weightEdit;
    edit->setFocus();
    edit->selectAll();
    return;
  }
  for (int field = 0; field < kFileName; ++field) m_doc.*kDocField[field] = m_texts[field];
  m_doc.m_infoTypeText = m_typeText;
  m_doc.m_sampleWeight = m_weight;
  m_doc.m_expType = m_typePicked;
  // Goes to the live document even when the other fields went to an opened one.
  m_live.m_fileName = m_texts[kFileName];
  accept();
}

void CExperimentInfoDlg::reject() {
  // Returning without the base call keeps the dialog open with its input. accept() does not come
  // through here, so "确定" closes without the question.
  if (m_prompts.Message(NoticeTitle(), ConfirmCloseText(), PromptIcon::Information,
                        PromptButtons::OkCancel) != PromptAnswer::Ok)
    return;
  QDialog::reject();
}
