// Finds what the builders would pass over in silence: the plan, the pairs, the extrusions.
#include "perspective/conversion_warnings.h"

#include "drawing/full_width_numbers.h"
#include "messages/catalogue.h"
#include "model/builder_support.h"
#include "model/layer_pairs.h"
#include "perspective/conversion_places.h"
#include "platform/text_encoding.h"

#include <array>
#include <optional>

namespace kestrel {
namespace {

constexpr int LayerCodes = 256;
constexpr int PlanLayers = 32; // 0-0 to 1-F
// The two extrusion halves, each with its own depth switch.
constexpr int LeftPushFirst = 128, LeftPushEnd = 136, RightPushEnd = 143;

// Per layer code: its straight lines, pen-3 lines among them, its texts.
struct LayerCounts {
    std::array<int, LayerCodes> lines{}, boundaries{}, texts{};
};

LayerCounts countLayers(const DrawingTables& t) {
    LayerCounts c;
    const int lastLine = model::lineLast(t);
    for (int i = 0; i <= lastLine; ++i) {
        ++c.lines[t.LineTable[i].layer];
        if (t.LineTable[i].pen == BoundaryPen) ++c.boundaries[t.LineTable[i].layer];
    }
    const int lastText = model::textLast(t);
    for (int i = 0; i <= lastText; ++i) ++c.texts[t.TextTable[i].layer];
    return c;
}

bool hasPointOn(const DrawingTables& t, int layer) {
    const int last = model::pointLast(t);
    for (int i = 0; i <= last; ++i)
        if (t.PointTable[i].layer == layer) return true;
    return false;
}

std::string quoted(std::string_view sjis) {
    return warning_text::quoted(sjisToUtf8(sjis));
}

bool hasNumber(std::string_view s) {
    float ignored;
    return parseLeadingNumber(s, ignored);
}

// A height "h" or "a+b", a depth "a+b": every number the text is read for must be there.
bool numbersPresent(std::string_view text) {
    const std::string s = halfWidthNumbersSjis(text);
    const std::size_t plus = s.find('+');
    if (plus == std::string::npos || plus == 0) return hasNumber(s);
    return hasNumber(std::string_view(s).substr(0, plus)) &&
           hasNumber(std::string_view(s).substr(plus + 1));
}

void planWarnings(const DrawingTables& t, const LayerCounts& c, std::vector<std::string>& out) {
    int planLines = 0;
    for (int layer = 0; layer < PlanLayers; ++layer) planLines += c.lines[layer];
    if (planLines == 0) return;
    if (!hasPointOn(t, 0)) {
        out.push_back(warning_text::planWithoutOrigin(planLines));
        return;
    }
    // A height carries over from layer to layer, so only the layers before the first text lack one.
    for (int layer = 0; layer < PlanLayers && c.texts[layer] == 0; ++layer)
        if (c.lines[layer] > 0)
            out.push_back(warning_text::planLayerWithoutHeight(layerName(layer), c.lines[layer]));
}

void pairWarnings(const LayerCounts& c, std::vector<std::string>& out) {
    for (int pair = 0; pair < ElevationPairCount; ++pair) {
        const int left = leftCodeOfPair(pair), right = left + 8;
        const int lines = c.lines[left] + c.lines[right];
        if (lines == 0 || (c.boundaries[left] > 0 && c.boundaries[right] > 0)) continue;
        if (c.boundaries[left] == 0 && c.boundaries[right] == 0) {
            out.push_back(warning_text::pairWithoutBoundaries(pairName(pair), lines));
            continue;
        }
        const int with = c.boundaries[left] > 0 ? left : right;
        const int without = with == left ? right : left;
        out.push_back(
            warning_text::pairWithOneBoundary(pairName(pair), layerName(with), layerName(without)));
    }
}

// The last depth text on a layer sets the switch: on with a plus sign, off without one.
std::optional<std::string> lastDepthText(const DrawingTables& t, int layer) {
    std::optional<std::string> found;
    const int last = model::textLast(t);
    for (int i = 0; i <= last; ++i)
        if (t.TextTable[i].layer == layer) found = t.TextStrings[i];
    return found;
}

void pushWarnings(const DrawingTables& t, const LayerCounts& c, std::vector<std::string>& out) {
    bool on = false;
    for (int layer = LeftPushFirst; layer < RightPushEnd; ++layer) {
        if (layer == LeftPushEnd) on = false; // the right-side half starts switched off
        const auto text = lastDepthText(t, layer);
        if (text) on = halfWidthNumbersSjis(*text).find('+') != std::string::npos;
        if (on || c.lines[layer] == 0) continue;
        if (text)
            out.push_back(
                warning_text::depthWithoutPlus(layerName(layer), quoted(*text), c.lines[layer]));
        else
            out.push_back(warning_text::pushWithoutDepth(layerName(layer), c.lines[layer]));
    }
}

void numberWarnings(const DrawingTables& t, std::vector<std::string>& out) {
    const int last = model::textLast(t);
    for (int i = 0; i <= last; ++i) {
        const int layer = t.TextTable[i].layer;
        const bool plan = layer < PlanLayers;
        if (!plan && !(layer >= LeftPushFirst && layer < RightPushEnd)) continue;
        if (numbersPresent(t.TextStrings[i])) continue;
        const bool stops =
            !plan && halfWidthNumbersSjis(t.TextStrings[i]).find('+') == std::string::npos;
        out.push_back(warning_text::textWithoutNumber(layerName(layer), /*height=*/plan,
                                                      quoted(t.TextStrings[i]), stops));
    }
}

} // namespace

std::vector<std::string> drawingWarnings(const DrawingTables& t) {
    const LayerCounts c = countLayers(t);
    std::vector<std::string> out;
    planWarnings(t, c, out);
    pairWarnings(c, out);
    pushWarnings(t, c, out);
    numberWarnings(t, out);
    return out;
}

} // namespace kestrel
