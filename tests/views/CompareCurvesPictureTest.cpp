// The comparison chart walks its curves by pixel column and keeps the drawn
// curves between redraws that only move a marker, a mark or the read-out.
// Its pictures must stay those of a chart that clips every segment on its
// own and draws it: both are drawn here from the same document, through the
// same clicks, and compared pixel by pixel.

#include <gtest/gtest.h>

#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "CCompareDoc.h"
#include "CCompareView.h"
#include "SignalUnits.h"
#include "TemperatureAxis.h"
#include "ViewEvents.h"

namespace {

// The chart as it drew its curves before the column walk: each segment
// between neighbouring samples clipped to the plot and drawn by itself.
class SegmentCompareView : public CCompareView {
 public:
  using CCompareView::CCompareView;

 protected:
  void DrawCurves(QPainter& p, const PlotFrame& f) override {
    const QRectF clip = CurveClipRect(f);
    const CCompareDoc& doc = Document();
    for (int c = 0; c < doc.CurveCount(); ++c) {
      const auto& v = doc.m_curveVolt[static_cast<std::size_t>(c)];
      const auto& t = doc.m_curveTemp[static_cast<std::size_t>(c)];
      const auto pointOf = [&](std::size_t j) {
        return QPointF(f.XOrigin() + TemperatureAxis::PointOf(t[j]) * f.PixelsPerPoint(),
                       f.ZeroLine() - v[j] / kMicrovoltsPerMv * f.PixelsPerMv());
      };
      std::vector<QLine> lines;
      for (std::size_t j = 1; j < std::min(v.size(), t.size()); ++j) {
        const std::optional<QLineF> segment = ClipToPlot(pointOf(j - 1), pointOf(j), clip);
        if (!segment) continue;
        const QLine line = segment->toLine();
        if (line.p1() != line.p2()) lines.push_back(line);
      }
      if (lines.empty()) continue;
      p.setPen(QPen(doc.CurveColour(c), 1, Qt::SolidLine));
      p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
  }
};

void AddCurve(CCompareDoc& doc, std::vector<std::int32_t> v, std::vector<float> t, QRgb colour) {
  const int n = doc.CurveCount();
  doc.AddCurve(std::move(v), std::move(t));
  doc.SetCurveStyle(n, QString("curve %1").arg(n), static_cast<std::int32_t>(colour & 0xFFFFFF));
}

// A heating from 30 ℃ with a wavering bed temperature, so that the curve
// steps back and forth between neighbouring columns, and a desorption peak.
void AddHeating(CCompareDoc& doc, int samples, double perSample, double peakMv, QRgb colour,
                unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::vector<std::int32_t> v;
  std::vector<float> t;
  for (int i = 0; i < samples; ++i) {
    const double celsius = 30.0 + perSample * i + 0.08 * noise(random);
    const double d = (celsius - 300.0) / 40.0;
    v.push_back(
        static_cast<std::int32_t>((peakMv * std::exp(-d * d) + 0.3 * noise(random)) * 1000));
    t.push_back(static_cast<float>(celsius));
  }
  AddCurve(doc, std::move(v), std::move(t), colour);
}

// Heating then cooling, with gaps where the temperature was lost, pulses
// that jump tens of millivolts in one sample, and voltages on whole tenths
// of a millivolt (rows that fall exactly between two pixels).
void AddAwkward(CCompareDoc& doc) {
  std::vector<std::int32_t> v;
  std::vector<float> t;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int i = 0; i < 6000; ++i) {
    const double celsius = i < 3000 ? 100.0 + i * 0.25 : 850.0 - (i - 3000) * 0.25;
    const bool pulse = (i / 40) % 25 == 0;
    v.push_back((pulse ? 70000 : 0) + 100 * ((i * 7) % 30) - 1500);
    t.push_back(i % 997 < 3 ? nan : static_cast<float>(celsius));
  }
  AddCurve(doc, std::move(v), std::move(t), 0xC000C0);
}

// A random walk in both temperature and voltage, leaving the plot on every
// side, with single samples far off and infinite temperatures.
void AddWanderer(CCompareDoc& doc, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> step(0.0, 1.0);
  std::vector<std::int32_t> v;
  std::vector<float> t;
  double celsius = 200.0;
  double mv = 0.0;
  for (int i = 0; i < 40000; ++i) {
    celsius += 1.5 * step(random);
    mv += 2.0 * step(random);
    std::int32_t uv = static_cast<std::int32_t>(mv * 1000);
    float temperature = static_cast<float>(celsius);
    if (i % 4999 == 0) uv = i % 2 ? std::numeric_limits<std::int32_t>::max() : -2'000'000'000;
    if (i % 7919 == 0) temperature = i % 2 ? std::numeric_limits<float>::infinity() : 1e30f;
    v.push_back(uv);
    t.push_back(temperature);
  }
  AddCurve(doc, std::move(v), std::move(t), 0x008080);
}

// Points exactly on the plot's edges: -200 ℃ lies on the signal axis.
void AddOnTheEdges(CCompareDoc& doc) {
  AddCurve(doc, {0, 78'400, 78'400, -78'600, -78'600, 0, 10'000, 78'400, 70'000, -70'000, -78'600},
           {-200.0f, -200.0f, 532.5f, 532.5f, -200.0f, -150.25f, -149.75f, 100.0f, 100.0f, 110.0f,
            110.0f},
           0x000000);
}

// Jumps across most of the plot in one sample whose far end, at 1.5 mV a
// grid step, lies a rounding error below half a pixel: a segment clipped on
// its own ends a pixel away from where that point alone would round.
void AddLongJumps(CCompareDoc& doc) {
  const float gap = std::numeric_limits<float>::quiet_NaN();
  AddCurve(doc, {-11789, 10275, 0, -11789, 10335}, {400.0f, 400.0f, gap, 401.0f, 401.0f}, 0x804000);
}

CCompareDoc SeveralCurves() {
  CCompareDoc doc;
  AddHeating(doc, 60000, 0.012, 60.0, 0xFF0000, 1);
  AddHeating(doc, 60000, 0.011, 30.0, 0x0000FF, 2);
  AddAwkward(doc);
  AddWanderer(doc, 3);
  AddOnTheEdges(doc);
  AddLongJumps(doc);
  return doc;
}

using Actions = std::function<void(CCompareView& view, CCompareDoc& doc)>;

struct PictureCase {
  const char* name;
  Actions actions;
};

constexpr QPoint kInPlot(700, 400);

const PictureCase kCases[] = {
    {"several curves", [](CCompareView&, CCompareDoc&) {}},
    {"zoomed in",
     [](CCompareView& view, CCompareDoc&) {
       for (int i = 0; i < 6; ++i) view.ZoomIn(ZoomAxis::Both);
       view.XScrollBar()->setValue(view.XScrollBar()->value() + 20);
     }},
    {"fine signal scale",
     [](CCompareView& view, CCompareDoc&) {
       view.SetSignalScaleStep(1.5f);
       view.LayoutChart();
     }},
    {"zoomed out",
     [](CCompareView& view, CCompareDoc&) {
       for (int i = 0; i < 3; ++i) view.ZoomOut(ZoomAxis::Both);
     }},
    {"scrolled off the middle",
     [](CCompareView& view, CCompareDoc&) {
       view.SignalScrollBar()->setValue(view.SignalScrollBar()->value() - 7);
       view.XScrollBar()->setValue(3);
     }},
    {"with markers",
     [](CCompareView& view, CCompareDoc& doc) {
       doc.m_peakMode = 1;
       Click(view, QPoint(300, 400));
       Click(view, QPoint(900, 300));
       Move(view, QPoint(1000, 500));
     }},
    {"a new range after a complete one",
     [](CCompareView& view, CCompareDoc& doc) {
       doc.m_deleteMode = 1;
       Click(view, QPoint(300, 400));
       Click(view, QPoint(900, 300));
       Click(view, QPoint(500, 300));
       Move(view, QPoint(600, 200));
     }},
    {"with a Tm mark",
     [](CCompareView& view, CCompareDoc& doc) {
       doc.m_selCurve = 1;
       doc.m_tmMode = 1;
       Click(view, QPoint(1070, 200));
       Move(view, kInPlot);
     }},
    {"a read-out",
     [](CCompareView& view, CCompareDoc& doc) {
       doc.m_readoutMode = 1;
       Move(view, kInPlot);
       Move(view, QPoint(1200, 600));
     }},
    {"a range deleted",
     [](CCompareView& view, CCompareDoc& doc) {
       doc.m_deleteMode = 1;
       Click(view, QPoint(400, 400));
       Click(view, QPoint(800, 400));
       doc.DeleteSelection();
       view.ClearSelection();
     }},
    {"a curve recoloured",
     [](CCompareView& view, CCompareDoc& doc) {
       doc.m_peakMode = 1;
       Click(view, QPoint(400, 400));
       doc.m_curveColor[0] = 0x00A000;
       Click(view, QPoint(600, 400));
     }},
    {"a curve removed",
     [](CCompareView& view, CCompareDoc& doc) {
       doc.m_peakMode = 1;
       Click(view, QPoint(400, 400));
       doc.DeleteCurve(2);
       view.ClearSelection();
     }},
    {"right click ends the modes",
     [](CCompareView& view, CCompareDoc& doc) {
       doc.m_peakMode = 1;
       Click(view, QPoint(400, 400));
       Click(view, kInPlot, Qt::RightButton);
     }},
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.name;
}

class CompareCurvesPicture : public ::testing::TestWithParam<PictureCase> {};

// Draws the document with the column walk and with every segment on its
// own, through the same actions, and expects the same pixels; `shown` is a
// curve colour that must be on the plot for the comparison to mean anything.
void ExpectSamePictures(const CCompareDoc& doc, const Actions& actions, QColor shown) {
  CCompareDoc walkedDoc = doc;
  CCompareDoc segmentDoc = doc;
  CCompareView walked(walkedDoc);
  SegmentCompareView segments(segmentDoc);
  for (CCompareView* view : {&walked, static_cast<CCompareView*>(&segments)}) {
    view->runMenu = [](QMenu&, QPoint) -> QAction* { return nullptr; };
    view->resize(1600, 900);
    view->LayoutChart();
  }
  actions(walked, walkedDoc);
  actions(segments, segmentDoc);

  const ImageDifference buffer = Difference(walked.BackBuffer(), segments.BackBuffer());
  EXPECT_EQ(buffer.count, 0) << "back buffer differs in " << buffer.box.x() << "," << buffer.box.y()
                             << " " << buffer.box.width() << "x" << buffer.box.height();
  const ImageDifference screen = Difference(walked.grab().toImage(), segments.grab().toImage());
  EXPECT_EQ(screen.count, 0) << "screen differs";
  // Drawn onto another device the curves go through the painter as column
  // spans: the same picture again.
  QImage walkedCopy(walked.BackBuffer().size(), QImage::Format_RGB32);
  QImage segmentCopy(walkedCopy.size(), QImage::Format_RGB32);
  walked.DrawChartOn(walkedCopy);
  segments.DrawChartOn(segmentCopy);
  const ImageDifference copy = Difference(walkedCopy, segmentCopy);
  EXPECT_EQ(copy.count, 0) << "copy differs in " << copy.box.x() << "," << copy.box.y() << " "
                           << copy.box.width() << "x" << copy.box.height();
  EXPECT_GT(PixelsOf(walked.BackBuffer(), QRect(70, 50, 1465, 785), shown), 100);
}

TEST_P(CompareCurvesPicture, MatchesEverySegmentClippedOnItsOwn) {
  ExpectSamePictures(SeveralCurves(), GetParam().actions, QColor(0, 128, 128));
}

// Curves long enough to be walked side by side, crossing one another: each
// must still lie over the ones before it, after a full drawing and after a
// redraw that draws the kept strokes again.
TEST(CompareCurvesPictureTest, CurvesWalkedSideBySideLieInTheirOrder) {
  CCompareDoc doc;
  const QRgb colours[] = {0xFF0000, 0x0000FF, 0x00A000, 0x008080};
  for (unsigned k = 0; k < 4; ++k) {
    AddHeating(doc, 120'000, 0.0045 + 0.0004 * k, 20.0 + 12.0 * k, colours[k], 10 + k);
  }
  ExpectSamePictures(
      doc, [](CCompareView&, CCompareDoc&) {}, QColor(0, 128, 128));
  ExpectSamePictures(
      doc,
      [](CCompareView& view, CCompareDoc& d) {
        d.m_peakMode = 1;
        Click(view, QPoint(500, 400));
        d.m_curveColor[3] = 0x808000;
        Click(view, QPoint(800, 400));
      },
      QColor(0x80, 0x80, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareCurvesPicture, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
