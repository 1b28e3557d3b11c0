// The layer-usage document the build lays out: present, one page per section, with pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string GuidePdf = std::string(KESTREL_DATA_DIR) + "/ZORIXのレイヤ用途.pdf";
const std::string GuideSource = std::string(KESTREL_SOURCE_DIR) + "/docs/layer-guide.md";

// Standard output of a shell command; poppler-utils reads the PDF.
std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

// The first heading of every page the source sets out; "---" starts a new page.
std::vector<std::string> pageHeadings() {
    std::ifstream in(GuideSource);
    std::vector<std::string> headings(1);
    for (std::string line; std::getline(in, line);) {
        if (line == "---")
            headings.emplace_back();
        else if (line.starts_with('#') && headings.back().empty())
            headings.back() = line.substr(line.find(' ') + 1);
    }
    return headings;
}

// How many pictures ("![caption](file)") the source puts on each page.
std::vector<int> picturesPerPage() {
    std::ifstream in(GuideSource);
    std::vector<int> pictures(1);
    for (std::string line; std::getline(in, line);) {
        if (line == "---") pictures.push_back(0);
        for (auto at = line.find("!["); at != std::string::npos; at = line.find("![", at + 2))
            ++pictures.back();
    }
    return pictures;
}

// The images pdfimages finds on each page, counted from its list.
std::vector<int> imagesPerPage(int pages) {
    std::vector<int> images(static_cast<std::size_t>(std::max(pages, 0)));
    std::istringstream rows(run("pdfimages -list '" + GuidePdf + "'"));
    for (std::string row; std::getline(rows, row);) {
        std::istringstream fields(row);
        int page = 0;
        if (fields >> page && page >= 1 && page <= pages) ++images[page - 1];
    }
    return images;
}

int pdfPages() {
    std::istringstream info(run("pdfinfo '" + GuidePdf + "'"));
    for (std::string line; std::getline(info, line);)
        if (line.starts_with("Pages:")) return std::stoi(line.substr(6));
    return -1;
}

TEST(LayerGuide, IsBuiltWithOnePagePerSection) {
    ASSERT_TRUE(fs::exists(GuidePdf));
    const std::vector<std::string> headings = pageHeadings();
    ASSERT_EQ(headings.size(), 9u) << "the guide's source no longer has nine pages";
    EXPECT_EQ(pdfPages(), static_cast<int>(headings.size()));
}

TEST(LayerGuide, EveryPageOpensWithItsOwnHeading) {
    const std::vector<std::string> headings = pageHeadings();
    for (std::size_t page = 1; page <= headings.size(); ++page) {
        const std::string n = std::to_string(page);
        const std::string text = run("pdftotext -f " + n + " -l " + n + " '" + GuidePdf + "' -");
        EXPECT_NE(text.find(headings[page - 1]), std::string::npos)
            << "page " << page << " lacks \"" << headings[page - 1] << "\"";
    }
}

TEST(LayerGuide, ExplainsTheMessagesAndTheLayers) {
    std::string text = run("pdftotext '" + GuidePdf + "' -");
    std::erase(text, '\n'); // wrapped lines break phrases apart
    for (const char* phrase :
         {"0-0〜1-F", "8-8〜8-E", "ペン3の線", "0+2400", "始め+長さ",
          "原点を示す点が正しくありません（重複かも）", "変換するデータがありません",
          "閉じた輪郭が面になります", "陰線消去"})
        EXPECT_NE(text.find(phrase), std::string::npos) << phrase;
}

// Every picture the source names is laid out on its page, those side by side too: the
// example's pairs (drawing and perspective each) and the four angles.
TEST(LayerGuide, EveryPageHoldsThePicturesItsSourceNames) {
    const std::vector<int> expected = picturesPerPage();
    EXPECT_EQ(imagesPerPage(pdfPages()), expected);
    int pairPictures = 0;
    for (int n : expected) pairPictures += n;
    EXPECT_GE(pairPictures, 2 * 5 + 4) << "the example's pairs and angles lost their pictures";
}

// The last page shows the sample drawing and its perspective, drawn by kestrel-cli render.
TEST(LayerGuide, LastPageHoldsTheTwoPictures) {
    const std::string list = run("pdfimages -list '" + GuidePdf + "'");
    std::istringstream rows(list);
    int images = 0;
    const int last = pdfPages();
    for (std::string row; std::getline(rows, row);) {
        std::istringstream fields(row);
        int page = 0;
        if (fields >> page && page == last) ++images;
    }
    EXPECT_EQ(images, 2) << list;
}

} // namespace
