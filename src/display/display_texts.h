// The words the preview and the paper page show themselves: a refused drawing's texts and the
// paper notes. They sit below the program's catalogue (app/messages.h, which offers them too)
// because the display may not reach up into the commands.
#pragma once

#include <array>

namespace kestrel {

// Shown instead of a drawing whose first bytes are not a JWC identification.
inline constexpr const char* NotJwcText = "ｊｗｃファイルではありません";

// The heading and the labels of the four counts shown for a drawing with more elements than
// the tables hold; each label is followed by its count as the header gives it (fields 2-5).
inline constexpr std::array<const char*, 5> OverflowTexts = {
    "要素数オーバー", "  線  の数：", "円  弧の数：", "文字列の数：", "実  点の数："};

// Notes for a paper page that cannot take the drawing's own sheet.
inline constexpr const char* FittedToA0Note = "10 mの用紙はA0に縮小して描きます";
inline constexpr const char* NoPaperNote = "用紙の設定が正しくありません（A3に縮尺なしで描きます）";

} // namespace kestrel
