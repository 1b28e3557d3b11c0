// Writes the seed drawings of the reader's fuzz target: make_fuzz_seeds FOLDER.
#include "drawing/jwc_composer.h"

#include <cstdio>
#include <string>

using kestrel::JwcComposer;

namespace {

// Returned by value, so main can alter a header field of one copy and leave the well-formed seeds
// as they are.
JwcComposer oneOfEach(int variant) {
    return JwcComposer()
        .variant(variant)
        .line(0, 0, 1000, 0, 1, 3, 0x20)
        .arc(kestrel::ArcRecord{50, 50, 20, 5000, 0, 90 << 16, 30 << 16, 2, 1, 0x85, {}})
        .text(0, 10, 40, 10, "3000", 2, 0x01, 0x10)
        .point(0, 0, 0x20, 1)
        .point(500, 0, 0x28, 1);
}

// The Japanese strings are spelled as Shift_JIS bytes, two to a character, because a plain literal
// would enter the seed in the encoding of this source.
JwcComposer japaneseTexts() {
    return JwcComposer()
        .variant(1)
        .groupScale(0, 100)
        .text(0, 0, 10, 0, "\x95\xc7", 3, 0x28, 0x20) // 壁
        .text(0, 5, 10, 5, "0+2400", 1, 0x80)
        .text(0, 9, 10, 9, "45", 1, 0x28)
        .extraBytes(40, 0xEE)
        .layerName(0x28, "\x97\xa7\x96\xca"); // 立面
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The damaged seeds start from a good drawing and change only its header: counts_lie puts 40
    // in field 5 although the body holds just one line, one arc, one text and two points.
    const std::pair<const char*, JwcComposer> seeds[] = {
        {"empty_short.jwc", JwcComposer()},
        {"one_of_each_short.jwc", oneOfEach(0)},
        {"one_of_each_long.jwc", oneOfEach(1)},
        {"japanese_texts_long.jwc", japaneseTexts()},
        {"count_overflow.jwc", oneOfEach(0).field(2, "10001")},
        {"counts_lie.jwc", oneOfEach(0).field(5, "40")},
        {"odd_separators.jwc", JwcComposer().line(1, 2, 3, 4).headerBlock(0, "1,,0 0,0  3,,420,")},
    };
    // The first failure ends the run with status 1, and the seeds before it stay on disk. The
    // folder must exist already, as nothing here creates it.
    for (const auto& [name, composer] : seeds) {
        if (!composer.writeFile(folder + "/" + name)) {
            std::fprintf(stderr, "%s: cannot be written\n", name);
            return 1;
        }
    }
    return 0;
}
