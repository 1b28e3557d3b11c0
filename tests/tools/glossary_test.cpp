// The glossary stays true: every name it lists is declared, word for word, in the file it
// names, so a rename or a move that forgets the glossary fails here.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

const std::string SourceDir = KESTREL_SOURCE_DIR;

struct Row {
    std::string name, file;
};

// Rows "| `NAME` | … | `FILE` |": the first and the last code span of a table row. Names that
// list several ("CHECK1, CHECK2", "EDIT1-EDIT4") give their first.
std::vector<Row> glossaryRows() {
    std::vector<Row> rows;
    std::istringstream in(fileContents(SourceDir + "/docs/glossary.md"));
    const std::regex row(R"(^\| `([^`]+)` \|.*\| `([^`]+)` \|$)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        const std::string name = m[1].str().substr(0, m[1].str().find_first_of(",-"));
        rows.push_back({name, m[2].str()});
    }
    return rows;
}

TEST(Glossary, EveryNameIsInTheFileItNames) {
    const std::vector<Row> rows = glossaryRows();
    ASSERT_GT(rows.size(), 40u); // the table was found and read
    for (const Row& r : rows) {
        const std::string text = fileContents(SourceDir + "/" + r.file);
        EXPECT_FALSE(text.empty()) << r.file << " (for " << r.name << ") is missing";
        EXPECT_NE(text.find(r.name), std::string::npos) << r.name << " is not in " << r.file;
    }
}

} // namespace
} // namespace kestrel::test
