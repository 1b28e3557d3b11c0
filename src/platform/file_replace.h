// Replacing a file whole, so that no failure and no power cut leaves it half written or gone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestrel {

// Writes the bytes to a new file beside `path`, puts them on disk and renames that file over
// `path`; through a link, the file it points to is replaced, keeping its permissions. False,
// with the former file untouched and nothing left behind, when any step fails.
bool replaceFileWhole(const std::string& path, std::span<const std::uint8_t> bytes);

inline bool replaceFileWhole(const std::string& path, std::string_view text) {
    return replaceFileWhole(path,
                            {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace kestrel
