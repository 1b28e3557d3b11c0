// make_example: writes the L-shaped example drawing to every path given.
#include "example_house.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_example OUT.jwc [MORE.jwc ...]\n");
        return 2;
    }
    const kestrel::JwcComposer house = kestrel::composeExampleHouse();
    for (int i = 1; i < argc; ++i) {
        if (!house.writeFile(argv[i])) {
            std::fprintf(stderr, "make_example: cannot write %s\n", argv[i]);
            return 2;
        }
    }
    return 0;
}
