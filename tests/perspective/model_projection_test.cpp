// project() on a kept model: the lines the execute command writes, again and again, from the
// model alone; segments behind the eye left out in order; never past the room it is given.
#include "conversion_fixture.h"
#include "perspective/model_projection.h"
#include "perspective/view_input.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

std::vector<LineRecord> linesOfDrawing(const ModelTables& m, int layer) {
    std::vector<LineRecord> lines;
    for (int i = 0; i < m.PerspLineCount; ++i)
        if (m.PerspLineTable[i].layer == layer) lines.push_back(m.PerspLineTable[i]);
    return lines;
}

void expectSameLines(const std::vector<LineRecord>& a, const std::vector<LineRecord>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x1, b[i].x1) << i;
        EXPECT_EQ(a[i].y1, b[i].y1) << i;
        EXPECT_EQ(a[i].x2, b[i].x2) << i;
        EXPECT_EQ(a[i].y2, b[i].y2) << i;
        EXPECT_EQ(a[i].pen, b[i].pen) << i;
        EXPECT_EQ(a[i].lineType, b[i].lineType) << i;
        EXPECT_EQ(a[i].layer, b[i].layer) << i;
    }
}

// Two drawings with different ground lines: each kept model, projected alone, gives exactly
// the lines of its layer in the run's result, and gives them again after the tables change.
TEST_F(ConversionTest, ProjectingAKeptModelGivesTheLinesOfTheRun) {
    view("35", "200", "8000", "2500");
    add(planDrawing(6));
    add(planDrawing(4, /*groundY=*/80));
    run();
    ASSERT_EQ(ws->model.Kept.size(), 2u);
    std::vector<Model> models;
    for (const KeptDrawing& kept : ws->model.Kept) models.push_back(keptModel(ws->model, kept));
    std::vector<std::vector<LineRecord>> expected;
    for (int layer : {1, 2}) expected.push_back(linesOfDrawing(ws->model, layer));
    ASSERT_FALSE(expected[1].empty());

    // The model is a value: wiping the run's tables changes nothing of what it projects.
    ws->model.PerspLineCount = 0;
    ws->model.KeptSegments.assign(ws->model.KeptSegments.size(), Line3DRecord{});
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (std::size_t k = 0; k < models.size(); ++k) {
            const ViewParameters v = readViewParameters(form, models[k].scale);
            expectSameLines(project(models[k], v, models[k].origins).lines, expected[k]);
        }
    }
}

Line3DRecord segment(float x1, float y1, float z1, float x2, float y2, float z2) {
    return Line3DRecord{x1, y1, z1, x2, y2, z2, 3, 7, 9};
}

// Seen from 100 units before the picture plane at angle 0, a segment 200 units behind the
// eye lies wholly behind the near plane.
Model threeSegmentsOneBehindTheEye() {
    Model m;
    m.segments = {segment(0, 0, 0, 10, 0, 0), segment(0, -300, 0, 10, -300, 5),
                  segment(0, 0, 0, 0, 10, 10)};
    m.layer = 4;
    return m;
}

ViewParameters lookingStraight() {
    ViewParameters v;
    v.theta = 0, v.D = 0, v.d = 100, v.h = 16;
    return v;
}

TEST(ModelProjection, LeavesOutSegmentsBehindTheEyeAndKeepsTheOrder) {
    const Model m = threeSegmentsOneBehindTheEye();
    const Perspective p = project(m, lookingStraight(), {50, 20});
    ASSERT_EQ(p.lines.size(), 2u);
    for (const LineRecord& line : p.lines) {
        EXPECT_EQ(line.pen, 2);
        EXPECT_EQ(line.lineType, 1);
        EXPECT_EQ(line.layer, 4);
    }
    // The first segment lies along x on the picture plane: it keeps its length, at the ground.
    EXPECT_FLOAT_EQ(p.lines[0].x2 - p.lines[0].x1, 10);
    EXPECT_FLOAT_EQ(p.lines[0].y1, 20);
    // The third rises along y into the depth: its far end is drawn higher than its near one.
    EXPECT_GT(p.lines[1].y2, p.lines[1].y1);
}

TEST(ModelProjection, WritesNoMoreLinesThanItHasRoomFor) {
    const Model m = threeSegmentsOneBehindTheEye();
    std::vector<LineRecord> out(2);
    LineRecord untouched;
    untouched.x1 = 12345;
    out.push_back(untouched);
    const Projection p = makeProjection(lookingStraight(), 50, 20);
    EXPECT_EQ(projectInto(m.segments, p, 1, std::span(out).first(1)), 1);
    EXPECT_EQ(out[2].x1, 12345);
    EXPECT_EQ(out[1].x1, 0) << "the second slot was beyond the room given";
}

// Every view kind through the whole-model loop gives, segment for segment, what the one-segment
// projection gives; a kind's loop that dropped its clip or its pitch would differ here.
class ModelProjectionKinds : public ::testing::TestWithParam<ViewKind> {};

TEST_P(ModelProjectionKinds, TheModelLoopAgreesWithTheOneSegmentProjection) {
    Model m = threeSegmentsOneBehindTheEye();
    m.segments.push_back(segment(-5, -150, 3, 5, 40, 30)); // crosses the near plane
    ViewParameters v = lookingStraight();
    v.theta = 0.4f;
    v.kind = GetParam();
    v.pitch = 0.5f;
    const Projection p = makeProjection(v, 50, 20);
    std::vector<LineRecord> expected;
    for (const Line3DRecord& s : m.segments) {
        LineRecord line;
        if (projectSegment(p, s, line)) expected.push_back(line);
    }
    const Perspective result = project(m, v, {50, 20});
    ASSERT_EQ(result.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(result.lines[i].x1, expected[i].x1) << i;
        EXPECT_EQ(result.lines[i].y1, expected[i].y1) << i;
        EXPECT_EQ(result.lines[i].x2, expected[i].x2) << i;
        EXPECT_EQ(result.lines[i].y2, expected[i].y2) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EachKind, ModelProjectionKinds,
                         ::testing::Values(ViewKind::TwoPoint, ViewKind::Bird, ViewKind::Parallel));

// A kept result reused for another model or view holds exactly what a fresh one would: no
// line of the longer result before, no field left from it.
TEST(ModelProjection, AKeptResultHoldsWhatAFreshOneWould) {
    Model many = threeSegmentsOneBehindTheEye();
    for (int i = 0; i < 5; ++i) many.segments.push_back(segment(float(i), 3, 1, float(i), 9, 4));
    many.layer = 7;
    const Model few = threeSegmentsOneBehindTheEye();
    Perspective kept;
    project(many, lookingStraight(), {50, 20}, kept);
    ASSERT_EQ(kept.lines.size(), 7u);
    for (const Model* m : std::initializer_list<const Model*>{&few, &many, &few}) {
        project(*m, lookingStraight(), {1, 2}, kept);
        EXPECT_EQ(kept.lines, project(*m, lookingStraight(), {1, 2}).lines);
    }
}

// What the model loop must do, spelled out with the one-segment projection: each segment in
// turn into the next free slot, left out when wholly behind the eye or not finite.
int oneByOne(std::span<const Line3DRecord> segments, const Projection& p, std::uint8_t layer,
             std::span<LineRecord> out, int& nonFinite) {
    int written = 0;
    for (const Line3DRecord& s : segments) {
        if (written == static_cast<int>(out.size())) break;
        LineRecord& line = out[static_cast<std::size_t>(written)];
        if (!projectSegment(p, s, line)) continue;
        if (!finiteEnds(line)) {
            ++nonFinite;
            continue;
        }
        line.lineType = 1, line.pen = 2, line.layer = layer, line.reserved = {};
        ++written;
    }
    return written;
}

// Floats compared by their bits, so that a NaN left in a slot matches the same NaN.
void expectSameSlots(const std::vector<LineRecord>& got, const std::vector<LineRecord>& want,
                     const std::string& what) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const auto bits = [](const LineRecord& r) {
            return std::array<std::uint32_t, 4>{
                std::bit_cast<std::uint32_t>(r.x1), std::bit_cast<std::uint32_t>(r.y1),
                std::bit_cast<std::uint32_t>(r.x2), std::bit_cast<std::uint32_t>(r.y2)};
        };
        EXPECT_EQ(bits(got[i]), bits(want[i])) << what << ", slot " << i;
        EXPECT_EQ(got[i].lineType, want[i].lineType) << what << ", slot " << i;
        EXPECT_EQ(got[i].pen, want[i].pen) << what << ", slot " << i;
        EXPECT_EQ(got[i].layer, want[i].layer) << what << ", slot " << i;
        EXPECT_EQ(got[i].reserved, want[i].reserved) << what << ", slot " << i;
    }
}

struct OddSegment {
    const char* name;
    Line3DRecord segment;
};

// Segments that leave the ordinary path: clipped at the near plane from either end, wholly
// behind it, and ends that come out infinite or not a number.
const OddSegment OddSegments[] = {
    {"crossesFromBehind", segment(-5, -150, 3, 5, 40, 30)},
    {"crossesFromTheFront", segment(5, 40, 30, -5, -150, 3)},
    {"whollyBehind", segment(0, -300, 0, 10, -300, 5)},
    {"onTheNearPlane", segment(0, -99, 0, 10, 0, 0)},
    {"infiniteEnd", segment(std::numeric_limits<float>::infinity(), 0, 0, 1, 1, 1)},
    {"notANumber", segment(0, 0, std::numeric_limits<float>::quiet_NaN(), 1, 1, 1)},
    {"overflowsWhenScaled", segment(3e38f, 0, 0, 3e38f, 1, 0)},
};

class ModelLoopOddSegments : public ::testing::TestWithParam<ViewKind> {};

// Every odd segment at every place in a model of a length that is no multiple of anything,
// with every amount of room: the slots written, the count and the non-finite tally are those
// of the one-by-one loop, whatever grouping of segments the model loop works in.
TEST_P(ModelLoopOddSegments, AgreeWithTheOneByOneLoopAtEveryPlaceAndRoom) {
    ViewParameters v = lookingStraight();
    v.theta = 0.3f;
    v.kind = GetParam();
    v.pitch = 0.4f;
    const Projection p = makeProjection(v, 50, 20);
    constexpr int Length = 11;
    for (const OddSegment& odd : OddSegments) {
        for (int at = 0; at < Length; ++at) {
            std::vector<Line3DRecord> segments;
            for (int i = 0; i < Length; ++i)
                segments.push_back(i == at ? odd.segment
                                           : segment(float(i), float(i % 3), 0, float(i) + 2,
                                                     float(i % 5) + 1, float(i % 4)));
            for (int room = 0; room <= Length; ++room) {
                const std::string what = std::string(odd.name) + " at " + std::to_string(at) +
                                         ", room " + std::to_string(room);
                std::vector<LineRecord> got(Length), want(Length);
                int gotNonFinite = 0, wantNonFinite = 0;
                const int n =
                    projectInto(segments, p, 6, std::span(got).first(room), &gotNonFinite);
                EXPECT_EQ(n, oneByOne(segments, p, 6, std::span(want).first(room), wantNonFinite))
                    << what;
                EXPECT_EQ(gotNonFinite, wantNonFinite) << what;
                expectSameSlots(got, want, what);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachKind, ModelLoopOddSegments,
                         ::testing::Values(ViewKind::TwoPoint, ViewKind::Bird, ViewKind::Parallel));

// A model of ordinary segments, long enough to pass through the loop's fast path many times,
// gives the one-by-one lines to the last bit.
TEST(ModelProjection, ALongModelAgreesBitForBitWithTheOneByOneLoop) {
    std::vector<Line3DRecord> segments;
    for (int i = 0; i < 403; ++i) {
        const float x = float(i % 37) * 13.7f - 200, y = float(i / 37) * 9.1f - 30;
        segments.push_back(segment(x, y, 0.3f, x + 3.3f, y + 1.7f, float(i % 7) * 21.53f));
    }
    // Numbers that are not round, so that any change in how the terms are grouped would
    // round differently somewhere.
    ViewParameters v;
    v.theta = 1.0471976f, v.D = 12.53f, v.d = 1000.7f, v.h = 161.37f;
    const Projection p = makeProjection(v, 300.11f, 50.37f);
    std::vector<LineRecord> got(segments.size()), want(segments.size());
    int nonFinite = 0;
    ASSERT_EQ(projectInto(segments, p, 1, got), oneByOne(segments, p, 1, want, nonFinite));
    expectSameSlots(got, want, "long model");
}

} // namespace
} // namespace kestrel::test
