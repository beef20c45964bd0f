#pragma once
// Peak temperature (Tm) marks of a temperature-programmed report: positions
// in plot pixels, kept in order of creation, which is also the order of the
// list box and of the report file.
//
// Threads: any; plain data.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct ReportCurve;

struct TmMark {
  std::int32_t x = 0;
  std::int32_t y = 0;  // places the label only
  bool operator==(const TmMark&) const = default;
};

// The sample under x on a plot of horizontal scale xs, held to the curve.
int SampleAtX(const ReportCurve& curve, int x, double xs);
// The temperature of that sample; 0 for a curve without temperatures there.
float TmFromX(const ReportCurve& curve, int x, double xs);
QString TmLabel(float tm);     // "%.1f"
QString TmListText(float tm);  // "Tm = 123.4℃"
// Whether a point lies strictly inside a plot frame of this size.
bool InsidePlot(QPoint p, QSize plot);

class TmMarks {
 public:
  const std::vector<TmMark>& Marks() const { return m_marks; }
  // A mark read from a report file.
  void Add(TmMark mark) { m_marks.push_back(mark); }
  // A left click at plot coordinates: marks it when strictly inside the plot
  // and the curve is not empty.
  bool AddByClick(QPoint click, QSize plot, const ReportCurve& curve);
  // Removes the mark at the list box's selection; -1 (none) does nothing.
  bool Delete(int selected);
  void Clear() { m_marks.clear(); }
  // The list box entries, in order.
  QStringList ListTexts(const ReportCurve& curve, double xs) const;

 private:
  std::vector<TmMark> m_marks;
};
