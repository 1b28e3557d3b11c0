// Composing small drawings straight into a fresh workspace, and reading back the model segments.
#pragma once

#include "drawing/workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kestrel::test {

struct LineSpec {
    float x1, y1, x2, y2;
    int layer;
    int pen = 1;
    int lineType = 1;
};

struct TextSpec {
    int layer;
    std::string text;
};

struct PointSpec {
    float x, y;
    int layer;
};

// The expected end points of one model segment and the line type it keeps.
struct Seg {
    float x1, y1, z1, x2, y2, z2;
    int lineType = 1;
};

inline std::ostream& operator<<(std::ostream& os, const Seg& s) {
    return os << "(" << s.x1 << ", " << s.y1 << ", " << s.z1 << ")-(" << s.x2 << ", " << s.y2
              << ", " << s.z2 << ") type " << s.lineType;
}

// A workspace as the conductor hands it to the builders: empty tables (counters -1), no
// boundary line recorded, no failure, and earlier drawings' lines already in the run so that
// every segment must land after them.
inline std::unique_ptr<Workspace> freshWorkspace(int linesOfEarlierDrawings = 5) {
    auto ws = makeWorkspace();
    DrawingTables& t = ws->drawing;
    t.LineLast = t.ArcLast = t.TextLast = t.PointLast = -1;
    ModelTables& m = ws->model;
    m.Line3DLast = -1;
    m.PerspLineCount = linesOfEarlierDrawings;
    m.ConversionStatus = ConversionFailure::None;
    for (auto& row : m.ReferenceTable) row[0][lowX] = row[1][lowX] = -1;
    return ws;
}

inline void addLine(DrawingTables& t, const LineSpec& l) {
    LineRecord& r = t.LineTable.at(++t.LineLast);
    r.x1 = l.x1, r.y1 = l.y1, r.x2 = l.x2, r.y2 = l.y2;
    r.layer = static_cast<std::uint8_t>(l.layer);
    r.pen = static_cast<std::uint8_t>(l.pen);
    r.lineType = static_cast<std::uint8_t>(l.lineType);
}

inline void addText(DrawingTables& t, const TextSpec& s) {
    ++t.TextLast;
    t.TextTable.at(t.TextLast).layer = static_cast<std::uint8_t>(s.layer);
    t.TextTable.at(t.TextLast).style = 1;
    t.TextStrings.at(t.TextLast) = s.text;
}

inline void addPoint(DrawingTables& t, const PointSpec& p) {
    PointRecord& r = t.PointTable.at(++t.PointLast);
    r.x = p.x, r.y = p.y;
    r.layer = static_cast<std::uint8_t>(p.layer);
}

inline void compose(DrawingTables& t, const std::vector<LineSpec>& lines,
                    const std::vector<TextSpec>& texts = {},
                    const std::vector<PointSpec>& points = {}) {
    for (const auto& l : lines) addLine(t, l);
    for (const auto& s : texts) addText(t, s);
    for (const auto& p : points) addPoint(t, p);
}

// Single-precision results of a few operations: a few units in the last place of the
// larger operand, or a little more near zero where a turned sine leaves a trace.
inline void expectNear(float actual, float expected, const char* what, std::size_t i) {
    const float tolerance = std::max(2e-5f, 4e-7f * std::fabs(expected));
    EXPECT_NEAR(actual, expected, tolerance) << what << " of segment " << i;
}

// The current drawing's segments must be exactly the expected ones, in order, each a solid
// model segment (pen 2, layer 0) keeping its source line's type.
inline void expectSegments(const ModelTables& m, const std::vector<Seg>& expected) {
    ASSERT_EQ(m.Line3DLast + 1, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Line3DRecord& r = m.Line3DTable.at(m.PerspLineCount + i);
        const Seg& e = expected[i];
        SCOPED_TRACE(testing::Message() << "expected " << e);
        expectNear(r.x1, e.x1, "x1", i), expectNear(r.y1, e.y1, "y1", i);
        expectNear(r.z1, e.z1, "z1", i), expectNear(r.x2, e.x2, "x2", i);
        expectNear(r.y2, e.y2, "y2", i), expectNear(r.z2, e.z2, "z2", i);
        EXPECT_EQ(r.lineType, e.lineType) << "segment " << i;
        EXPECT_EQ(r.pen, 2) << "segment " << i;
        EXPECT_EQ(r.layer, 0) << "segment " << i;
    }
    EXPECT_FALSE(m.Line3DOverflow);
    // The earlier drawings' slots are not touched.
    for (int i = 0; i < m.PerspLineCount; ++i) EXPECT_EQ(m.Line3DTable.at(i), Line3DRecord{});
}

} // namespace kestrel::test
