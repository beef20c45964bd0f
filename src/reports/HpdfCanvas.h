#pragma once
// PdfCanvas over a libharu document: compression of text, images and
// metadata, the Chinese font "SimSun" in the encoding "GB-EUC-H", page texts
// converted to GBK; Latin-1 letters that GBK lacks (Å) in Helvetica.
//
// Threads: one canvas per thread.

#include <memory>

#include "PdfCanvas.h"

class QIODevice;

class HpdfCanvas final : public PdfCanvas {
 public:
  HpdfCanvas();
  ~HpdfCanvas() override;
  HpdfCanvas(const HpdfCanvas&) = delete;
  HpdfCanvas& operator=(const HpdfCanvas&) = delete;

  // False when the document or its font could not be made.
  bool IsValid() const;
  // Writes the whole document to device; false when it could not be made or
  // a write failed.
  bool SaveTo(QIODevice& device);

  bool AddPage() override;
  int Width() const override;
  int Height() const override;
  void SetFontSize(double size) override;
  void SetLineWidth(double width) override;
  void SetStrokeRgb(double r, double g, double b) override;
  void SetFillRgb(double r, double g, double b) override;
  void Text(double x, double y, const QString& text) override;
  double TextWidth(const QString& text) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Rectangle(double x, double y, double width, double height) override;
  void Polyline(const std::vector<std::pair<int, int>>& points) override;

 private:
  // Sets the page's font for a run of text: Helvetica for Latin letters GBK
  // lacks, else SimSun; both at the current size.
  void UseFont(bool latin);
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
