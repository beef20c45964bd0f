#include "HpdfCanvas.h"

#include <hpdf.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ColumnReducer.h"
#include "KivVersion.h"

namespace {
struct Text {
  Q_DECLARE_TR_FUNCTIONS(HpdfCanvas)
};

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

// The report font maps ℃ to an empty glyph: it is drawn as "°C", whose
// glyphs the font has, and the text layer still reads ℃ (DrawnText below).
constexpr char16_t kDegreeCelsius = 0x2103;

QString DrawnText(const QString& text) {
  QString drawn = text;
  return drawn.replace(QChar(kDegreeCelsius), QStringLiteral("\u00B0C"));
}

// A marked-content span whose ActualText is text, as a UTF-16 hex string,
// so that readers copy and search what was meant, not the glyphs drawn.
std::string ActualTextSpan(const QString& text) {
  std::string span = "/Span <</ActualText <FEFF";
  char hex[8];
  for (const QChar c : text) {
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c.unicode()));
    span += hex;
  }
  return span + ">>> BDC\n";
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

// A big-endian number of the font file at offset.
quint16 Uint16At(const uchar* data, qint64 offset) {
  return static_cast<quint16>(data[offset] << 8 | data[offset + 1]);
}

// The glyphs a composite glyph at [start, end) of the font file is made of;
// none for a simple or an empty glyph.
std::vector<quint16> GlyphParts(const uchar* data, qint64 start, qint64 end) {
  constexpr quint16 kWordArguments = 0x0001, kScale = 0x0008, kMoreParts = 0x0020,
                    kXyScale = 0x0040, kTwoByTwo = 0x0080;
  std::vector<quint16> parts;
  if (end - start < 10 || static_cast<qint16>(Uint16At(data, start)) >= 0) return parts;
  qint64 at = start + 10;  // past the contour count and the bounding box
  quint16 flags = 0;
  do {
    if (at + 4 > end) break;
    flags = Uint16At(data, at);
    parts.push_back(Uint16At(data, at + 2));
    at += 4 + ((flags & kWordArguments) ? 4 : 2);
    at += (flags & kScale) ? 2 : (flags & kXyScale) ? 4 : (flags & kTwoByTwo) ? 8 : 0;
  } while (flags & kMoreParts);
  return parts;
}

// libharu keeps the parts of a composite glyph in the subset only where
// their index fits 15 bits, and only one level down. The report font has
// some 50 000 glyphs, and CJK characters (and ℃) built of parts were drawn
// blank or in part. Marks every part of every glyph in use, at any depth.
void MarkCompositeParts(HPDF_Font font, const QString& fontFile) {
  HPDF_FontDef def = static_cast<HPDF_FontAttr>(font->attr)->fontdef;
  if (!def || def->type != HPDF_FONTDEF_TYPE_TRUETYPE) return;
  auto* tt = static_cast<HPDF_TTFontDefAttr>(def->attr);
  QFile file(fontFile);
  if (!file.open(QIODevice::ReadOnly)) return;
  const qint64 size = file.size();
  const uchar* data = file.map(0, size);
  if (!data) return;
  const qint64 unit = tt->header.index_to_loc_format == 0 ? 2 : 1;
  const auto place = [&](quint16 gid) {
    return tt->glyph_tbl.base_offset + unit * tt->glyph_tbl.offsets[gid];
  };
  std::vector<quint16> pending;
  for (quint16 gid = 0; gid < tt->num_glyphs; ++gid)
    if (tt->glyph_tbl.flgs[gid]) pending.push_back(gid);
  while (!pending.empty()) {
    const quint16 gid = pending.back();
    pending.pop_back();
    const qint64 start = place(gid);
    const qint64 end = std::min(place(gid + 1), size);  // loca holds num_glyphs + 1
    for (const quint16 part : GlyphParts(data, start, end)) {
      if (part >= tt->num_glyphs || tt->glyph_tbl.flgs[part]) continue;
      tt->glyph_tbl.flgs[part] = 1;
      pending.push_back(part);
    }
  }
}

HPDF_TTFontDefAttr TrueTypeOf(HPDF_Font font) {
  HPDF_FontDef def = static_cast<HPDF_FontAttr>(font->attr)->fontdef;
  if (!def || def->type != HPDF_FONTDEF_TYPE_TRUETYPE) return nullptr;
  return static_cast<HPDF_TTFontDefAttr>(def->attr);
}

bool GlyphUsed(HPDF_TTFontDefAttr tt, quint32 gid) {
  return gid == 0 || (gid < tt->num_glyphs && tt->glyph_tbl.flgs[gid]);
}

HPDF_TTFTable* FindTable(HPDF_TTFontDefAttr tt, const char* tag) {
  for (HPDF_UINT16 i = 0; i < tt->offset_tbl.num_tables; ++i) {
    HPDF_TTFTable* table = &tt->offset_tbl.table[i];
    if (std::memcmp(table->tag, tag, 4) == 0) return table;
  }
  return nullptr;
}

void Put32(uchar* at, quint32 value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uchar>(value >> (24 - 8 * i));
}

// The checksum of a table: its big-endian words added, the last one padded.
quint32 TableChecksum(const uchar* data, quint32 length) {
  quint32 sum = 0;
  for (quint32 i = 0; i < length; i += 4) {
    quint32 word = 0;
    for (quint32 k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? data[i + k] : 0);
    sum += word;
  }
  return sum;
}

// The names of the glyphs go: a post table of format 3 is its header alone.
void DropGlyphNames(QByteArray& file, HPDF_TTFTable* post) {
  constexpr quint32 kHeader = 32;
  if (!post || post->length < kHeader || post->offset + kHeader > quint32(file.size())) return;
  auto* at = reinterpret_cast<uchar*>(file.data()) + post->offset;
  Put32(at, 0x00030000);
  post->length = kHeader;
  post->check_sum = TableChecksum(at, kHeader);
}

// The metrics of glyphs not drawn are zeroed, which packs to nothing; the
// widths a reader uses are in the font dictionary.
void ZeroUnusedMetrics(QByteArray& file, HPDF_TTFontDefAttr tt, HPDF_TTFTable* hmtx) {
  if (!hmtx || hmtx->offset + hmtx->length > quint32(file.size())) return;
  auto* table = reinterpret_cast<uchar*>(file.data()) + hmtx->offset;
  const quint32 longMetrics = tt->num_h_metric;
  for (quint32 gid = 0; gid < tt->num_glyphs; ++gid) {
    if (GlyphUsed(tt, gid)) continue;
    const quint32 at = gid < longMetrics ? 4 * gid : 4 * longMetrics + 2 * (gid - longMetrics);
    const quint32 size = gid < longMetrics ? 4 : 2;
    if (at + size <= hmtx->length) std::memset(table + at, 0, size);
  }
  hmtx->check_sum = TableChecksum(table, hmtx->length);
}

// libharu embeds the font's glyph names and every glyph's metrics, some
// 250 KB packed for the report font, whatever the text. It reads the font
// file again when it writes the document: it is given a copy without them.
void TrimEmbeddedFont(HPDF_Doc doc, HPDF_Font font, const QString& fontFile) {
  HPDF_TTFontDefAttr tt = TrueTypeOf(font);
  if (!tt || !tt->stream) return;
  QFile file(fontFile);
  if (!file.open(QIODevice::ReadOnly)) return;
  QByteArray data = file.readAll();
  if (data.size() != file.size()) return;
  DropGlyphNames(data, FindTable(tt, "post"));
  ZeroUnusedMetrics(data, tt, FindTable(tt, "hmtx"));
  HPDF_Stream copy = HPDF_MemStream_New(doc->mmgr, 1 << 20);
  if (!copy) return;
  if (HPDF_Stream_Write(copy, reinterpret_cast<const HPDF_BYTE*>(data.constData()),
                        static_cast<HPDF_UINT>(data.size())) != HPDF_OK) {
    HPDF_Stream_Free(copy);
    return;
  }
  HPDF_Stream_Free(tt->stream);
  tt->stream = copy;
}

// The map from the codes of the text to glyphs covers every character of
// the font, 128 KB; codes whose glyph is not drawn map to glyph 0 instead.
// full keeps the map as the font gave it, for a later save.
void TrimGlyphMap(HPDF_Font font, std::vector<HPDF_BYTE>& full) {
  HPDF_TTFontDefAttr tt = TrueTypeOf(font);
  HPDF_Dict map = static_cast<HPDF_FontAttr>(font->attr)->map_stream;
  if (!tt || !map || !map->stream) return;
  HPDF_Stream stream = map->stream;
  if (full.empty()) {
    full.resize(HPDF_Stream_Size(stream));
    HPDF_UINT size = static_cast<HPDF_UINT>(full.size());
    if (size == 0 || HPDF_Stream_Seek(stream, 0, HPDF_SEEK_SET) != HPDF_OK ||
        HPDF_Stream_Read(stream, full.data(), &size) != HPDF_OK || size != full.size()) {
      full.clear();
      return;
    }
  }
  std::vector<HPDF_BYTE> codes = full;
  for (std::size_t i = 0; i + 1 < codes.size(); i += 2) {
    if (GlyphUsed(tt, static_cast<quint32>(codes[i] << 8 | codes[i + 1]))) continue;
    codes[i] = codes[i + 1] = 0;
  }
  HPDF_MemStream_FreeData(stream);
  HPDF_Stream_Write(stream, codes.data(), static_cast<HPDF_UINT>(codes.size()));
}

// Loads fontFile into doc for embedding; the font's name, or null.
const char* LoadFont(HPDF_Doc doc, const QString& fontFile) {
  if (fontFile.isEmpty() || !QFile::exists(fontFile)) return nullptr;
  const QByteArray path = QFile::encodeName(fontFile);
  if (fontFile.endsWith(QStringLiteral(".ttc"), Qt::CaseInsensitive))
    return HPDF_LoadTTFontFromFile2(doc, path.constData(), 0, HPDF_TRUE);
  return HPDF_LoadTTFontFromFile(doc, path.constData(), HPDF_TRUE);
}

// Writes a path point by point; a point equal to the one before is left out,
// as a segment of no length strokes nothing.
class PathWriter {
 public:
  explicit PathWriter(HPDF_Page page) : m_page(page) {}

  void To(int x, int y) {
    if (m_started && x == m_x && y == m_y) return;
    const auto px = static_cast<HPDF_REAL>(x);
    const auto py = static_cast<HPDF_REAL>(y);
    if (m_started) {
      HPDF_Page_LineTo(m_page, px, py);
    } else {
      HPDF_Page_MoveTo(m_page, px, py);
    }
    m_started = true;
    m_x = x;
    m_y = y;
  }

  void Column(const CurveColumn& c) {
    const StrokedColumnPath path = StrokedPath(c);
    for (int i = 0; i < path.size; ++i) To(c.x, path.y[static_cast<std::size_t>(i)]);
  }

 private:
  HPDF_Page m_page;
  bool m_started = false;
  int m_x = 0;
  int m_y = 0;
};

void WriteColumns(HPDF_Page page, const std::vector<std::pair<int, int>>& points) {
  PathWriter path(page);
  ColumnReducer columns;
  for (const auto& [x, y] : points) {
    if (const auto closed = columns.Add(x, y)) path.Column(*closed);
  }
  if (const auto closed = columns.Close()) path.Column(*closed);
}

void WriteEveryPoint(HPDF_Page page, const std::vector<std::pair<int, int>>& points) {
  HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(points.front().first),
                   static_cast<HPDF_REAL>(points.front().second));
  for (std::size_t i = 1; i < points.size(); ++i)
    HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(points[i].first),
                     static_cast<HPDF_REAL>(points[i].second));
}
}  // namespace

// One known path rather than a font lookup: a lookup always answers with
// some font, and one without these glyphs would make a report that shows
// boxes. The Debian package depends on fonts-wqy-microhei.
QString ReportFontPath() {
  const QString chosen = qEnvironmentVariable("KIV_REPORT_FONT");
  return chosen.isEmpty() ? QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
                          : chosen;
}

QString ReportFontFile() {
  const QString path = ReportFontPath();
  return QFile::exists(path) ? path : QString();
}

struct HpdfCanvas::Impl {
  HPDF_Doc doc = nullptr;
  HPDF_Font font = nullptr;
  HPDF_Page page = nullptr;
  double fontSize = 12;
  PolylinePoints polylinePoints = PolylinePoints::PerColumn;
  std::vector<HPDF_BYTE> fullGlyphMap;  // as the font gave it; see TrimGlyphMap
  QString fontFile;
  QString problem;
};

HpdfCanvas::HpdfCanvas() : HpdfCanvas(ReportFontPath()) {}

HpdfCanvas::HpdfCanvas(const QString& fontFile) : m_impl(std::make_unique<Impl>()) {
  m_impl->doc = HPDF_New(nullptr, nullptr);
  if (!m_impl->doc) {
    m_impl->problem = Text::tr("PDF文档无法创建");
    return;
  }
  HPDF_SetCompressionMode(m_impl->doc, HPDF_COMP_ALL);
  // A report mailed on names the program and version that made it.
  const std::string maker = std::string("KIV-7000 ") + kProgramVersion;
  HPDF_SetInfoAttr(m_impl->doc, HPDF_INFO_CREATOR, maker.c_str());
  HPDF_SetInfoAttr(m_impl->doc, HPDF_INFO_PRODUCER, maker.c_str());
  HPDF_UseUTFEncodings(m_impl->doc);
  const char* name = LoadFont(m_impl->doc, fontFile);
  HPDF_Font font = name ? HPDF_GetFont(m_impl->doc, name, "UTF-8") : nullptr;
  if (font && ReplaceUnicodeMap(font)) m_impl->font = font;
  m_impl->fontFile = fontFile;
  if (m_impl->font) return;
  m_impl->problem = QFile::exists(fontFile) ? Text::tr("字体文件无法载入：%1").arg(fontFile)
                                            : Text::tr("未找到字体文件 %1").arg(fontFile);
}

HpdfCanvas::~HpdfCanvas() {
  if (m_impl->doc) HPDF_Free(m_impl->doc);
}

bool HpdfCanvas::IsValid() const {
  return m_impl->doc && m_impl->font;
}

QString HpdfCanvas::Problem() const {
  return m_impl->problem;
}

// libharu writes an information string as given, in no encoding a reader
// knows for anything but ASCII. A hex string of UTF-16 with its byte-order
// mark is a PDF text string in any script.
void HpdfCanvas::SetTitle(const QString& title) {
  if (!m_impl->doc || !m_impl->doc->info) return;
  QByteArray utf16("\xFE\xFF", 2);
  for (const QChar c : title) {
    utf16 += static_cast<char>(c.unicode() >> 8);
    utf16 += static_cast<char>(c.unicode() & 0xFF);
  }
  HPDF_Binary value = HPDF_Binary_New(m_impl->doc->mmgr, reinterpret_cast<HPDF_BYTE*>(utf16.data()),
                                      static_cast<HPDF_UINT>(utf16.size()));
  if (value) HPDF_Dict_Add(m_impl->doc->info, "Title", value);
}

// libharu's own file output does not check the last write, so on a full disk
// it reports a file cut short as saved. The document is made in memory and
// written through the device, whose every write is checked.
bool HpdfCanvas::SaveTo(QIODevice& device) {
  if (!IsValid()) return false;
  MarkCompositeParts(m_impl->font, m_impl->fontFile);
  TrimEmbeddedFont(m_impl->doc, m_impl->font, m_impl->fontFile);
  TrimGlyphMap(m_impl->font, m_impl->fullGlyphMap);
  if (HPDF_SaveToStream(m_impl->doc) != HPDF_OK) return false;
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
  const QString drawn = DrawnText(text);
  // libharu has no call for marked content; the operators go straight into
  // the page's content, outside the text object.
  HPDF_Stream content = static_cast<HPDF_PageAttr>(m_impl->page->attr)->stream;
  const bool replaced = drawn != text;
  if (replaced) HPDF_Stream_WriteStr(content, ActualTextSpan(text).c_str());
  HPDF_Page_BeginText(m_impl->page);
  HPDF_Page_TextOut(m_impl->page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                    ToUtf8(drawn).constData());
  HPDF_Page_EndText(m_impl->page);
  if (replaced) HPDF_Stream_WriteStr(content, "EMC\n");
}

double HpdfCanvas::TextWidth(const QString& text) {
  if (!m_impl->page) return 0;
  return HPDF_Page_TextWidth(m_impl->page, ToUtf8(DrawnText(text)).constData());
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

void HpdfCanvas::SetPolylinePoints(PolylinePoints points) {
  m_impl->polylinePoints = points;
}

void HpdfCanvas::Polyline(const std::vector<std::pair<int, int>>& points) {
  if (!m_impl->page || points.empty()) return;
  if (m_impl->polylinePoints == PolylinePoints::PerColumn) {
    WriteColumns(m_impl->page, points);
  } else {
    WriteEveryPoint(m_impl->page, points);
  }
  HPDF_Page_Stroke(m_impl->page);
}
