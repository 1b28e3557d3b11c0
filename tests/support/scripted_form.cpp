// The scripted form's queues and records.
#include "scripted_form.h"

namespace kestrel::test {

ScriptedForm::ScriptedForm() {
    texts_ = {{Control::TEXT1, ""},           {Control::TEXT6, ""},      {Control::EDIT1, "60"},
              {Control::EDIT2, "0"},          {Control::EDIT3, "10000"}, {Control::EDIT4, "1600"},
              {Control::COMBO1, "two-point"}, {Control::EDIT5, "30"},    {Control::WARNINGS, "on"}};
}

void ScriptedForm::listRemove(int index) {
    // An index out of range changes nothing, while a real removal clears the selection, whichever
    // row was selected.
    if (index < 0 || index >= listCount()) return;
    list.erase(list.begin() + index);
    selected = -1;
}

Answer ScriptedForm::message(const std::string& caption, const std::string& text, Buttons b) {
    // Recorded before the answer is chosen, because messageAt adds the place to the last record.
    messages.push_back({caption, text, b});
    if (!answers.empty()) {
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no answers queued the form agrees, so a test scripts only the replies that matter. A
    // queued answer is returned without checking it against the buttons.
    return b == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

Answer ScriptedForm::messageAt(const std::string& caption, const std::string& text,
                               const std::string& place, Buttons b) {
    const Answer a = message(caption, text, b);
    messages.back().place = place;
    return a;
}

namespace {
// An empty queue and a queued nullopt both give nullopt, but the queued one uses up a turn, so a
// later dialog can still get a path.
std::optional<std::string> next(std::deque<std::optional<std::string>>& q) {
    if (q.empty()) return std::nullopt;
    auto p = q.front();
    q.pop_front();
    return p;
}
} // namespace

std::optional<std::string> ScriptedForm::openDialog(const std::string& title,
                                                    const std::string& initial,
                                                    const std::string& filter) {
    dialogs.push_back({"open", title, initial, filter});
    // Open and save dialogs draw from the same queue, so paths must be queued in the order the
    // dialogs appear.
    return next(paths);
}

std::optional<std::string> ScriptedForm::saveDialog(const std::string& title,
                                                    const std::string& proposed,
                                                    const std::string& filter) {
    dialogs.push_back({"save", title, proposed, filter});
    return next(paths);
}

bool ScriptedForm::openDocument(const std::string& path) {
    // Only the request is recorded; nothing is opened and success is always reported.
    openedDocuments.push_back(path);
    return true;
}

} // namespace kestrel::test
