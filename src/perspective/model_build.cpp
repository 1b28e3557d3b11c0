// A drawing's model built without a form: origins, boundary lines, pair angles, elevations, plan
// and extrusions, with the conversion's messages kept as values.
#include "perspective/model_build.h"

#include "app/messages.h"
#include "drawing/constants.h"
#include "drawing/full_width_numbers.h"
#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "model/builder_support.h"
#include "model/elevation_extrusion.h"
#include "model/elevation_faces.h"
#include "model/layer_pairs.h"
#include "model/plan_data.h"
#include "model/reference_search.h"
#include "perspective/conversion_places.h"
#include "perspective/conversion_warnings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kestrel {

namespace {

namespace text = conversion_text;
using Notes = std::vector<ConversionNote>;

// The pair whose right-side layer has this code, or -1.
int pairOfRightCode(int code) {
    return layerNumber(code) >= 8 ? pairOfCode(code) : -1;
}

void fail(Notes& notes, const std::string& message) {
    notes.push_back({ConversionNote::Kind::Message, message, {}});
}

// The message with where its cause lies, on its second line.
void failAt(Notes& notes, const char* message, const std::string& place) {
    notes.push_back({ConversionNote::Kind::MessageAt, message, place});
}

void resetReferences(ModelTables& m) {
    for (auto& row : m.ReferenceTable)
        for (auto& side : row) side[lowX] = -1;
    m.RightOriginX = m.LeftOriginX = m.OriginY = -1;
}

// Walks the points for the two elevation origins; false (after the message) when they are
// wrong or missing. A drawing with fewer than two points keeps the origins at -1. An origin
// still at -1 counts as not found, whether no point was met or the point lies at x = -1: drawings
// have always been read so, and tests keep the conversion to it.
bool findOriginPoints(ModelTables& m, const DrawingTables& t, Notes& notes) {
    if (t.PointLast <= 0) return true;
    float rightY = 0, leftY = 0; // a missing point counts with y = 0
    const int last = model::pointLast(t);
    for (int i = 0; i <= last && m.ConversionStatus == ConversionFailure::None; ++i) {
        const PointRecord& p = t.PointTable[i];
        const bool isRight = p.layer == RightOriginLayer, isLeft = p.layer == LeftOriginLayer;
        if (!isRight && !isLeft) continue;
        float& originX = isRight ? m.RightOriginX : m.LeftOriginX;
        if (originX != -1) {
            m.ConversionStatus = ConversionFailure::OriginPoints;
            break;
        }
        originX = p.x;
        (isRight ? rightY : leftY) = p.y;
    }
    // Without a left origin the y = 0 stand-in could match a right origin on y = 0.
    const bool leftMissing = m.RightOriginX != -1 && m.LeftOriginX == -1;
    if (!leftMissing && rightY == leftY)
        m.OriginY = rightY;
    else if (m.ConversionStatus == ConversionFailure::None)
        m.ConversionStatus = ConversionFailure::OriginPoints;
    if (m.ConversionStatus != ConversionFailure::None)
        return failAt(notes, text::OriginPointsWrong, originPointsPlace(t)), false;
    if (m.RightOriginX == -1)
        return failAt(notes, text::OriginPointsMissing, originMissingPlace(t)), false;
    return true;
}

// The pairs with a pen-3 line on one of their layers; the search finds nothing in the others.
std::array<bool, ElevationPairCount> pairsWithBoundaryLines(const DrawingTables& t) {
    std::array<bool, ElevationPairCount> found{};
    const int last = model::lineLast(t);
    for (int i = 0; i <= last; ++i) {
        const LineRecord& r = t.LineTable[i];
        const int pair = r.pen == BoundaryPen ? pairOfCode(r.layer) : -1;
        if (pair >= 0) found[pair] = true;
    }
    return found;
}

void searchBoundaryLines(ModelTables& m, DrawingTables& t, Notes& notes) {
    const auto candidates = pairsWithBoundaryLines(t);
    int pair = 0;
    for (; pair < ElevationPairCount && m.ConversionStatus == ConversionFailure::None; ++pair)
        if (candidates[pair]) DATAKENSAKU(m, t, leftCodeOfPair(pair), pair);
    const int failed = pair - 1; // the loop moved on once past the failing pair
    if (m.ConversionStatus == ConversionFailure::RightBoundary)
        failAt(notes, text::RightBoundaryWrong, boundaryPlace(t, failed, /*rightSide=*/true));
    if (m.ConversionStatus == ConversionFailure::LeftBoundary)
        failAt(notes, text::LeftBoundaryWrong, boundaryPlace(t, failed, /*rightSide=*/false));
}

// A pair's angle text lies on its right-side layer; the last one in table order wins, and
// more than 180 degrees either way means no turning.
void readPairAngles(ModelTables& m, const DrawingTables& t) {
    std::fill(m.PairAngleTable.begin(), m.PairAngleTable.begin() + 81, 0.0f);
    const int last = model::textLast(t);
    for (int j = 0; j <= last; ++j) {
        const int pair = pairOfRightCode(t.TextTable[j].layer);
        if (pair < 0) continue;
        const float angle = leadingNumber(halfWidthNumbersSjis(t.TextStrings[j])) * PI / 180;
        m.PairAngleTable[pair] = std::fabs(angle) > PI ? 0 : angle;
    }
}

// A pair lacking either boundary line builds nothing, so its layers are not walked at all.
void buildElevationPairs(ModelTables& m, const DrawingTables& t) {
    for (int i = 0; i < ElevationPairCount; ++i) {
        const auto& row = m.ReferenceTable[i];
        if (!(row[0][lowX] > -1 && row[1][lowX] > -1)) continue;
        if (m.PairAngleTable[i] != 0)
            KAKUDOMEN(m, t, leftCodeOfPair(i), i);
        else
            MAKEDATA(m, t, leftCodeOfPair(i), i);
    }
}

std::string lineCountPlace(const DrawingTables& t) {
    return text::lineCountPlace(std::max(t.LineLast + 1, 0));
}

// Counters still describe the previous drawing after a rejected read.
bool hasDrawingData(const DrawingTables& t, Notes& notes) {
    if (lastReadAccepted(t) && t.LineLast >= 1) return true;
    failAt(notes, text::NoDrawingData, lastReadAccepted(t) ? lineCountPlace(t) : "");
    return false;
}

Model modelOf(const ModelTables& m, const DrawingTables& t, float scale) {
    Model model;
    const auto begin = m.Line3DTable.begin() + m.PerspLineCount;
    model.segments.assign(begin, begin + (m.Line3DLast + 1));
    model.origins = {m.RightOriginX, m.OriginY};
    model.scale = scale;
    model.sheetWidth = leadingNumber(t.HeaderLines[jwc::SheetWidthField]);
    return model;
}

} // namespace

BuildOutcome buildModelTables(ModelTables& m, DrawingTables& t, std::optional<float> scale,
                              Notes& notes) {
    m.ConversionStatus = ConversionFailure::None;
    m.Line3DOverflow = false;
    if (!hasDrawingData(t, notes)) {
        m.ConversionStatus = ConversionFailure::NoDrawingData;
        return BuildOutcome::Failed;
    }
    for (const std::string& w : drawingWarnings(t))
        notes.push_back({ConversionNote::Kind::Warning, w, {}});
    resetReferences(m);
    if (!findOriginPoints(m, t, notes)) return BuildOutcome::Failed;
    searchBoundaryLines(m, t, notes);
    readPairAngles(m, t);
    m.Line3DLast = -1;
    if (m.ConversionStatus == ConversionFailure::None) buildElevationPairs(m, t);
    if (!scale) return failAt(notes, text::PaperUnusable, paperPlace(t)), BuildOutcome::Failed;
    SUIHEIMENDATA(m, t, /*originLayer=*/0, *scale);
    RITUMENPUSH(m, t, *scale);
    if (m.Line3DOverflow) {
        m.Line3DLast = -1;
        failAt(notes, text::TooManyLines, text::tooManyLinesPlace(-1, ResultCapacity));
        return BuildOutcome::Failed;
    }
    if (m.Line3DLast == -1) return fail(notes, text::NothingToConvert), BuildOutcome::Failed;
    return m.ConversionStatus == ConversionFailure::None ? BuildOutcome::Built
                                                         : BuildOutcome::Unprojected;
}

ModelBuilder::ModelBuilder()
    : model_(std::make_unique<ModelTables>()), drawing_(std::make_unique<DrawingTables>()) {}

// Only the run's start and what the steps read before they write is reset: the builders write
// every slot they later read, and the copy of the drawing replaces the whole of the last one.
BuiltModel ModelBuilder::build(const DrawingTables& t, std::optional<float> scale) {
    *drawing_ = t;
    model_->PerspLineCount = 0;
    model_->Line3DLast = -1;
    BuiltModel built;
    built.outcome = buildModelTables(*model_, *drawing_, scale, built.notes);
    built.failure = model_->ConversionStatus;
    if (built.outcome == BuildOutcome::Built) built.model = modelOf(*model_, *drawing_, *scale);
    return built;
}

BuiltModel buildModel(const DrawingTables& t, std::optional<float> scale) {
    return ModelBuilder().build(t, scale);
}

BuiltModel buildModel(const Drawing& drawing, std::optional<float> scale) {
    return buildModel(*drawing.tables, scale);
}

} // namespace kestrel
