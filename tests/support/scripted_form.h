// A Form for tests: answers and chosen paths queued in advance, every message recorded.
#pragma once

#include "platform/form.h"
#include "platform/surface_recording.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::test {

// Stands in for the user interface in a test: code under test calls the Form methods, while the
// test sets the public fields beforehand and reads them afterwards. Queries such as checked and
// listSelected answer straight from those fields, and warnings, list entries and drawing calls
// collect in them. Nothing is reset between commands, so a second command on the same form adds to
// what the first left.
class ScriptedForm final : public Form {
  public:
    ScriptedForm();

    // at throws std::out_of_range for a control with no entry in texts_, rather than passing for
    // an empty text.
    std::string text(Control c) const override { return texts_.at(c); }
    void setText(Control c, const std::string& text) override { texts_[c] = text; }
    bool checked(CheckBox c) const override { return c == CheckBox::CHECK1 ? check1 : check2; }

    int listCount() const override { return static_cast<int>(list.size()); }
    int listSelected() const override { return selected; }
    // Leaves selected alone: after a first append listCount() is 1 but listSelected() is still -1
    // until the test picks a row.
    void listAppend(const std::string& entry) override { list.push_back(entry); }
    void listRemove(int index) override;
    // The selection goes with the entries, or it would point at a row that no longer exists.
    void listClear() override { list.clear(), selected = -1; }

    Answer message(const std::string& caption, const std::string& text, Buttons b) override;
    Answer messageAt(const std::string& caption, const std::string& text, const std::string& place,
                     Buttons b) override;
    void warning(const std::string& text) override { warnings.push_back(text); }
    void warningsDone() override { ++warningsDoneCalls; }
    std::optional<std::string> openDialog(const std::string& title, const std::string& initial,
                                          const std::string& filter) override;
    std::optional<std::string> saveDialog(const std::string& title, const std::string& proposed,
                                          const std::string& filter) override;
    bool openDocument(const std::string& path) override;
    Surface& surface() override { return recording; }
    // Only sets a flag, so the test carries on and can check it.
    void quit() override { quitCalled = true; }

    // What the test arranges.
    bool check1 = false, check2 = false;
    int selected = -1;
    std::deque<Answer> answers;                   // default when empty: Ok / Yes
    std::deque<std::optional<std::string>> paths; // for both dialogs; empty: cancelled

    // What the test inspects.
    struct Message {
        std::string caption, text;
        Buttons buttons;
        std::string place = {}; // what messageAt adds; empty for a plain message
    };
    struct Dialog {
        std::string kind, title, initial, filter;
    };
    std::vector<Message> messages;
    std::vector<std::string> warnings;
    int warningsDoneCalls = 0;
    std::vector<Dialog> dialogs;
    std::vector<std::string> openedDocuments;
    std::vector<std::string> list;
    bool quitCalled = false;
    RecordingSurface recording;

  private:
    std::map<Control, std::string> texts_;
};

} // namespace kestrel::test
