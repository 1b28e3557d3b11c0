// make_sample: writes the sample house drawing to every path given.
#include "sample_house.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_sample OUT.jwc [MORE.jwc ...]\n");
        return 2;
    }
    const kestrel::JwcComposer house = kestrel::composeSampleHouse();
    for (int i = 1; i < argc; ++i) {
        if (!house.writeFile(argv[i])) {
            std::fprintf(stderr, "make_sample: cannot write %s\n", argv[i]);
            return 2;
        }
    }
    return 0;
}
