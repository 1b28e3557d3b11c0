// Printed pages as a PDF of our own: page space in hundredths of a millimetre, so that every
// coordinate is a short integer; one path per pen run with the format's own dashes; curves as
// Bézier pieces; texts as glyphs of an embedded TrueType subset with a map back to characters.
#include "platform/pdf_paper_surface.h"

#include "platform/decimal_text.h"
#include "platform/paper_ellipse.h"
#include "platform/paper_font.h"
#include "platform/utf8_decode.h"

#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kestrel {

namespace {

constexpr double Units = 100; // page units a millimetre
constexpr double PointsPerMm = 72 / 25.4;
constexpr const char* FontFamily = "IPAPGothic";
constexpr int CatalogObject = 1, PagesObject = 2, InfoObject = 3;
// Past this (a hundred metres on paper) a coordinate is no drawing anyone prints; keeping
// within it keeps every number a 32-bit integer.
constexpr double FarthestUnits = 1e7;
// A Bézier piece of a circle strays from it by about 2.7e-4 of the radius over a quarter turn,
// growing with the sixth power of its angle; pieces stay within this many millimetres.
constexpr double CurveTolerance = 0.005;
constexpr int MostCurvePieces = 64;
// How far a text's characters may be pushed together or apart to fill its base line.
constexpr double MinSpread = 0.1, MaxSpread = 100;

void put(std::string& s, long long v) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    s.append(buffer, static_cast<std::size_t>(end - buffer));
}

// A number with at most `decimals` places and no trailing zeros.
void put(std::string& s, double v, int decimals) {
    appendDecimal(s, v, decimals);
}

long long unitsOf(double mm) {
    return std::llround(std::clamp(mm * Units, -FarthestUnits, FarthestUnits));
}

void putPoint(std::string& s, double x, double y) {
    char buffer[48];
    char* p = std::to_chars(buffer, buffer + 22, unitsOf(x)).ptr;
    *p++ = ' ';
    p = std::to_chars(p, p + 22, unitsOf(y)).ptr;
    s.append(buffer, static_cast<std::size_t>(p - buffer));
}

void putColour(std::string& s, Rgb c, const char* op) {
    put(s, c.r / 255.0, 3), s += ' ', put(s, c.g / 255.0, 3), s += ' ', put(s, c.b / 255.0, 3);
    s += op;
}

// libdeflate's fastest level: the content is short integers, which it packs as well as zlib's
// level 1 in about a third of the time (paper_bench's BM_PaperPdfOwn).
std::string deflated(const std::string& data) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    if (!c) return {};
    std::string out(libdeflate_zlib_compress_bound(c, data.size()), '\0');
    const std::size_t size =
        libdeflate_zlib_compress(c, data.data(), data.size(), out.data(), out.size());
    libdeflate_free_compressor(c);
    out.resize(size);
    return out;
}

void putHex4(std::string& s, unsigned v) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) s += Digits[(v >> shift) & 15];
}

// A character as UTF-16 in hex, as a ToUnicode map writes it.
void putUtf16(std::string& s, char32_t c) {
    if (c < 0x10000) return putHex4(s, c);
    c -= 0x10000;
    putHex4(s, 0xD800 + (c >> 10)), putHex4(s, 0xDC00 + (c & 0x3FF));
}

int curvePieces(double radius, double sweep) {
    const double ratio = CurveTolerance / (2.7e-4 * std::max(radius, 1e-9));
    const double widest = std::min(M_PI / 2, M_PI / 2 * std::pow(ratio, 1.0 / 6));
    return std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / widest)), 1, MostCurvePieces);
}

// The glyphs' start points, in thousandths of the font size, spread so that the last glyph
// ends at width (the same unit) when width > 0.
std::vector<double> glyphStarts(const std::vector<PaperGlyph>& glyphs, double width) {
    std::vector<double> starts;
    double x = 0;
    for (const PaperGlyph& g : glyphs) starts.push_back(x), x += g.width;
    const double lastStart = starts.back(), lastAdvance = glyphs.back().width;
    if (glyphs.size() < 2 || !(width > 0) || !(lastStart > 0)) return starts;
    const double k = std::clamp((width - lastAdvance) / lastStart, MinSpread, MaxSpread);
    for (double& s : starts) s *= k;
    return starts;
}

} // namespace

// Deflating a full page's content whole after drawing it was a third of its time; deflate's
// window is 32 KiB, so pieces of a hundred kilobytes pack as tightly as the whole would.
PdfPaperSurface::PdfPaperSurface(std::size_t pieceBytes) : pieceBytes_(pieceBytes) {
    out_ = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    offsets_.assign(InfoObject + 1, 0);
}

PdfPaperSurface::~PdfPaperSurface() = default;

int PdfPaperSurface::newObject() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size() - 1);
}

void PdfPaperSurface::beginObject(int id) {
    offsets_[static_cast<std::size_t>(id)] = out_.size();
    put(out_, id), out_ += " 0 obj\n";
}

PdfPaperSurface::Packed PdfPaperSurface::packedOf(std::string data) {
    std::string packed = deflated(data);
    if (packed.empty() && !data.empty()) return {std::move(data), false};
    return {std::move(packed), true};
}

void PdfPaperSurface::writeStream(int id, const std::string& data, const std::string& extra) {
    writePacked(id, packedOf(data), extra);
}

void PdfPaperSurface::writePacked(int id, const Packed& packed, const std::string& extra) {
    beginObject(id);
    out_ += "<< /Length ", put(out_, static_cast<long long>(packed.bytes.size()));
    if (packed.flate) out_ += " /Filter /FlateDecode";
    out_ += extra + " >>\nstream\n";
    out_ += packed.bytes;
    out_ += "\nendstream\nendobj\n";
}

void PdfPaperSurface::beginPage(double widthMm, double heightMm) {
    if (pageOpen_) endPage();
    pages_.push_back({widthMm * PointsPerMm, heightMm * PointsPerMm, {newObject()}});
    pageOpen_ = true;
    content_.clear();
    pieces_.clear();
    // Millimetres from the top-left corner, y downwards, in hundredths.
    put(content_, PointsPerMm / Units, 10), content_ += " 0 0 ";
    put(content_, -PointsPerMm / Units, 10), content_ += " 0 ";
    put(content_, pages_.back().heightPt, 4), content_ += " cm 1 j\n";
    run_ = Run::None, penWritten_ = false;
    stroke_ = fill_ = Rgb{0, 0, 0};
}

void PdfPaperSurface::endPage() {
    if (!pageOpen_) return;
    endRun();
    // The font is cut down while the page's last pieces are deflated; the document's end takes
    // the cut when no later page used another glyph.
    if (font_ && font_->used() && font_->usedGlyphs().size() != subsetGlyphs_) {
        subsetComing_ = font_->subsetAhead();
        subsetGlyphs_ = font_->usedGlyphs().size();
    }
    const std::vector<int>& ids = pages_.back().contents;
    for (std::size_t i = 0; i < pieces_.size(); ++i) writePacked(ids[i], pieces_[i].get(), {});
    pieces_.clear();
    writeStream(ids.back(), content_);
    content_.clear();
    pageOpen_ = false;
}

// A reader joins a page's streams into one before reading them, so a piece may end between
// any two operations, within a path too: ending the path there would paint the pieces'
// overlapping edges twice.
void PdfPaperSurface::cutWhenLong() {
    if (content_.size() < pieceBytes_) return;
    pieces_.push_back(std::async(std::launch::async, packedOf, std::move(content_)));
    content_ = std::string();
    content_.reserve(pieceBytes_ + pieceBytes_ / 8);
    pages_.back().contents.push_back(newObject());
}

void PdfPaperSurface::endRun() {
    if (run_ == Run::Stroke) content_ += "S\n";
    if (run_ == Run::Dots) content_ += "S\n";
    run_ = Run::None;
}

void PdfPaperSurface::strokeColour(Rgb c) {
    if (c == stroke_) return;
    stroke_ = c;
    putColour(content_, c, " RG\n");
}

void PdfPaperSurface::fillColour(Rgb c) {
    if (c == fill_) return;
    fill_ = c;
    putColour(content_, c, " rg\n");
}

void PdfPaperSurface::setPen(const PaperPen& pen) {
    if (penWritten_ && pen == pen_) return;
    if (run_ == Run::Stroke) endRun();
    pen_ = pen;
    penWritten_ = false;
}

// Starts a stroke run in the current pen, writing the pen first when it changed.
void PdfPaperSurface::point(double x, double y) {
    if (run_ != Run::Stroke) {
        endRun();
        run_ = Run::Stroke;
    }
    if (!penWritten_) {
        put(content_, pen_.width * Units, 2), content_ += " w [";
        for (std::size_t i = 0; i < pen_.dashes.size(); ++i)
            content_ += i ? " " : "", put(content_, pen_.dashes[i] * Units, 2);
        content_ += "] ", put(content_, pen_.dashOffset * Units, 2);
        // Dashes keep their lengths with flat ends; solid lines meet without gaps with round ones.
        content_ += pen_.dashes.empty() ? " d 1 J\n" : " d 0 J\n";
        penWritten_ = true;
    }
    strokeColour(pen_.colour);
    putPoint(content_, x, y);
}

void PdfPaperSurface::line(double x1, double y1, double x2, double y2) {
    if (!pageOpen_ || !std::isfinite(x1 + y1 + x2 + y2)) return;
    cutWhenLong();
    point(x1, y1), content_ += " m ";
    putPoint(content_, x2, y2), content_ += " l\n";
}

void PdfPaperSurface::arc(const PaperArc& a) {
    if (!pageOpen_ || !std::isfinite(a.cx + a.cy + a.rx + a.ry + a.tilt + a.start + a.end)) return;
    if (!(std::abs(a.rx) > 0)) return;
    cutWhenLong();
    const PaperEllipse e{a};
    const int n = curvePieces(std::max(std::abs(a.rx), std::abs(a.ry)), a.end - a.start);
    const double step = (a.end - a.start) / n, k = 4.0 / 3 * std::tan(step / 4);
    double x, y, dx, dy;
    e.at(a.start, x, y);
    point(x, y), content_ += " m\n";
    for (int i = 1; i <= n; ++i) {
        const double t0 = a.start + step * (i - 1), t1 = i == n ? a.end : a.start + step * i;
        e.at(t0, x, y), e.slope(t0, dx, dy);
        putPoint(content_, x + k * dx, y + k * dy), content_ += ' ';
        e.at(t1, x, y), e.slope(t1, dx, dy);
        putPoint(content_, x - k * dx, y - k * dy), content_ += ' ';
        putPoint(content_, x, y), content_ += " c\n";
    }
}

// A dot is a stroke of no length with round caps, which a PDF reader paints as a disc of the
// pen's width: a sixth of the bytes of a filled circle. Dots of one size and colour in a row
// are one path.
void PdfPaperSurface::dot(double x, double y, double radius, Rgb colour) {
    if (!pageOpen_ || !std::isfinite(x + y + radius) || !(radius > 0)) return;
    cutWhenLong();
    if (run_ != Run::Dots || colour != stroke_ || radius != dotRadius_) {
        endRun();
        run_ = Run::Dots, dotRadius_ = radius;
        put(content_, 2 * radius * Units, 2), content_ += " w [] 0 d 1 J\n";
        penWritten_ = false;
        strokeColour(colour);
    }
    putPoint(content_, x, y), content_ += " m ";
    putPoint(content_, x, y), content_ += " l\n";
}

void PdfPaperSurface::textsFollow() {
    if (!fontLooked_ && !fontComing_.valid()) fontComing_ = openAhead(FontFamily);
}

// Glyphs keep the font's shapes and are spread along the base line to its width, each start
// moved by a TJ adjustment; the text matrix turns the glyphs upright in y-down page space.
void PdfPaperSurface::text(std::string_view utf8, double x, double y, double angle, double height,
                           double width, Rgb colour) {
    if (!pageOpen_ || !std::isfinite(x + y + angle + height + width) || !(height > 0)) return;
    const std::optional<std::u32string> chars = decodeUtf8(utf8);
    if (!chars || chars->empty()) return;
    if (!fontLooked_)
        font_ = fontComing_.valid() ? fontComing_.get() : PaperFont::open(FontFamily),
        fontLooked_ = true;
    if (!font_) return;
    if (!fontObject_) fontObject_ = newObject();
    std::vector<PaperGlyph> glyphs;
    for (const char32_t c : *chars) glyphs.push_back(font_->glyph(c));
    const std::vector<double> starts = glyphStarts(glyphs, width / height * 1000);
    cutWhenLong();
    endRun();
    fillColour(colour);
    content_ += "BT /F1 ", put(content_, height * Units, 2), content_ += " Tf ";
    const double c = std::cos(angle), s = std::sin(angle);
    put(content_, c, 5), content_ += ' ', put(content_, s, 5), content_ += ' ';
    put(content_, s, 5), content_ += ' ', put(content_, -c, 5), content_ += ' ';
    putPoint(content_, x, y), content_ += " Tm [<";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (i > 0) {
            const double gap = starts[i] - starts[i - 1] - glyphs[i - 1].width;
            if (std::abs(gap) >= 0.05) content_ += "> ", put(content_, -gap, 1), content_ += " <";
        }
        putHex4(content_, glyphs[i].id);
    }
    content_ += ">] TJ ET\n";
}

void PdfPaperSurface::writeFont() {
    const bool cutAhead = subsetComing_.valid() && subsetGlyphs_ == font_->usedGlyphs().size();
    const std::string subset = cutAhead ? subsetComing_.get() : font_->subset();
    const int descendant = newObject(), descriptor = newObject(), toUnicode = newObject();
    const int file = subset.empty() ? 0 : newObject();
    // The subset's tag: six capitals from the glyphs it holds.
    std::uint32_t hash = 2166136261u;
    for (const auto& [id, c] : font_->usedGlyphs()) hash = (hash ^ id) * 16777619u;
    std::string name;
    for (int i = 0; i < 6; ++i) name += static_cast<char>('A' + hash % 26), hash /= 26;
    name += '+' + font_->postScriptName();

    beginObject(fontObject_);
    out_ += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
            " /Encoding /Identity-H /DescendantFonts [";
    put(out_, descendant), out_ += " 0 R] /ToUnicode ", put(out_, toUnicode);
    out_ += " 0 R >>\nendobj\n";

    beginObject(descendant);
    out_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
            " /FontDescriptor ";
    put(out_, descriptor), out_ += " 0 R /CIDToGIDMap /Identity /DW 1000 /W [";
    for (const auto& [id, c] : font_->usedGlyphs())
        put(out_, id), out_ += " [", put(out_, font_->width(id)), out_ += "] ";
    out_ += "] >>\nendobj\n";

    const PaperFontMetrics& m = font_->metrics();
    beginObject(descriptor);
    out_ += "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [";
    put(out_, m.xMin), out_ += ' ', put(out_, m.yMin), out_ += ' ', put(out_, m.xMax);
    out_ += ' ', put(out_, m.yMax), out_ += "] /ItalicAngle 0 /Ascent ", put(out_, m.ascent);
    out_ += " /Descent ", put(out_, m.descent), out_ += " /CapHeight ", put(out_, m.ascent);
    out_ += " /StemV 80";
    if (!subset.empty()) out_ += " /FontFile2 ", put(out_, file), out_ += " 0 R";
    out_ += " >>\nendobj\n";
    std::string length1 = " /Length1 ";
    put(length1, static_cast<long long>(subset.size()));
    if (!subset.empty()) writeStream(file, subset, length1);

    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<std::uint16_t, char32_t>> pairs;
    for (const auto& [id, c] : font_->usedGlyphs())
        if (id != 0) pairs.push_back({id, c});
    // A map block holds at most a hundred entries.
    for (std::size_t i = 0; i < pairs.size(); i += 100) {
        const std::size_t n = std::min<std::size_t>(100, pairs.size() - i);
        put(map, static_cast<long long>(n)), map += " beginbfchar\n";
        for (std::size_t k = i; k < i + n; ++k) {
            map += '<', putHex4(map, pairs[k].first), map += "> <";
            putUtf16(map, pairs[k].second), map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    writeStream(toUnicode, map);
}

void PdfPaperSurface::writePages() {
    std::vector<int> ids;
    for (const Page& p : pages_) {
        const int id = newObject();
        ids.push_back(id);
        beginObject(id);
        out_ += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        put(out_, p.widthPt, 4), out_ += ' ', put(out_, p.heightPt, 4), out_ += "] /Resources <<";
        if (fontObject_) out_ += " /Font << /F1 ", put(out_, fontObject_), out_ += " 0 R >>";
        out_ += " >> /Contents ";
        if (p.contents.size() > 1) out_ += '[';
        for (std::size_t i = 0; i < p.contents.size(); ++i)
            out_ += i ? " " : "", put(out_, p.contents[i]), out_ += " 0 R";
        if (p.contents.size() > 1) out_ += ']';
        out_ += " >>\nendobj\n";
    }
    beginObject(PagesObject);
    out_ += "<< /Type /Pages /Kids [";
    for (const int id : ids) put(out_, id), out_ += " 0 R ";
    out_ += "] /Count ", put(out_, static_cast<long long>(ids.size())), out_ += " >>\nendobj\n";
}

bool PdfPaperSurface::finish(std::string& bytes) {
    if (pageOpen_) endPage();
    if (pages_.empty()) return false;
    if (fontObject_) writeFont();
    writePages();
    beginObject(CatalogObject);
    out_ += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    beginObject(InfoObject);
    out_ += "<< /Creator (KESTREL) /Producer (KESTREL) >>\nendobj\n";
    const std::size_t xref = out_.size();
    out_ += "xref\n0 ", put(out_, static_cast<long long>(offsets_.size()));
    out_ += "\n0000000000 65535 f \n";
    for (std::size_t id = 1; id < offsets_.size(); ++id) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[id]);
        out_ += entry;
    }
    out_ += "trailer\n<< /Size ", put(out_, static_cast<long long>(offsets_.size()));
    out_ += " /Root 1 0 R /Info 3 0 R >>\nstartxref\n";
    put(out_, static_cast<long long>(xref)), out_ += "\n%%EOF\n";
    bytes = std::move(out_);
    out_.clear();
    return true;
}

} // namespace kestrel
