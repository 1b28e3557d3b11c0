// kestrel-cli's printed outputs end to end, each file checked by an independent reader:
// poppler for PDF, the SVG text itself, ezdxf for DXF.
#include "cli_fixture.h"
#include "composed_drawings.h"
#include "platform/text_encoding.h"

#include <cmath>
#include <map>
#include <regex>
#include <set>

namespace kestrel {
namespace {

// Runs the render subcommand on composed drawings and measures the result in points, pixels or SVG
// text. A test writes a drawing into its own folder, runs the program there, then hands the output
// to an outside tool or one of the small parsers here. Later steps read files that earlier ones
// left in the folder, so the runs they depend on are asserted first. Drawings count y upwards and
// pages count it downwards, so an expected row is the page height less the drawing's y.
constexpr double PointsPerMm = 72 / 25.4;

// A drawing on the given paper whose sheet is `width` drawing units wide.
JwcComposer sheet(int paperCode, float width) {
    JwcComposer c;
    // The sheet width sets how many drawing units span the paper: 420 on A3 makes a unit one
    // millimetre, 840 makes it half a millimetre.
    c.paperCode(paperCode).sheetWidth(width).groupScale(0, 100);
    return c;
}

class PaperOutputTest : public CliFolderTest {
  protected:
    // pdfinfo's "Page size: W x H pts", the first page's.
    std::pair<double, double> pageSize(const std::string& pdf) {
        const ProgramRun info = shell("pdfinfo " + shellQuoted(pdf));
        std::smatch m;
        const std::regex size("Page size: +([0-9.]+) x ([0-9.]+) pts");
        // A missing size comes back as zeros, which no expected page matches, so the caller's
        // comparison fails without an exception here.
        if (!std::regex_search(info.out, m, size)) return {0, 0};
        return {std::stod(m[1]), std::stod(m[2])};
    }
    int pageCount(const std::string& pdf) {
        const ProgramRun info = shell("pdfinfo " + shellQuoted(pdf));
        std::smatch m;
        // The answer -1 for a failed or unreadable run cannot equal an expected page count.
        if (!std::regex_search(info.out, m, std::regex("Pages: +([0-9]+)"))) return -1;
        return std::stoi(m[1]);
    }
    // Every SVG path's style and data, in document order.
    std::vector<std::pair<std::string, std::string>> svgPaths(const std::string& svg) {
        std::vector<std::pair<std::string, std::string>> paths;
        // Matches paths that have style as their first attribute and d as the next. Paths written
        // differently are left out, and the callers notice because they compare a stroke count or
        // a whole map of widths.
        const std::regex path("<path style=\"([^\"]*)\" d=\"([^\"]*)\"");
        for (std::sregex_iterator it(svg.begin(), svg.end(), path), end; it != end; ++it)
            paths.push_back({(*it)[1], (*it)[2]});
        return paths;
    }
};

// One drawing's paper code and sheet width in drawing units, with the page expected for it in
// millimetres.
struct PaperCase {
    const char* name;
    int code;
    float sheetWidth;
    double widthMm, heightMm;
    bool warned; // the page could not be printed as the drawing says
};

// The fixture already brings in the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class PageSizeTest : public PaperOutputTest, public testing::WithParamInterface<PaperCase> {};

TEST_P(PageSizeTest, IsThePapersInPointsLandscape) {
    const PaperCase& c = GetParam();
    write("a.jwc", sheet(c.code, c.sheetWidth).line(10, 10, 100, 10));
    const ProgramRun run = cli("render", {"-o", "a.pdf", "a.jwc"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto [w, h] = pageSize((dir / "a.pdf").string());
    // A3's 420 mm is 420 * 72 / 25.4 = 1190.55 points. The tolerance of 0.01 point covers
    // pdfinfo's rounding and little more.
    EXPECT_NEAR(w, c.widthMm * PointsPerMm, 0.01);
    EXPECT_NEAR(h, c.heightMm * PointsPerMm, 0.01);
    // Checked in both directions: a fallback page must carry the notice on standard error, and an
    // ordinary page must not. Either way the run has exited with 0.
    EXPECT_EQ(run.err.find("注意: ") != std::string::npos, c.warned) << run.err;
}

// The last four cases pin the fallbacks. A sheet of no width becomes A3 although its code 4 alone
// would give A4, and the unknown code 7 becomes A3 too. The names become parts of test names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codes, PageSizeTest,
                         testing::Values(PaperCase{"A0", 0, 1189, 1189, 841, false},
                                         PaperCase{"A1", 1, 841, 841, 594, false},
                                         PaperCase{"A2", 2, 594, 594, 420, false},
                                         PaperCase{"A3", 3, 420, 420, 297, false},
                                         PaperCase{"A4", 4, 297, 297, 210, false},
                                         PaperCase{"tenMetresOnA0", 5, 10000, 1189, 841, true},
                                         PaperCase{"code10IsCode5", 10, 10000, 1189, 841, true},
                                         PaperCase{"unknownCodeOnA3", 7, 420, 420, 297, true},
                                         PaperCase{"noSheetWidthOnA3", 4, 0, 420, 297, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A grey picture of a page from poppler: width, height, one byte a pixel.
struct Grey {
    int width = 0, height = 0;
    std::string pixels;
    // The cast matters where char is signed: a white 255 would read as -1 and count as dark. There
    // is no range check, so x and y must lie inside the picture.
    bool dark(int x, int y) const {
        return static_cast<unsigned char>(pixels[std::size_t(y) * width + x]) < 128;
    }
};

// Reads a binary PGM. Anything unusable comes back as an empty picture, so callers assert that the
// width is above 0 before they look at a pixel.
Grey readPgm(const std::string& bytes) {
    Grey g;
    std::istringstream in(bytes);
    std::string magic;
    int max = 0;
    in >> magic >> g.width >> g.height >> max;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more would
    // swallow pixels whose values happen to be whitespace codes and shift the rest.
    in.get();
    // A maximum of 255 means one byte a pixel, which dark() relies on. A header that fails to
    // parse leaves max at 0 or the magic wrong and ends here too.
    if (magic != "P5" || max != 255) return {};
    // The stream buffer iterator takes raw bytes, where a formatted read would drop those that
    // look like spaces.
    g.pixels.assign(std::istreambuf_iterator<char>(in), {});
    // A truncated picture is rejected here, which keeps dark() within the string for coordinates
    // inside the stated size.
    if (g.pixels.size() < std::size_t(g.width) * g.height) return {};
    return g;
}

// The expected length is 100 * paper width / sheet width: 840 units on A3's 420 mm give 100 * 420
// / 840 = 50 mm.
struct ScaleCase {
    const char* name;
    int code;
    float sheetWidth;
    double pageHeightMm;
    double expectedMm; // of a line 100 drawing units long
};

class TrueScaleTest : public PaperOutputTest, public testing::WithParamInterface<ScaleCase> {};

// Printed at 1:100 on the paper the drawing names, a line measures what the drawing says;
// poppler renders the page at 10 pixels a millimetre and the line is measured in pixels.
TEST_P(TrueScaleTest, ALineMeasuresItsLengthOnPaper) {
    const ScaleCase& c = GetParam();
    write("a.jwc", sheet(c.code, c.sheetWidth).line(40, 60, 140, 60, 1, 6, 0)); // 0.7 mm
    ASSERT_EQ(cli("render", {"-o", "a.pdf", "a.jwc"}).status, 0);
    // 254 dots an inch is 10 a millimetre. The option -singlefile leaves the page number out of
    // the name, so the picture is page.pgm.
    ASSERT_EQ(shell("pdftoppm -gray -r 254 -singlefile a.pdf page").status, 0);
    const Grey g = readPgm(read("page.pgm"));
    ASSERT_GT(g.width, 0);
    const double scale = c.expectedMm / 100;
    // The pixel row through the middle of the line. For a3WideSheet the scale is 0.5, so y = 60
    // lies 30 mm up and the row is (297 - 30) * 10 = 2670.
    const int row = static_cast<int>(std::lround((c.pageHeightMm - 60 * scale) * 10));
    int first = -1, last = -1;
    // Walks the whole row, keeping the first dark pixel once found and moving the last one along,
    // so the two end up as the outer edges of the stroke.
    for (int x = 0; x < g.width; ++x)
        if (g.dark(x, row)) last = x, first = first < 0 ? x : first;
    ASSERT_GE(first, 0) << "no line on row " << row;
    // The round start lies half the pen before the line's own start: at scale 0.5 that is 40 * 0.5
    // - 0.35 = 19.65 mm.
    EXPECT_NEAR(first / 10.0, 40 * scale - 0.35, 0.2);
    // Round ends reach half the pen's 0.7 mm beyond each end.
    EXPECT_NEAR((last - first + 1) / 10.0, c.expectedMm + 0.7, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Sheets, TrueScaleTest,
                         testing::Values(ScaleCase{"a4", 4, 297, 210, 100},
                                         ScaleCase{"a3WideSheet", 3, 840, 297, 50},
                                         ScaleCase{"a2", 2, 594, 420, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// A solid line has an empty dash list, and the test then demands that the style holds no dash
// array.
struct DashCase {
    int lineType;
    const char* dashes; // as the SVG writes them, millimetres
    const char* offset; // empty when none
};

class DashTest : public PaperOutputTest, public testing::WithParamInterface<DashCase> {};

// Every line type is the format's own dash pattern, the preview's rhythm at half a
// millimetre a pixel, and a long line is one path, not one per dash.
TEST_P(DashTest, LineTypesAreNativePatterns) {
    const DashCase& c = GetParam();
    write("a.jwc", sheet(3, 420).line(10, 100, 400, 100, c.lineType, 1, 0));
    ASSERT_EQ(cli("render", {"-o", "a.svg", "a.jwc"}).status, 0);
    const auto paths = svgPaths(read("a.svg"));
    int strokes = 0;
    for (const auto& [style, d] : paths) {
        // Filled shapes such as the page's ground are passed over, leaving the stroked line to be
        // counted.
        if (style.find("fill:none") == std::string::npos) continue;
        ++strokes;
        // The exact text, trailing space included, proves a single move and a single segment. The
        // height is 297 - 100 = 197, measured from the top.
        EXPECT_EQ(d, "M 10 197 L 400 197 ");
        // The closing semicolon makes the match cover the whole list, so "1.5,1.5" cannot pass as
        // the start of a longer pattern.
        const std::string dash = std::string("stroke-dasharray:") + c.dashes + ";";
        if (*c.dashes)
            EXPECT_NE(style.find(dash), std::string::npos) << style;
        else
            EXPECT_EQ(style.find("stroke-dasharray"), std::string::npos) << style;
        const std::string offset = std::string("stroke-dashoffset:") + c.offset + ";";
        // Compares presence with expectation, so an offset on a pattern that should have none
        // fails as well as a missing one.
        EXPECT_EQ(style.find("stroke-dashoffset") != std::string::npos, *c.offset != 0) << style;
        if (*c.offset) {
            EXPECT_NE(style.find(offset), std::string::npos) << style;
        }
    }
    // Catches a line broken into several paths, and also an output without strokes, for which the
    // loop above would have checked nothing.
    EXPECT_EQ(strokes, 1);
}

// Where there is an offset it is half the first dash, so the line begins in the middle of its long
// dash: 9.5 / 2 = 4.75 for type 5 and 7 / 2 = 3.5 for types 7 and 8.
INSTANTIATE_TEST_SUITE_P(
    LineTypes, DashTest,
    testing::Values(DashCase{1, "", ""}, DashCase{2, "1.5,1.5", ""}, DashCase{3, "2,2", ""},
                    DashCase{4, "2.5,2.5", ""}, DashCase{5, "9.5,2,1.5,2", "4.75"},
                    DashCase{6, "9,2,2,2", "4.5"}, DashCase{7, "7,1.5,1.75,1.5,1.75,1.5", "3.5"},
                    DashCase{8, "7,1.5,1.75,1.5,1.75,1.5", "3.5"}, DashCase{9, "1.5,1.5", ""}));

// Pens 1-6 at heights 10-60; the stroke width of the line at each height.
std::map<int, std::string>
widthsByPen(const std::vector<std::pair<std::string, std::string>>& paths) {
    std::map<int, std::string> widths;
    // The second pattern accepts paths that start at x = 10, where sixPens() starts its lines, and
    // captures their height. Moving those lines means changing this too.
    const std::regex width("stroke-width:([0-9.]+);"), y("^M 10 ([0-9.]+) ");
    for (const auto& [style, d] : paths) {
        std::smatch w, at;
        if (!std::regex_search(style, w, width) || !std::regex_search(d, at, y)) continue;
        // Recovers the pen from the height: pen 3 is drawn at y = 30, appears at 267, and (297 -
        // 267) / 10 gives 3 again.
        const int pen = static_cast<int>(std::lround((297 - std::stod(at[1])) / 10));
        // The width stays text, so the tests compare the number as the SVG prints it. A second
        // path at the same height would replace the first.
        widths[pen] = w[1];
    }
    return widths;
}

// The height carries the pen number, since an SVG path does not name its pen. widthsByPen()
// depends on the factor of 10, on x starting at 10 and on A3's height of 297.
JwcComposer sixPens() {
    JwcComposer c = sheet(3, 420);
    for (int pen = 1; pen <= 6; ++pen)
        c.line(10, 10.0f * pen, 100, 10.0f * pen, 1, static_cast<std::uint8_t>(pen), 0);
    return c;
}

TEST_F(PaperOutputTest, PensHaveTheirPrintingWidths) {
    write("a.jwc", sixPens());
    ASSERT_EQ(cli("render", {"-o", "a.svg", "a.jwc"}).status, 0);
    // Comparing whole maps also fails when a pen's line is missing or a line turns up at an
    // unexpected height.
    const std::map<int, std::string> expected = {{1, "0.13"}, {2, "0.18"}, {3, "0.25"},
                                                 {4, "0.35"}, {5, "0.5"},  {6, "0.7"}};
    EXPECT_EQ(widthsByPen(svgPaths(read("a.svg"))), expected);
}

TEST_F(PaperOutputTest, PenWidthsOverrideThePensTheyName) {
    write("a.jwc", sixPens());
    // Two widths for six pens: the list is taken from pen 1 on, and pens 3 to 6 must keep the
    // widths of the test above.
    ASSERT_EQ(cli("render", {"--pen-widths=0.3,1", "-o", "a.svg", "a.jwc"}).status, 0);
    const std::map<int, std::string> expected = {{1, "0.3"},  {2, "1"},   {3, "0.25"},
                                                 {4, "0.35"}, {5, "0.5"}, {6, "0.7"}};
    EXPECT_EQ(widthsByPen(svgPaths(read("a.svg"))), expected);
}

std::set<std::string> strokeColours(const std::string& svg) {
    std::set<std::string> colours;
    // Strokes and fills are both collected, so the set includes the ground and filled points as
    // well as the lines.
    const std::regex colour("(stroke|fill):(rgb\\([^)]*\\))");
    for (std::sregex_iterator it(svg.begin(), svg.end(), colour), end; it != end; ++it)
        colours.insert((*it)[2]);
    return colours;
}

// Pens 1 (cyan) and 2 (white on the preview's black) on white paper; the page's own white
// ground is painted as well.
TEST_F(PaperOutputTest, ColoursArePenColoursOrBlackWhenMonochrome) {
    // The point adds a filled shape to the six stroked lines, so --monochrome is tested on fills
    // too.
    write("a.jwc", sixPens().point(200, 200, 0, 1));
    ASSERT_EQ(cli("render", {"-o", "colour.svg", "a.jwc"}).status, 0);
    ASSERT_EQ(cli("render", {"--monochrome", "-o", "mono.svg", "a.jwc"}).status, 0);
    const std::set<std::string> colour = strokeColours(read("colour.svg"));
    EXPECT_TRUE(colour.count("rgb(0%,100%,100%)")) << "pen 1 in cyan";
    EXPECT_TRUE(colour.count("rgb(0%,0%,0%)")) << "pen 2's white prints black";
    // White ground, cyan and black make three, so at least two further colours must come from the
    // other pens.
    EXPECT_GE(colour.size(), 5u);
    const std::set<std::string> black = {"rgb(0%,0%,0%)", "rgb(100%,100%,100%)"};
    // Equality allows no third colour and also requires the white ground to be there.
    EXPECT_EQ(strokeColours(read("mono.svg")), black);
}

TEST_F(PaperOutputTest, TextsCanBeFoundInThePdf) {
    JwcComposer c = sheet(3, 420);
    c.textStyle(1, 1, 0, 50, 0);
    // Base lines as long as the texts, as Jw_cad draws them: 5 mm a character.
    c.text(20, 100, 30, 100, utf8ToSjis("居間"), 1, 0)
        .text(20, 80, 45, 80, utf8ToSjis("玄関ホール"), 1, 0);
    write("a.jwc", c);
    ASSERT_EQ(cli("render", {"-o", "a.pdf", "a.jwc"}).status, 0);
    const ProgramRun text = shell("pdftotext a.pdf -");
    EXPECT_NE(text.out.find("居間"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("玄関ホール"), std::string::npos) << text.out;
    const ProgramRun fonts = shell("pdffonts a.pdf");
    // A subset font's name starts with a tag and a plus sign, so the plus in the search is what
    // shows that a subset was embedded.
    EXPECT_NE(fonts.out.find("+IPAPGothic"), std::string::npos) << "a subset, embedded";
}

TEST_F(PaperOutputTest, APdfHasAPageForEachDrawingAndThePerspective) {
    write("a.jwc", test::smallestHouse());
    write("b.jwc", sixPens());
    ASSERT_EQ(cli("render", {"-o", "two.pdf", "a.jwc", "b.jwc"}).status, 0);
    EXPECT_EQ(pageCount((dir / "two.pdf").string()), 2);
    ASSERT_EQ(cli("render", {"--result", "-o", "three.pdf", "a.jwc"}).status, 0);
    EXPECT_EQ(pageCount((dir / "three.pdf").string()), 2);
    // Limited to the first page, so the text cannot be found on the perspective's page and hide a
    // wrong order.
    const ProgramRun text = shell("pdftotext -f 1 -l 1 three.pdf -");
    EXPECT_NE(text.out.find("0+2500"), std::string::npos) << "page 1 is the drawing";
}

TEST_F(PaperOutputTest, ScreenKeepsThePreviewsPage) {
    write("a.jwc", sixPens());
    ASSERT_EQ(cli("render", {"--screen", "-o", "a.pdf", "a.jwc"}).status, 0);
    const auto [w, h] = pageSize((dir / "a.pdf").string());
    // 472.5 by 336 points, far from A3's 1190.55 by 841.89, so the test fails if --screen has no
    // effect.
    EXPECT_NEAR(w, 630 * 0.75, 1);
    EXPECT_NEAR(h, 448 * 0.75, 1);
}

TEST_F(PaperOutputTest, PngAtAResolutionIsThePaperInPixels) {
    write("a.jwc", sheet(4, 297).line(10, 10, 100, 10));
    ASSERT_EQ(cli("render", {"--dpi", "96", "-o", "a.png", "a.jwc"}).status, 0);
    const std::string png = read("a.png");
    // The width and height fields of a PNG end at byte 23, so this keeps the reads below inside
    // the string.
    ASSERT_GE(png.size(), 24u);
    // Reads a big-endian 32-bit number. The casts to unsigned bytes stop values above 127 from
    // being sign-extended into the higher bits.
    auto word = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint8_t(png[at + 1]) << 16) |
               (std::uint8_t(png[at + 2]) << 8) | std::uint8_t(png[at + 3]);
    };
    EXPECT_EQ(word(16), 1123u); // 297 mm at 96 dpi
    // 210 / 25.4 * 96 is 793.7, rounded to the nearest pixel as the width's 1122.5 is.
    EXPECT_EQ(word(20), 794u);
}

TEST_F(PaperOutputTest, StandardOutputTakesTheNamedFormat) {
    write("a.jwc", sixPens());
    const ProgramRun run = cli("render", {"--format=pdf", "-o", "-", "a.jwc"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The signature must be the very first bytes, so a message printed to standard output ahead of
    // the document would fail here.
    EXPECT_EQ(run.out.substr(0, 5), "%PDF-");
}

struct BadOption {
    const char* name;
    std::vector<std::string> args;
    const char* said;
};

// The cases give the options without the drawing. The test appends a valid one, so the refusal
// comes from the option and not from a missing input.
class BadPaperOptionTest : public PaperOutputTest, public testing::WithParamInterface<BadOption> {};

TEST_P(BadPaperOptionTest, ExitsTwoWithAMessageAndWritesNothing) {
    write("a.jwc", sixPens());
    std::vector<std::string> args = GetParam().args;
    args.push_back("a.jwc");
    const ProgramRun run = cli("render", args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    // The cases name their outputs p.pdf or p.png; the other two names catch a file written under
    // another format's ending.
    for (const char* name : {"p.pdf", "p.png", "p.dxf", "p.svg"}) EXPECT_FALSE(exists(name));
}

// The lists cover values that are zero, empty, too large or not wholly numeric: "0.1mm" starts
// with a number and must still be refused, as must the gap in "0.1,,2". The last case is the
// counterpart of the standard output test above, without its --format.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPaperOptionTest,
    testing::Values(BadOption{"dpiZero", {"--dpi=0", "-o", "p.png"}, "--dpi"},
                    BadOption{"dpiWord", {"--dpi", "high", "-o", "p.png"}, "--dpi"},
                    BadOption{"dpiTooHigh", {"--dpi=2401", "-o", "p.png"}, "--dpi"},
                    BadOption{"dpiEmpty", {"--dpi=", "-o", "p.png"}, "--dpi"},
                    BadOption{"formatEmpty", {"--format", "", "-o", "p.png"}, "--format"},
                    BadOption{"widthZero", {"--pen-widths=0", "-o", "p.pdf"}, "--pen-widths"},
                    BadOption{"widthEmpty", {"--pen-widths=0.1,,2", "-o", "p.pdf"}, "--pen-widths"},
                    BadOption{"widthTooThick", {"--pen-widths=11", "-o", "p.pdf"}, "--pen-widths"},
                    BadOption{
                        "widthNotNumber", {"--pen-widths=0.1mm", "-o", "p.pdf"}, "--pen-widths"},
                    BadOption{"seventeenWidths",
                              {"--pen-widths=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", "-o", "p.pdf"},
                              "--pen-widths"},
                    BadOption{"formatUnknown", {"--format=bmp", "-o", "p.pdf"}, "--format"},
                    BadOption{"standardOutputUnnamed", {"-o", "-"}, "needs --format"}),
    [](const auto& info) { return std::string(info.param.name); });

// pdftotext's words with their boxes in points: the text and xMin, yMin, xMax, yMax.
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

std::vector<Word> wordsOf(const std::string& html) {
    std::vector<Word> words;
    // Relies on the attribute order of pdftotext -bbox. The text is taken as it stands in the
    // markup, with no entities decoded, which suits test texts free of & and <.
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                          "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4])});
    return words;
}

struct SpreadCase {
    const char* name;
    const char* text;
    float baseLine; // millimetres on the page
};

class TextSpreadTest : public PaperOutputTest, public testing::WithParamInterface<SpreadCase> {};

// A text fills its base line as the preview draws it, pushed apart or together: the
// characters poppler finds run from the base line's start to its end, and read as written.
TEST_P(TextSpreadTest, CharactersFillTheBaseLine) {
    const SpreadCase& c = GetParam();
    JwcComposer j = sheet(3, 420);
    j.textStyle(1, 1, 0, 50, 0).text(20, 100, 20 + c.baseLine, 100, utf8ToSjis(c.text), 1, 0);
    write("a.jwc", j);
    ASSERT_EQ(cli("render", {"-o", "a.pdf", "a.jwc"}).status, 0);
    const std::vector<Word> words = wordsOf(shell("pdftotext -bbox a.pdf -").out);
    ASSERT_FALSE(words.empty());
    std::string joined;
    // Starting beyond any page position lets the first word set both edges.
    double left = 1e9, right = -1e9;
    for (const Word& w : words) {
        // Poppler may split a text that is pushed apart into several words, so the pieces are
        // joined before the comparison. A lost, doubled or reordered character then shows.
        joined += w.text;
        left = std::min(left, w.xMin), right = std::max(right, w.xMax);
    }
    EXPECT_EQ(joined, c.text);
    EXPECT_NEAR(left / PointsPerMm, 20, 0.3);
    // For the 60 mm base line the right edge belongs at 80 mm, which is 226.77 points in the box.
    EXPECT_NEAR(right / PointsPerMm, 20 + c.baseLine, 0.3);
}

// Five characters of 5 mm fill 25 mm, so the same word is drawn at its own length, stretched to 60
// and squeezed to 15.
INSTANTIATE_TEST_SUITE_P(BaseLines, TextSpreadTest,
                         testing::Values(SpreadCase{"asWritten", "玄関ホール", 25},
                                         SpreadCase{"pushedApart", "玄関ホール", 60},
                                         SpreadCase{"pushedTogether", "玄関ホール", 15},
                                         SpreadCase{"latin", "W.C.", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// The SVG holds the text as a <text> element a reader can select, and an outside renderer
// (librsvg, through poppler for the pixels) draws its characters along the whole base line.
TEST_P(TextSpreadTest, SvgTextIsSelectableAndFillsTheBaseLine) {
    const SpreadCase& c = GetParam();
    JwcComposer j = sheet(3, 420);
    j.textStyle(1, 1, 0, 50, 0).text(20, 100, 20 + c.baseLine, 100, utf8ToSjis(c.text), 1, 0);
    write("a.jwc", j);
    // Black text falls below the threshold of 128 in dark(); a light pen colour could turn into a
    // grey above it and leave nothing to measure.
    ASSERT_EQ(cli("render", {"--monochrome", "-o", "a.svg", "a.jwc"}).status, 0);
    // The match results point into this string, so it has to stay a named variable for as long as
    // m is used.
    const std::string svg = read("a.svg");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("<text [^>]*>([^<]*)</text>"))) << svg;
    EXPECT_EQ(m[1], c.text);
    ASSERT_EQ(shell("rsvg-convert -f pdf -o r.pdf a.svg").status, 0);
    ASSERT_EQ(shell("pdftoppm -gray -r 254 -singlefile r.pdf page").status, 0);
    const Grey g = readPgm(read("page.pgm"));
    ASSERT_GT(g.width, 0);
    // The characters stand on the base line 197 mm down the page, 5 mm high.
    int first = g.width, last = -1;
    // Rows 192.5 to 197 mm down the page, the body of the characters. Scanning just this band
    // leaves marks elsewhere on the page out of the measurement.
    for (int y = 1925; y < 1970; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.dark(x, y)) first = std::min(first, x), last = std::max(last, x);
    ASSERT_GE(last, 0) << "no text drawn";
    // This measures ink and not character boxes, and a glyph need not touch the edges of its box,
    // hence 0.8 mm here against 0.3 in the box test.
    EXPECT_NEAR(first / 10.0, 20, 0.8);
    EXPECT_NEAR(last / 10.0, 20 + c.baseLine, 0.8);
}

struct CurveCase {
    const char* name;
    float cx, cy, radius;
    // The ratio of the short axis to the radius: 10000 is a circle, and 4000 makes the 120 mm
    // ellipse 48 mm on its short half axis.
    std::int16_t flatness;   // ten-thousandths
    double tilt, start, end; // degrees
};

class CurveTest : public PaperOutputTest, public testing::WithParamInterface<CurveCase> {};

// Arcs and ellipses, small and large, are true curves: rendered at 10 pixels a millimetre,
// the 0.7 mm pen covers every point of the drawing's curve and nothing 0.7 mm beside it.
TEST_P(CurveTest, TheCurveLiesWhereTheDrawingSays) {
    const CurveCase& c = GetParam();
    ArcRecord a;
    a.cx = c.cx, a.cy = c.cy, a.radius = c.radius, a.flatness = c.flatness;
    // Angles are stored in degrees as fixed point with 16 fraction bits, so a tilt of 30 becomes
    // 1966080.
    a.tilt = static_cast<std::int32_t>(c.tilt * 65536);
    a.startAngle = static_cast<std::int32_t>(c.start * 65536);
    a.endAngle = static_cast<std::int32_t>(c.end * 65536);
    a.lineType = 1, a.pen = 6;
    write("a.jwc", sheet(3, 420).arc(a));
    ASSERT_EQ(cli("render", {"-o", "a.pdf", "a.jwc"}).status, 0);
    ASSERT_EQ(shell("pdftoppm -gray -r 254 -singlefile a.pdf page").status, 0);
    const Grey g = readPgm(read("page.pgm"));
    ASSERT_GT(g.width, 0);
    const double k = c.flatness / 10000.0, tilt = c.tilt * M_PI / 180;
    // Equal angles stand for a closed curve. A partial arc must therefore be given with its end
    // above its start, as 30 to 200 gives a sweep of 170.
    const double sweep = c.end > c.start ? c.end - c.start : 360;
    int checked = 0;
    // Begins half a degree in, clear of an arc's exact start, and then samples every three
    // degrees.
    for (double d = 0.5; d < sweep; d += 3) {
        // On an ellipse this is the parameter of the curve before flattening, not the direction
        // seen from the centre.
        const double t = (c.start + d) * M_PI / 180;
        // The point on the curve, and the outward normal of the ellipse there.
        const double u = c.radius * std::cos(t), v = k * c.radius * std::sin(t);
        // Turns the point by the tilt about the centre, then moves it to the centre's place on the
        // sheet.
        const double x = c.cx + u * std::cos(tilt) - v * std::sin(tilt);
        const double y = c.cy + u * std::sin(tilt) + v * std::cos(tilt);
        // Before tilting, the normal of an ellipse runs along (k cos t, sin t), not along the
        // radius; the tilt then turns it like the point. For a circle k is 1 and the two
        // directions agree.
        double nx = k * std::cos(t) * std::cos(tilt) - std::sin(t) * std::sin(tilt);
        double ny = k * std::cos(t) * std::sin(tilt) + std::sin(t) * std::cos(tilt);
        // Scaling to length 1 makes the offsets below true millimetres.
        const double n = std::hypot(nx, ny);
        nx /= n, ny /= n;
        // Reports separately whether the point is on the page, because a point outside it would
        // otherwise look like a blank one. The range test has to come before dark(), which does
        // not check.
        auto at = [&](double off, bool& inside) {
            const int px = static_cast<int>(std::lround((x + off * nx) * 10));
            const int py = static_cast<int>(std::lround((297 - (y + off * ny)) * 10));
            inside = px >= 0 && py >= 0 && px < g.width && py < g.height;
            return inside && g.dark(px, py);
        };
        bool in = false, outIn = false, innerIn = false;
        // The pen reaches 0.35 mm either side of the curve, so probes at 0.8 mm clear its edge by
        // 0.45 mm, more than pixel rounding can use up.
        const bool onCurve = at(0, in), outside = at(0.8, outIn), inner = at(-0.8, innerIn);
        if (!in || !outIn || !innerIn) continue;
        ++checked;
        EXPECT_TRUE(onCurve) << "at " << c.start + d << " degrees";
        EXPECT_FALSE(outside) << "outside at " << c.start + d << " degrees";
        // On a tiny curve the inward probe could cross to the far side: with a radius of 0.5 mm it
        // would land 0.3 mm past the centre, on the opposite stroke.
        if (c.radius * std::min(1.0, k) > 2) {
            EXPECT_FALSE(inner) << "inside at " << c.start + d;
        }
    }
    // Samples off the page are skipped, so this makes sure enough were left. The large circle
    // keeps about 13 of its 120.
    EXPECT_GT(checked, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CurveTest,
    testing::Values(CurveCase{"circle", 150, 150, 100, 10000, 0, 0, 0},
                    CurveCase{"smallCircle", 300, 200, 3, 10000, 0, 0, 0},
                    CurveCase{"tiltedEllipse", 200, 150, 120, 4000, 30, 0, 0},
                    CurveCase{"arc", 200, 150, 80, 10000, 0, 30, 200},
                    // Only its top crosses the page: a large radius needs many pieces.
                    CurveCase{"largeCircle", 210, -450, 600, 10000, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every kind of element on one page: poppler reads it without a complaint, and the font is
// embedded, a subset, with a map back to the characters.
TEST_F(PaperOutputTest, AFullPageReadsCleanly) {
    JwcComposer c = sheet(3, 420);
    c.textStyle(1, 1, 0, 50, 0);
    // Line type and pen rise together from 1 to 9, which also takes the pen number past the six
    // used elsewhere.
    for (int type = 1; type <= 9; ++type)
        c.line(10, 10.0f * type, 200, 10.0f * type, static_cast<std::uint8_t>(type),
               static_cast<std::uint8_t>(type), 0);
    c.circle(300, 150, 50, 2, 3, 0).point(250, 250, 0, 1).point(260, 250, 0, 5);
    c.text(20, 200, 30, 200, utf8ToSjis("居間"), 1, 0);
    write("a.jwc", c);
    ASSERT_EQ(cli("render", {"-o", "a.pdf", "a.jwc"}).status, 0);
    const ProgramRun pages = shell("pdftoppm -r 30 a.pdf page");
    EXPECT_EQ(pages.status, 0);
    // Poppler can report a damaged document on standard error and still exit with 0, so the status
    // alone is not enough.
    EXPECT_EQ(pages.err, "");
    const ProgramRun fonts = shell("pdffonts a.pdf");
    EXPECT_EQ(fonts.err, "");
    // The three yes columns are pdffonts' emb, sub and uni, in that order.
    EXPECT_TRUE(std::regex_search(fonts.out, std::regex("CID TrueType +Identity-H +yes +yes +yes")))
        << fonts.out;
}

// A colour picture of a page from poppler, three bytes a pixel.
std::string rgbAt(const std::string& ppm, int x, int y) {
    std::istringstream in(ppm);
    std::string magic;
    int width = 0, height = 0, max = 0;
    in >> magic >> width >> height >> max;
    in.get();
    const std::string pixels(std::istreambuf_iterator<char>(in), {});
    const std::size_t at = (std::size_t(y) * width + x) * 3;
    if (magic != "P6" || x >= width || y >= height || pixels.size() < at + 3) return {};
    return pixels.substr(at, 3);
}

// Points are discs in their pens' colours, one after another in different colours.
TEST_F(PaperOutputTest, PointsAreDiscsInTheirPensColours) {
    write("a.jwc", sheet(3, 420).point(100, 100, 0, 1).point(110, 100, 0, 5).point(120, 100, 0, 1));
    ASSERT_EQ(cli("render", {"-o", "a.pdf", "a.jwc"}).status, 0);
    ASSERT_EQ(shell("pdftoppm -r 254 -singlefile a.pdf page").status, 0);
    const std::string ppm = read("page.ppm");
    // The lengths are needed because cyan begins with a zero byte, at which a plain C string would
    // end and leave the constant empty.
    const std::string cyan("\x00\xff\xff", 3), white("\xff\xff\xff", 3);
    const int row = (297 - 100) * 10;
    EXPECT_EQ(rgbAt(ppm, 1000, row), cyan);
    // The third point returns to pen 1 after pen 5, so a colour carried over from the previous
    // point would show here.
    EXPECT_EQ(rgbAt(ppm, 1200, row), cyan);
    const std::string second = rgbAt(ppm, 1100, row);
    EXPECT_NE(second, cyan);
    EXPECT_NE(second, white);
    // 105 mm lies halfway between two points and must be bare paper, so the discs neither touch
    // nor are joined by a stroke.
    EXPECT_EQ(rgbAt(ppm, 1050, row), white);
}

// Drawings on different papers keep each its own page size in one document.
TEST_F(PaperOutputTest, EachPageHasItsDrawingsPaper) {
    write("a4.jwc", sheet(4, 297).line(10, 10, 100, 10));
    write("a3.jwc", sheet(3, 420).line(10, 10, 100, 10));
    ASSERT_EQ(cli("render", {"-o", "two.pdf", "a4.jwc", "a3.jwc"}).status, 0);
    // With a page range pdfinfo prints one numbered size line a page, in a form different from the
    // one pageSize() looks for.
    const ProgramRun info = shell("pdfinfo -f 1 -l 2 two.pdf");
    std::vector<std::pair<double, double>> sizes;
    const std::regex size("Page +[0-9]+ size: +([0-9.]+) x ([0-9.]+) pts");
    for (std::sregex_iterator it(info.out.begin(), info.out.end(), size), end; it != end; ++it)
        sizes.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    // Must stop the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(sizes.size(), 2u) << info.out;
    EXPECT_NEAR(sizes[0].first, 297 * PointsPerMm, 0.01);
    EXPECT_NEAR(sizes[0].second, 210 * PointsPerMm, 0.01);
    EXPECT_NEAR(sizes[1].first, 420 * PointsPerMm, 0.01);
    EXPECT_NEAR(sizes[1].second, 297 * PointsPerMm, 0.01);
}

} // namespace
} // namespace kestrel
