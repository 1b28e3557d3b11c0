// The save command: the perspective result written as a new JWC drawing beside its source.
#include "app/main_form_commands.h"

#include "app/messages.h"
#include "drawing/jwc_writer.h"
#include "drawing/jww_source.h"
#include "platform/file_replace.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <span>

namespace kestrel {

namespace {

using namespace save_text;

bool isUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// What went wrong with the source drawing, in the user's words.
std::string sourceProblem(SourceStatus status, const std::string& path) {
    switch (status) {
    case SourceStatus::CannotOpen:
        return sourceCannotOpen(path);
    case SourceStatus::NotJwc:
        return sourceNotJwc(path);
    case SourceStatus::TooShort:
        return sourceTooShort(path);
    case SourceStatus::Ok:
        break;
    }
    return {};
}

ViewTexts viewTexts(const Form& form) {
    const Control boxes[] = {Control::EDIT1, Control::EDIT2, Control::EDIT3, Control::EDIT4};
    ViewTexts texts;
    for (int i = 0; i < 4; ++i) texts[i] = utf8ToSjis(form.text(boxes[i]));
    return texts;
}

Perspective resultLines(const ModelTables& m) {
    const auto n = static_cast<std::ptrdiff_t>(std::clamp(m.PerspLineCount, 0, ResultCapacity));
    return {{m.PerspLineTable.begin(), m.PerspLineTable.begin() + n}};
}

} // namespace

std::string proposedPerspectiveName(const std::string& sourcePath) {
    std::size_t end = sourcePath.size();
    for (int dropped = 0; dropped < 4 && end > 0; ++dropped) {
        --end;
        while (end > 0 && isUtf8Continuation(sourcePath[end])) --end;
    }
    return sourcePath.substr(0, end) + PerspectiveSuffix;
}

// Header text, fields 6-33, variant and settings all come from the first registered drawing,
// so the copied sections always match the variant the file declares; a JWW first drawing
// gives them as a new drawing holds them.
void BUTTON2_ON(Workspace& ws, Form& form) {
    const std::string& sourcePath = ws.FileList[0][0];
    if (sourcePath.empty()) return;
    const auto chosen =
        form.saveDialog(DialogTitle, proposedPerspectiveName(sourcePath), DialogFilter);
    if (!chosen) return;
    // The source is read and closed before the output is written: it may be the same file. A
    // JWW first drawing gives a new drawing's header with its own paper and scales.
    JwcSource source;
    if (const SourceStatus status = readHeaderSource(sourcePath, source);
        status != SourceStatus::Ok) {
        form.message(ErrorCaption, sourceProblem(status, sourcePath), Buttons::Ok);
        return;
    }
    const auto bytes = writeJwc(resultLines(ws.model), source, viewTexts(form));
    if (const SaveResult saved = replaceFileWhole(*chosen, bytes); !saved) {
        form.message(ErrorCaption, saveFailureMessage(saved, *chosen), Buttons::Ok);
        return;
    }
    form.setText(Control::TEXT6, *chosen);
}

} // namespace kestrel
