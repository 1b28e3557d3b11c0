// The printed page of a drawing: paper size and scale from its header, pen widths, dashes.
#include "display/paper_page.h"

#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "messages/catalogue.h"

#include <charconv>
#include <cmath>

namespace kestrel {

namespace {

struct Sheet {
    double longSide, shortSide;
};
// A0-A4 in millimetres, by paper code.
constexpr std::array<Sheet, 5> Sheets = {
    {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}}};
constexpr int A0 = 0, A3 = 3;

std::optional<int> paperCodeOf(const std::string& field) {
    float code = 0;
    if (!parseLeadingNumber(field, code) || code != std::floor(code)) return std::nullopt;
    if (code == 10) return 5;
    if (code >= 0 && code <= 5) return static_cast<int>(code);
    return std::nullopt;
}

PaperPage pageOn(int sheet, double sheetWidth, double longSide, PaperNote note) {
    const Sheet& s = Sheets[sheet];
    return {s.longSide, s.shortSide, longSide / sheetWidth, note};
}

// Pattern lengths in preview pixels, turned into millimetres below.
struct PixelPattern {
    std::vector<double> dashes;
    double offset;
};

// A dashed line's period is half on, half off, beginning with a dash. A chain's period is
// centred on its dots, so a line begins half way through its long dash.
const std::array<std::optional<PixelPattern>, 10>& pixelPatterns() {
    static const std::array<std::optional<PixelPattern>, 10> patterns = {{
        std::nullopt,
        PixelPattern{{}, 0},
        PixelPattern{{3, 3}, 0},
        PixelPattern{{4, 4}, 0},
        PixelPattern{{5, 5}, 0},
        PixelPattern{{19, 4, 3, 4}, 9.5},
        PixelPattern{{18, 4, 4, 4}, 9},
        PixelPattern{{14, 3, 3.5, 3, 3.5, 3}, 7},
        PixelPattern{{14, 3, 3.5, 3, 3.5, 3}, 7},
        PixelPattern{{3, 3}, 0},
    }};
    return patterns;
}

} // namespace

PaperPage paperPageOf(const DrawingTables& t) {
    float w = 0;
    const bool widthOk =
        parseLeadingNumber(t.HeaderLines[jwc::SheetWidthField], w) && w > 0 && std::isfinite(w);
    const std::optional<int> code = paperCodeOf(t.HeaderLines[jwc::PaperCodeField]);
    if (!widthOk) return {Sheets[A3].longSide, Sheets[A3].shortSide, 1, PaperNote::noPaper};
    if (!code) return pageOn(A3, w, Sheets[A3].longSide, PaperNote::noPaper);
    // Paper code 5 (also written 10) is a 10 m sheet that no printer takes.
    if (*code == 5) return pageOn(A0, w, Sheets[A0].longSide, PaperNote::fittedToA0);
    return pageOn(*code, w, Sheets[*code].longSide, PaperNote::none);
}

std::string_view paperNoteText(PaperNote note) {
    switch (note) {
    case PaperNote::fittedToA0:
        return FittedToA0Note;
    case PaperNote::noPaper:
        return NoPaperNote;
    case PaperNote::none:
        break;
    }
    return {};
}

PenWidths defaultPenWidths() {
    PenWidths w;
    w.fill(0.25);
    constexpr std::array<double, 9> byPen = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 0.18, 0.25, 0.35};
    for (std::size_t i = 0; i < byPen.size(); ++i) w[i + 1] = byPen[i];
    return w;
}

std::optional<PenWidths> parsePenWidths(std::string_view list) {
    PenWidths widths = defaultPenWidths();
    std::size_t pen = 1;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        double mm = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), mm);
        if (item.empty() || error != std::errc() || end != item.data() + item.size()) return {};
        if (!(mm > 0 && mm <= 10) || pen >= widths.size()) return {};
        widths[pen++] = mm;
        if (comma == std::string_view::npos) return widths;
        list.remove_prefix(comma + 1);
    }
}

std::optional<DashPattern> dashPatternOf(int lineType) {
    if (lineType < 0 || lineType >= static_cast<int>(pixelPatterns().size())) return {};
    const std::optional<PixelPattern>& p = pixelPatterns()[lineType];
    if (!p) return {};
    DashPattern mm{{}, p->offset * PatternMmPerPixel};
    for (double d : p->dashes) mm.dashes.push_back(d * PatternMmPerPixel);
    return mm;
}

} // namespace kestrel
