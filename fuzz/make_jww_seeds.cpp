// Writes the seed drawings of the JWW reader's fuzz target: make_jww_seeds FOLDER.
#include "drawing/jww_composer.h"

#include <cstdio>
#include <numbers>
#include <string>

using kestrel::JwwAttributes;
using kestrel::JwwComposer;

namespace {

JwwAttributes on(int group, int layer) {
    JwwAttributes a;
    a.group = static_cast<std::uint16_t>(group), a.layer = static_cast<std::uint16_t>(layer);
    return a;
}

// The content is the same for each version and string encoding, so seeds made from it differ only
// in how the format stores it. Block 7 is referenced before it is defined and itself refers to
// block 8, defined after it, so a reader has to resolve references once the definitions are known.
// Calls between beginBlock and endBlock fill the block and not the drawing itself.
JwwComposer everyClass(std::uint32_t version, bool unicode) {
    return JwwComposer()
        .version(version)
        .unicodeStrings(unicode)
        .groupScale(0, 100)
        .layerName(2, 8, "立面")
        .line(-10, -20, 30, 40, on(2, 8))
        .arc(5, 6, 7, 0.5, -std::numbers::pi / 2, 0.3, 0.6)
        .point(1, 2, on(2, 0))
        .point(3, 4, on(0, 0), /*temporary=*/true, /*marker=*/true)
        .text(0, 0, 12, 0, "壁3000", 2, on(0, 0))
        .settingsText("Printer_Orientation = 0")
        .solid(0, 0, 1, 0, 1, 1, 0, 1)
        .dimension(0, 50, 100, 50, "100")
        .blockReference(100, 0, 2, 1, 0.5, 7)
        .beginBlock(7, "窓@@SfigorgFlag@@3")
        .line(0, 0, 1, 0, on(3, 3))
        .blockReference(0, 0, 1, 1, 0, 8)
        .endBlock()
        .beginBlock(8, "枠")
        .circle(0, 0, 1)
        .endBlock();
}

// The drawing refers to block 1, block 1 to block 2 and block 2 back to block 1, so expanding the
// references without a limit would never end. The line in block 1 gives each round something to
// draw.
JwwComposer cycle() {
    return JwwComposer()
        .bigTags(true)
        .escapedCounts(true)
        .blockReference(0, 0, 1, 1, 0, 1)
        .beginBlock(1, "a")
        .line(0, 0, 1, 0)
        .blockReference(0, 1, 1, 1, 0, 2)
        .endBlock()
        .beginBlock(2, "b")
        .blockReference(0, 1, 1, 1, 0, 1)
        .endBlock();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_jww_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The image seed carries only three bytes of data, too few for a whole gzip stream. count_lies
    // declares 40 entities over a body that has far fewer.
    const std::pair<const char*, JwwComposer> seeds[] = {
        {"empty_700.jww", JwwComposer()},
        {"every_class_700_utf16.jww", everyClass(700, true)},
        {"every_class_600_cp932.jww", everyClass(600, false)},
        {"every_class_420.jww", everyClass(420, false)},
        {"every_class_300.jww", everyClass(300, false)},
        {"every_class_230.jww", everyClass(230, false)},
        {"cycle_big_tags.jww", cycle()},
        {"image_700.jww", JwwComposer().line(0, 0, 1, 1).image("a.bmp.gz", "\x1f\x8b\x08")},
        {"count_lies.jww", everyClass(700, true).entityCount(40)},
    };
    // Status 1 means a seed could not be written, status 2 a wrong call; later seeds are not tried
    // after a failure.
    for (const auto& [name, composer] : seeds) {
        if (!composer.writeFile(folder + "/" + name)) {
            std::fprintf(stderr, "%s: cannot be written\n", name);
            return 1;
        }
    }
    return 0;
}
