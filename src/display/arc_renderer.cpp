// Circles, arcs, ellipses and elliptic arcs as chords through the line renderer.
#include "display/arc_renderer.h"

#include "display/line_renderer.h"
#include "display/palette_colour.h"
#include "drawing/constants.h"

#include <array>
#include <cmath>

namespace kestrel {

namespace {

constexpr int MaxChords = 60;

// Chord counts of a full turn by the tilt-axis radius in pixels; below 1 pixel a point.
constexpr std::array<int, 7> ChordCounts = {6, 8, 12, 24, 36, 48, 60};
// Upper bounds (inclusive) of the rows after the first, whose bound 8 is exclusive.
constexpr std::array<float, 5> RowUpTo = {18, 50, 100, 150, 200};

int chordRow(float R) {
    if (R < 8) return 0;
    for (int i = 0; i < static_cast<int>(RowUpTo.size()); ++i)
        if (R <= RowUpTo[i]) return i + 1;
    return static_cast<int>(ChordCounts.size()) - 1;
}

// The step angle of one row and the cosines and sines of its multiples over two turns; the
// same values the chord loop would compute, worked out once instead of per arc.
struct Steps {
    int N = 0;
    float delta = 0;
    std::array<float, 2 * MaxChords + 1> cosines{}, sines{};
};

const Steps& stepsOf(int row) {
    static const std::array<Steps, ChordCounts.size()> table = [] {
        std::array<Steps, ChordCounts.size()> t;
        for (std::size_t r = 0; r < t.size(); ++r) {
            t[r].N = ChordCounts[r];
            t[r].delta = 2 * PI / static_cast<float>(t[r].N);
            for (int j = 0; j <= 2 * t[r].N; ++j) {
                t[r].cosines[j] = std::cos(static_cast<float>(j) * t[r].delta);
                t[r].sines[j] = std::sin(static_cast<float>(j) * t[r].delta);
            }
        }
        return t;
    }();
    return table[row];
}

struct Point {
    float x, y;
};

// The ellipse: the unflattened circle's point squeezed across the tilt axis, then turned.
struct Ellipse {
    float cx, cy, radius, k, ct, st;
    Point at(float cosT, float sinT) const {
        const float u = radius * cosT;
        const float v = k * radius * sinT;
        return {cx + u * ct - v * st, cy + u * st + v * ct};
    }
    Point at(float t) const { return at(std::cos(t), std::sin(t)); }
};

struct Chords {
    Surface& s;
    const ViewState& v;
    int colour, lineType;
    float pixelPair;
    void operator()(Point a, Point b) const {
        DRAWSEN(s, v, a.x, a.y, b.x, b.y, colour, lineType, pixelPair);
    }
};

void fullCurve(const Chords& chord, const Ellipse& e, const Steps& st) {
    Point previous = e.at(st.cosines[0], st.sines[0]);
    for (int j = 1; j <= st.N; ++j) {
        const Point next = e.at(st.cosines[j], st.sines[j]);
        chord(previous, next);
        previous = next;
    }
}

// Steps through two turns from parameter 0, starting the first chord at a and ending the
// last at b; b has had a turn added when the arc passes through parameter 0.
void arc(const Chords& chord, const Ellipse& e, const Steps& st, float a, float b) {
    bool started = false, ended = false;
    Point previous{}, next{};
    for (int j = 1; j <= 2 * st.N; ++j) {
        const float lo = static_cast<float>(j - 1) * st.delta;
        const float hi = static_cast<float>(j) * st.delta;
        if (lo <= a && a < hi) {
            previous = e.at(a);
            started = true;
        }
        if (lo <= b && b < hi) {
            next = e.at(b);
            ended = true;
        } else {
            next = e.at(st.cosines[j], st.sines[j]);
        }
        if (started) chord(previous, next);
        if (ended && started) return;
        previous = next;
    }
}

} // namespace

void DRAWEN(Surface& s, const ViewState& v, float cx, float cy, float radius, float flatness,
            float startAngle, float endAngle, float tilt, float colour, float lineType,
            float pixelPair) {
    const float R = 2 * radius / pixelPair;
    if (R < 1) {
        s.point(cx, -cy, paletteColour(colour));
        return;
    }
    if (R != R) return; // no size at all: nothing to step along
    const Steps& st = stepsOf(chordRow(R));
    const float tiltRad = tilt * PI / 180;
    const Ellipse e{cx, cy, radius, flatness / 10000, std::cos(tiltRad), std::sin(tiltRad)};
    const Chords chord{s, v, paletteColour(colour), wholeLineType(lineType), pixelPair};
    if (endAngle == startAngle) {
        fullCurve(chord, e, st);
        return;
    }
    const float a = startAngle * PI / 180;
    float b = endAngle * PI / 180;
    if (b < a) b += 2 * PI;
    arc(chord, e, st, a, b);
}

} // namespace kestrel
