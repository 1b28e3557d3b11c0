// A drawing's model built without a form: the checks and builders of a conversion, up to the
// projection, with every message they would show kept as a value in the order met.
//
// How to use it (the execute command and the live view take the same steps):
//
//     Drawing drawing = readDrawing(bytes);                   // drawn nowhere
//     BuiltModel built = buildModel(drawing, drawingScale(*drawing.tables));
//     if (built.outcome == BuildOutcome::Built)
//         Perspective lines = project(built.model, view, built.model.origins);
#pragma once

#include "drawing/drawing_reader.h"
#include "drawing/model_tables.h"
#include "perspective/model_projection.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrel {

// One thing a conversion tells the user: a warning, an error box, or an error box with where
// its cause lies on its second line (the place may be empty and still be shown as one).
struct ConversionNote {
    enum class Kind { Warning, Message, MessageAt };
    Kind kind = Kind::Message;
    std::string text;
    std::string place;

    bool operator==(const ConversionNote&) const = default;
};

// How far a drawing's conversion got before the projection.
enum class BuildOutcome {
    Failed,      // stopped: the drawing gives no lines and no result is shown for it
    Unprojected, // a boundary line failed: nothing of it is projected, the result so far shown
    Built,       // its segments are ready to project
};

// Checks the drawing in t, finds its origins and boundary lines and builds its model segments
// after PerspLineCount in m, as the execute command does for one drawing; what it would say
// is appended to notes. The boundary lines are turned upward in t itself, where the face
// builder that runs after it looks for them. scale is drawingScale(t), or another for a caller that
// knows better; without one the drawing stops where the paper is first needed.
BuildOutcome buildModelTables(ModelTables& m, DrawingTables& t, std::optional<float> scale,
                              std::vector<ConversionNote>& notes);

// What building one drawing on tables of its own gave.
struct BuiltModel {
    Model model; // the segments on result layer 1, empty unless outcome is Built
    BuildOutcome outcome = BuildOutcome::Failed;
    ConversionFailure failure = ConversionFailure::NoDrawingData;
    std::vector<ConversionNote> notes;
};

// The same steps on fresh tables and a copy of the drawing's: reads nothing but its arguments,
// changes none of them, draws nothing.
BuiltModel buildModel(const DrawingTables& t, std::optional<float> scale);
BuiltModel buildModel(const Drawing& drawing, std::optional<float> scale);

// buildModel for a caller that builds again and again (a tool over many drawings, a live view
// that re-reads a changed drawing): its working tables, some megabytes, are made once and
// reused, which saves their page faults and clearing on every call.
class ModelBuilder {
  public:
    ModelBuilder();
    BuiltModel build(const DrawingTables& t, std::optional<float> scale);

  private:
    std::unique_ptr<ModelTables> model_;
    std::unique_ptr<DrawingTables> drawing_;
};

} // namespace kestrel
