// Registered drawings composed into a temporary folder, for the execute command's tests.
#pragma once

#include "drawing/jwc_composer.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "scripted_form.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace kestrel::test {

inline constexpr int PlanLayer = 0;        // 0-0
inline constexpr int RightOriginCode = 40; // 2-8
inline constexpr int LeftOriginCode = 32;  // 2-0

// The elevation origins of most drawings here: right at x 300, left at x 100, ground y 50.
inline JwcComposer withOrigins(JwcComposer c, float groundY = 50) {
    c.point(300, groundY, RightOriginCode).point(100, groundY, LeftOriginCode);
    return c;
}

// A plan of `lines` short lines on layer 0-0 at height `height`, each a model segment
// (x, 10, h)-(x, 20, h) for x = 0, 1, ...; plan origin at (0, 0). No elevation origins.
inline JwcComposer planOnly(int lines, const char* height = "10") {
    JwcComposer c;
    c.point(0, 0, PlanLayer);
    if (height) c.text(0, 0, 10, 0, height, 1, PlanLayer);
    for (int i = 0; i < lines; ++i) c.line(float(i), 10, float(i), 20, 1, 1, PlanLayer);
    return c;
}

inline JwcComposer planDrawing(int lines, float groundY = 50) {
    return withOrigins(planOnly(lines), groundY);
}

class ConversionTest : public ::testing::Test {
  protected:
    // Registers the drawing at the next list position, as multiple mode does.
    void add(const JwcComposer& c) {
        const int n = form.listCount();
        const std::string name = "d" + std::to_string(n) + ".jwc";
        const std::string path = (dir / name).string();
        ASSERT_TRUE(c.writeFile(path));
        ws->FileList[n] = {path, name};
        form.list.push_back(name);
    }
    void view(const char* angle, const char* D, const char* d, const char* h) {
        form.setText(Control::EDIT1, angle);
        form.setText(Control::EDIT2, D);
        form.setText(Control::EDIT3, d);
        form.setText(Control::EDIT4, h);
    }
    void run() { BUTTON10_ON(*ws, form); }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : form.messages) {
            EXPECT_EQ(m.caption, "エラー");
            EXPECT_EQ(m.buttons, Buttons::Ok);
            texts.push_back(m.text);
        }
        return texts;
    }
    const LineRecord& result(int i) const { return ws->model.PerspLineTable.at(i); }

    TempFolder folder{"conversion"};
    const std::filesystem::path& dir = folder.path();
    std::unique_ptr<Workspace> ws = makeWorkspace();
    ScriptedForm form;
};

} // namespace kestrel::test
