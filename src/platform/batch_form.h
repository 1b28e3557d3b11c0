// The Form of the command line: edit texts from options, messages to standard error, the
// save dialog answered with the output path, and a preview nobody looks at unless given one.
#pragma once

#include "platform/form.h"

#include <array>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// A surface that draws nothing: what the preview is when no picture is wanted.
class BlankSurface final : public Surface {
  public:
    BlankSurface(int width = 630, int height = 448);
    int width() const override { return width_; }
    int height() const override { return height_; }
    void clear() override {}
    void line(float, float, float, float, int) override {}
    void point(float, float, int) override {}
    void dot(float, float, float, int) override {}
    void xorRect(float, float, float, float, int) override {}
    void setFontHeight(int pixels) override { fontHeight_ = pixels; }
    int fontHeight() const override { return fontHeight_; }
    void text(std::string_view, float, float, int, int) override {}
    bool keepsDrawing() const override { return false; }

  private:
    int width_, height_;
    int fontHeight_ = 12;
};

struct BatchOptions {
    // EDIT1-EDIT4 exactly as typed, with the window's initial texts as defaults.
    std::string angle = "60";
    std::string distance = "0";
    std::string eyeDistance = "10000";
    std::string eyeHeight = "1600";
    std::string view = "two-point"; // COMBO1
    std::string pitch = "30";       // EDIT5
    bool horizon = false;           // CHECK1
    HiddenLines hiddenLines = HiddenLines::show;
    std::vector<std::string> inputs; // full paths, the list in this order
    std::string output;              // the answer to the save dialog
};

class BatchForm final : public Form {
  public:
    // Messages go to `err`; the preview is `preview` when given, a BlankSurface otherwise.
    BatchForm(BatchOptions options, std::ostream& err, Surface* preview = nullptr);

    std::string text(Control c) const override;
    void setText(Control c, const std::string& text) override { texts_[c] = text; }
    // CHECK2, multiple mode, is on exactly when several drawings are listed.
    bool checked(CheckBox c) const override;
    HiddenLines hiddenLines() const override { return options_.hiddenLines; }
    bool hiddenLinesFixed() const override { return true; }

    int listCount() const override { return static_cast<int>(list_.size()); }
    int listSelected() const override { return -1; }
    void listAppend(const std::string& entry) override { list_.push_back(entry); }
    void listRemove(int index) override;
    void listClear() override { list_.clear(); }

    // Written as "FILE: text"; answered with OK or Yes, as nobody can be asked.
    Answer message(const std::string& caption, const std::string& text, Buttons b) override;
    // "FILE: text place", on one line, so that a line of standard error is one message.
    Answer messageAt(const std::string& caption, const std::string& text, const std::string& place,
                     Buttons b) override;
    // "FILE: 注意: text"; warnings are no failure and leave the exit status alone.
    void warning(const std::string& text) override;
    std::optional<std::string> openDialog(const std::string&, const std::string&,
                                          const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveDialog(const std::string&, const std::string&,
                                          const std::string&) override;
    bool openDocument(const std::string&) override { return false; }

    Surface& surface() override { return *preview_; }
    void drawingStarted(const std::string& path) override { currentFile_ = path; }

    // The name messages are given from now on (the output file while saving, say).
    void setCurrentFile(const std::string& path) { currentFile_ = path; }
    int messageCount() const { return messageCount_; }

    // Fills a workspace's FileList from the inputs: full path and file name, in order.
    void registerInputs(std::array<std::array<std::string, 2>, 10>& fileList) const;

  private:
    BatchOptions options_;
    std::ostream& err_;
    std::unique_ptr<BlankSurface> ownPreview_;
    Surface* preview_;
    std::map<Control, std::string> texts_;
    std::vector<std::string> list_;
    std::string currentFile_;
    int messageCount_ = 0;
};

} // namespace kestrel
