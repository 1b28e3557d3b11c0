// A fresh start-up folder, a workspace and a scripted form for each command test.
#pragma once

#include "app/folders.h"
#include "app/main_form_commands.h"
#include "drawing/jwc_composer.h"
#include "drawing/workspace.h"
#include "workspace_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kestrel::test {

class AppFixture : public WorkspaceTest {
  protected:
    AppFixture() : WorkspaceTest("app") {}

    void SetUp() override {
        WorkspaceTest::SetUp();
        start = root + "/start";
        std::filesystem::create_directories(start);
        std::filesystem::current_path(start);
        ws->StartFolder = start;
    }

    // A drawing with lineCount lines along y = 0 .. lineCount - 1, in folder (made if missing).
    std::string drawing(const std::string& folder, const std::string& name, int lineCount) {
        std::filesystem::create_directories(folder);
        JwcComposer c;
        for (int i = 0; i < lineCount; ++i) c.line(0, float(i), 100, float(i));
        const std::string path = joinPath(folder, name);
        EXPECT_TRUE(c.writeFile(path));
        return path;
    }

    // The read command with the dialog answering path.
    void read(const std::string& path) {
        form.paths.push_back(path);
        BUTTON1_ON(*ws, form);
    }

    // The settings file "kido.dat" in the start-up folder, written and read back as bytes.
    std::string settingsPath() const { return start + "/kido.dat"; }
    void writeSettings(const std::string& bytes) {
        std::ofstream(settingsPath(), std::ios::binary) << bytes;
    }
    std::string settingsBytes() const { return fileContents(settingsPath()); }

    std::string start;
};

} // namespace kestrel::test
