// Pieces every model builder shares: bounded table walks, the depth/height text split, segments.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/full_width_numbers.h"
#include "drawing/leading_number.h"
#include "drawing/model_tables.h"
#include "model/placement.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::model {

using kestrel::boundedLast;
using kestrel::lineLast;
using kestrel::pointLast;
using kestrel::textLast;

// A depth or height text "a+b": p is the 1-based byte position of the first ASCII plus
// sign, 0 when there is none. Shift-JIS trail bytes never take the value 0x2B, so a byte
// search cannot land inside a Japanese character.
struct PlusSplit {
    std::size_t p = 0;
    float a = 0; // the number before the plus sign
    float b = 0; // the number after it
};

inline PlusSplit splitAtPlus(std::string_view s) {
    PlusSplit split;
    const std::size_t at = s.find('+');
    if (at == std::string_view::npos) return split;
    split.p = at + 1;
    split.a = leadingNumber(s.substr(0, at));
    split.b = leadingNumber(s.substr(at + 1));
    return split;
}

using Point3 = Point3T<float>;

// A plan layer's bottom and top in drawing units; -1 stands for none. They carry over from
// layer to layer, and each height text on a layer overwrites both, so the last one decides.
struct Heights {
    float bottom = -1;
    float top = -1;
};

// One height text: "a+b" sets the bottom a and the top a + b; a plain number sets the bottom
// and clears the top.
inline void applyHeightText(std::string_view text, float scale, Heights& h) {
    const std::string s = halfWidthNumbersSjis(text);
    const PlusSplit split = splitAtPlus(s);
    if (split.p <= 1) {
        // A plus sign with nothing before it is the number's own sign.
        h.bottom = leadingNumber(s) / scale;
        h.top = -1;
    } else {
        h.bottom = split.a / scale;
        h.top = (split.b + split.a) / scale;
    }
}

inline void readHeightTexts(const DrawingTables& t, int layer, float scale, Heights& h) {
    const int last = textLast(t);
    for (int i = 0; i <= last; ++i)
        if (t.TextTable[i].layer == layer) applyHeightText(t.TextStrings[i], scale, h);
}

// The same over the slots of the layer's texts, already picked out in table order.
inline void readHeightTexts(const DrawingTables& t, std::span<const int> slots, float scale,
                            Heights& h) {
    for (const int i : slots) applyHeightText(t.TextStrings[i], scale, h);
}

// An extrusion half's depth switch and range; both carry over from layer to layer.
struct Depth {
    bool on = false;
    float start = 0;
    float end = 0;
};

// The last depth text on the layer decides: with a plus sign it sets the range and turns
// the switch on, without one it only turns the switch off.
inline void applyDepthText(std::string_view text, float scale, Depth& d) {
    const PlusSplit split = splitAtPlus(halfWidthNumbersSjis(text));
    d.on = split.p > 0;
    if (!d.on) return;
    d.start = split.a / scale;
    d.end = (split.b + split.a) / scale;
}

inline void readDepthTexts(const DrawingTables& t, int layer, float scale, Depth& d) {
    const int last = textLast(t);
    for (int i = 0; i <= last; ++i)
        if (t.TextTable[i].layer == layer) applyDepthText(t.TextStrings[i], scale, d);
}

// The same over the slots of the layer's texts, already picked out in table order.
inline void readDepthTexts(const DrawingTables& t, std::span<const int> slots, float scale,
                           Depth& d) {
    for (const int i : slots) applyDepthText(t.TextStrings[i], scale, d);
}

// The slots of a table's items on each layer of [first, end), in table order. One pass over
// the table finds them all, where a walk per layer would pass over it once for every layer.
class LayerSlots {
  public:
    template <typename Table>
    LayerSlots(const Table& table, int last, int first, int end)
        : first_(first), start_(static_cast<std::size_t>(end - first) + 1, 0) {
        const auto slot = [&](int i) -> int {
            const int layer = table[static_cast<std::size_t>(i)].layer;
            return layer >= first && layer < end ? layer - first : -1;
        };
        for (int i = 0; i <= last; ++i)
            if (const int s = slot(i); s >= 0) ++start_[static_cast<std::size_t>(s) + 1];
        for (std::size_t s = 1; s < start_.size(); ++s) start_[s] += start_[s - 1];
        items_.resize(static_cast<std::size_t>(start_.back()));
        std::vector<int> next(start_.begin(), start_.end() - 1);
        for (int i = 0; i <= last; ++i)
            if (const int s = slot(i); s >= 0) items_[static_cast<std::size_t>(next[s]++)] = i;
    }

    // Empty for a layer outside the range.
    std::span<const int> on(int layer) const {
        const int s = layer - first_;
        if (s < 0 || s + 1 >= static_cast<int>(start_.size())) return {};
        const auto begin = static_cast<std::size_t>(start_[static_cast<std::size_t>(s)]);
        const auto end = static_cast<std::size_t>(start_[static_cast<std::size_t>(s) + 1]);
        return std::span<const int>(items_).subspan(begin, end - begin);
    }

  private:
    int first_;
    std::vector<int> start_; // start_[s] .. start_[s + 1]: layer first + s in items_
    std::vector<int> items_;
};

// Left-side layers 8-0 to 8-7 push along X, right-side layers 8-8 to 8-E along Y; 8-F is
// not an extrusion layer.
inline constexpr int PushLeftFirst = 128, PushLeftEnd = 136;
inline constexpr int PushRightFirst = 136, PushRightEnd = 143;
// The plan's origin: the last point on the origin layer, or nothing when the layer has none.
struct PlanOrigin {
    float x = 0, y = 0;
};

inline std::optional<PlanOrigin> planOrigin(const DrawingTables& t, float originLayer) {
    std::optional<PlanOrigin> o;
    const int last = pointLast(t);
    for (int i = 0; i <= last; ++i)
        if (t.PointTable[i].layer == originLayer)
            o = PlanOrigin{t.PointTable[i].x, t.PointTable[i].y};
    return o;
}

// The builders take a plan only when its origin lies right of x = -1. The test is older than
// the optional: it served when -1 also stood for "no origin", and it stays so that drawings
// whose origin lies at or left of x = -1 give the same results as ever.
inline bool usablePlanOrigin(const PlanOrigin& o) {
    return o.x > -1;
}

// Plan layers are groups 0 and 1.
inline constexpr int PlanLayerCount = 32;

// Model segments are solid pen-2 lines on layer 0 whatever their source, keeping its line type.
inline Line3DRecord modelSegment(const Point3& p1, const Point3& p2, std::uint8_t lineType) {
    return Line3DRecord{p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, lineType, 2, 0};
}

} // namespace kestrel::model
