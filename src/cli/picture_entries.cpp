// Loading the pictures part: found beside the program through its run path, which the build
// and the installation each set to where they put the part.
#include "cli/picture_entries.h"

#include <dlfcn.h>

#include <iostream>

namespace kestrel {

const PictureEntries* pictureEntries() {
    static const PictureEntries* const entries = []() -> const PictureEntries* {
        void* part = dlopen(KESTREL_PICTURES_PART, RTLD_NOW | RTLD_LOCAL);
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
