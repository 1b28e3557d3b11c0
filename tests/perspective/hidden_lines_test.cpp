// Hidden-line removal on composed drawings worked out by hand: what each segment keeps in view.
#include "conversion_fixture.h"

#include "perspective/hidden_line_result.h"
#include "perspective/hidden_lines.h"
#include "perspective/view_input.h"

#include <cmath>
#include <functional>
#include <map>

namespace kestrel::test {
namespace {

constexpr std::uint8_t PushRightLayer = 136; // 8-8: pushed along Y

JwcComposer& box(JwcComposer& c, float x0, float y0, float x1, float y1, std::uint8_t layer) {
    return c.line(x0, y0, x1, y0, 1, 1, layer)
        .line(x1, y0, x1, y1, 1, 1, layer)
        .line(x1, y1, x0, y1, 1, 1, layer)
        .line(x0, y1, x0, y0, 1, 1, layer);
}

// A plan with its origin at (0, 0) and the elevation origins that place its picture.
JwcComposer plan() {
    return withOrigins(planOnly(0, nullptr));
}

// Box A, 10 x 10 x 10 at (10..20, 10..20) on layer 0-0: segments 0-15, four per side in the
// order bottom, top, upright at the side's start, upright at its end.
JwcComposer boxA() {
    JwcComposer c = plan();
    c.text(0, 0, 10, 0, "0+10", 1, 0);
    return box(c, 10, 10, 20, 20, 0);
}

// What a segment keeps in view, as stretches of its whole picture line from 0 to 1.
using Stretches = std::vector<std::pair<double, double>>;
const Stretches Whole{{0, 1}};
const Stretches Nothing{};

struct HiddenCase {
    std::string name;
    std::function<JwcComposer()> drawing;
    std::array<const char*, 4> view; // angle, building-picture, picture-eye, eye height
    std::map<int, Stretches> seen;   // what the named segments keep
    bool othersWhole = false;        // and every other segment is seen whole
};

std::ostream& operator<<(std::ostream& os, const HiddenCase& c) {
    return os << c.name;
}

class HiddenLinesTest : public ConversionTest {
  protected:
    // Runs the conversion in show mode and cuts its segments against its faces.
    std::vector<SegmentPiece> piecesOf(const JwcComposer& c, const std::array<const char*, 4>& v) {
        view(v[0], v[1], v[2], v[3]);
        add(c);
        run();
        const ModelTables& m = ws->model;
        const Projection p = makeProjection(readViewParameters(form, 1), m.RightOriginX, m.OriginY);
        segments.assign(m.Line3DTable.begin(), m.Line3DTable.begin() + m.Line3DLast + 1);
        return hiddenLinePieces(p, segments, drawingFaces(m, ws->drawing, 1));
    }
    std::vector<LineRecord> resultWith(HiddenLines mode) {
        form.hidden = mode;
        run();
        return {ws->model.PerspLineTable.begin(),
                ws->model.PerspLineTable.begin() + ws->model.PerspLineCount};
    }
    std::vector<Line3DRecord> segments;
};

// The seen stretches of segment i, from its pieces, as fractions of its whole picture line.
Stretches seenOf(const std::vector<SegmentPiece>& pieces, int i, const LineRecord& whole) {
    const double dx = whole.x2 - whole.x1, dy = whole.y2 - whole.y1;
    const double l2 = dx * dx + dy * dy;
    const auto fraction = [&](float x, float y) {
        return l2 > 0 ? ((x - whole.x1) * dx + (y - whole.y1) * dy) / l2 : 0.0;
    };
    Stretches s;
    for (const SegmentPiece& p : pieces)
        if (p.segment == i && !p.hidden) s.push_back({fraction(p.x1, p.y1), fraction(p.x2, p.y2)});
    return s;
}

class HiddenCaseTest : public HiddenLinesTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenCaseTest, EachSegmentKeepsWhatIsSeen) {
    const HiddenCase& c = GetParam();
    const std::vector<SegmentPiece> pieces = piecesOf(c.drawing(), c.view);
    ASSERT_FALSE(segments.empty());
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
        const LineRecord& whole = ws->model.PerspLineTable[static_cast<std::size_t>(i)];
        const auto it = c.seen.find(i);
        if (it == c.seen.end() && !c.othersWhole) continue;
        const Stretches expected = it == c.seen.end() ? Whole : it->second;
        const Stretches got = seenOf(pieces, i, whole);
        ASSERT_EQ(got.size(), expected.size()) << "segment " << i;
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].first, expected[k].first, 1e-4) << "segment " << i;
            EXPECT_NEAR(got[k].second, expected[k].second, 1e-4) << "segment " << i;
        }
    }
}

// Box B, 10 x 10 x 6 at (15..25, 30..40) behind box A. Seen straight on from 100 in front with
// the eye at 30: A's right edge x = 20 at depth 110 appears where B's front edges at depth 130
// have x = 20 * 130 / 110 = 23.636, so they show from there to 25 only: fraction 0.8636.
JwcComposer boxesAB() {
    JwcComposer c = boxA();
    c.text(0, 0, 10, 0, "0+6", 1, 1);
    return box(c, 15, 30, 25, 40, 1);
}

// A gable 20 wide, eaves at 10 and ridge at 20, pushed 30 along Y from layer 8-8; its
// segments are four per profile line: the copy at depth 0, the sweeps of the line's two ends,
// the copy at depth 30. Seen from the side at 100 degrees with the eye at 15, between eave
// and ridge, the near slope hides the far eave (x = 20, z = 10: segments 6 and 9).
JwcComposer gable() {
    JwcComposer c = withOrigins(JwcComposer());
    c.text(0, 0, 10, 0, "0+30", 1, PushRightLayer);
    const float p[][2] = {{300, 50}, {320, 50}, {320, 60}, {310, 70}, {300, 60}, {300, 50}};
    for (int i = 0; i < 5; ++i)
        c.line(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1], 1, 1, PushRightLayer);
    return c;
}

// A wall 20 x 20 with a window 10 x 10 drawn inside, pushed 10 along Y: the window's lines at
// the front (segments 16, 20, 24, 28) lie in the front face and stay; its sweeps and its copy
// at the back run inside the solid behind the front face and are hidden.
JwcComposer wallWithWindow() {
    JwcComposer c = withOrigins(JwcComposer());
    c.text(0, 0, 10, 0, "0+10", 1, PushRightLayer);
    box(c, 300, 50, 320, 70, PushRightLayer);
    return box(c, 305, 55, 315, 65, PushRightLayer);
}

std::map<int, Stretches> windowSeen() {
    std::map<int, Stretches> seen;
    for (int line = 4; line < 8; ++line) {
        seen[line * 4] = Whole;
        for (int k = 1; k < 4; ++k) seen[line * 4 + k] = Nothing;
    }
    return seen;
}

// A line at height 5 inside box A's footprint: from above only the top cap lies between it and
// the eye, and it hides it all.
JwcComposer lineInsideBoxA() {
    JwcComposer c = boxA();
    c.text(0, 0, 10, 0, "5", 1, 1);
    return c.line(12, 15, 18, 15, 1, 1, 1);
}

// Two boxes side by side sharing the wall x = 20, and a ground line behind them whose view
// passes the seam: nothing of it shows through, and no box edge breaks into pieces.
JwcComposer touchingBoxes() {
    JwcComposer c = boxA();
    box(c, 20, 10, 30, 20, 0);
    c.text(0, 0, 10, 0, "0", 1, 1);
    return c.line(15, 25, 25, 25, 1, 1, 1);
}

// A wing turned in front of box A: a wall 6 wide and 6 high drawn on the left-side layer 2-0 of
// pair 0, whose boundary lines put the corner at (0, 0) and whose angle text on 2-8 turns it by
// 90 degrees, so that it stands across the view at Y = 0 from X = 12 to 18 (unturned it would
// run along the line of sight at X = 0 and hide nothing). Segments 0-1 are the pair's corner
// edges, 2-5 the wall's outline, and box A's follow from 6 in its usual order.
JwcComposer wingInFront() {
    JwcComposer c = boxA();
    c.text(0, 0, 10, 0, "90", 1, RightOriginCode);
    c.line(300, 50, 300, 100, 1, /*pen=*/3, RightOriginCode);
    c.line(100, 50, 100, 100, 1, /*pen=*/3, LeftOriginCode);
    return box(c, 112, 50, 118, 56, LeftOriginCode);
}

const HiddenCase hiddenCases[] = {
    // From the corner (10, 10) and above, the back corner (20, 20, 0) and its three edges are
    // hidden (the upright there is drawn twice); every other edge is seen whole.
    {"BoxFromACorner",
     boxA,
     {"30", "0", "100", "30"},
     {{4, Nothing}, {7, Nothing}, {8, Nothing}, {10, Nothing}},
     /*othersWhole=*/true},
    {"BoxPartlyBehindAnother",
     boxesAB,
     {"0", "0", "100", "30"},
     {{16, {{0.86364, 1}}}, {17, {{0.86364, 1}}}, {18, Nothing}, {19, Whole}}},
    {"GableRoofHidesTheFarEave",
     gable,
     {"100", "0", "100", "15"},
     {{6, Nothing}, {9, Nothing}, {10, Whole}, {13, Whole}, {14, Whole}, {17, Whole}}},
    {"WindowInAFaceStaysSeen", wallWithWindow, {"10", "0", "100", "60"}, windowSeen()},
    {"TopCapHidesALineInsideTheSolid", lineInsideBoxA, {"30", "0", "100", "100"}, {{16, Nothing}}},
    // Straight on from 100 in front with the eye at 3: the wall's picture spans x 312-318 and
    // y 50-56. Box A's front bottom edge (Y = 10, depth 110) lies at y = 53 - 3 * 100 / 110 =
    // 50.27, inside it, from x = 300 + 100 X / 110 = 312 to 318, that is X = 13.2 to 19.8:
    // fractions 0.32 to 0.98 of the edge are hidden. Its top edge (y 59.4) and its front
    // uprights (x 309.1 and 318.2) pass beside the wall, and the wall itself is all in front.
    {"TurnedWingInFrontOfTheMainBody",
     wingInFront,
     {"0", "0", "100", "3"},
     {{2, Whole},
      {3, Whole},
      {4, Whole},
      {5, Whole},
      {6, {{0, 0.32}, {0.98, 1}}},
      {7, Whole},
      {8, Whole},
      {9, Whole}}},
    {"NothingShowsThroughTheSeamOfTouchingBoxes",
     touchingBoxes,
     {"0", "0", "100", "5"},
     {{32, Nothing}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, HiddenCaseTest, ::testing::ValuesIn(hiddenCases),
                         [](const auto& info) { return info.param.name; });

// The picture of model point (X, Y, Z) for an eye 100 in front of the picture plane at height
// 30, the picture plane touching the corner, turned by `degrees`, with the origins at (300, 50).
std::pair<double, double> pictureOf(double degrees, double X, double Y, double Z) {
    const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const double depth = 100 + X * s + Y * c;
    return {300 + (X * c - Y * s) * 100 / depth, 30 + 50 + (Z - 30) * 100 / depth};
}

// A line at height 5 from y = 0 to 30 at x = 15, pushed from layer 8-8, runs through box A: it
// is seen up to where it pierces the front face at (15, 10, 5) and hidden after.
TEST_F(HiddenLinesTest, ALinePiercingAFaceIsCutWhereItPierces) {
    JwcComposer c = boxA();
    c.text(0, 0, 10, 0, "0+30", 1, PushRightLayer).line(315, 55, 315, 56, 1, 1, PushRightLayer);
    const auto pieces = piecesOf(c, {"30", "0", "100", "30"});
    std::vector<SegmentPiece> sweep;
    for (const SegmentPiece& p : pieces)
        if (p.segment == 17) sweep.push_back(p); // the sweep of the line's start (15, y, 5)
    ASSERT_GE(sweep.size(), 2u);
    const auto [px, py] = pictureOf(30, 15, 10, 5);
    EXPECT_FALSE(sweep[0].hidden);
    EXPECT_NEAR(sweep[0].x2, px, 1e-3);
    EXPECT_NEAR(sweep[0].y2, py, 1e-3);
    EXPECT_TRUE(sweep[1].hidden);
}

// A line at height 5 along x = 0 from 500 behind the eye to y = 50, through a box in front:
// the near plane cuts off its start, and the rest is seen up to the box's front face only.
TEST_F(HiddenLinesTest, NearPlaneAndHiddenLinesTogether) {
    JwcComposer c = plan();
    c.text(0, 0, 10, 0, "0+10", 1, 0);
    box(c, -10, 10, 10, 20, 0);
    c.text(0, 0, 10, 0, "5", 1, 1).line(0, -500, 0, 50, 1, 1, 1);
    const auto pieces = piecesOf(c, {"0", "0", "100", "30"});
    std::vector<SegmentPiece> line;
    for (const SegmentPiece& p : pieces)
        if (p.segment == 16) line.push_back(p);
    ASSERT_EQ(line.size(), 2u);
    // The near plane lies a hundredth of the eye distance in front of the eye: y = -99.
    EXPECT_FLOAT_EQ(line[0].y1, 80 + (5 - 30) * 100.0f / 1);
    EXPECT_FALSE(line[0].hidden);
    EXPECT_NEAR(line[0].y2, pictureOf(0, 0, 10, 5).second, 1e-3);
    EXPECT_TRUE(line[1].hidden);
    EXPECT_EQ(line[1].x1, line[0].x2);
    EXPECT_EQ(line[1].y1, line[0].y2);
}

// Where two boxes touch, each edge is one piece: no flicker of tiny pieces along the seam.
TEST_F(HiddenLinesTest, TouchingBoxesGiveOnePiecePerEdge) {
    JwcComposer c = boxA();
    box(c, 20, 10, 30, 20, 0);
    const auto pieces = piecesOf(c, {"25", "0", "100", "40"});
    std::vector<int> perSegment(segments.size(), 0);
    for (const SegmentPiece& p : pieces) ++perSegment[static_cast<std::size_t>(p.segment)];
    for (std::size_t i = 0; i < perSegment.size(); ++i)
        EXPECT_EQ(perSegment[i], 1) << "segment " << i;
}

// In multiple mode each drawing is a building of its own, placed at its own origin, and its
// result goes to a layer of its own: its faces hide its own lines only, so that switching off
// one drawing's layer leaves the others whole. The same line at height 5 is drawn inside box A
// in the first drawing, where the top cap hides it, and alone in the second, where it stays.
TEST_F(HiddenLinesTest, FacesHideOnlyTheLinesOfTheirOwnDrawing) {
    view("30", "0", "100", "100");
    add(lineInsideBoxA());
    JwcComposer alone = plan();
    alone.text(0, 0, 10, 0, "5", 1, 1).line(12, 15, 18, 15, 1, 1, 1).line(12, 16, 18, 16, 1, 1, 1);
    add(alone);
    const auto onLayer = [](const std::vector<LineRecord>& lines, int layer, const LineRecord& l) {
        return std::count_if(lines.begin(), lines.end(), [&](const LineRecord& r) {
            return r.layer == layer && r.x1 == l.x1 && r.y1 == l.y1 && r.x2 == l.x2 && r.y2 == l.y2;
        });
    };
    const auto shown = resultWith(HiddenLines::show);
    const auto removed = resultWith(HiddenLines::remove);
    ASSERT_TRUE(form.messages.empty());
    std::vector<LineRecord> second;
    for (const LineRecord& l : shown)
        if (l.layer == 2) second.push_back(l);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(onLayer(shown, 1, second[0]), 1); // the first drawing's copy, hidden in its box
    EXPECT_EQ(onLayer(removed, 1, second[0]), 0);
    for (const LineRecord& l : second) EXPECT_EQ(onLayer(removed, 2, l), 1);
}

// Rows of boxes 6 x 6 x 8 with a wall 48 long, 4 deep and 20 high close behind the third
// row, a fourth row behind the wall and a box 40 x 40 x 3 far behind everything: the wall and
// the far box enclose whole cells of the face grid, with faces behind them. Just in front of
// the wall stand a panel of no thickness 14 high, 1.5 before it, and lines at height 10 half
// way between them and through both.
JwcComposer crowd() {
    JwcComposer c = plan();
    c.text(0, 0, 10, 0, "0+8", 1, 0);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            const float x = 10 + 9.0f * col, y = 10 + 9.0f * row + (row == 3 ? 14 : 0);
            box(c, x, y, x + 6, y + 6, 0);
        }
    c.text(0, 0, 10, 0, "0+20", 1, 1);
    box(c, 8, 36, 56, 40, 1);
    c.text(0, 0, 10, 0, "0+3", 1, 2);
    box(c, 10, 80, 50, 120, 2);
    c.text(0, 0, 10, 0, "0+14", 1, 3).line(12, 34.5f, 50, 34.5f, 1, 1, 3);
    c.text(0, 0, 10, 0, "10", 1, 4).line(14, 35.25f, 48, 35.25f, 1, 1, 4);
    return c.line(26.5f, 30, 26.5f, 45, 1, 1, 4);
}

// The stretches of segment i that are hidden, as fractions of its whole picture line.
Stretches hiddenOf(const std::vector<SegmentPiece>& pieces, int i, const LineRecord& whole) {
    const double dx = whole.x2 - whole.x1, dy = whole.y2 - whole.y1;
    const double l2 = dx * dx + dy * dy;
    const auto fraction = [&](float x, float y) {
        return l2 > 0 ? ((x - whole.x1) * dx + (y - whole.y1) * dy) / l2 : 0.0;
    };
    Stretches s;
    for (const SegmentPiece& p : pieces)
        if (p.segment == i && p.hidden) s.push_back({fraction(p.x1, p.y1), fraction(p.x2, p.y2)});
    return s;
}

// The length of [0, 1] that exactly one of two unions of stretches covers.
double differenceOf(const Stretches& a, const Stretches& b) {
    std::vector<std::pair<double, int>> ends;
    for (const auto& [t0, t1] : a) ends.push_back({t0, 1}), ends.push_back({t1, -1});
    for (const auto& [t0, t1] : b) ends.push_back({t0, 2}), ends.push_back({t1, -2});
    std::sort(ends.begin(), ends.end());
    int inA = 0, inB = 0;
    double length = 0, last = 0;
    for (const auto& [t, step] : ends) {
        if ((inA > 0) != (inB > 0)) length += t - last;
        last = t;
        (std::abs(step) == 1 ? inA : inB) += step > 0 ? 1 : -1;
    }
    return length;
}

class HiddenUnionTest : public HiddenLinesTest,
                        public ::testing::WithParamInterface<std::array<const char*, 4>> {};

// Whatever faces the index leaves out for a segment, the segment is hidden exactly where some
// face on its own would hide it: one face alone leaves nothing out for another.
TEST_P(HiddenUnionTest, HiddenWhereSomeFaceAloneHidesIt) {
    const auto pieces = piecesOf(crowd(), GetParam());
    const ModelTables& m = ws->model;
    const Projection p = makeProjection(readViewParameters(form, 1), m.RightOriginX, m.OriginY);
    const std::vector<model::Face> faces = drawingFaces(m, ws->drawing, 1);
    ASSERT_EQ(faces.size(), 22u * 6 + 1);
    std::vector<Stretches> alone(segments.size());
    for (const model::Face& f : faces)
        for (const SegmentPiece& piece : hiddenLinePieces(p, segments, std::span(&f, 1)))
            if (piece.hidden) {
                const LineRecord& whole = m.PerspLineTable[static_cast<std::size_t>(piece.segment)];
                alone[static_cast<std::size_t>(piece.segment)].push_back(
                    hiddenOf({piece}, piece.segment, whole).front());
            }
    double hidden = 0;
    for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
        const LineRecord& whole = m.PerspLineTable[static_cast<std::size_t>(i)];
        const double length = std::hypot(whole.x2 - whole.x1, whole.y2 - whole.y1);
        const Stretches all = hiddenOf(pieces, i, whole);
        for (const auto& [t0, t1] : all) hidden += (t1 - t0) * length;
        EXPECT_LT(differenceOf(all, alone[static_cast<std::size_t>(i)]) * length, 0.05)
            << "segment " << i;
    }
    EXPECT_GT(hidden, 100); // the rows, the wall and the far box do hide one another
}

// Straight on and low, turned, and from farther and higher.
INSTANTIATE_TEST_SUITE_P(Views, HiddenUnionTest,
                         ::testing::Values(std::array{"0", "0", "100", "30"},
                                           std::array{"30", "0", "100", "30"},
                                           std::array{"20", "0", "150", "60"}));

class HiddenModeTest : public HiddenLinesTest {
  protected:
    void SetUp() override {
        HiddenLinesTest::SetUp();
        JwcComposer c = boxesAB();
        view("0", "0", "100", "30");
        add(c);
        form.check1 = true; // the horizon line comes after the pieces
    }
};

TEST_F(HiddenModeTest, ShowIsTheDefaultAndDrawsEverySegment) {
    EXPECT_EQ(form.hiddenLines(), HiddenLines::show);
    const auto shown = resultWith(HiddenLines::show);
    EXPECT_EQ(shown.size(), 33u);
    for (const LineRecord& l : shown) EXPECT_NE(l.lineType, 2);
}

// Remove writes the seen pieces as line type 1, pen 2, the drawing's layer, in model order;
// dashed writes the same seen lines with the hidden pieces among them as line type 2, and a
// segment's pieces together are exactly its whole line.
TEST_F(HiddenModeTest, DashedIsRemovePlusTheHiddenPiecesThatCompleteEachLine) {
    const auto shown = resultWith(HiddenLines::show);
    const auto removed = resultWith(HiddenLines::remove);
    const auto dashed = resultWith(HiddenLines::dashed);
    ASSERT_LT(removed.size(), shown.size());
    std::vector<LineRecord> seen;
    for (const LineRecord& l : dashed)
        if (l.lineType == 1) seen.push_back(l);
    EXPECT_EQ(seen, removed);
    for (const LineRecord& l : removed) {
        EXPECT_EQ(l.pen == 3 ? 3 : 2, l.pen);
        EXPECT_EQ(l.layer, l.pen == 3 ? 0 : 1);
    }
    EXPECT_EQ(dashed.back(), shown.back()); // the horizon
    // Walk the dashed pieces against the whole lines: each run of pieces starts at a line's
    // start, joins end to end, and stops at its end.
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        ASSERT_LT(k, dashed.size());
        EXPECT_EQ(dashed[k].x1, shown[i].x1) << "line " << i;
        EXPECT_EQ(dashed[k].y1, shown[i].y1) << "line " << i;
        while (k < dashed.size() && !(dashed[k].x2 == shown[i].x2 && dashed[k].y2 == shown[i].y2)) {
            ASSERT_LT(k + 1, dashed.size());
            EXPECT_EQ(dashed[k + 1].x1, dashed[k].x2);
            EXPECT_EQ(dashed[k + 1].y1, dashed[k].y2);
            ++k;
        }
        ++k;
    }
    EXPECT_EQ(k + 1, dashed.size());
}

// Two drawings of 9,984 lines at one height (no faces) leave 33 slots: box A and B's 32
// lines and the horizon fit shown, and fewer pieces fit removed, but not all those of dashed.
TEST_F(HiddenLinesTest, MorePiecesThanSlotsAreRefused) {
    form.check1 = true;
    view("0", "0", "100", "30");
    add(withOrigins(planOnly(9984)));
    add(withOrigins(planOnly(9984)));
    add(boxesAB());
    const int first = 2 * 9984 + 1;
    for (HiddenLines mode : {HiddenLines::show, HiddenLines::remove}) {
        form.messages.clear();
        form.hidden = mode;
        run();
        EXPECT_TRUE(form.messages.empty()) << hiddenLinesName(mode);
        EXPECT_LE(ws->model.PerspLineCount, ResultCapacity);
        EXPECT_GT(ws->model.PerspLineCount, first);
    }
    form.messages.clear();
    form.hidden = HiddenLines::dashed;
    run();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"線の数が多すぎます"});
    EXPECT_EQ(ws->model.PerspLineCount, first); // the second drawing wrote nothing
}

} // namespace
} // namespace kestrel::test
