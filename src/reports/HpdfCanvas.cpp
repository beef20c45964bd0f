#include "HpdfCanvas.h"

#include <hpdf.h>

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace {
QByteArray ToGbk(const QString& text) {
  QStringEncoder encoder("GBK");
  return encoder.encode(text);
}

// GBK lacks some Latin-1 letters (Å of the ångström among them), which it
// would print as "?". Those are drawn from a standard PDF font in WinAnsi,
// where Latin-1's letters keep their codes; all else stays in SimSun.
bool NeedsLatinFont(QChar c) {
  if (c.unicode() < 0xA0 || c.unicode() > 0xFF) return false;
  QStringDecoder decoder("GBK");
  const QString back = decoder.decode(ToGbk(QString(c)));
  return back != QString(c);
}

struct TextRun {
  QByteArray bytes;
  bool latin = false;
};

std::vector<TextRun> TextRuns(const QString& text) {
  std::vector<TextRun> runs;
  QString run;
  bool latin = false;
  const auto close = [&] {
    if (run.isEmpty()) return;
    runs.push_back({latin ? run.toLatin1() : ToGbk(run), latin});
    run.clear();
  };
  for (QChar c : text) {
    const bool needsLatin = NeedsLatinFont(c);
    if (needsLatin != latin) close();
    latin = needsLatin;
    run += c;
  }
  close();
  return runs;
}
}  // namespace

struct HpdfCanvas::Impl {
  HPDF_Doc doc = nullptr;
  HPDF_Font font = nullptr;
  HPDF_Font latinFont = nullptr;  // made on first use
  HPDF_Page page = nullptr;
  double fontSize = 12;
};

HpdfCanvas::HpdfCanvas() : m_impl(std::make_unique<Impl>()) {
  m_impl->doc = HPDF_New(nullptr, nullptr);
  if (!m_impl->doc) return;
  HPDF_SetCompressionMode(m_impl->doc, HPDF_COMP_ALL);
  HPDF_UseCNSFonts(m_impl->doc);
  HPDF_UseCNSEncodings(m_impl->doc);
  m_impl->font = HPDF_GetFont(m_impl->doc, "SimSun", "GB-EUC-H");
}

HpdfCanvas::~HpdfCanvas() {
  if (m_impl->doc) HPDF_Free(m_impl->doc);
}

bool HpdfCanvas::IsValid() const {
  return m_impl->doc && m_impl->font;
}

// libharu's own file output does not check the last write, so on a full disk
// it reports a file cut short as saved. The document is made in memory and
// written through the device, whose every write is checked.
bool HpdfCanvas::SaveTo(QIODevice& device) {
  if (!IsValid() || HPDF_SaveToStream(m_impl->doc) != HPDF_OK) return false;
  constexpr HPDF_UINT32 kChunk = 64 * 1024;
  QByteArray chunk(kChunk, Qt::Uninitialized);
  for (;;) {
    HPDF_UINT32 size = kChunk;
    const HPDF_STATUS status =
        HPDF_ReadFromStream(m_impl->doc, reinterpret_cast<HPDF_BYTE*>(chunk.data()), &size);
    if (status != HPDF_OK && status != HPDF_STREAM_EOF) return false;
    if (size > 0 && device.write(chunk.constData(), size) != static_cast<qint64>(size))
      return false;
    if (status == HPDF_STREAM_EOF) return true;
  }
}

bool HpdfCanvas::AddPage() {
  if (!IsValid()) return false;
  HPDF_Page page = HPDF_AddPage(m_impl->doc);
  if (!page) return false;
  m_impl->page = page;
  HPDF_Page_SetFontAndSize(page, m_impl->font, static_cast<HPDF_REAL>(m_impl->fontSize));
  return true;
}

int HpdfCanvas::Width() const {
  return m_impl->page ? static_cast<int>(HPDF_Page_GetWidth(m_impl->page)) : 0;
}

int HpdfCanvas::Height() const {
  return m_impl->page ? static_cast<int>(HPDF_Page_GetHeight(m_impl->page)) : 0;
}

void HpdfCanvas::SetFontSize(double size) {
  m_impl->fontSize = size;
  if (m_impl->page)
    HPDF_Page_SetFontAndSize(m_impl->page, m_impl->font, static_cast<HPDF_REAL>(size));
}

void HpdfCanvas::SetLineWidth(double width) {
  if (m_impl->page) HPDF_Page_SetLineWidth(m_impl->page, static_cast<HPDF_REAL>(width));
}

void HpdfCanvas::SetStrokeRgb(double r, double g, double b) {
  if (m_impl->page)
    HPDF_Page_SetRGBStroke(m_impl->page, static_cast<HPDF_REAL>(r), static_cast<HPDF_REAL>(g),
                           static_cast<HPDF_REAL>(b));
}

void HpdfCanvas::SetFillRgb(double r, double g, double b) {
  if (m_impl->page)
    HPDF_Page_SetRGBFill(m_impl->page, static_cast<HPDF_REAL>(r), static_cast<HPDF_REAL>(g),
                         static_cast<HPDF_REAL>(b));
}

void HpdfCanvas::Text(double x, double y, const QString& text) {
  if (!m_impl->page) return;
  HPDF_Page_BeginText(m_impl->page);
  for (const TextRun& run : TextRuns(text)) {
    UseFont(run.latin);
    HPDF_Page_TextOut(m_impl->page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                      run.bytes.constData());
    x += HPDF_Page_TextWidth(m_impl->page, run.bytes.constData());
  }
  UseFont(false);
  HPDF_Page_EndText(m_impl->page);
}

double HpdfCanvas::TextWidth(const QString& text) {
  if (!m_impl->page) return 0;
  double width = 0;
  for (const TextRun& run : TextRuns(text)) {
    UseFont(run.latin);
    width += HPDF_Page_TextWidth(m_impl->page, run.bytes.constData());
  }
  UseFont(false);
  return width;
}

void HpdfCanvas::UseFont(bool latin) {
  if (latin && !m_impl->latinFont)
    m_impl->latinFont = HPDF_GetFont(m_impl->doc, "Helvetica", "WinAnsiEncoding");
  HPDF_Font font = latin && m_impl->latinFont ? m_impl->latinFont : m_impl->font;
  if (HPDF_Page_GetCurrentFont(m_impl->page) == font) return;
  HPDF_Page_SetFontAndSize(m_impl->page, font, static_cast<HPDF_REAL>(m_impl->fontSize));
}

void HpdfCanvas::Line(double x1, double y1, double x2, double y2) {
  if (!m_impl->page) return;
  HPDF_Page_MoveTo(m_impl->page, static_cast<HPDF_REAL>(x1), static_cast<HPDF_REAL>(y1));
  HPDF_Page_LineTo(m_impl->page, static_cast<HPDF_REAL>(x2), static_cast<HPDF_REAL>(y2));
  HPDF_Page_Stroke(m_impl->page);
}

void HpdfCanvas::Rectangle(double x, double y, double width, double height) {
  if (!m_impl->page) return;
  HPDF_Page_Rectangle(m_impl->page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                      static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height));
  HPDF_Page_Stroke(m_impl->page);
}

void HpdfCanvas::Polyline(const std::vector<std::pair<int, int>>& points) {
  if (!m_impl->page || points.empty()) return;
  HPDF_Page_MoveTo(m_impl->page, static_cast<HPDF_REAL>(points.front().first),
                   static_cast<HPDF_REAL>(points.front().second));
  for (std::size_t i = 1; i < points.size(); ++i)
    HPDF_Page_LineTo(m_impl->page, static_cast<HPDF_REAL>(points[i].first),
                     static_cast<HPDF_REAL>(points[i].second));
  HPDF_Page_Stroke(m_impl->page);
}
