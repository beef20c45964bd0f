#pragma once
// PdfCanvas over a libharu document: compression of text, images and
// metadata, one TrueType CJK font that Debian ships embedded in every
// document (only the glyphs used, without glyph names), page texts in
// UTF-8. The text layer reads back as the Unicode that was drawn, and Latin
// letters keep their own width.
//
// Threads: one canvas per thread.

#include <QString>
#include <memory>

#include "PdfCanvas.h"

class QIODevice;

// The report font: $KIV_REPORT_FONT when set (a system that keeps it
// elsewhere), else where fonts-wqy-microhei puts WenQuanYi Micro Hei, CJK
// and Latin in one face.
QString ReportFontPath();
// ReportFontPath(), or empty when it is not installed.
QString ReportFontFile();

// How a polyline goes into the page. PerColumn keeps of every run of points
// with one x at most six (StrokedPath: where it enters and leaves, its
// extremes): the path between them strokes the same shape, joins included,
// so a curve of millions of samples is a few points per column of the plot.
// EverySample writes every point, as the pages were once written; it stays
// for comparing the two.
enum class PolylinePoints { PerColumn, EverySample };

class HpdfCanvas final : public PdfCanvas {
 public:
  // Embeds ReportFontFile().
  HpdfCanvas();
  // Embeds fontFile (a .ttf, or the first face of a .ttc).
  explicit HpdfCanvas(const QString& fontFile);
  ~HpdfCanvas() override;
  HpdfCanvas(const HpdfCanvas&) = delete;
  HpdfCanvas& operator=(const HpdfCanvas&) = delete;

  // False when the document or its font could not be made, so that a report
  // without its font is a failed save rather than a PDF that shows no text.
  bool IsValid() const;
  // Why the canvas is not valid, for the log: the font file it could not
  // find or load; empty when valid.
  QString Problem() const;
  // The document's title in its information, any Unicode.
  void SetTitle(const QString& title);
  // Writes the whole document to device; false when it could not be made or
  // a write failed.
  bool SaveTo(QIODevice& device);
  void SetPolylinePoints(PolylinePoints points);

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
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
