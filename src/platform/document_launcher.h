// Opening a document in the program the desktop associates with it, by the bytes of its name.
#pragma once

#include <string>

namespace kestrel {

// Starts `xdg-open PATH` detached, with the path's bytes passed unchanged as its one argument
// (no shell, no decoding), so that a name which is no valid UTF-8 still names its file. The
// launcher is looked up on PATH. True when it was started; whether the desktop then finds a
// program for the file is the launcher's business, as with any desktop's "open".
bool launchDocument(const std::string& path);

// The argument given to the launcher: a relative name gets "./" in front, so that no name can
// be taken for one of the launcher's options.
std::string launcherArgument(const std::string& path);

} // namespace kestrel
