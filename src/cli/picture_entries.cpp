// Loading the pictures part from where the build and the installation both put it: a folder
// named from the program's own.
#include "cli/picture_entries.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace kestrel {

namespace {

// The program's folder from the bytes of its link in /proc, not from the loader's search: a
// library that wraps dlopen, as a sanitizer's does, would search with its own run path.
std::string partPath() {
    char program[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof program) return KESTREL_PICTURES_PART;
    const std::string path(program, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + KESTREL_PICTURES_FOLDER "/" KESTREL_PICTURES_PART;
}

} // namespace

const PictureEntries* pictureEntries() {
    static const PictureEntries* const entries = []() -> const PictureEntries* {
        void* part = dlopen(partPath().c_str(), RTLD_LAZY | RTLD_LOCAL);
        void* found = part ? dlsym(part, "kestrelPictureEntries") : nullptr;
        if (!found) {
            const char* why = dlerror();
            std::cerr << "kestrel-cli: " << (why ? why : KESTREL_PICTURES_PART) << '\n';
        }
        return static_cast<const PictureEntries*>(found);
    }();
    return entries;
}

} // namespace kestrel
