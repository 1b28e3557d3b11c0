// The program's own words, word for word: the main form's message boxes, the execute and save
// commands' errors, the texts shown for a refused drawing and the command line's file errors.
#pragma once

#include "display/display_texts.h"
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

// The heading and the four labelled counts, one per line, as the command line says them.
template <class Header> std::string overflowMessage(const Header& headerLines) {
    std::string text = OverflowTexts[0];
    for (int i = 1; i < 5; ++i) text += std::string("\n") + OverflowTexts[i] + headerLines[i + 1];
    return text;
}

inline Answer ask(Form& form, const FormMessage& m) {
    return form.message(m.caption, m.text, m.buttons);
}

// The caption of every error box.
inline constexpr const char* ErrorCaption = "エラー";

// A file that cannot be read or written, as the command line says it after the file's name.
inline constexpr const char* CannotReadText = "ファイルを読めません";
inline std::string cannotSaveText(const std::string& path) {
    return "ファイルを保存できません：" + path;
}

// The execute command's message boxes, all under ErrorCaption.
namespace conversion_text {

inline constexpr const char* NoDrawingData = "JWCデータがありません";
inline constexpr const char* OriginPointsWrong = "原点を示す点が正しくありません（重複かも）";
inline constexpr const char* OriginPointsMissing = "原点を示す点がありません";
inline constexpr const char* RightBoundaryWrong = "右側立面の境界線が正しくありません（重複かも）";
inline constexpr const char* LeftBoundaryWrong = "左側立面の境界線が正しくありません（重複かも）";
inline constexpr const char* PaperUnusable = "用紙の設定が正しくありません";
inline constexpr const char* NothingToConvert = "変換するデータがありません";
inline constexpr const char* TooManyLines = "線の数が多すぎます";

// Segments whose projected ends are infinite or not a number, left out of the result.
inline std::string NonFiniteLeftOut(int count) {
    return "座標が無限大か数でない線分を" + std::to_string(count) + "本除きました";
}

// Where a message's cause lies, on its second line.
inline std::string cannotOpenPlace(const std::string& path) {
    return "ファイルを開けません: " + path;
}
// How many lines the run would hold; a negative count when the model builders ran out
// before counting.
inline std::string tooManyLinesPlace(int wanted, int capacity) {
    const std::string limit = "（" + std::to_string(capacity) + "本まで）";
    if (wanted < 0) return "立体の線が " + std::to_string(capacity) + " 本を超えます" + limit;
    return "結果の線が " + std::to_string(wanted) + " 本になります" + limit;
}
inline std::string lineCountPlace(int lines) {
    return "直線が " + std::to_string(lines) + " 本しかありません";
}

} // namespace conversion_text

// The save command's dialog and its errors about the source drawing, all under ErrorCaption.
namespace save_text {

inline constexpr const char* DialogTitle = "名前を付けて保存";
inline constexpr const char* DialogFilter = "jwc(*.jwc)";
// Follows the source's name, without its extension, in the name the dialog proposes.
inline constexpr const char* PerspectiveSuffix = "・パース.jwc";
inline std::string sourceCannotOpen(const std::string& path) {
    return "元図ファイルを開けません：" + path;
}
inline std::string sourceNotJwc(const std::string& path) {
    return "元図ファイルがJWCファイルではありません：" + path;
}
inline std::string sourceTooShort(const std::string& path) {
    return "元図ファイルが短すぎます（壊れているかも）：" + path;
}

} // namespace save_text

} // namespace kestrel
