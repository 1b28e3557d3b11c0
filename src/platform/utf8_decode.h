// UTF-8 text taken apart into its characters, refusing anything that is not strict UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// The characters of s; nothing when s holds a byte 0, an overlong or truncated sequence, a
// surrogate or a value above U+10FFFF, which the PDF and SVG writers must never pass on.
std::optional<std::u32string> decodeUtf8(std::string_view s);

} // namespace kestrel
