// The conversion as values: readDrawing, buildModel, viewParameters, project and writeJwc, each
// called alone, give what the execute and save commands give through the form, message for
// message, line for line and byte for byte.
#include "app/main_form_commands.h"
#include "composed_drawings.h"
#include "conversion_fixture.h"
#include "drawing/constants.h"
#include "drawing/drawing_reader.h"
#include "drawing/jwc_writer.h"
#include "drawing/jww_source.h"
#include "perspective/model_build.h"
#include "perspective/model_projection.h"
#include "perspective/view_input.h"
#include "platform/text_encoding.h"
#include "temp_folder.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace kestrel::test {
namespace {

using Kind = ConversionNote::Kind;

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> sampleBytes() {
    return fileBytes(std::string(KESTREL_SOURCE_DIR) + "/samples/sample-house.jwc");
}

// What the form was told, as notes: the warnings first (the form keeps them apart), then the
// error boxes in order.
std::vector<ConversionNote> toldByForm(const ScriptedForm& form) {
    std::vector<ConversionNote> told;
    for (const std::string& w : form.warnings) told.push_back({Kind::Warning, w, {}});
    for (const auto& m : form.messages) told.push_back({Kind::MessageAt, m.text, m.place});
    return told;
}

// The notes in the same order, with plain messages shown as messages with an empty place, as
// the scripted form records them.
std::vector<ConversionNote> asRecorded(const std::vector<ConversionNote>& notes) {
    std::vector<ConversionNote> warnings, boxes;
    for (ConversionNote n : notes) {
        if (n.kind == Kind::Message) n.kind = Kind::MessageAt;
        (n.kind == Kind::Warning ? warnings : boxes).push_back(n);
    }
    warnings.insert(warnings.end(), boxes.begin(), boxes.end());
    return warnings;
}

std::vector<LineRecord> runLines(const ModelTables& m) {
    return {m.PerspLineTable.begin(), m.PerspLineTable.begin() + m.PerspLineCount};
}

struct PipelineCase {
    const char* name;
    std::vector<std::uint8_t> (*bytes)();
    BuildOutcome outcome;
};

std::vector<std::uint8_t> smallest() {
    return smallestHouse().bytes();
}
std::vector<std::uint8_t> plan() {
    return planDrawing(7).bytes();
}
// Two points on the right origin's layer.
std::vector<std::uint8_t> twoRightOrigins() {
    return planDrawing(3).point(320, 50, RightOriginCode).bytes();
}
// A plan alone, with its own origin point but none of the elevations': the plan converts.
std::vector<std::uint8_t> planAlone() {
    return planOnly(3).bytes();
}
std::vector<std::uint8_t> onlyLeftOrigin() {
    return planOnly(3).point(100, 50, LeftOriginCode).bytes();
}
// A pair whose right side has two boundary lines: the pair fails, the plan still builds.
std::vector<std::uint8_t> twoBoundaryLines() {
    return smallestHouse().line(255, 50, 255, 90, 1, 3, 40).bytes();
}
std::vector<std::uint8_t> badPaper() {
    return smallestHouse().paperCode(7).bytes();
}
std::vector<std::uint8_t> oneLine() {
    return planDrawing(1).bytes();
}
std::vector<std::uint8_t> notJwc() {
    return {'n', 'o', 't', ' ', 'a', ' ', 'd', 'r', 'a', 'w', 'i', 'n', 'g'};
}
// Plan lines without a height: a warning, then nothing to convert.
std::vector<std::uint8_t> noHeight() {
    return withOrigins(planOnly(4, /*height=*/nullptr)).bytes();
}

class Pipeline : public ConversionTest, public testing::WithParamInterface<PipelineCase> {};

// Through the form and as values, one drawing gives the same messages in the same order and,
// when it converts, the same result lines.
TEST_P(Pipeline, ValueStepsTellAndDrawWhatTheExecuteCommandDoes) {
    const PipelineCase& c = GetParam();
    const std::vector<std::uint8_t> bytes = c.bytes();
    const std::string path = (dir / "d.jwc").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ws->FileList[0] = {path, "d.jwc"};
    form.list.push_back("d.jwc");
    view("35", "200", "8000", "2500");
    run();

    const Drawing drawing = readDrawing(bytes);
    const std::optional<float> scale = drawingScale(*drawing.tables);
    const BuiltModel built = buildModel(drawing, scale);
    EXPECT_EQ(built.outcome, c.outcome);
    EXPECT_EQ(built.failure, ws->model.ConversionStatus);
    EXPECT_EQ(asRecorded(built.notes), toldByForm(form));
    if (c.outcome != BuildOutcome::Built) {
        EXPECT_TRUE(built.model.segments.empty());
        return;
    }
    const ViewParameters v = viewParameters(viewTextsOf(form), built.model.scale);
    const Perspective p = project(built.model, v, built.model.origins);
    ASSERT_FALSE(p.lines.empty());
    EXPECT_EQ(p.lines, runLines(ws->model));
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, Pipeline,
    testing::Values(PipelineCase{"sample", sampleBytes, BuildOutcome::Built},
                    PipelineCase{"smallest", smallest, BuildOutcome::Built},
                    PipelineCase{"plan", plan, BuildOutcome::Built},
                    PipelineCase{"twoRightOrigins", twoRightOrigins, BuildOutcome::Failed},
                    PipelineCase{"planAlone", planAlone, BuildOutcome::Built},
                    PipelineCase{"onlyLeftOrigin", onlyLeftOrigin, BuildOutcome::Failed},
                    PipelineCase{"twoBoundaryLines", twoBoundaryLines, BuildOutcome::Unprojected},
                    PipelineCase{"badPaper", badPaper, BuildOutcome::Failed},
                    PipelineCase{"oneLine", oneLine, BuildOutcome::Failed},
                    PipelineCase{"notJwc", notJwc, BuildOutcome::Failed},
                    PipelineCase{"noHeight", noHeight, BuildOutcome::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// The execute command turns boundary lines upward in the drawing's own tables; buildModel works
// on a copy, so the drawing it was given reads the same afterwards and builds the same again.
TEST(PipelineAlone, BuildingAModelLeavesItsDrawingAsRead) {
    // The right boundary line drawn downward.
    JwcComposer c = smallestHouse();
    c.line(250, 80, 250, 50, 1, 3, 41).line(150, 50, 150, 80, 1, 3, 33);
    c.line(245, 50, 245, 70, 1, 1, 41).line(145, 50, 145, 70, 1, 1, 33);
    const Drawing drawing = readDrawing(c.bytes());
    const auto owned = std::make_unique<DrawingTables>(*drawing.tables);
    const DrawingTables& before = *owned;
    const BuiltModel first = buildModel(drawing, drawingScale(*drawing.tables));
    ASSERT_EQ(first.outcome, BuildOutcome::Built);
    EXPECT_EQ(drawing.tables->LineTable, before.LineTable);
    const BuiltModel second = buildModel(drawing, drawingScale(*drawing.tables));
    EXPECT_EQ(second.model.segments, first.model.segments);
    // On the tables themselves, as the execute command builds, the line is turned.
    auto inPlace = std::make_unique<DrawingTables>(before);
    auto m = std::make_unique<ModelTables>();
    std::vector<ConversionNote> notes;
    ASSERT_EQ(buildModelTables(*m, *inPlace, drawingScale(before), notes), BuildOutcome::Built);
    EXPECT_NE(inPlace->LineTable, before.LineTable);
}

// One builder over drawings of every outcome, in an order where each follows a different
// one, gives what fresh tables give: nothing of a drawing built before leaks into the next.
TEST(PipelineAlone, AReusedBuilderBuildsAsFreshTablesDo) {
    ModelBuilder builder;
    for (auto bytes : {sampleBytes, twoBoundaryLines, smallest, badPaper, plan, onlyLeftOrigin,
                       twoRightOrigins, sampleBytes, planAlone}) {
        const Drawing d = readDrawing(bytes());
        const auto scale = drawingScale(*d.tables);
        const BuiltModel fresh = buildModel(d, scale), reused = builder.build(*d.tables, scale);
        EXPECT_EQ(reused.outcome, fresh.outcome);
        EXPECT_EQ(reused.failure, fresh.failure);
        EXPECT_EQ(reused.notes, fresh.notes);
        EXPECT_EQ(reused.model.segments, fresh.model.segments);
        EXPECT_EQ(reused.model.origins.x, fresh.model.origins.x);
        EXPECT_EQ(reused.model.origins.y, fresh.model.origins.y);
    }
}

// A refused file is still a Drawing: not a JWC drawing, or too many elements for the tables.
TEST(PipelineAlone, ReadDrawingTellsARefusedFile) {
    const Drawing garbage = readDrawing(notJwc());
    EXPECT_EQ(garbage.variant(), JwcVariant::NotJwc);
    EXPECT_FALSE(garbage.accepted());
    JwcComposer big = planDrawing(2);
    big.field(2, std::to_string(MaxLines + 2)); // the header claims more lines than fit
    const Drawing tooBig = readDrawing(big.bytes());
    EXPECT_TRUE(tooBig.overflow());
    EXPECT_FALSE(tooBig.accepted());
    const Drawing sample = readDrawing(sampleBytes());
    EXPECT_TRUE(sample.accepted());
    EXPECT_NE(sample.variant(), JwcVariant::NotJwc);
}

struct ViewCase {
    const char* name;
    ViewBoxTexts texts;
    float scale;
    ViewParameters expected;
    std::vector<ViewNote> notes;
};

constexpr float Degree = PI / 180;

class ViewFromTexts : public testing::TestWithParam<ViewCase> {};

// Worked by hand: lengths divided by the scale, ranges clamped with the box rewritten, a text
// without a number read as 0, full-width digits read as digits, the pitch only for tilted kinds.
TEST_P(ViewFromTexts, GivesTheViewAndWhatToTell) {
    const ViewCase& c = GetParam();
    std::vector<ViewNote> notes;
    const ViewParameters v = viewParameters(c.texts, c.scale, &notes);
    EXPECT_FLOAT_EQ(v.theta, c.expected.theta);
    EXPECT_FLOAT_EQ(v.D, c.expected.D);
    EXPECT_FLOAT_EQ(v.d, c.expected.d);
    EXPECT_FLOAT_EQ(v.h, c.expected.h);
    EXPECT_EQ(v.kind, c.expected.kind);
    EXPECT_FLOAT_EQ(v.pitch, c.expected.pitch);
    EXPECT_EQ(notes, c.notes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ViewFromTexts,
    testing::Values(
        ViewCase{"defaults", {}, 100, {60 * Degree, 0, 100, 16, ViewKind::TwoPoint, 0}, {}},
        ViewCase{"fullWidth",
                 {{"３０", "５００", "２０００", "１０００"}, "", ""},
                 50,
                 {30 * Degree, 10, 40, 20, ViewKind::TwoPoint, 0},
                 {}},
        ViewCase{"angleTooLarge",
                 {{"120", "0", "10000", "1600"}, "", ""},
                 100,
                 {90 * Degree, 0, 100, 16, ViewKind::TwoPoint, 0},
                 {{Control::EDIT1, "90", true},
                  {Control::EDIT1, "角度「120」は範囲の外なので 90 を使いました", false}}},
        ViewCase{"eyeOnThePicture",
                 {{"60", "abc", "0", "1600"}, "", ""},
                 100,
                 {60 * Degree, 0, 1, 16, ViewKind::TwoPoint, 0},
                 {{Control::EDIT2, "建物-画面の距離「abc」に数字がないため 0 を使いました", false},
                  {Control::EDIT3, "1", true},
                  {Control::EDIT3, "画面-視点の距離「0」は範囲の外なので 1 を使いました", false}}},
        ViewCase{
            "birdPitchClamped",
            {{"45", "0", "20000", "12000"}, "bird", "200"},
            1,
            {45 * Degree, 0, 20000, 12000, ViewKind::Bird, MaxPitch* Degree},
            {{Control::EDIT5, formatNumber(MaxPitch), true},
             {Control::EDIT5,
              "俯角「200」は範囲の外なので " + formatNumber(MaxPitch) + " を使いました", false}}},
        ViewCase{"twoPointIgnoresPitch",
                 {{"45", "0", "20000", "12000"}, "two-point", "abc"},
                 1,
                 {45 * Degree, 0, 20000, 12000, ViewKind::TwoPoint, 0},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The saved perspective, byte for byte, from the value steps alone: the header source of the
// first drawing, the projected lines and the four texts as stored.
class SavedFromValues : public ConversionTest, public testing::WithParamInterface<PipelineCase> {};

TEST_P(SavedFromValues, WriteJwcGivesTheFileTheSaveCommandWrites) {
    const std::vector<std::uint8_t> bytes = GetParam().bytes();
    const std::string path = (dir / "d.jwc").string(), out = (dir / "out.jwc").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ws->FileList[0] = {path, "d.jwc"};
    form.list.push_back("d.jwc");
    view("40", "100", "9000", "1500");
    run();
    form.paths.push_back(out);
    BUTTON2_ON(*ws, form);
    ASSERT_TRUE(form.messages.empty());

    const Drawing drawing = readDrawing(bytes);
    const BuiltModel built = buildModel(drawing, drawingScale(*drawing.tables));
    ASSERT_EQ(built.outcome, BuildOutcome::Built);
    const ViewBoxTexts texts = viewTextsOf(form);
    const Perspective p =
        project(built.model, viewParameters(texts, built.model.scale), built.model.origins);
    JwcSource source;
    ASSERT_EQ(parseHeaderSource(bytes, source), SourceStatus::Ok);
    ViewTexts stored;
    for (int i = 0; i < 4; ++i) stored[i] = utf8ToSjis(texts.boxes[i]);
    EXPECT_EQ(writeJwc(p, source, stored), fileBytes(out));
}

INSTANTIATE_TEST_SUITE_P(Drawings, SavedFromValues,
                         testing::Values(PipelineCase{"sample", sampleBytes, BuildOutcome::Built},
                                         PipelineCase{"smallest", smallest, BuildOutcome::Built}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
