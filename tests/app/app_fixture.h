// A fresh start-up folder, a workspace and a scripted form for each command test.
#pragma once

#include "app/folders.h"
#include "app/main_form_commands.h"
#include "drawing/jwc_composer.h"
#include "drawing/workspace.h"
#include "scripted_form.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kestrel::test {

class AppFixture : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-app-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        start = root + "/start";
        std::filesystem::create_directories(start);
        std::filesystem::current_path(start);
        ws = makeWorkspace();
        ws->StartFolder = start;
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root);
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

    std::string root, start;
    std::unique_ptr<Workspace> ws;
    ScriptedForm form;

  private:
    std::filesystem::path previous_;
};

} // namespace kestrel::test
