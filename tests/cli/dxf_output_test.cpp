// DXF files from render and convert, read back by ezdxf: what another CAD program would find.
#include "cli_fixture.h"
#include "composed_drawings.h"
#include "platform/text_encoding.h"

#include <fstream>
#include <map>
#include <regex>

namespace kestrel {
namespace {

// Prints one "key=value" line per fact the tests look at.
constexpr const char* Reader = R"(
import sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
print('version=' + doc.dxfversion)
for kind, n in sorted(Counter(e.dxftype() for e in msp).items()):
    print('count.%s=%d' % (kind, n))
print('layers=' + ','.join(sorted(l.dxf.name for l in doc.layers)))
for i, e in enumerate(msp.query('LINE')):
    s, t = e.dxf.start, e.dxf.end
    print('line%d=%.6f,%.6f,%.6f,%.6f %s %d %s %d' % (i, s.x, s.y, t.x, t.y, e.dxf.layer,
          e.dxf.color, e.dxf.linetype, e.dxf.lineweight))
for i, e in enumerate(msp.query('CIRCLE')):
    print('circle%d=%.6f,%.6f,%.6f %s %d %s' % (i, e.dxf.center.x, e.dxf.center.y, e.dxf.radius,
          e.dxf.layer, e.dxf.color, e.dxf.linetype))
for i, e in enumerate(msp.query('ARC')):
    print('arc%d=%.6f,%.6f,%.6f,%.6f' % (i, e.dxf.center.x, e.dxf.radius, e.dxf.start_angle,
          e.dxf.end_angle))
for i, e in enumerate(msp.query('TEXT')):
    print('text%d=%s %.6f %s %d' % (i, ezdxf.decode_dxf_unicode(e.dxf.text), e.dxf.height,
          e.dxf.layer, e.dxf.color))
for i, e in enumerate(msp.query('POINT')):
    print('point%d=%.6f,%.6f %s' % (i, e.dxf.location.x, e.dxf.location.y, e.dxf.layer))
for lt in doc.linetypes:
    print('ltype.%s=%s' % (lt.dxf.name, ','.join('%g' % t.value for t in lt.pattern_tags.tags
          if t.code == 49)))
print('extmax=%.6f,%.6f' % tuple(doc.header['$EXTMAX'])[:2])
)";

class DxfOutputTest : public CliFolderTest {
  protected:
    std::map<std::string, std::string> facts(const std::string& file) {
        std::ofstream(dir / "reader.py") << Reader;
        const ProgramRun run = shell("/usr/bin/python3 reader.py " + shellQuoted(file));
        EXPECT_EQ(run.status, 0) << run.err;
        std::map<std::string, std::string> f;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            const auto eq = line.find('=');
            if (eq != std::string::npos) f[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return f;
    }
};

// Two lines of different layers, pens and line types, a circle, an arc, a text and a point.
JwcComposer mixedDrawing() {
    JwcComposer c;
    c.paperCode(3).sheetWidth(420).groupScale(0, 100);
    c.line(12.5f, 20.25f, 100.75f, 20.25f, 5, 5, 0x28); // chain, pen 5 (magenta), layer 2-8
    c.line(10, 10, 10, 200, 1, 2, 0);                   // solid, pen 2 (white), layer 0-0
    c.circle(200, 150, 25, 2, 1, 0x9A);                 // dashed, pen 1 (cyan), layer 9-A
    ArcRecord arc;
    arc.cx = 300, arc.cy = 50, arc.radius = 10, arc.flatness = 10000;
    arc.startAngle = 30 * 65536, arc.endAngle = 120 * 65536, arc.lineType = 1, arc.pen = 1;
    c.arc(arc);
    c.textStyle(1, 3, 0, 50, 0); // pen 3 (green), 5 mm
    c.text(20, 250, 40, 250, utf8ToSjis("居間"), 1, 0x28);
    c.point(300.5f, 100.25f, 0, 1);
    return c;
}

TEST_F(DxfOutputTest, RenderWritesTheDrawingWithLayersColoursAndLineTypes) {
    write("a.jwc", mixedDrawing());
    const ProgramRun run = cli("render", {"-o", "a.dxf", "a.jwc"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto f = facts("a.dxf");
    EXPECT_EQ(f["version"], "AC1015");
    EXPECT_EQ(f["count.LINE"], "2");
    EXPECT_EQ(f["count.CIRCLE"], "1");
    EXPECT_EQ(f["count.ARC"], "1");
    EXPECT_EQ(f["count.TEXT"], "1");
    EXPECT_EQ(f["count.POINT"], "1");
    // ezdxf adds Defpoints, a layer every DXF reader keeps for itself.
    EXPECT_EQ(f["layers"], "0,0-0,2-8,9-A,Defpoints");
    // Pen 5's 0.5 mm is line weight 50; pen 2's 0.18 mm is 18.
    EXPECT_EQ(f["line0"], "12.500000,20.250000,100.750000,20.250000 2-8 6 JW_CHAIN5 50");
    EXPECT_EQ(f["line1"], "10.000000,10.000000,10.000000,200.000000 0-0 7 CONTINUOUS 18");
    EXPECT_EQ(f["circle0"], "200.000000,150.000000,25.000000 9-A 4 JW_DASH2");
    EXPECT_EQ(f["arc0"], "300.000000,10.000000,30.000000,120.000000");
    EXPECT_EQ(f["text0"], "居間 5.000000 2-8 3");
    EXPECT_EQ(f["point0"], "300.500000,100.250000 0-0");
    // Patterns in drawing units (1 mm on this A3 sheet): dashes positive, gaps negative.
    EXPECT_EQ(f["ltype.JW_CHAIN5"], "9.5,-2,1.5,-2");
    EXPECT_EQ(f["ltype.JW_DASH2"], "1.5,-1.5");
    EXPECT_EQ(f["extmax"], "420.000000,297.000000");
}

// On a sheet twice as wide as the paper, a millimetre on paper is two drawing units.
TEST_F(DxfOutputTest, PatternsAndExtentsFollowTheSheet) {
    JwcComposer c;
    c.paperCode(4).sheetWidth(594).line(0, 0, 10, 10, 3, 1, 0);
    write("a.jwc", c);
    ASSERT_EQ(cli("render", {"-o", "a.dxf", "a.jwc"}).status, 0);
    auto f = facts("a.dxf");
    EXPECT_EQ(f["ltype.JW_DASH3"], "4,-4");
    EXPECT_EQ(f["extmax"], "594.000000,420.000000");
}

// convert -o OUT.dxf holds the same perspective lines as the JWC drawing it would save.
TEST_F(DxfOutputTest, ConvertWritesThePerspectiveAsDxf) {
    write("house.jwc", test::smallestHouse());
    ASSERT_EQ(cli("convert", {"-o", "p.jwc", "house.jwc"}).status, 0);
    const ProgramRun run = cli("convert", {"-o", "p.DXF", "house.jwc"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string dxf = read("p.DXF");
    EXPECT_NE(dxf.find("  0\nSECTION\n  2\nHEADER"), std::string::npos);
    EXPECT_EQ(dxf.find("JWC"), std::string::npos) << "no JWC drawing under the DXF name";
    const ProgramRun info = cli("info", {"p.jwc"});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info.out, m, std::regex("lines: ([0-9]+)")));
    auto f = facts("p.DXF");
    EXPECT_EQ(f["count.LINE"], m[1].str());
    EXPECT_GT(std::stoi(m[1]), 8);
}

TEST_F(DxfOutputTest, RenderResultWritesThePerspective) {
    write("house.jwc", test::smallestHouse());
    ASSERT_EQ(cli("render", {"--result", "-o", "p.dxf", "house.jwc"}).status, 0);
    ASSERT_EQ(cli("convert", {"-o", "c.dxf", "house.jwc"}).status, 0);
    EXPECT_EQ(read("p.dxf"), read("c.dxf"));
}

} // namespace
} // namespace kestrel
