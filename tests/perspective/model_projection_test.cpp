// project() on a kept model: the lines the execute command writes, again and again, from the
// model alone; segments behind the eye left out in order; never past the room it is given.
#include "conversion_fixture.h"
#include "perspective/model_projection.h"
#include "perspective/view_input.h"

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

} // namespace
} // namespace kestrel::test
