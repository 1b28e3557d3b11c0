// The Form of the command line.
#include "platform/batch_form.h"

#include "messages/catalogue.h"
#include "platform/file_names.h"

#include <ostream>

namespace kestrel {

// Answers form calls without a window: control texts start from the options, messages go to a
// stream and questions get fixed answers. Later edits change only the copied texts and list; the
// check boxes, save answer and registered inputs keep reading the options. The current file name
// prefixes messages, with "kestrel-cli" standing in while it is empty.
BlankSurface::BlankSurface(int width, int height) : width_(width), height_(height) {
    setViewport(0, 0, width, height);
}

BatchForm::BatchForm(BatchOptions options, std::ostream& err, Surface* preview)
    : options_(std::move(options)), err_(err) {
    // A preview passed in is not owned, so it must outlive the form.
    if (!preview) ownPreview_ = std::make_unique<BlankSurface>();
    preview_ = preview ? preview : ownPreview_.get();
    texts_ = {{Control::TEXT1, ""},
              {Control::TEXT6, ""},
              {Control::EDIT1, options_.angle},
              {Control::EDIT2, options_.distance},
              {Control::EDIT3, options_.eyeDistance},
              {Control::EDIT4, options_.eyeHeight},
              {Control::COMBO1, options_.view},
              {Control::EDIT5, options_.pitch}};
    for (const std::string& path : options_.inputs) list_.push_back(fileNameOf(path));
}

std::string BatchForm::text(Control c) const {
    const auto it = texts_.find(c);
    return it == texts_.end() ? std::string() : it->second;
}

bool BatchForm::checked(CheckBox c) const {
    // Counts the inputs given at the start, so removing list entries does not switch multiple mode
    // off.
    return c == CheckBox::CHECK1 ? options_.horizon : options_.inputs.size() > 1;
}

void BatchForm::listRemove(int index) {
    // An index out of range is ignored, including the -1 that listSelected returns.
    if (index >= 0 && index < listCount()) list_.erase(list_.begin() + index);
}

Answer BatchForm::message(const std::string&, const std::string& text, Buttons b) {
    ++messageCount_;
    err_ << (currentFile_.empty() ? "kestrel-cli" : currentFile_) << ": " << text << '\n';
    err_.flush();
    return b == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

Answer BatchForm::messageAt(const std::string& caption, const std::string& text,
                            const std::string& place, Buttons b) {
    return message(caption, place.empty() ? text : text + " " + place, b);
}

void BatchForm::warning(const std::string& text) {
    // Unlike message, this leaves messageCount_ as it is.
    err_ << (currentFile_.empty() ? "kestrel-cli" : currentFile_) << ": " << WarningCaption << ": "
         << text << '\n';
    err_.flush();
}

std::optional<std::string> BatchForm::saveDialog(const std::string&, const std::string&,
                                                 const std::string&) {
    if (options_.output.empty()) return std::nullopt;
    return options_.output;
}

void BatchForm::registerInputs(std::array<std::array<std::string, 2>, 10>& fileList) const {
    for (auto& entry : fileList) entry = {"", ""};
    // Inputs beyond the tenth do not fit the table and are left out; unused entries stay blank
    // from the loop above.
    for (std::size_t i = 0; i < options_.inputs.size() && i < fileList.size(); ++i)
        fileList[i] = {options_.inputs[i], fileNameOf(options_.inputs[i])};
}

} // namespace kestrel
