#pragma once
// The document of the comparison page, which overlays curves of several runs
// against temperature. Curves are parallel lists indexed by curve number
// 0..n-1; a curve's Tm marks live in a list of their own whose first element
// is the curve's number. The one compare document lives from start-up to
// exit.
//
// Threads: main thread, like the other documents.

#include <QColor>
#include <QCoreApplication>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

// Largest and smallest voltage and temperature over all curves.
struct CompareRanges {
  std::int32_t vmin = 0;
  std::int32_t vmax = 0;
  float tmin = 0.0f;
  float tmax = 0.0f;
  bool any = false;  // false: no samples at all
};

class CCompareDoc {
 public:
  static constexpr std::int32_t kDocKind = 2;
  static constexpr std::int32_t kNoCurve = -1;

  QString Title() const { return QCoreApplication::translate("CCompareDoc", "比较页面"); }
  int CurveCount() const { return static_cast<int>(m_curveVolt.size()); }

  // A curve's samples; its name and colour follow from the style dialog
  // (SetCurveStyle). The longer list is cut to the shorter, so that every
  // voltage has its temperature.
  void AddCurve(std::vector<std::int32_t> voltages, std::vector<float> temperatures);
  // Names curve n and gives it a colour (0xRRGGBB); curves without a style
  // yet get an empty name and black.
  void SetCurveStyle(int n, const QString& name, std::int32_t rgb);
  // A curve's name and colour; empty and black until the style is set.
  QString CurveName(int n) const;
  QColor CurveColour(int n) const;
  // Removes curve n with its name, colour and marks; the marks of the curves
  // above it follow them to their new numbers.
  void DeleteCurve(int n);
  // A Tm of m_selCurve at its mark position (pixels from the chart origin).
  void AddTm(float tm, std::int32_t x, std::int32_t y);
  // Removes the marks of m_selCurve. Like DeleteCurve it leaves no curve
  // chosen (m_selCurve = -1).
  void ClearTm();
  // Removes the samples between the range markers m_selLow..m_selHigh (℃)
  // from every curve that reaches into the range.
  void DeleteSelection();
  // The recorded sample numbers of curve n: m_curveSample's list, or the
  // samples' places when a curve was given without one.
  std::vector<std::int32_t> RecordedSamples(int n) const;
  // Index of the Tm list of curve n, or -1.
  int TmListOf(int n) const;
  CompareRanges GetRanges() const;

  QString m_dataFolder;
  std::int32_t m_docKind = kDocKind;

  std::vector<std::vector<std::int32_t>> m_curveVolt;  // µV
  std::vector<std::vector<float>> m_curveTemp;         // ℃, parallel to the voltages
  // Parallel to the temperatures: each sample's number as recorded, counted
  // from the curve's first sample (0.2 s apart), so that a range deleted on
  // the page leaves the time of what remains as it was (heating rates).
  std::vector<std::vector<std::int32_t>> m_curveSample;
  std::vector<QString> m_curveName;
  std::vector<std::int32_t> m_curveColor;  // 0xRRGGBB
  // One list per curve that has marks: [curve number, Tm, Tm, ...].
  std::vector<std::vector<float>> m_tmLists;
  // Parallel to m_tmLists: each Tm's mark position from the chart origin.
  std::vector<std::vector<QPoint>> m_tmPos;
  std::int32_t m_selCurve = kNoCurve;
  std::uint8_t m_peakMode = 0;
  std::uint8_t m_deleteMode = 0;
  std::uint8_t m_readoutMode = 0;
  std::uint8_t m_tmMode = 0;
  float m_selLow = 0.0f;   // ℃
  float m_selHigh = 0.0f;  // ℃
  // The range markers as pixel offsets from the chart origin; m_cutEnd is
  // not 0 once both are placed.
  std::int32_t m_cutStart = 0;
  std::int32_t m_cutEnd = 0;
  std::int32_t m_exportStep = 0;  // samples skipped between spreadsheet rows
};
