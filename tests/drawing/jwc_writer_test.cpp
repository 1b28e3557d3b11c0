// The save command and the byte layout of the perspective drawing it writes.
#include "app/main_form_commands.h"
#include "drawing/jwc_composer.h"
#include "drawing/jwc_reader.h"
#include "drawing/jwc_writer.h"
#include "drawing/workspace.h"
#include "scripted_form.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, so callers that slice the result have to
// check its size first.
Bytes readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Replaces any former content. The stream is closed on return, so the file is complete before the
// command under test opens it.
void writeAll(const fs::path& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The range must lie within the bytes, as nothing checks it here. The same holds for slice.
std::string text(const Bytes& b, std::size_t offset, std::size_t length) {
    return std::string(b.begin() + offset, b.begin() + offset + length);
}

Bytes slice(const Bytes& b, std::size_t offset, std::size_t length) {
    return Bytes(b.begin() + offset, b.begin() + offset + length);
}

// Puts the value together from its lowest byte upwards, so the result does not depend on the byte
// order of the machine. The bits are then copied, not converted.
float floatAt(const Bytes& b, std::size_t offset) {
    const std::uint32_t u = std::uint32_t(b[offset]) | std::uint32_t(b[offset + 1]) << 8 |
                            std::uint32_t(b[offset + 2]) << 16 | std::uint32_t(b[offset + 3]) << 24;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// A source drawing whose copied sections are all recognisable: fields 6-33 hold their own
// numbers except 20, which is empty; blocks B and C hold marked fields; the settings and the
// group scales are not the composer's defaults.
JwcComposer markedSource(int variant) {
    JwcComposer c;
    c.variant(variant);
    for (int f = 6; f <= 33; ++f) c.field(f, std::to_string(f));
    // Must follow the loop, which gives every field from 6 to 33 a number. The empty one shows
    // whether its comma is kept when the fields are written again.
    c.field(20, "");
    c.field(34, "B34").field(61, "B61").field(70, "C70").field(85, "C85");
    c.setting(0, 0x11223344u, 0x55667788u, 0x99).setting(100, 7, 8, 9);
    c.textStyle(3, 300, 2, 45, 4).groupScale(0, 50).groupScale(15, 200);
    // The source has two lines of its own, so a saved file that copied them or their count would
    // not match the expected results.
    c.line(0, 0, 100, 0).line(0, 0, 0, 100);
    return c;
}

// Sets line type 1 and leaves the reserved bytes at their default, which the layout test expects
// to be zero in the file.
LineRecord resultLine(float x1, float y1, float x2, float y2, std::uint8_t pen,
                      std::uint8_t layer) {
    LineRecord r;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2, r.lineType = 1, r.pen = pen, r.layer = layer;
    return r;
}

class SaveCommandTest : public ::testing::Test {
  protected:
    // Registers a source drawing and arranges the dialog to answer with `out`.
    void registerSource(const JwcComposer& c, const fs::path& path) {
        ASSERT_TRUE(c.writeFile(path.string()));
        ws->FileList[0] = {path.string(), path.filename().string()};
    }
    // The path has to be queued before the command runs, because the dialog takes its answer from
    // the queue; with nothing queued it counts as cancelled.
    void save(const fs::path& out) {
        form.paths.push_back(out.string());
        BUTTON2_ON(*ws, form);
    }
    void setResult(std::initializer_list<LineRecord> lines) {
        int i = 0;
        for (const LineRecord& r : lines) ws->model.PerspLineTable[i++] = r;
        // This is a number of lines, unlike LineLast in the drawing tables, which is the index of
        // the last one.
        ws->model.PerspLineCount = i;
    }

    test::TempFolder folder{"writer"};
    const fs::path& dir = folder.path();
    std::unique_ptr<Workspace> ws = makeWorkspace();
    test::ScriptedForm form;
};

struct VariantCase {
    int variant;
    // The source is copied up to S, where 560 bytes of group and layer states begin; the line
    // records start at D = S + 560. The two variants differ by 32 bytes in both.
    std::size_t S, D;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside it.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << "variant " << c.variant;
}

class SavedLayoutTest : public SaveCommandTest,
                        public ::testing::WithParamInterface<VariantCase> {};

TEST_P(SavedLayoutTest, SectionsSitWhereTheReaderLooksForThem) {
    const VariantCase v = GetParam();
    const fs::path src = dir / "plan.jwc", out = dir / "out.jwc";
    registerSource(markedSource(v.variant), src);
    setResult({resultLine(1.5f, -2, 300.25f, 4, 2, 1), resultLine(0, 10, 420, 10, 3, 0),
               resultLine(7, 8, 9, 10, 2, 3)});
    save(out);

    const Bytes s = readAll(src), b = readAll(out);
    // Asserted first because the slices below do not check their range. For the short variant it
    // is 2389 + 66 + 2304 = 4759 bytes.
    ASSERT_EQ(b.size(), v.D + 22 * 3 + 2304);
    EXPECT_EQ(slice(b, 0, 40), slice(s, 0, 40));
    // The four view texts of the form joined by commas take 15 bytes here. Blanks fill the area up
    // to the line feed at 199.
    EXPECT_EQ(text(b, 40, 159), "60,0,10000,1600" + std::string(159 - 15, ' '));
    EXPECT_EQ(b[199], 10);
    // The first four fields are the new counts, three lines and nothing else; fields 6 to 33 come
    // from the source. The empty field 20 appears as two commas in a row.
    const std::string blockA = "3,0,0,0,6,7,8,9,10,11,12,13,14,15,16,17,18,19,,21,22,23,24,25,"
                               "26,27,28,29,30,31,32,33";
    EXPECT_EQ(text(b, 200, 199), blockA + std::string(199 - blockA.size(), ' '));
    EXPECT_EQ(b[399], 10);
    EXPECT_EQ(slice(b, 400, 200), slice(s, 400, 200));
    // No text is written, so the text area starts and ends at the same address. These 19 bytes
    // replace those of the source, and the rest of the block up to 800 is copied.
    EXPECT_EQ(text(b, 600, 19), "4000:0000,4000:0000");
    EXPECT_EQ(slice(b, 619, 181), slice(s, 619, 181));
    // The settings, text styles and group scales are taken over byte for byte; only the scales
    // differ in size between the variants.
    EXPECT_EQ(slice(b, 800, v.S - 800), slice(s, 800, v.S - 800));
    // The states are not copied: 16 groups with 17 pairs and one trailing byte each make 560
    // bytes, all set to 1.
    EXPECT_EQ(slice(b, v.S, 560), Bytes(560, 1));
    // The first record field by field, then the pens and layers of the other two.
    EXPECT_EQ(floatAt(b, v.D), 1.5f);
    EXPECT_EQ(floatAt(b, v.D + 4), -2.0f);
    EXPECT_EQ(floatAt(b, v.D + 8), 300.25f);
    EXPECT_EQ(floatAt(b, v.D + 12), 4.0f);
    // Line type, pen and layer, then the three reserved bytes.
    EXPECT_EQ(slice(b, v.D + 16, 6), (Bytes{1, 2, 1, 0, 0, 0}));
    EXPECT_EQ(slice(b, v.D + 22 + 16, 6), (Bytes{1, 3, 0, 0, 0, 0}));
    EXPECT_EQ(floatAt(b, v.D + 44 + 12), 10.0f);
    EXPECT_EQ(slice(b, v.D + 44 + 16, 6), (Bytes{1, 2, 3, 0, 0, 0}));
    // Layer and group names of the source are not carried over; the block is present but zero,
    // because the reader takes the last 2304 bytes for it.
    EXPECT_EQ(slice(b, v.D + 66, 2304), Bytes(2304, 0));
    EXPECT_EQ(form.text(Control::TEXT6), out.string());
}

INSTANTIATE_TEST_SUITE_P(BothVariants, SavedLayoutTest,
                         ::testing::Values(VariantCase{0, 1829, 2389}, VariantCase{1, 1861, 2421}),
                         [](const auto& info) {
                             return "variant" + std::to_string(info.param.variant);
                         });

// What this program and Jw_cad see when they open the saved perspective.
TEST_F(SaveCommandTest, ReadsBackAsTheResultLines) {
    registerSource(markedSource(1), dir / "a.jwc");
    const LineRecord first = resultLine(-5.5f, 12, 80, 40.25f, 2, 1);
    const LineRecord horizon = resultLine(0, 30, 420, 30, 3, 0);
    setResult({first, horizon});
    save(dir / "out.jwc");

    // A fresh workspace, so that nothing set up for saving can pass for something read from the
    // file.
    auto back = makeWorkspace();
    std::int16_t variant = -2;
    int overflow = 0;
    READFIRST((dir / "out.jwc").string(), back->drawing, variant, overflow);
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(overflow, 0);
    EXPECT_EQ(back->drawing.LineLast, 1);
    EXPECT_EQ(back->drawing.ArcLast, -1);
    EXPECT_EQ(back->drawing.TextLast, -1);
    EXPECT_EQ(back->drawing.PointLast, -1);
    EXPECT_EQ(back->drawing.LineTable[0], first);
    EXPECT_EQ(back->drawing.LineTable[1], horizon);
    EXPECT_EQ(back->drawing.HeaderLines[13], "13");
    EXPECT_EQ(back->drawing.HeaderLines[32], "32");
    EXPECT_EQ(back->drawing.HeaderLines[1].substr(0, 16), "60,0,10000,1600 ");
    EXPECT_EQ(back->drawing.GroupScale[0], 50.0f);
    // Covers slot 0, the group itself, as well as its sixteen layers.
    for (int g = 0; g < 16; ++g)
        for (int l = 0; l < 17; ++l) {
            EXPECT_EQ(back->drawing.stateA[g][l], 1);
            EXPECT_EQ(back->drawing.stateB[g][l], 1);
        }
}

TEST_F(SaveCommandTest, NoResultGivesAnEmptyDrawing) {
    registerSource(markedSource(0), dir / "a.jwc");
    save(dir / "out.jwc");
    // No result was set, so the line count is 0 and the names block follows the states directly:
    // 2389 + 2304 = 4693 bytes.
    const Bytes b = readAll(dir / "out.jwc");
    EXPECT_EQ(b.size(), 2389u + 2304u);
    EXPECT_EQ(text(b, 200, 8), "0,0,0,0,");
}

TEST_F(SaveCommandTest, ManyLinesAreCountedAndFollowOneAnother) {
    registerSource(markedSource(1), dir / "a.jwc");
    for (int i = 0; i < 1234; ++i)
        ws->model.PerspLineTable[i] = resultLine(float(i), 0, 0, 0, 2, 1);
    ws->model.PerspLineCount = 1234;
    save(dir / "out.jwc");
    const Bytes b = readAll(dir / "out.jwc");
    ASSERT_EQ(b.size(), 2421u + 22u * 1234 + 2304);
    // A longer count moves the fields behind it, since they are separated by commas and not held
    // in fixed columns.
    EXPECT_EQ(text(b, 200, 11), "1234,0,0,0,");
    EXPECT_EQ(floatAt(b, 2421), 0.0f);
    // The last record starts at 2421 + 22 * 1233 = 29547, so records without gaps are needed to
    // find it there.
    EXPECT_EQ(floatAt(b, 2421 + 22 * 1233), 1233.0f);
}

TEST_F(SaveCommandTest, ALongerFormerFileLeavesNothingBehind) {
    registerSource(markedSource(0), dir / "a.jwc");
    setResult({resultLine(1, 2, 3, 4, 2, 1)});
    writeAll(dir / "out.jwc", Bytes(100000, 0xAB));
    save(dir / "out.jwc");
    // 4715 bytes are left of the former 100000, so the file is replaced and not overwritten in
    // place.
    EXPECT_EQ(readAll(dir / "out.jwc").size(), 2389u + 22 + 2304);
}

TEST_F(SaveCommandTest, SavingOntoTheSourceTakesItsFormerSections) {
    const fs::path src = dir / "a.jwc";
    registerSource(markedSource(1), src);
    // Read before saving, since the same path is then replaced. The command in turn must have the
    // source's sections in memory before it touches the output.
    const Bytes former = readAll(src);
    setResult({resultLine(1, 2, 3, 4, 2, 1)});
    save(src);
    const Bytes b = readAll(src);
    ASSERT_EQ(b.size(), 2421u + 22 + 2304);
    EXPECT_EQ(slice(b, 0, 40), slice(former, 0, 40));
    EXPECT_EQ(slice(b, 400, 200), slice(former, 400, 200));
    EXPECT_EQ(slice(b, 800, 1061), slice(former, 800, 1061));
    EXPECT_EQ(text(b, 200, 8), "1,0,0,0,");
    // Saved again from itself: the perspective file is a source like any other.
    save(src);
    // The line count comes from the model and everything else is taken over unchanged, so a second
    // save gives identical bytes.
    EXPECT_EQ(readAll(src), b);
}

TEST_F(SaveCommandTest, ViewTextsAreShiftJisCutByBytes) {
    registerSource(markedSource(0), dir / "a.jwc");
    // 40 + 157 + "," puts the first byte of the double-byte 高 at 198 and cuts its second.
    form.setText(Control::EDIT1, std::string(157, '7'));
    form.setText(Control::EDIT2, "高さ");
    save(dir / "out.jwc");
    const Bytes b = readAll(dir / "out.jwc");
    EXPECT_EQ(text(b, 40, 158), std::string(157, '7') + ",");
    // The view text may fill 159 bytes and is cut there even inside a character: 157 digits and
    // the comma end at 197, so only one byte of room is left. The line feed keeps its place at
    // 199.
    EXPECT_EQ(b[198], 0x8D);
    EXPECT_EQ(b[199], 10);
    EXPECT_EQ(text(b, 200, 8), "0,0,0,0,");
}

TEST_F(SaveCommandTest, JapaneseViewTextIsStoredInShiftJis) {
    registerSource(markedSource(0), dir / "a.jwc");
    form.setText(Control::EDIT4, "高さ");
    save(dir / "out.jwc");
    const Bytes b = readAll(dir / "out.jwc");
    // "60,0,10000," takes 11 bytes, then each character takes two. The second one ends at 54, and
    // the blanks follow from 55.
    EXPECT_EQ(slice(b, 40, 13),
              (Bytes{'6', '0', ',', '0', ',', '1', '0', '0', '0', '0', ',', 0x8D, 0x82}));
    EXPECT_EQ(slice(b, 53, 3), (Bytes{0x82, 0xB3, ' '}));
}

// The first registered drawing decides header, fields and variant, whatever was read last.
TEST_F(SaveCommandTest, MultipleModeTakesEverythingFromTheFirstDrawing) {
    registerSource(markedSource(1), dir / "first.jwc");
    // This second file is never created, so a command that tried to use it would fail. The header
    // values set below are decoys from a drawing read later.
    ws->FileList[1] = {(dir / "second.jwc").string(), "second.jwc"};
    ws->drawing.FileVariant = 0;
    ws->drawing.HeaderLines[0] = std::string(40, 'x');
    for (int f = 6; f <= 33; ++f) ws->drawing.HeaderLines[f] = "99";
    save(dir / "out.jwc");
    const Bytes b = readAll(dir / "out.jwc");
    // The size belongs to the long variant, although the drawing in memory says 0.
    EXPECT_EQ(b.size(), 2421u + 2304);
    EXPECT_EQ(slice(b, 0, 40), slice(readAll(dir / "first.jwc"), 0, 40));
    EXPECT_EQ(text(b, 200, 12), "0,0,0,0,6,7,");
}

TEST_F(SaveCommandTest, DialogProposesTheNameBesideTheSource) {
    registerSource(markedSource(0), dir / "plan.jwc");
    save(dir / "out.jwc");
    ASSERT_EQ(form.dialogs.size(), 1u);
    EXPECT_EQ(form.dialogs[0].kind, "save");
    EXPECT_EQ(form.dialogs[0].title, "名前を付けて保存");
    EXPECT_EQ(form.dialogs[0].filter, "jwc(*.jwc)");
    EXPECT_EQ(form.dialogs[0].initial, (dir / "plan・パース.jwc").string());
}

// Neither the proposed path nor the displayed one may change, and cancelling is no error, so no
// message appears.
TEST_F(SaveCommandTest, CancelledDialogWritesNothing) {
    registerSource(markedSource(0), dir / "a.jwc");
    BUTTON2_ON(*ws, form); // no path queued: cancelled
    EXPECT_FALSE(fs::exists(dir / "a・パース.jwc"));
    EXPECT_EQ(form.text(Control::TEXT6), "");
    EXPECT_TRUE(form.messages.empty());
}

// The missing source is noticed before the user is asked for a name.
TEST_F(SaveCommandTest, NothingRegisteredOpensNoDialog) {
    BUTTON2_ON(*ws, form);
    EXPECT_TRUE(form.dialogs.empty());
}

struct BadSource {
    const char* name;
    Bytes bytes; // empty: no file at all
    const char* message;
};

void PrintTo(const BadSource& c, std::ostream* os) {
    *os << c.name;
}

class BadSourceTest : public SaveCommandTest, public ::testing::WithParamInterface<BadSource> {};

// The output already exists with three known bytes. They must survive, so the source has to be
// checked before the output is opened or cut.
TEST_P(BadSourceTest, IsReportedAndTheOutputKept) {
    const fs::path src = dir / "src.jwc", out = dir / "out.jwc";
    if (!GetParam().bytes.empty()) writeAll(src, GetParam().bytes);
    ws->FileList[0] = {src.string(), "src.jwc"};
    writeAll(out, Bytes{1, 2, 3});
    save(out);
    ASSERT_EQ(form.messages.size(), 1u);
    EXPECT_EQ(form.messages[0].caption, "エラー");
    EXPECT_EQ(form.messages[0].text, GetParam().message + src.string());
    EXPECT_EQ(readAll(out), (Bytes{1, 2, 3}));
    EXPECT_EQ(form.text(Control::TEXT6), "");
}

// Meant for sizes below that of the full drawing, as a larger one would add zero bytes.
Bytes shortened(int variant, std::size_t size) {
    Bytes b = markedSource(variant).bytes();
    b.resize(size);
    return b;
}

// The identification is checked before the length: seven foreign bytes are reported as no JWC file
// and not as too short, while 30 bytes that begin correctly are too short. The limits are 1829 and
// 1861 bytes, the part copied from the source.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSourceTest,
    ::testing::Values(
        BadSource{"gone", {}, "元図ファイルを開けません："},
        BadSource{"notJwc", Bytes(3000, 'x'), "元図ファイルがJWCファイルではありません："},
        BadSource{"tinyNotJwc", Bytes(7, 'x'), "元図ファイルがJWCファイルではありません："},
        BadSource{"identificationOnly", shortened(0, 30),
                  "元図ファイルが短すぎます（壊れているかも）："},
        // One byte short of the settings of each variant.
        BadSource{"short0", shortened(0, 1828), "元図ファイルが短すぎます（壊れているかも）："},
        BadSource{"short1", shortened(1, 1860), "元図ファイルが短すぎます（壊れているかも）："}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe has no length to trust and opening one waits for a writer: it is never opened.
TEST_F(SaveCommandTest, SourceThatIsAPipeIsReportedWithoutWaiting) {
    const fs::path src = dir / "pipe.jwc";
    // Nobody writes to this pipe, so a command that opened it for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(src.c_str(), 0600), 0);
    ws->FileList[0] = {src.string(), "pipe.jwc"};
    save(dir / "out.jwc");
    ASSERT_EQ(form.messages.size(), 1u);
    EXPECT_EQ(form.messages[0].text, "元図ファイルを開けません：" + src.string());
    EXPECT_FALSE(fs::exists(dir / "out.jwc"));
}

// The states, elements and names are written anew, so a source that ends right after its group
// scales is still usable.
TEST_F(SaveCommandTest, SourceOfExactlyTheCopiedLengthIsEnough) {
    const fs::path src = dir / "src.jwc";
    writeAll(src, shortened(0, 1829));
    ws->FileList[0] = {src.string(), "src.jwc"};
    save(dir / "out.jwc");
    EXPECT_TRUE(form.messages.empty());
    EXPECT_EQ(readAll(dir / "out.jwc").size(), 2389u + 2304);
}

// The command does not create the folder; the message names the full path that was asked for.
TEST_F(SaveCommandTest, UnwritableFolderIsReported) {
    registerSource(markedSource(0), dir / "a.jwc");
    const fs::path out = dir / "no-such-folder" / "out.jwc";
    save(out);
    ASSERT_EQ(form.messages.size(), 1u);
    EXPECT_EQ(form.messages[0].text,
              "ファイルを保存できません（フォルダがありません）：" + out.string());
    EXPECT_FALSE(fs::exists(out));
}

// A write that fails part-way (here: the file size limit) leaves the former file whole and
// no temporary file beside it.
TEST_F(SaveCommandTest, FailedWriteLeavesTheFormerFileWhole) {
    registerSource(markedSource(0), dir / "a.jwc");
    const fs::path out = dir / "out.jwc";
    const Bytes former(600, 0x5A);
    // Both files must be written before the limit is lowered, as the source alone is larger than
    // 1000 bytes.
    writeAll(out, former);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. When it is ignored, the write fails with an error
    // that the command can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. The new file
    // needs 4693 bytes, so its write stops part-way.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    save(out);
    // Restored before the checks, so that the limit does not affect the test program's own output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(form.messages.size(), 1u);
    EXPECT_EQ(readAll(out), former);
    // The source and the former output are the two entries; a temporary file left behind would be
    // a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

struct NameCase {
    const char* source;
    const char* proposed;
};

class ProposedNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProposedNameTest, DropsTheLastFourCharacters) {
    EXPECT_EQ(proposedPerspectiveName(GetParam().source), GetParam().proposed);
}

// The last four characters go whatever they are, so a name without an extension loses real
// letters, and one shorter than four leaves only the added part. The new ending is in lower case
// even if the old one was not.
INSTANTIATE_TEST_SUITE_P(Cases, ProposedNameTest,
                         ::testing::Values(NameCase{"/d/plan.jwc", "/d/plan・パース.jwc"},
                                           NameCase{"/d/PLAN.JWC", "/d/PLAN・パース.jwc"},
                                           NameCase{"/d/図面.jwc", "/d/図面・パース.jwc"},
                                           // Four characters, not four bytes.
                                           NameCase{"/d/平面図あいう", "/d/平面・パース.jwc"},
                                           NameCase{"abc", "・パース.jwc"}));

} // namespace
} // namespace kestrel
