// The main form's message boxes with their buttons, over the program's words in
// messages/catalogue.h (which every file that shows a message reaches through here or directly).
#pragma once

#include "messages/catalogue.h"
#include "platform/form.h"

namespace kestrel {

struct FormMessage {
    const char* caption;
    const char* text;
    Buttons buttons;
};

inline constexpr FormMessage TooManyFilesMessage = {form_text::TooManyFilesCaption,
                                                    form_text::TooManyFiles, Buttons::Ok};
inline constexpr FormMessage RemoveOneMessage = {form_text::RemoveOneCaption, form_text::RemoveOne,
                                                 Buttons::YesNo};
inline constexpr FormMessage RemoveAllMessage = {form_text::RemoveAllCaption, form_text::RemoveAll,
                                                 Buttons::YesNo};
inline constexpr FormMessage DocumentMissingMessage = {form_text::DocumentMissingCaption,
                                                       form_text::DocumentMissing, Buttons::Ok};
inline constexpr FormMessage ExitMessage = {form_text::ExitCaption, form_text::Exit,
                                            Buttons::OkCancel};

inline Answer ask(Form& form, const FormMessage& m) {
    return form.message(m.caption, m.text, m.buttons);
}

} // namespace kestrel
