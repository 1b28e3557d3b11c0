// SPLITNAME: the display name of a path, the part after its last folder separator.
#include "display/buhin.h"

#include "platform/file_names.h"

namespace kestrel {

std::string SPLITNAME(std::string_view path) {
    // Without any separator the path names no file in a folder.
    if (path.find('/') == std::string_view::npos) return {};
    return fileNameOf(path);
}

} // namespace kestrel
