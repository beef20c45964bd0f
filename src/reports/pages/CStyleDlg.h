#pragma once
// The curve style dialog: names the curve just added to the comparison page
// and picks its colour. "确定" gives the first curve without a style the
// name and colour and closes; closing it otherwise gives that curve a
// numbered name and the proposed colour, so that every curve keeps a name
// and a colour. Modeless; it deletes itself when closed.
//
// Colours are stored as RGB values 0x00RRGGBB. Main thread only. The
// document outlives the dialog.

#include <QColor>
#include <QDialog>
#include <cstdint>
#include <functional>

class CCompareDoc;
class QLineEdit;
class QPushButton;

class CStyleDlg : public QDialog {
  Q_OBJECT
 public:
  // Asks the user for a colour, starting from current; an invalid colour
  // means the user cancelled.
  using ColorPicker = std::function<QColor(const QColor& current, QWidget* parent)>;

  explicit CStyleDlg(CCompareDoc& compare, QWidget* parent = nullptr);

  // Controls <-> members.
  void UpdateData(bool save);
  // The colour as if picked: the member and the button's swatch.
  void SetColor(const QColor& color);
  // Replaces the colour dialog (tests answer without a window).
  void SetColorPicker(ColorPicker picker) { m_picker = std::move(picker); }

  QLineEdit* NameEdit() const { return m_nameEdit; }
  QPushButton* ColorButton() const { return m_colorButton; }
  QPushButton* OkButton() const { return m_okButton; }

  QString m_name;
  QColor m_color;

  // The proposed colour of curve n: different for neighbouring curves.
  static QColor ProposedColor(int curve);
  static std::int32_t ColorValue(const QColor& color) {
    return static_cast<std::int32_t>(color.rgb() & 0xFFFFFF);
  }

 public slots:
  void OnOK();
  void OnColorButton();
  void reject() override;

 private:
  void BuildControls();
  void StyleUnstyledCurve(const QString& name, const QColor& color);

  CCompareDoc& m_compare;
  ColorPicker m_picker;
  bool m_styled = false;
  QLineEdit* m_nameEdit = nullptr;
  QPushButton* m_colorButton = nullptr;
  QPushButton* m_okButton = nullptr;
};
