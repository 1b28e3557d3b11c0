// A printed page as SVG of our own: millimetres as the user unit, numbers to a micrometre, one
// path per pen run with the format's dashes, true elliptical arcs, and texts a reader can select.
#include "platform/svg_paper_surface.h"

#include "platform/decimal_text.h"
#include "platform/paper_ellipse.h"
#include "platform/paper_font.h"
#include "platform/utf8_decode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kestrel {

namespace {

constexpr const char* FontFamily = "IPAPGothic";
// Past this (a hundred metres on paper) a coordinate is no drawing anyone prints.
constexpr double FarthestMm = 1e5;
// An ellipse flatter than this is drawn as chords: an SVG arc of no height is a straight line.
constexpr double FlattestRatio = 1e-6;
constexpr int FlatChords = 64;
// How far a text's characters may be pushed together (of their mean advance) or apart (of
// the text's height) to fill its base line.
constexpr double MostSqueeze = 0.9, MostSpread = 100;

// A number to `decimals` places without trailing zeros, as Cairo's SVG writes them.
void put(std::string& s, double v, int decimals = 3) {
    appendDecimal(s, std::isfinite(v) ? std::clamp(v, -FarthestMm, FarthestMm) : 0, decimals);
}

void putPoint(std::string& s, double x, double y) {
    put(s, x), s += ' ', put(s, y), s += ' ';
}

void putColour(std::string& s, Rgb c) {
    s += "rgb(", put(s, c.r * 100 / 255.0, 6), s += "%,", put(s, c.g * 100 / 255.0, 6);
    s += "%,", put(s, c.b * 100 / 255.0, 6), s += "%)";
}

// XML text: the markup characters escaped, the control characters XML cannot hold dropped.
void putEscaped(std::string& s, std::string_view utf8) {
    for (const char c : utf8) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '&')
            s += "&amp;";
        else if (c == '<')
            s += "&lt;";
        else if (c == '>')
            s += "&gt;";
        else if (b >= 0x20 || c == '\t')
            s += c;
    }
}

} // namespace

SvgPaperSurface::SvgPaperSurface() = default;
SvgPaperSurface::~SvgPaperSurface() = default;

void SvgPaperSurface::beginPage(double widthMm, double heightMm) {
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    put(out_, widthMm), out_ += "mm\" height=\"", put(out_, heightMm);
    out_ += "mm\" viewBox=\"0 0 ", put(out_, widthMm), out_ += ' ', put(out_, heightMm);
    out_ += "\" version=\"1.1\" xml:space=\"preserve\">\n<rect x=\"0\" y=\"0\" width=\"";
    put(out_, widthMm), out_ += "\" height=\"", put(out_, heightMm);
    out_ += "\" style=\"fill:rgb(100%,100%,100%);fill-opacity:1;stroke:none;\"/>\n";
    pageOpen_ = paged_ = true;
    run_ = Run::None;
}

void SvgPaperSurface::endPage() {
    if (!pageOpen_) return;
    endRun();
    pageOpen_ = false;
}

void SvgPaperSurface::endRun() {
    if (run_ != Run::None) out_ += "\"/>\n";
    run_ = Run::None;
}

void SvgPaperSurface::setPen(const PaperPen& pen) {
    if (pen == pen_) return;
    if (run_ == Run::Stroke) endRun();
    pen_ = pen;
}

// Opens a path in the current pen unless one is open.
void SvgPaperSurface::strokeRun() {
    if (run_ == Run::Stroke) return;
    endRun();
    run_ = Run::Stroke;
    out_ += "<path style=\"fill:none;stroke-width:", put(out_, pen_.width);
    // Dashes keep their lengths with flat ends; solid lines meet without gaps with round ones.
    out_ += pen_.dashes.empty() ? ";stroke-linecap:round" : ";stroke-linecap:butt";
    out_ += ";stroke-linejoin:round;stroke:", putColour(out_, pen_.colour);
    out_ += ";stroke-opacity:1;";
    if (!pen_.dashes.empty()) {
        out_ += "stroke-dasharray:";
        for (std::size_t i = 0; i < pen_.dashes.size(); ++i)
            out_ += i ? "," : "", put(out_, pen_.dashes[i]);
        out_ += ';';
        if (pen_.dashOffset != 0)
            out_ += "stroke-dashoffset:", put(out_, pen_.dashOffset), out_ += ';';
    }
    out_ += "stroke-miterlimit:10;\" d=\"";
}

void SvgPaperSurface::line(double x1, double y1, double x2, double y2) {
    if (!pageOpen_ || !std::isfinite(x1 + y1 + x2 + y2)) return;
    strokeRun();
    out_ += "M ", putPoint(out_, x1, y1), out_ += "L ", putPoint(out_, x2, y2);
}

// An arc of at most half a turn per piece, so that the large-arc flag is never needed; the
// parameter grows in the direction SVG calls positive when the second half-axis is.
void SvgPaperSurface::arc(const PaperArc& a) {
    if (!pageOpen_ || !std::isfinite(a.cx + a.cy + a.rx + a.ry + a.tilt + a.start + a.end)) return;
    const double rx = std::abs(a.rx), ry = std::abs(a.ry);
    if (!(rx > 0)) return;
    strokeRun();
    const PaperEllipse e{a};
    double x, y;
    e.at(a.start, x, y);
    out_ += "M ", putPoint(out_, x, y);
    if (ry < rx * FlattestRatio) {
        for (int i = 1; i <= FlatChords; ++i) {
            e.at(a.start + (a.end - a.start) * i / FlatChords, x, y);
            out_ += "L ", putPoint(out_, x, y);
        }
        return;
    }
    const int pieces = std::max(1, static_cast<int>(std::ceil((a.end - a.start) / M_PI - 1e-9)));
    const bool positive = (a.rx > 0) == (a.ry > 0);
    for (int i = 1; i <= pieces; ++i) {
        e.at(i == pieces ? a.end : a.start + (a.end - a.start) * i / pieces, x, y);
        out_ += "A ", put(out_, rx), out_ += ' ', put(out_, ry), out_ += ' ';
        put(out_, a.tilt * 180 / M_PI), out_ += positive ? " 0 1 " : " 0 0 ";
        putPoint(out_, x, y);
    }
}

// Dots of one colour in a row are one filled path of two half circles each.
void SvgPaperSurface::dot(double x, double y, double radius, Rgb colour) {
    if (!pageOpen_ || !std::isfinite(x + y + radius) || !(radius > 0)) return;
    if (run_ != Run::Fill || colour != fill_) {
        endRun();
        run_ = Run::Fill, fill_ = colour;
        out_ += "<path style=\"stroke:none;fill-rule:nonzero;fill:", putColour(out_, colour);
        out_ += ";fill-opacity:1;\" d=\"";
    }
    std::string r;
    put(r, radius), r += ' ', put(r, radius), r += " 0 1 1 ";
    out_ += "M ", putPoint(out_, x - radius, y);
    out_ += "A " + r, putPoint(out_, x + radius, y);
    out_ += "A " + r, putPoint(out_, x - radius, y), out_ += "Z ";
}

// The extra space between characters that makes the last one end at width, from the font's
// own advances; 0 when the text is one character or the font is not there.
double SvgPaperSurface::letterSpacing(const std::u32string& chars, double height, double width) {
    if (chars.size() < 2 || !(width > 0)) return 0;
    if (!fontLooked_)
        font_ = fontComing_.valid() ? fontComing_.get() : PaperFont::open(FontFamily),
        fontLooked_ = true;
    if (!font_) return 0;
    double advance = 0;
    for (const char32_t c : chars) advance += font_->glyph(c).width * height / 1000;
    const double gaps = static_cast<double>(chars.size() - 1);
    const double least = -MostSqueeze * advance / static_cast<double>(chars.size());
    return std::clamp((width - advance) / gaps, least, MostSpread * height);
}

void SvgPaperSurface::textsFollow() {
    if (!fontLooked_ && !fontComing_.valid()) fontComing_ = openAhead(FontFamily);
}

void SvgPaperSurface::text(std::string_view utf8, double x, double y, double angle, double height,
                           double width, Rgb colour) {
    if (!pageOpen_ || !std::isfinite(x + y + angle + height + width) || !(height > 0)) return;
    const std::optional<std::u32string> chars = decodeUtf8(utf8);
    if (!chars || chars->empty()) return;
    endRun();
    out_ += "<text ";
    if (angle == 0) {
        out_ += "x=\"", put(out_, x), out_ += "\" y=\"", put(out_, y), out_ += '"';
    } else {
        out_ += "transform=\"translate(", put(out_, x), out_ += ' ', put(out_, y);
        out_ += ") rotate(", put(out_, angle * 180 / M_PI), out_ += ")\"";
    }
    out_ += " font-family=\"";
    out_ += FontFamily;
    out_ += "\" font-size=\"", put(out_, height), out_ += '"';
    const double spacing = letterSpacing(*chars, height, width);
    if (std::abs(spacing) >= 0.001) out_ += " letter-spacing=\"", put(out_, spacing), out_ += '"';
    out_ += " style=\"fill:", putColour(out_, colour), out_ += ";\">";
    putEscaped(out_, utf8);
    out_ += "</text>\n";
}

bool SvgPaperSurface::finish(std::string& bytes) {
    if (!paged_) return false;
    endPage();
    out_ += "</svg>\n";
    bytes = std::move(out_);
    out_.clear();
    paged_ = false;
    return true;
}

} // namespace kestrel
