// The execute command: every registered drawing checked, built and projected in list order.
#include "perspective/conversion.h"

#include "app/drawing_load.h"
#include "app/messages.h"
#include "display/display_pipeline.h"
#include "drawing/constants.h"
#include "drawing/full_width_numbers.h"
#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "model/elevation_extrusion.h"
#include "model/elevation_faces.h"
#include "model/plan_data.h"
#include "model/reference_search.h"
#include "perspective/conversion_places.h"
#include "perspective/conversion_warnings.h"
#include "perspective/hidden_line_result.h"
#include "perspective/kept_projection.h"
#include "perspective/projection.h"
#include "perspective/view_input.h"
#include "platform/bounded_read.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace kestrel {

namespace {

namespace text = conversion_text;

constexpr int PairCount = 48;
constexpr int RightOriginLayer = 40; // layer 2-8
constexpr int LeftOriginLayer = 32;  // layer 2-0
constexpr int BoundaryPen = 3;

int leftCodeOfPair(int pair) {
    return (pair / 8 + 2) * 16 + pair % 8;
}

// The pair that a layer of groups 2-7 belongs to, or -1.
int pairOfCode(int code) {
    const int group = layerGroup(code);
    if (group < 2 || group > 7) return -1;
    return (group - 2) * 8 + layerNumber(code) % 8;
}

// The pair whose right-side layer has this code, or -1.
int pairOfRightCode(int code) {
    return layerNumber(code) >= 8 ? pairOfCode(code) : -1;
}

void fail(Form& form, const std::string& message) {
    form.message(ErrorCaption, message, Buttons::Ok);
}

// The message with where its cause lies, on its second line.
void failAt(Form& form, const char* message, const std::string& place) {
    form.messageAt(ErrorCaption, message, place, Buttons::Ok);
}

// Table counters come from the file; they never lead a loop past a table's end.
int lastIndex(int counter, int capacity) {
    return std::min(counter, capacity - 1);
}

void resetReferences(ModelTables& m) {
    for (auto& row : m.ReferenceTable)
        for (auto& side : row) side[lowX] = -1;
    m.RightOriginX = m.LeftOriginX = m.OriginY = -1;
}

// Walks the points for the two elevation origins; false (after the message) when they are
// wrong or missing. A drawing with fewer than two points keeps the origins at -1. An origin
// still at -1 counts as not found, whether no point was met or the point lies at x = -1.
bool findOriginPoints(ModelTables& m, const DrawingTables& t, Form& form) {
    if (t.PointLast <= 0) return true;
    float rightY = 0, leftY = 0; // a missing point counts with y = 0
    const int last = lastIndex(t.PointLast, MaxPoints + 1);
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
        return failAt(form, text::OriginPointsWrong, originPointsPlace(t)), false;
    if (m.RightOriginX == -1)
        return failAt(form, text::OriginPointsMissing, originMissingPlace(t)), false;
    return true;
}

// The pairs with a pen-3 line on one of their layers; the search finds nothing in the others.
std::array<bool, PairCount> pairsWithBoundaryLines(const DrawingTables& t) {
    std::array<bool, PairCount> found{};
    const int last = lastIndex(t.LineLast, MaxLines + 1);
    for (int i = 0; i <= last; ++i) {
        const LineRecord& r = t.LineTable[i];
        const int pair = r.pen == BoundaryPen ? pairOfCode(r.layer) : -1;
        if (pair >= 0) found[pair] = true;
    }
    return found;
}

void searchBoundaryLines(ModelTables& m, DrawingTables& t, Form& form) {
    const auto candidates = pairsWithBoundaryLines(t);
    int pair = 0;
    for (; pair < PairCount && m.ConversionStatus == ConversionFailure::None; ++pair)
        if (candidates[pair]) DATAKENSAKU(m, t, leftCodeOfPair(pair), pair);
    const int failed = pair - 1; // the loop moved on once past the failing pair
    if (m.ConversionStatus == ConversionFailure::RightBoundary)
        failAt(form, text::RightBoundaryWrong, boundaryPlace(t, failed, /*rightSide=*/true));
    if (m.ConversionStatus == ConversionFailure::LeftBoundary)
        failAt(form, text::LeftBoundaryWrong, boundaryPlace(t, failed, /*rightSide=*/false));
}

// A pair's angle text lies on its right-side layer; the last one in table order wins, and
// more than 180 degrees either way means no turning.
void readPairAngles(ModelTables& m, const DrawingTables& t) {
    std::fill(m.PairAngleTable.begin(), m.PairAngleTable.begin() + 81, 0.0f);
    const int last = lastIndex(t.TextLast, MaxTexts + 1);
    for (int j = 0; j <= last; ++j) {
        const int pair = pairOfRightCode(t.TextTable[j].layer);
        if (pair < 0) continue;
        const float angle = leadingNumber(halfWidthNumbersSjis(t.TextStrings[j])) * PI / 180;
        m.PairAngleTable[pair] = std::fabs(angle) > PI ? 0 : angle;
    }
}

// A pair lacking either boundary line builds nothing, so its layers are not walked at all.
void buildFaces(ModelTables& m, const DrawingTables& t) {
    for (int i = 0; i < PairCount; ++i) {
        const auto& row = m.ReferenceTable[i];
        if (!(row[0][lowX] > -1 && row[1][lowX] > -1)) continue;
        if (m.PairAngleTable[i] != 0)
            KAKUDOMEN(m, t, leftCodeOfPair(i), i);
        else
            MAKEDATA(m, t, leftCodeOfPair(i), i);
    }
}

// How many lines the run would hold; -1 when the model builders ran out before counting.
std::string tooManyPlace(int wanted) {
    return text::tooManyLinesPlace(wanted, ResultCapacity);
}

std::string lineCountPlace(const DrawingTables& t) {
    return text::lineCountPlace(std::max(t.LineLast + 1, 0));
}

// Keeps the drawing's segments and projects them after the lines of the earlier drawings, in
// model order without gaps, with the horizon line for the first drawing. False (after the
// message) when the run has no slot left for them, or when no segment had a finite projection.
bool projectDrawing(Workspace& ws, Form& form, int k, float scale) {
    ModelTables& m = ws.model;
    const std::size_t keptBefore = m.KeptSegments.size(), facesBefore = m.KeptFaces.size();
    const int base = m.PerspLineCount;
    keepDrawing(m, k, scale, leadingNumber(ws.drawing.HeaderLines[jwc::SheetWidthField]));
    const bool facesUsed = !form.hiddenLinesFixed() || form.hiddenLines() != HiddenLines::show;
    keepFaces(m, facesUsed ? drawingFaces(m, ws.drawing, scale) : std::vector<model::Face>{});
    ProjectedCount count;
    const bool projected = projectKept(m, form, m.Kept.back(), &count);
    if (projected && (count.nonFinite == 0 || count.lines > 0)) {
        if (count.nonFinite > 0) fail(form, text::NonFiniteLeftOut(count.nonFinite));
        return true;
    }
    m.PerspLineCount = base;
    m.Kept.pop_back();
    m.KeptSegments.resize(keptBefore);
    m.KeptFaces.resize(facesBefore);
    if (projected) return fail(form, text::NothingToConvert), false;
    return failAt(form, text::TooManyLines, tooManyPlace(m.PerspLineCount + m.Line3DLast + 1)),
           false;
}

void showResult(Workspace& ws, Form& form) {
    ws.view.ZoomState = ZoomStep::Idle;
    ws.view.ResultShown = 1;
    DISPGRAPH(ws, form.surface(), ws.drawing.FileVariant, false);
    form.surfaceChanged();
}

} // namespace

void BUTTON10_ON(Workspace& ws, Form& form) {
    const int n = std::min(form.listCount(), MaxRegisteredFiles);
    if (n < 1) return;
    ws.model.PerspLineCount = 0;
    ws.model.KeptSegments.clear();
    ws.model.Kept.clear();
    ws.model.KeptFaces.clear();
    for (int k = 0; k < n; ++k) {
        const std::string& path = ws.FileList[k][0];
        ZUMENBYOUGA(ws, form, path);
        // A drawing that could not be opened leaves the counters of the one read before.
        if (!canOpenForReading(path)) {
            ws.model.ConversionStatus = ConversionFailure::NoDrawingData;
            failAt(form, text::NoDrawingData, text::cannotOpenPlace(path));
            continue;
        }
        DETAHNKAN(ws, form, k);
    }
    form.warningsDone();
}

void DETAHNKAN(Workspace& ws, Form& form, int k) {
    if (convertDrawing(ws, form, k)) showResult(ws, form);
}

bool convertDrawing(Workspace& ws, Form& form, int k) {
    ModelTables& m = ws.model;
    DrawingTables& t = ws.drawing;
    m.ConversionStatus = ConversionFailure::None;
    m.Line3DOverflow = false;
    // Counters still describe the previous drawing after a rejected read.
    if (!lastReadAccepted(t) || t.LineLast < 1) {
        failAt(form, text::NoDrawingData, lastReadAccepted(t) ? lineCountPlace(t) : "");
        m.ConversionStatus = ConversionFailure::NoDrawingData;
        return false;
    }
    for (const std::string& w : drawingWarnings(t)) form.warning(w);
    resetReferences(m);
    if (!findOriginPoints(m, t, form)) return false;
    searchBoundaryLines(m, t, form);
    readPairAngles(m, t);
    m.Line3DLast = -1;
    if (m.ConversionStatus == ConversionFailure::None) buildFaces(m, t);
    const std::optional<float> scale = drawingScale(t);
    if (!scale) return failAt(form, text::PaperUnusable, paperPlace(t)), false;
    SUIHEIMENDATA(m, t, /*originLayer=*/0, *scale);
    RITUMENPUSH(m, t, *scale);
    if (m.Line3DOverflow) {
        m.Line3DLast = -1;
        return failAt(form, text::TooManyLines, tooManyPlace(-1)), false;
    }
    if (m.Line3DLast == -1) return fail(form, text::NothingToConvert), false;
    // A boundary-line failure projects nothing but still shows the result so far.
    return m.ConversionStatus != ConversionFailure::None || projectDrawing(ws, form, k, *scale);
}

} // namespace kestrel
