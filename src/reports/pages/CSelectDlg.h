#pragma once
// The selection dialog: what to do with the range cut on the chart. It is
// the standard peak (the standard peak dialog opens), a sample peak (the
// report container opens), it is exported as a measurement text with a
// point interval, or it joins the comparison page. Modeless; it deletes
// itself when closed.
//
// Main thread only. The documents and prompts of the context outlive it;
// the standard peak dialog is given the same parent, so it stays when this
// dialog closes.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "ReportContext.h"

class CKIVDoc;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CSelectDlg : public QDialog {
  Q_OBJECT
 public:
  enum Choice : int { kStandardPeak, kSamplePeak, kExport, kCompare };

  // doc: the document of the page shown. openContainer: the main window
  // opens (or shows again) its report container. redrawView: handed to the
  // standard peak dialog.
  CSelectDlg(const ReportContext& context, CKIVDoc& doc, std::function<void()> openContainer,
             std::function<void()> redrawView, QWidget* parent = nullptr);

  // Controls <-> members. Taking the controls fails, with a notice, when the
  // export is chosen and its interval edit holds no number.
  bool UpdateData(bool save);
  // What "比较" does (the main window adds the range to the comparison page
  // and asks for its style); the choice is offered only once this is set.
  void SetCompare(std::function<void()> compare);

  QRadioButton* ChoiceButton(Choice choice) const { return m_choices[choice]; }
  QLineEdit* IntervalEdit() const { return m_intervalEdit; }
  QPushButton* OkButton() const { return m_okButton; }

  int m_choice = kStandardPeak;
  std::int32_t m_interval = 0;  // samples left out between two exported ones

 public slots:
  void OnOK();

 private:
  void BuildControls();
  void OpenStandardPeak();
  void Export();

  ReportContext m_context;
  CKIVDoc& m_doc;
  std::function<void()> m_openContainer;
  std::function<void()> m_redrawView;
  std::function<void()> m_compare;
  QRadioButton* m_choices[4] = {};
  QLineEdit* m_intervalEdit = nullptr;
  QPushButton* m_okButton = nullptr;
};
