// make_example: writes the L-shaped example drawing to every path given, or with --pair N only
// the lines of its face pair N (the guide's picture of that pair).
#include "example_house.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// The example's face pairs are 2-0/2-8 to 2-4/2-C.
constexpr int PairCount = 5;

std::optional<int> pairNumber(const char* text) {
    if (std::strlen(text) != 1 || text[0] < '0' || text[0] >= '0' + PairCount) return {};
    return text[0] - '0';
}

int usage() {
    std::fprintf(stderr, "usage: make_example [--pair 0-%d] OUT.jwc [MORE.jwc ...]\n",
                 PairCount - 1);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    kestrel::house::LayerFilter keep;
    if (argc > 1 && std::strcmp(argv[1], "--pair") == 0) {
        const std::optional<int> pair = argc > 2 ? pairNumber(argv[2]) : std::nullopt;
        if (!pair) return usage();
        keep = kestrel::house::onlyPair(*pair);
        first = 3;
    }
    if (first >= argc) return usage();
    const kestrel::JwcComposer house = kestrel::composeExampleHouse(keep);
    for (int i = first; i < argc; ++i) {
        if (!house.writeFile(argv[i])) {
            std::fprintf(stderr, "make_example: cannot write %s\n", argv[i]);
            return 2;
        }
    }
    return 0;
}
