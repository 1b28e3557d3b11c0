// The program's own words, word for word: the main form's message boxes and the texts the
// preview and the command line show for a refused drawing.
#pragma once

#include "platform/form.h"

#include <array>
#include <string>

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

// Shown instead of a drawing whose first bytes are not a JWC identification.
inline constexpr const char* NotJwcText = "ｊｗｃファイルではありません";

// The heading and the labels of the four counts shown for a drawing with more elements than
// the tables hold; each label is followed by its count as the header gives it (fields 2-5).
inline constexpr std::array<const char*, 5> OverflowTexts = {
    "要素数オーバー", "  線  の数：", "円  弧の数：", "文字列の数：", "実  点の数："};

// The heading and the four labelled counts, one per line, as the command line says them.
template <class Header> std::string overflowMessage(const Header& headerLines) {
    std::string text = OverflowTexts[0];
    for (int i = 1; i < 5; ++i) text += std::string("\n") + OverflowTexts[i] + headerLines[i + 1];
    return text;
}

inline Answer ask(Form& form, const FormMessage& m) {
    return form.message(m.caption, m.text, m.buttons);
}

} // namespace kestrel
