#pragma once
// The live chart view of the live page (left three quarters of its splitter).

#include <QWidget>

class CKIVDoc;

class CKIVView : public QWidget {
  Q_OBJECT
 public:
  explicit CKIVView(CKIVDoc& doc, QWidget* parent = nullptr);
  CKIVDoc& Document() const { return m_doc; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CKIVDoc& m_doc;
};
