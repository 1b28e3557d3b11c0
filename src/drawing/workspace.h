// Everything one running program (or one test) owns: tables, view, file list, folders.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/glyph_tables.h"
#include "drawing/model_tables.h"
#include "drawing/view_state.h"

#include <array>
#include <memory>
#include <string>

namespace kestrel {

inline constexpr int MaxRegisteredFiles = 10;

struct Workspace {
    DrawingTables drawing;
    ModelTables model;
    ViewState view;
    GlyphTables glyphs;
    // [i][0] full path, [i][1] display name, in list order without gaps.
    std::array<std::array<std::string, 2>, MaxRegisteredFiles> FileList{};
    std::string StartFolder;
    std::string LastFolder; // ends with "/", empty until a drawing is added
};

// The tables are far too large for a stack; every owner gets its workspace from here.
inline std::unique_ptr<Workspace> makeWorkspace() { return std::make_unique<Workspace>(); }

} // namespace kestrel
