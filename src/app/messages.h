// The message boxes of the main form's commands: caption, text and buttons, word for word.
#pragma once

#include "platform/form.h"

namespace kestrel {

struct FormMessage {
    const char* caption;
    const char* text;
    Buttons buttons;
};

inline constexpr FormMessage TooManyFilesMessage = {"ファイル追加", "ファイルの登録は10個までです",
                                                    Buttons::Ok};
inline constexpr FormMessage RemoveOneMessage = {
    "ファイル排除", "指定ファイルを登録からはずしますか？", Buttons::YesNo};
inline constexpr FormMessage RemoveAllMessage = {
    "全ファイル排除", "全ファイルを登録からはずしますか？", Buttons::YesNo};
inline constexpr FormMessage DocumentMissingMessage = {"No_File", "ファイルがありません！",
                                                       Buttons::Ok};
inline constexpr FormMessage ExitMessage = {"終了", "終了しますか？", Buttons::OkCancel};

inline Answer ask(Form& form, const FormMessage& m) {
    return form.message(m.caption, m.text, m.buttons);
}

} // namespace kestrel
