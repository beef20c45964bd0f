#pragma once
// What the report pages need of a PDF document: pages, text at a position,
// lines, rectangles, polylines, font size, line width and colours. The
// libharu document implements it; tests record the calls instead, so that
// positions and texts can be checked without reading a PDF back.
//
// Coordinates are PDF points, origin at the bottom left of the current page.

#include <QString>
#include <utility>
#include <vector>

class PdfCanvas {
 public:
  virtual ~PdfCanvas() = default;

  // Adds a page and makes it the current one; false when the library fails.
  virtual bool AddPage() = 0;
  // Size of the current page, whole points.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void SetFontSize(double size) = 0;
  virtual void SetLineWidth(double width) = 0;
  virtual void SetStrokeRgb(double r, double g, double b) = 0;
  virtual void SetFillRgb(double r, double g, double b) = 0;

  virtual void Text(double x, double y, const QString& text) = 0;
  // Width of text at the current font size.
  virtual double TextWidth(const QString& text) = 0;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  virtual void Rectangle(double x, double y, double width, double height) = 0;
  virtual void Polyline(const std::vector<std::pair<int, int>>& points) = 0;
};
