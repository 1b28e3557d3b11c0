// A test with its own folder as the current one, a fresh workspace and a scripted form.
#pragma once

#include "drawing/jwc_composer.h"
#include "drawing/workspace.h"
#include "scripted_form.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kestrel::test {

class WorkspaceTest : public testing::Test {
  protected:
    explicit WorkspaceTest(const std::string& prefix = "workspace") : folder(prefix) {}

    void SetUp() override {
        previous_ = std::filesystem::current_path();
        root = folder.string();
        std::filesystem::current_path(root);
        ws = makeWorkspace();
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // Writes a composed drawing into the folder and returns its full path.
    std::string write(const std::string& name, const JwcComposer& c) {
        const std::string path = (folder / name).string();
        EXPECT_TRUE(c.writeFile(path));
        return path;
    }

    TempFolder folder;
    std::string root; // the folder as a string, the current folder during the test
    std::unique_ptr<Workspace> ws;
    ScriptedForm form;

  private:
    std::filesystem::path previous_;
};

} // namespace kestrel::test
