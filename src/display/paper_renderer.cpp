// Drawings and perspectives as printed pages: each element once, as a line, a curve or text.
#include "display/paper_renderer.h"

#include "display/layer_shows.h"
#include "drawing/constants.h"
#include "platform/segment_clip.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kestrel {

namespace {

constexpr int GreyColour = 1, WhiteColour = 15;
constexpr Rgb Black{0, 0, 0};
// Lines are cut this far outside the page, so that absurd coordinates never reach the file
// while every line that crosses the page keeps its dash pattern where it was.
constexpr double Margin = 1000;
constexpr double DotRadius = 0.25;
// Texts larger than this (millimetres on paper) are no text anyone prints.
constexpr double MaxTextHeight = 2000;

// White paper: the preview's white (the colour of the most used pens on its black ground)
// prints black, and monochrome prints everything black.
Rgb inkOf(int palette, const PaperStyle& style) {
    if (style.monochrome || palette == WhiteColour) return Black;
    return paletteRgb(palette);
}

double penWidthOf(int pen, const PaperStyle& style) {
    return pen >= 0 && pen < static_cast<int>(style.penWidths.size()) ? style.penWidths[pen] : 0.25;
}

PaperPen penFor(int palette, int pen, const DashPattern& dash, const PaperStyle& style) {
    return {inkOf(palette, style), penWidthOf(pen, style), dash.dashes, dash.offset};
}

// Sets the pen only when it changes, so that a back-end can join strokes of one pen.
class Pens {
  public:
    explicit Pens(PaperSurface& s) : s_(s) {}
    void use(const PaperPen& pen) {
        if (set_ && pen == current_) return;
        current_ = pen, set_ = true;
        s_.setPen(pen);
    }

  private:
    PaperSurface& s_;
    PaperPen current_;
    bool set_ = false;
};

// The order in which elements of one pass are drawn: by colour, pen and line type, so that
// each run of one pen is one stroke; table order within a run.
struct Item {
    int key, index;
};

template <class Record>
std::vector<Item> ordered(const Record* records, int count, const LayerShows* shows, Shown pass) {
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
        const Record& r = records[i];
        if (shows && shows[0][r.layer] != pass) continue;
        const int colour = pass == greyed ? GreyColour : penColour(r.pen);
        items.push_back({(colour * 256 + r.pen) * 256 + r.lineType, i});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
    return items;
}

void lineOnPage(PaperSurface& s, const PaperPage& page, const LineRecord& l) {
    double ax = page.x(l.x1), ay = page.y(l.y1), bx = page.x(l.x2), by = page.y(l.y2);
    if (!clipSegment(ax, ay, bx, by, -Margin, -Margin, page.width + Margin, page.height + Margin))
        return;
    s.line(ax, ay, bx, by);
}

void drawLines(PaperSurface& s, Pens& pens, const PaperPage& page, const LineRecord* lines,
               int count, const LayerShows* shows, Shown pass, const PaperStyle& style) {
    for (const Item& it : ordered(lines, count, shows, pass)) {
        const LineRecord& l = lines[it.index];
        const std::optional<DashPattern> dash = dashPatternOf(l.lineType);
        if (!dash) continue;
        pens.use(penFor(pass == greyed ? GreyColour : penColour(l.pen), l.pen, *dash, style));
        lineOnPage(s, page, l);
    }
}

// The preview's ellipse, (cx + u cos T - v sin T, cy + u sin T + v cos T) with u = r cos t and
// v = k r sin t, seen with y pointing down: the tilt turns the other way and so does t.
void arcOnPage(PaperSurface& s, const PaperPage& page, const ArcRecord& a) {
    const double k = static_cast<double>(a.flatness) / 10000;
    const double r = a.radius * page.scale;
    const double cx = page.x(a.cx), cy = page.y(a.cy);
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !(r > 0)) return;
    const double reach = r * std::max(1.0, std::abs(k));
    if (cx + reach < -Margin || cx - reach > page.width + Margin || cy + reach < -Margin ||
        cy - reach > page.height + Margin)
        return;
    const double tilt = static_cast<double>(a.tilt) / 65536 * PI / 180;
    double from = static_cast<double>(a.startAngle) / 65536 * PI / 180;
    double to = static_cast<double>(a.endAngle) / 65536 * PI / 180;
    if (a.startAngle == a.endAngle) from = 0, to = 2 * PI;
    if (to < from) to += 2 * PI;
    s.arc({cx, cy, r, r * k, -tilt, -to, -from});
}

void drawArcs(PaperSurface& s, Pens& pens, const PaperPage& page, const DrawingTables& t,
              const LayerShows& shows, Shown pass, const PaperStyle& style) {
    const int count = std::clamp(t.ArcLast + 1, 0, static_cast<int>(t.ArcTable.size()));
    for (const Item& it : ordered(t.ArcTable.data(), count, &shows, pass)) {
        const ArcRecord& a = t.ArcTable[it.index];
        const std::optional<DashPattern> dash = dashPatternOf(a.lineType);
        if (!dash) continue;
        pens.use(penFor(pass == greyed ? GreyColour : penColour(a.pen), a.pen, *dash, style));
        arcOnPage(s, page, a);
    }
}

const TextStyle& styleOf(const DrawingTables& t, int style) {
    static const TextStyle none{};
    return style >= 0 && style < static_cast<int>(t.TextStyleTable.size()) ? t.TextStyleTable[style]
                                                                           : none;
}

// Upright characters one under the other down the base line, as the preview stacks them.
void stackedText(PaperSurface& s, const std::string& utf8, double x, double y, double h,
                 double along, Rgb ink) {
    std::size_t start = 0;
    for (int k = 0; start < utf8.size(); ++k) {
        std::size_t end = start + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        s.text(std::string_view(utf8).substr(start, end - start), x, y + h + k * along, 0, h, 0,
               ink);
        start = end;
    }
}

void textOnPage(PaperSurface& s, const PaperPage& page, const DrawingTables& t, int i, Rgb ink) {
    const TextRecord& x = t.TextTable[i];
    const double h = styleOf(t, x.style).attr3 / 10.0 * page.scale;
    const double x1 = page.x(x.x1), y1 = page.y(x.y1), x2 = page.x(x.x2), y2 = page.y(x.y2);
    if (!(h > 0 && h <= MaxTextHeight) || !std::isfinite(x1 + y1 + x2 + y2)) return;
    if (x1 < -Margin || x1 > page.width + Margin || y1 < -Margin || y1 > page.height + Margin)
        return;
    const std::string utf8 = sjisToUtf8(t.TextStrings[i]);
    if (utf8.empty()) return;
    const double dx = x2 - x1, dy = y2 - y1, length = std::hypot(dx, dy);
    const bool vertical = x.flags & 32;
    if (vertical && dx == 0 && dy > 0) {
        const int n = std::max(1, sjisCharCount(t.TextStrings[i]));
        return stackedText(s, utf8, x1, y1, h, length / n, ink);
    }
    s.text(utf8, x1, y1, std::atan2(dy, dx), h, length, ink);
}

void drawTexts(PaperSurface& s, const PaperPage& page, const DrawingTables& t,
               const LayerShows& shows, Shown pass, const PaperStyle& style) {
    const int count = std::clamp(t.TextLast + 1, 0, static_cast<int>(t.TextTable.size()));
    for (int i = 0; i < count; ++i) {
        if (shows[t.TextTable[i].layer] != pass) continue;
        const int pen = styleOf(t, t.TextTable[i].style).attr1;
        textOnPage(s, page, t, i, inkOf(pass == greyed ? GreyColour : penColour(pen), style));
    }
}

void drawPoints(PaperSurface& s, const PaperPage& page, const DrawingTables& t,
                const LayerShows& shows, Shown pass, const PaperStyle& style) {
    const int count = std::clamp(t.PointLast + 1, 0, static_cast<int>(t.PointTable.size()));
    for (int i = 0; i < count; ++i) {
        const PointRecord& p = t.PointTable[i];
        const double x = page.x(p.x), y = page.y(p.y);
        if (shows[p.layer] != pass || !std::isfinite(x + y)) continue;
        if (x < -Margin || x > page.width + Margin || y < -Margin || y > page.height + Margin)
            continue;
        s.dot(x, y, DotRadius, inkOf(pass == greyed ? GreyColour : penColour(p.pen), style));
    }
}

} // namespace

void drawDrawingPage(const DrawingTables& t, const PaperStyle& style, PaperSurface& s) {
    const PaperPage page = paperPageOf(t);
    const LayerShows shows = layerShows(t);
    s.beginPage(page.width, page.height);
    if (t.TextLast >= 0) s.textsFollow();
    Pens pens(s);
    const int lines = std::clamp(t.LineLast + 1, 0, static_cast<int>(t.LineTable.size()));
    // Greyed elements first, each kind in its turn, so that coloured ones lie over them.
    for (const Shown pass : {greyed, coloured}) {
        drawLines(s, pens, page, t.LineTable.data(), lines, &shows, pass, style);
        drawArcs(s, pens, page, t, shows, pass, style);
        drawTexts(s, page, t, shows, pass, style);
        drawPoints(s, page, t, shows, pass, style);
    }
    s.endPage();
}

void drawResultPage(const ModelTables& m, const DrawingTables& t, const PaperStyle& style,
                    PaperSurface& s) {
    const PaperPage page = paperPageOf(t);
    s.beginPage(page.width, page.height);
    Pens pens(s);
    const int count = m.Line3DLast == -1 ? 0 : std::clamp(m.PerspLineCount, 0, ResultCapacity);
    drawLines(s, pens, page, m.PerspLineTable.data(), count, nullptr, coloured, style);
    s.endPage();
}

void drawMessagePage(std::string_view utf8, PaperSurface& s) {
    constexpr double Width = 297, Height = 210, Left = 20, Top = 30, Size = 6, Pitch = 10;
    s.beginPage(Width, Height);
    double y = Top;
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        s.text(utf8.substr(0, end), Left, y, 0, Size, 0, Black);
        if (end == std::string_view::npos) break;
        utf8.remove_prefix(end + 1);
        y += Pitch;
    }
    s.endPage();
}

} // namespace kestrel
