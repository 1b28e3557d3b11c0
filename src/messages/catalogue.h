// Every word the program shows, word for word: message boxes, the places and warnings after
// them, the readers' and the file replacement's causes, the preview's own texts and the window's
// boxes and menus. Header-only and standard library only, so that every layer may include it:
// the readers and the file replacement keep their codes and turn them into these words where
// the words are wanted, and nothing here reaches up into the commands.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrel {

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

// Notes for a paper page that cannot take the drawing's own sheet.
inline constexpr const char* FittedToA0Note = "10 mの用紙はA0に縮小して描きます";
inline constexpr const char* NoPaperNote = "用紙の設定が正しくありません（A3に縮尺なしで描きます）";

// The caption of every error box.
inline constexpr const char* ErrorCaption = "エラー";
// The caption of the warnings box, and the word before a warning on the command line.
inline constexpr const char* WarningCaption = "注意";

// A file that cannot be read or written, as the command line says it after the file's name.
inline constexpr const char* CannotReadText = "ファイルを読めません";
inline std::string cannotSaveText(const std::string& path) {
    return "ファイルを保存できません：" + path;
}

// The main form's own message boxes: caption and text.
namespace form_text {

inline constexpr const char* TooManyFilesCaption = "ファイル追加";
inline constexpr const char* TooManyFiles = "ファイルの登録は10個までです";
inline constexpr const char* RemoveOneCaption = "ファイル排除";
inline constexpr const char* RemoveOne = "指定ファイルを登録からはずしますか？";
inline constexpr const char* RemoveAllCaption = "全ファイル排除";
inline constexpr const char* RemoveAll = "全ファイルを登録からはずしますか？";
inline constexpr const char* DocumentMissingCaption = "No_File";
inline constexpr const char* DocumentMissing = "ファイルがありません！";
inline constexpr const char* ExitCaption = "終了";
inline constexpr const char* Exit = "終了しますか？";
// The read command's open dialog.
inline constexpr const char* OpenDialogTitle = "図形";

} // namespace form_text

// Why a JWW drawing could not be read; `offset` is where in the file the reader stopped.
namespace reader_text {

inline std::string at(std::uint64_t offset) {
    return "（" + std::to_string(offset) + "バイト目）";
}
inline constexpr const char* Truncated = "JWWファイルが途中で終わっています";
inline constexpr const char* UnknownClass = "JWWファイルに知らない図形の種類があります";
inline constexpr const char* BadReference = "JWWファイルの図形の参照が正しくありません";
inline constexpr const char* WrongKind = "JWWファイルの図形とブロックの並びが正しくありません";
inline constexpr const char* LayerOutOfRange = "JWWファイルのレイヤ番号が正しくありません";
inline constexpr const char* HeaderTruncated = "JWWファイルのヘッダーが途中で終わっています";
inline std::string unknownVersion(std::uint32_t version) {
    return "JWWファイルのバージョン" + std::to_string(version) + "は読めません（230～700）";
}

} // namespace reader_text

// Why a file could not be saved, and the whole message with its cause.
namespace replace_text {

inline constexpr const char* NoSpace = "空き容量が足りません";
inline constexpr const char* NotPermitted = "書き込みが許可されていません";
inline constexpr const char* ReadOnly = "読み取り専用です";
inline constexpr const char* NameTooLong = "名前が長すぎます";
inline constexpr const char* NotRegularFile = "通常のファイルではありません";
inline constexpr const char* NoFolder = "フォルダがありません";
inline constexpr const char* LinkLoop = "リンクが循環しています";
inline constexpr const char* InputOutput = "装置の読み書きに失敗しました";
inline constexpr const char* TooLarge = "内容が大きすぎます";
inline std::string otherError(int error) {
    return "エラー番号 " + std::to_string(error);
}
inline std::string cannotSave(const std::string& cause, const std::string& path) {
    return "ファイルを保存できません（" + cause + "）：" + path;
}

} // namespace replace_text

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

// The places named after the execute command's messages. Layers, points, lines and numbers come
// in already written ("2-8", "(50, 20)", "(0, 0)-(5, 5)").
namespace place_text {

inline std::string pairName(const std::string& left, const std::string& right) {
    return "組 " + left + "/" + right;
}
inline std::string pointOnLayer(const std::string& layer, const std::string& point) {
    return layer + " の点 " + point;
}
inline std::string twoPointsOnLayer(const std::string& layer, const std::string& first,
                                    const std::string& second) {
    return "レイヤ " + layer + " に点が2つあります: " + first + " と " + second;
}
// A layer without its origin point; `seen` names the point on the other layer, when there is one.
inline std::string noPointOnLayer(const std::string& layer, const std::string& seen) {
    return "レイヤ " + layer + " に点がありません（" + seen + "）";
}
inline constexpr const char* NoOriginPoints = "レイヤ 2-8 と 2-0 に点がありません";
inline std::string originHeightsDiffer(const std::string& left, const std::string& right,
                                       const std::string& millimetres) {
    return left + " と " + right + " の高さが " + millimetres +
           " mm 違います（地盤線から外れています）";
}
inline std::string pairLayer(const std::string& pair, const std::string& layer) {
    return pair + "、レイヤ " + layer + ": ";
}
inline std::string horizontalBoundary(const std::string& where, const std::string& line) {
    return where + "ペン3の線 " + line + " が水平です";
}
inline std::string twoBoundaryLines(const std::string& where, const std::string& first,
                                    const std::string& second) {
    return where + "ペン3の線が2本あります: " + first + " と " + second;
}
inline std::string paper(const std::string& code, const std::string& width,
                         const std::string& scale) {
    return "用紙コード " + code + "、用紙の幅 " + width + "、グループ0の縮尺 " + scale;
}

} // namespace place_text

// The warnings about parts of a drawing that are left out; texts come in quoted ("「…」").
namespace warning_text {

inline std::string lineCount(int n) {
    return std::to_string(n) + " 本";
}
inline std::string quoted(const std::string& utf8) {
    return "「" + utf8 + "」";
}
inline std::string planWithoutOrigin(int lines) {
    return "平面（0-0〜1-F）に線が " + lineCount(lines) +
           "ありますが、0-0 に原点の点がないため変換されません";
}
inline std::string planLayerWithoutHeight(const std::string& layer, int lines) {
    return "平面のレイヤ " + layer + " に線が " + lineCount(lines) +
           "ありますが、このレイヤにもその前のレイヤにも高さの文字がないため変換されません";
}
inline std::string pairWithoutBoundaries(const std::string& pair, int lines) {
    return pair + " に線が " + lineCount(lines) +
           "ありますが、境界線（ペン3の線）がないため変換されません";
}
inline std::string pairWithOneBoundary(const std::string& pair, const std::string& with,
                                       const std::string& without) {
    return pair + " の境界線（ペン3の線）が " + with + " にしかないため、この組は変換されません（" +
           without + " にも1本引いてください）";
}
inline std::string depthWithoutPlus(const std::string& layer, const std::string& text, int lines) {
    return "押し出しのレイヤ " + layer + " の奥行きの文字" + text + "に + がないため、線 " +
           lineCount(lines) + "は押し出されません";
}
inline std::string pushWithoutDepth(const std::string& layer, int lines) {
    return "押し出しのレイヤ " + layer + " に線 " + lineCount(lines) +
           "ありますが、奥行きの文字（始め+長さ）がないため押し出されません";
}
inline std::string textWithoutNumber(const std::string& layer, bool height, const std::string& text,
                                     bool stops) {
    return "レイヤ " + layer + (height ? " の高さの文字" : " の奥行きの文字") + text +
           "に数字が見つかりません" +
           (stops ? "（押し出しはここで止まります）" : "（0 として読まれます）");
}

} // namespace warning_text

// The view boxes by the names of their labels, and what reading them tells.
namespace view_text {

inline constexpr const char* Angle = "角度";
inline constexpr const char* Distance = "建物-画面の距離";
inline constexpr const char* EyeDistance = "画面-視点の距離";
inline constexpr const char* EyeHeight = "視点の高さ";
inline constexpr const char* Pitch = "俯角";
inline std::string noNumber(const std::string& label, const std::string& typed) {
    return label + "「" + typed + "」に数字がないため 0 を使いました";
}
inline std::string outOfRange(const std::string& label, const std::string& typed,
                              const std::string& used) {
    return label + "「" + typed + "」は範囲の外なので " + used + " を使いました";
}

} // namespace view_text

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

// The window's own buttons, menus and boxes beyond the main form's controls.
namespace window_text {

inline constexpr const char* Cancel = "キャンセル";
inline constexpr const char* Yes = "はい(&Y)";
inline constexpr const char* No = "いいえ(&N)";
inline constexpr const char* ViewMenu = "表示";
inline constexpr const char* FitToLines = "線に合わせる";
inline constexpr const char* ExportMenu = "書き出し…";
inline constexpr const char* ExportTitle = "書き出し";
inline constexpr const char* NothingToExport = "書き出す図面がありません";
inline constexpr const char* WarningsHeading =
    "変換はできましたが、次の所が変換されていないか、値が置き換えられました：";
inline constexpr const char* StopWarnings = "今後この注意を表示しない";
// The line at the foot of the preview that names the live view's controls and their steps.
inline constexpr const char* LiveViewHint =
    "中／Shift+左ドラッグ：角度・視点の高さ　←→ 角度±5°　↑↓ 高さ±100mm　"
    "PgUp/PgDn・ホイール 距離×1.1";
// The view kinds as the choice beside "複数モード" names them.
inline constexpr const char* TwoPointKind = "２点透視";
inline constexpr const char* BirdKind = "鳥瞰";
inline constexpr const char* ParallelKind = "平行投影";

} // namespace window_text

} // namespace kestrel
