// Folder parts of paths and the process's current folder, as the commands use them.
#pragma once

#include "platform/file_names.h"

#include <string>
#include <string_view>

namespace kestrel {

// The current folder, or empty when the system cannot tell it.
std::string currentFolder();
// Makes folder current; false (and nothing changed) when it cannot.
bool setCurrentFolder(const std::string& folder);

bool folderExists(const std::string& folder);
bool fileExists(const std::string& path);

// folder and name joined by exactly one "/".
std::string joinPath(const std::string& folder, const std::string& name);

} // namespace kestrel
