// Our PDF writer's long pages: content cut into several streams must read back, through
// poppler, as the very page written in one stream.
#include "cli_runner.h"
#include "platform/pdf_paper_surface.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace kestrel {
namespace {

using test::runShell;
using test::TempFolder;

// Two A4 pages of solid and dashed runs, curves, dots and texts: every kind of operation
// lands on some piece's edge once pieces are small.
std::string twoPages(std::size_t pieceBytes) {
    PdfPaperSurface s(pieceBytes);
    for (int page = 0; page < 2; ++page) {
        s.beginPage(297, 210);
        PaperPen solid{{0, 0, 255}, 0.25, {}, 0};
        PaperPen dashed{{255, 0, 0}, 0.35, {3, 1, 0.5, 1}, 0.5};
        for (int i = 0; i < 60; ++i) {
            s.setPen(i % 3 == 0 ? dashed : solid);
            s.line(10 + i * 4, 20, 30 + i * 3.5, 190 - page * 30);
            s.arc({150, 105, 10.0 + i, 5.0 + i / 2.0, 0.3, 0, M_PI * (1 + i % 2)});
            s.dot(20 + i * 4, 200, 0.4, {0, 128, 0});
            // Upright and apart, so that pdftotext reads each as a line of its own.
            if (i % 10 == 0)
                s.text("図面" + std::to_string(page) + "-" + std::to_string(i), 200, 20 + i * 2, 0,
                       4, 30, {0, 0, 0});
        }
        s.endPage();
    }
    std::string bytes;
    EXPECT_TRUE(s.finish(bytes));
    return bytes;
}

std::size_t count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

class PdfPiecesTest : public testing::Test {
  protected:
    void writeBoth() {
        whole = twoPages(PdfPaperSurface::PieceBytes);
        cut = twoPages(300);
        std::ofstream(folder / "whole.pdf", std::ios::binary) << whole;
        std::ofstream(folder / "cut.pdf", std::ios::binary) << cut;
    }
    // The command's standard output; its standard error must be empty.
    std::string run(const std::string& command) {
        const test::CliRun r = runShell(folder.path(), command);
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.err, "") << command;
        return r.out;
    }
    TempFolder folder{"pdf-pieces"};
    std::string whole, cut;
};

TEST_F(PdfPiecesTest, ManyStreamsPaintThePagesOfOne) {
    writeBoth();
    // Each page of the small pieces holds dozens of streams; the font adds the same to both.
    ASSERT_GT(count(cut, "endstream"), count(whole, "endstream") + 40);
    for (int page = 1; page <= 2; ++page) {
        const std::string p = std::to_string(page);
        // Without an output name, pdftoppm writes the picture to its standard output.
        const std::string one = "pdftoppm -gray -r 60 -f " + p + " -l " + p + " ";
        const std::string a = run(one + "whole.pdf");
        ASSERT_GT(a.size(), 297u * 210 * 60 * 60 / 25.4 / 25.4) << "a grey picture of the page";
        EXPECT_TRUE(a == run(one + "cut.pdf")) << "page " << page;
    }
}

TEST_F(PdfPiecesTest, TextsReadTheSameFromEitherFile) {
    writeBoth();
    const std::string a = run("pdftotext whole.pdf -");
    EXPECT_NE(run("pdftotext whole.pdf - | tr -d ' \\n'").find("図面1-50"), std::string::npos) << a;
    EXPECT_EQ(run("pdftotext cut.pdf -"), a);
    EXPECT_EQ(run("pdfinfo cut.pdf | grep -c '^Pages: *2$'"), "1\n");
}

} // namespace
} // namespace kestrel
