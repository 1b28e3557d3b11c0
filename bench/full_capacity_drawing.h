// The full-capacity drawing the benchmarks share: every table filled, the same on every machine.
#pragma once

#include "drawing/jwc_format.h"
#include "drawing/workspace.h"
#include "platform/text_encoding.h"

#include <cmath>
#include <cstdint>

namespace kestrel {

// A small fixed generator: the same drawing on every machine and library.
struct Lcg {
    std::uint32_t state = 12345;
    float next() {
        return static_cast<float>((state = state * 1664525u + 1013904223u) >> 8) / 16777216.f;
    }
    float in(float lo, float hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return static_cast<int>(next() * static_cast<float>(n)) % n; }
};

inline const char* const Words[] = {"寝室",       "洋室 6帖", "ＬＤＫ",      "浴室",     "W=1200",
                                    "玄関ホール", "押入",     "2F 床高+600", "キッチン", "①　納戸"};

// An A3 sheet filled to every table's capacity, all layers shown in colour but group 1,
// which is greyed. Lines cycle through the drawn line types 1-9.
inline void fillDrawing(Workspace& ws) {
    DrawingTables& t = ws.drawing;
    Lcg r;
    t.HeaderLines[jwc::SheetWidthField] = "420";
    for (auto* plane : {&t.stateA, &t.stateB})
        for (auto& group : *plane) group.fill(1);
    t.stateB[1][0] = 0;
    const std::int16_t heights[] = {25, 35, 50, 70};
    for (int s = 1; s <= 4; ++s)
        t.TextStyleTable[s] = {static_cast<std::int16_t>(s + 1), 0, heights[s - 1], 0};
    auto layer = [&] { return static_cast<std::uint8_t>(r.below(32)); };
    auto pen = [&] { return static_cast<std::uint8_t>(1 + r.below(9)); };
    for (int i = 0; i < MaxLines; ++i) {
        const float x = r.in(0, 420), y = r.in(0, 298), a = r.in(0, 6.2832f), len = r.in(3, 120);
        t.LineTable[i] = {x,
                          y,
                          x + len * std::cos(a),
                          y + len * std::sin(a),
                          static_cast<std::uint8_t>(1 + i % 9),
                          pen(),
                          layer(),
                          {}};
    }
    for (int i = 0; i < MaxArcs; ++i) {
        ArcRecord& a = t.ArcTable[i];
        a.cx = r.in(0, 420), a.cy = r.in(0, 298), a.radius = r.in(1, 40);
        a.flatness = static_cast<std::int16_t>(i % 3 == 0 ? 1 + r.below(3) : 1);
        a.startAngle = i % 2 ? 0 : static_cast<std::int32_t>(r.in(0, 360) * 65536);
        a.endAngle = i % 2 ? 0 : static_cast<std::int32_t>(r.in(0, 360) * 65536);
        a.tilt = static_cast<std::int32_t>(r.in(0, 90) * 65536);
        a.lineType = static_cast<std::uint8_t>(i % 4 ? 1 : 2 + i % 3);
        a.pen = pen(), a.layer = layer();
    }
    // Mostly horizontal texts, some in the other three directions and a few at an angle.
    const float dirs[][2] = {{1, 0}, {1, 0},  {1, 0},  {1, 0},
                             {0, 1}, {-1, 0}, {0, -1}, {0.8f, 0.6f}};
    for (int i = 0; i < MaxTexts; ++i) {
        const float x = r.in(0, 400), y = r.in(0, 290), len = r.in(8, 40);
        const auto* d = dirs[r.below(8)];
        t.TextTable[i] = {x,
                          y,
                          x + len * d[0],
                          y + len * d[1],
                          0,
                          static_cast<std::uint8_t>(1 + r.below(4)),
                          layer(),
                          0,
                          0};
        t.TextStrings[i] = utf8ToSjis(Words[r.below(10)]);
    }
    for (int i = 0; i < MaxPoints; ++i)
        t.PointTable[i] = {r.in(0, 420), r.in(0, 298), layer(), pen(), {}};
    t.LineLast = MaxLines - 1, t.ArcLast = MaxArcs - 1, t.TextLast = MaxTexts - 1,
    t.PointLast = MaxPoints - 1;
    t.FileVariant = 1;
    ws.view.ZoomState = ZoomStep::Idle;
    ws.view.ResultShown = 0;
}

// The first share of every table (a quarter: 4), for measuring how cost grows with size.
inline void keepShare(Workspace& ws, int part, int whole) {
    DrawingTables& t = ws.drawing;
    t.LineLast = MaxLines * part / whole - 1, t.ArcLast = MaxArcs * part / whole - 1;
    t.TextLast = MaxTexts * part / whole - 1, t.PointLast = MaxPoints * part / whole - 1;
}

} // namespace kestrel
