// The texts of the execute command's message boxes, all under the caption "エラー".
#pragma once

#include <string>

namespace kestrel::conversion_text {

inline constexpr const char* Caption = "エラー";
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

} // namespace kestrel::conversion_text
