// The places named after the execute command's messages, found again in the drawing's tables.
#include "perspective/conversion_places.h"

#include "drawing/jwc_format.h"
#include "messages/catalogue.h"
#include "model/builder_support.h"
#include "model/layer_pairs.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace kestrel {
namespace {

// The origin points as the conductor's walk meets them: the first on each layer, and the
// point that made the walk stop (a second one on either layer).
struct OriginScan {
    std::optional<PointRecord> right, left, second;
};

// Stops at the first duplicate, so a side left empty may still have a point further on in the
// table. Callers that tell a missing point from a double one must therefore look at `second`
// first.
OriginScan scanOrigins(const DrawingTables& t) {
    OriginScan s;
    const int last = model::pointLast(t);
    for (int i = 0; i <= last; ++i) {
        const PointRecord& p = t.PointTable[i];
        if (p.layer != RightOriginLayer && p.layer != LeftOriginLayer) continue;
        // Bound by reference, so the assignment at the end of the loop body fills the field in s
        // itself.
        auto& first = p.layer == RightOriginLayer ? s.right : s.left;
        if (first) {
            s.second = p;
            break;
        }
        first = p;
    }
    return s;
}

std::string pointOn(const PointRecord& p) {
    return place_text::pointOnLayer(layerName(p.layer), pointText(p.x, p.y));
}

} // namespace

std::string layerName(int code) {
    static const char digits[] = "0123456789ABCDEF";
    // The masks keep both indices within the sixteen digits, whatever code comes in.
    const int group = layerGroup(code) & 15, layer = layerNumber(code) & 15;
    return std::string{digits[group], '-', digits[layer]};
}

std::string shortNumber(float v) {
    if (!std::isfinite(v)) return v != v ? "NaN" : (v > 0 ? "inf" : "-inf");
    // The largest float has 39 digits before the point; with sign, point and three decimals it
    // still fits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    // The format always writes a decimal point, so stripping zeros cannot eat into the whole part:
    // "50.050" becomes "50.05", and "100.000" becomes "100." and then "100".
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0004 prints as "-0.000" and is stripped to "-0".
    return s == "-0" ? "0" : s;
}

std::string pointText(float x, float y) {
    return "(" + shortNumber(x) + ", " + shortNumber(y) + ")";
}

std::string lineText(const LineRecord& r) {
    return pointText(r.x1, r.y1) + "-" + pointText(r.x2, r.y2);
}

std::string pairName(int pair) {
    const int left = leftCodeOfPair(pair);
    return place_text::pairName(layerName(left), layerName(left + 8));
}

std::string originPointsPlace(const DrawingTables& t) {
    const OriginScan s = scanOrigins(t);
    if (s.second) {
        // The scan sets `second` only after the first point of the same layer is stored, so the
        // optional read here is filled.
        const PointRecord& first = s.second->layer == RightOriginLayer ? *s.right : *s.left;
        return place_text::twoPointsOnLayer(layerName(s.second->layer), pointText(first.x, first.y),
                                            pointText(s.second->x, s.second->y));
    }
    if (s.right && !s.left) return place_text::noPointOnLayer("2-0", pointOn(*s.right));
    if (s.left && !s.right) return place_text::noPointOnLayer("2-8", pointOn(*s.left));
    if (!s.right || !s.left) return {};
    // Both points exist by now, which leaves their heights as the cause: y of 10 and 12.5 are
    // reported as 2.5 apart.
    return place_text::originHeightsDiffer(pointOn(*s.left), pointOn(*s.right),
                                           shortNumber(std::fabs(s.right->y - s.left->y)));
}

std::string originMissingPlace(const DrawingTables& t) {
    const OriginScan s = scanOrigins(t);
    if (s.left) return place_text::noPointOnLayer("2-8", pointOn(*s.left));
    return place_text::NoOriginPoints;
}

// Walks the lines in the same table order as DATAKENSAKU and stops by the same rules, so it ends
// on the line that failed there. The first line's ends may already have been swapped by that
// search, and the text shows them as they now stand.
std::string boundaryPlace(const DrawingTables& t, int pair, bool rightSide) {
    const int code = leftCodeOfPair(pair) + (rightSide ? 8 : 0);
    const int last = model::lineLast(t);
    const LineRecord* first = nullptr;
    for (int i = 0; i <= last; ++i) {
        const LineRecord& r = t.LineTable[i];
        if (r.pen != BoundaryPen || r.layer != code) continue;
        const std::string where = place_text::pairLayer(pairName(pair), layerName(code));
        // Only the first line is tested for being horizontal; a later one counts as a duplicate
        // whatever its slope.
        if (!first && r.y1 == r.y2) return place_text::horizontalBoundary(where, lineText(r));
        if (first) return place_text::twoBoundaryLines(where, lineText(*first), lineText(r));
        first = &r;
    }
    // No line on this side breaks a rule, so the pair alone is named.
    return pairName(pair);
}

std::string paperPlace(const DrawingTables& t) {
    // The header fields are the file's bytes; only their numbers are shown.
    return place_text::paper(shortNumber(leadingNumber(t.HeaderLines[jwc::PaperCodeField])),
                             shortNumber(leadingNumber(t.HeaderLines[jwc::SheetWidthField])),
                             shortNumber(t.GroupScale[0]));
}

} // namespace kestrel
