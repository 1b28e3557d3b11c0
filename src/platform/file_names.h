// The one place that takes paths apart: file name, folder part and the full path of a name.
#pragma once

#include <string>
#include <string_view>

namespace kestrel {

// The part of a path after its last "/"; the whole path when it has none.
std::string fileNameOf(std::string_view path);

// Everything up to and including the last "/" of a UTF-8 path; empty when it has none.
std::string folderPart(std::string_view path);

// The full path under which a file named on the command line is registered: made absolute,
// with "." parts and doubled separators dropped, so one file is listed once however it is
// spelt. ".." stays: the folder before it may be a link, which the system follows first.
// Empty when the name is empty or no full path can be made of it.
std::string fullPathOf(std::string_view name);

} // namespace kestrel
