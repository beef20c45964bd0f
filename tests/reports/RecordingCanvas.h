#pragma once
// A PdfCanvas that keeps what was drawn, page by page, on a portrait page of
// 595 × 841 points (libharu's default A4 in whole points).

#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>
#include <vector>

#include "PdfCanvas.h"

struct RecordedText {
  int page;
  double x;
  double y;
  QString text;
  double fontSize;
};

struct RecordedLine {
  int page;
  double x1, y1, x2, y2;
  double width;
};

class RecordingCanvas final : public PdfCanvas {
 public:
  static constexpr int kWidth = 595;
  static constexpr int kHeight = 841;

  bool AddPage() override {
    ++pages;
    return true;
  }
  int Width() const override { return kWidth; }
  int Height() const override { return kHeight; }
  void SetFontSize(double size) override { m_fontSize = size; }
  void SetLineWidth(double width) override { m_lineWidth = width; }
  void SetStrokeRgb(double, double, double) override {}
  void SetFillRgb(double, double, double) override {}
  void Text(double x, double y, const QString& text) override {
    texts.push_back({pages, x, y, text, m_fontSize});
  }
  // Six points per character, so that right and centre alignment show.
  double TextWidth(const QString& text) override { return 6.0 * text.size(); }
  void Line(double x1, double y1, double x2, double y2) override {
    lines.push_back({pages, x1, y1, x2, y2, m_lineWidth});
  }
  void Rectangle(double x, double y, double w, double h) override {
    rectangles.push_back({pages, x, y, w, h, m_lineWidth});
  }
  void Polyline(const std::vector<std::pair<int, int>>& points) override {
    polylines.push_back(points);
  }

  // The first text equal to text, or nullptr.
  const RecordedText* Find(const QString& text) const {
    for (const auto& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
  std::vector<RecordedText> OnPage(int page) const {
    std::vector<RecordedText> found;
    for (const auto& t : texts)
      if (t.page == page) found.push_back(t);
    return found;
  }

  int pages = 0;
  std::vector<RecordedText> texts;
  std::vector<RecordedLine> lines;
  std::vector<RecordedLine> rectangles;  // x1, y1 = corner; x2, y2 = size
  std::vector<std::vector<std::pair<int, int>>> polylines;

 private:
  double m_fontSize = 0;
  double m_lineWidth = 0;
};

// Texts expected on the first page, each at its place and font size.
struct ExpectedText {
  const char* text;
  double x, y, size;
};

inline void ExpectTexts(const RecordingCanvas& canvas,
                        std::initializer_list<ExpectedText> expected) {
  for (const auto& e : expected) {
    const RecordedText* found = canvas.Find(QString::fromUtf8(e.text));
    ASSERT_NE(found, nullptr) << e.text;
    EXPECT_EQ(found->page, 1) << e.text;
    EXPECT_DOUBLE_EQ(found->x, e.x) << e.text;
    EXPECT_DOUBLE_EQ(found->y, e.y) << e.text;
    EXPECT_DOUBLE_EQ(found->fontSize, e.size) << e.text;
  }
}
