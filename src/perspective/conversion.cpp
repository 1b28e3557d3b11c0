// The execute command: every registered drawing checked, built and projected in list order.
#include "perspective/conversion.h"

#include "app/drawing_load.h"
#include "app/messages.h"
#include "display/display_pipeline.h"
#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "perspective/hidden_line_result.h"
#include "perspective/kept_projection.h"
#include "perspective/model_build.h"
#include "perspective/view_input.h"
#include "platform/bounded_read.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

namespace {

namespace text = conversion_text;

void fail(Form& form, const std::string& message) {
    form.message(ErrorCaption, message, Buttons::Ok);
}

// The message with where its cause lies, on its second line.
void failAt(Form& form, const char* message, const std::string& place) {
    form.messageAt(ErrorCaption, message, place, Buttons::Ok);
}

// What building the model found, told in the order it was found.
void tell(Form& form, const std::vector<ConversionNote>& notes) {
    for (const ConversionNote& n : notes) {
        if (n.kind == ConversionNote::Kind::Warning) form.warning(n.text);
        if (n.kind == ConversionNote::Kind::Message) fail(form, n.text);
        if (n.kind == ConversionNote::Kind::MessageAt) failAt(form, n.text.c_str(), n.place);
    }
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
    const int wanted = m.PerspLineCount + m.Line3DLast + 1;
    return failAt(form, text::TooManyLines, text::tooManyLinesPlace(wanted, ResultCapacity)), false;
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
    std::vector<ConversionNote> notes;
    const std::optional<float> scale = drawingScale(ws.drawing);
    const BuildOutcome outcome = buildModelTables(ws.model, ws.drawing, scale, notes);
    tell(form, notes);
    // A boundary-line failure projects nothing but still shows the result so far.
    if (outcome != BuildOutcome::Built) return outcome == BuildOutcome::Unprojected;
    return projectDrawing(ws, form, k, *scale);
}

} // namespace kestrel
