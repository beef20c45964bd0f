#pragma once
// "实验信息": the descriptive information of an experiment (instrument model,
// experiment type, sample, people, times, data file name) of the live
// document or of the opened one. The data file name is always the live
// document's, whichever document the dialog edits.
//
// On the live page an empty model and an empty analysis time show the model
// name and the current local time; they are stored only by "确定". The type
// box is an editable drop-down: its text is stored as typed, and the
// experiment type takes the position of the item picked while the dialog was
// open (-1 when none was). "确定" refuses a sample mass outside the table
// of limits (it must be above 0) and an analysis time that is not a real
// date. Closing other than by "确定" asks first.
//
// Modeless. Create it with new: it deletes itself when closed. Main thread
// only; the documents, the prompts and the clock outlive the dialog.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class CKIVDoc;
class Clock;
class Prompts;
class QComboBox;
class QLineEdit;
class QPushButton;

class CExperimentInfoDlg : public QDialog {
  Q_OBJECT
 public:
  enum Page : int { kLivePage = 0, kOpenedPage = 1 };
  // The text fields besides the type box, in the order of the dialog.
  enum TextField : int {
    kModel,
    kSample,
    kRunMode,
    kMs,
    kUnit,
    kSubmitter,
    kOperator,
    kReviewer,
    kTime,
    kFileName,
    kTextFieldCount
  };
  static constexpr std::int32_t kNoTypePicked = -1;

  // doc: the document of the page (the live one for the live page); live:
  // the live document, whose data file name the dialog edits.
  CExperimentInfoDlg(Page page, CKIVDoc& doc, CKIVDoc& live, Prompts& prompts, const Clock& clock,
                     QWidget* parent = nullptr);

  // The experiment types of the type box, by position, in the language shown.
  static QStringList TypeNames();

  // Whether an analysis time names a real calendar date ("2026-03-07",
  // "2026/3/7", "2026年3月7日"), optionally with a real time of day
  // ("09:05" or "09:05:02"). An empty time is left to be filled later.
  static bool IsAnalysisTime(const QString& text);
  // Why "确定" cannot store a weight and an analysis time ("样品质量 无效！",
  // "分析时间 无效！"), or an empty text.
  static QString Refusal(float weight, const QString& analysisTime);

  void OnOK();
  // An item of the type box picked by the user.
  void OnTypePicked(int index);

  // save = true: controls to members (false, with a notice, when the weight
  // is not a number); save = false: members to controls.
  bool UpdateData(bool save);

  QLineEdit* TextEdit(TextField field) const { return m_edits[field]; }
  QLineEdit* WeightEdit() const { return m_weightEdit; }
  QComboBox* TypeBox() const { return m_typeBox; }
  QPushButton* OkButton() const { return m_okButton; }

  std::array<QString, kTextFieldCount> m_texts;
  QString m_typeText;
  float m_weight = 0.0f;  // g
  std::int32_t m_typePicked = kNoTypePicked;

 public slots:
  // Escape and the close box end here: the user confirms first.
  void reject() override;

 private:
  void BuildControls();
  void LoadDocument(Page page);

  CKIVDoc& m_doc;
  CKIVDoc& m_live;
  Prompts& m_prompts;
  const Clock& m_clock;

  std::array<QLineEdit*, kTextFieldCount> m_edits{};
  QLineEdit* m_weightEdit = nullptr;
  QComboBox* m_typeBox = nullptr;
  QPushButton* m_okButton = nullptr;
};
