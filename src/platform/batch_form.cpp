// The Form of the command line.
#include "platform/batch_form.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace kestrel {

BlankSurface::BlankSurface(int width, int height) : width_(width), height_(height) {
    setViewport(0, 0, width, height);
}

BatchForm::BatchForm(BatchOptions options, std::ostream& err, Surface* preview)
    : options_(std::move(options)), err_(err) {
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
    return c == CheckBox::CHECK1 ? options_.horizon : options_.inputs.size() > 1;
}

void BatchForm::listRemove(int index) {
    if (index >= 0 && index < listCount()) list_.erase(list_.begin() + index);
}

Answer BatchForm::message(const std::string&, const std::string& text, Buttons b) {
    ++messageCount_;
    err_ << (currentFile_.empty() ? "kestrel-cli" : currentFile_) << ": " << text << '\n';
    err_.flush();
    return b == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

std::optional<std::string> BatchForm::saveDialog(const std::string&, const std::string&,
                                                 const std::string&) {
    if (options_.output.empty()) return std::nullopt;
    return options_.output;
}

void BatchForm::registerInputs(std::array<std::array<std::string, 2>, 10>& fileList) const {
    for (auto& entry : fileList) entry = {"", ""};
    for (std::size_t i = 0; i < options_.inputs.size() && i < fileList.size(); ++i)
        fileList[i] = {options_.inputs[i], fileNameOf(options_.inputs[i])};
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string fullPathOf(std::string_view name) {
    namespace fs = std::filesystem;
    if (name.empty()) return {};
    std::error_code error;
    const fs::path full = fs::absolute(fs::path(name), error);
    if (error) return {};
    fs::path path = full.root_path();
    for (const fs::path& part : full.relative_path())
        if (part != ".") path /= part; // an empty last part keeps a trailing "/"
    return path.string();
}

} // namespace kestrel
