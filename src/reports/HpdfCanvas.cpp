#include "HpdfCanvas.h"

#include <hpdf.h>

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "KivVersion.h"

namespace {
// libharu writes the text of a UTF-8 font as 16-bit codes equal to the
// Unicode of each character, so only the Basic Multilingual Plane can be
// drawn; anything beyond it is shown as the replacement character.
QByteArray ToUtf8(const QString& text) {
  QString drawable;
  drawable.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!c.isSurrogate()) {
      drawable += c;
      continue;
    }
    drawable += QChar(QChar::ReplacementCharacter);
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  }
  return drawable.toUtf8();
}

// libharu's own ToUnicode map of a UTF-8 font uses an operator that is not
// allowed there, so readers may drop it and copy or search the text wrongly.
// The codes are Unicode already: map each to itself, surrogates excepted.
std::string IdentityUnicodeMap() {
  std::vector<int> highs;
  for (int high = 0; high < 256; ++high)
    if (high < 0xD8 || high > 0xDF) highs.push_back(high);
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  constexpr std::size_t kPerBlock = 100;  // the most one block may hold
  char line[32];
  for (std::size_t i = 0; i < highs.size(); i += kPerBlock) {
    const std::size_t count = std::min(kPerBlock, highs.size() - i);
    map += std::to_string(count) + " beginbfrange\n";
    for (std::size_t k = i; k < i + count; ++k) {
      std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", highs[k], highs[k],
                    highs[k]);
      map += line;
    }
    map += "endbfrange\n";
  }
  return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

bool ReplaceUnicodeMap(HPDF_Font font) {
  HPDF_Dict map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
  if (!map || !map->stream) return false;
  HPDF_MemStream_FreeData(map->stream);
  return HPDF_Stream_WriteStr(map->stream, IdentityUnicodeMap().c_str()) == HPDF_OK;
}

// Loads fontFile into doc for embedding; the font's name, or null.
const char* LoadFont(HPDF_Doc doc, const QString& fontFile) {
  if (fontFile.isEmpty() || !QFile::exists(fontFile)) return nullptr;
  const QByteArray path = QFile::encodeName(fontFile);
  if (fontFile.endsWith(QStringLiteral(".ttc"), Qt::CaseInsensitive))
    return HPDF_LoadTTFontFromFile2(doc, path.constData(), 0, HPDF_TRUE);
  return HPDF_LoadTTFontFromFile(doc, path.constData(), HPDF_TRUE);
}
}  // namespace

QString ReportFontFile() {
  // One known path rather than a font lookup: a lookup always answers with
  // some font, and one without these glyphs would make a report that shows
  // boxes. The Debian package depends on fonts-wqy-microhei.
  const QString path = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  return QFile::exists(path) ? path : QString();
}

struct HpdfCanvas::Impl {
  HPDF_Doc doc = nullptr;
  HPDF_Font font = nullptr;
  HPDF_Page page = nullptr;
  double fontSize = 12;
};

HpdfCanvas::HpdfCanvas() : HpdfCanvas(ReportFontFile()) {}

HpdfCanvas::HpdfCanvas(const QString& fontFile) : m_impl(std::make_unique<Impl>()) {
  m_impl->doc = HPDF_New(nullptr, nullptr);
  if (!m_impl->doc) return;
  HPDF_SetCompressionMode(m_impl->doc, HPDF_COMP_ALL);
  // A report mailed on names the program and version that made it.
  const std::string maker = std::string("KIV-7000 ") + kProgramVersion;
  HPDF_SetInfoAttr(m_impl->doc, HPDF_INFO_CREATOR, maker.c_str());
  HPDF_SetInfoAttr(m_impl->doc, HPDF_INFO_PRODUCER, maker.c_str());
  HPDF_UseUTFEncodings(m_impl->doc);
  const char* name = LoadFont(m_impl->doc, fontFile);
  HPDF_Font font = name ? HPDF_GetFont(m_impl->doc, name, "UTF-8") : nullptr;
  if (font && ReplaceUnicodeMap(font)) m_impl->font = font;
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
  HPDF_Page_TextOut(m_impl->page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                    ToUtf8(text).constData());
  HPDF_Page_EndText(m_impl->page);
}

double HpdfCanvas::TextWidth(const QString& text) {
  if (!m_impl->page) return 0;
  return HPDF_Page_TextWidth(m_impl->page, ToUtf8(text).constData());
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
