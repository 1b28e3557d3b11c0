// JwwComposer: writes any JWW drawing, true or lying, as bytes or as a file (tests, seeds,
// benchmarks).
#pragma once

#include "drawing/drawing_tables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The fields of the common base of every entity; layer and group 0-15 (or beyond, to lie).
struct JwwAttributes {
    std::uint8_t lineType = 1;
    std::uint16_t colour = 1;
    std::uint16_t layer = 0, group = 0;
    std::uint16_t flags = 0;
    std::uint16_t width = 0;
    std::uint32_t curve = 0;
};

// Every part has a default that makes a valid drawing of version 700 in UTF-16 strings.
// Entities go to the entity list, or to the block definition opened by beginBlock(); the
// archive's class and object indices are laid out when the bytes are made, in file order.
class JwwComposer {
  public:
    JwwComposer();

    JwwComposer& version(std::uint32_t v);     // also gates the header's fields and records
    JwwComposer& unicodeStrings(bool unicode); // UTF-16 strings, or CP932 ones
    JwwComposer& memo(std::string_view utf8);
    JwwComposer& paper(std::uint32_t code);
    JwwComposer& groupScale(int group, double scale);
    JwwComposer& groupState(int group, std::uint32_t state);
    JwwComposer& layerState(int group, int layer, std::uint32_t state);
    JwwComposer& layerName(int group, int layer, std::string_view utf8);
    JwwComposer& groupName(int group, std::string_view utf8);
    JwwComposer& penColour(int pen, std::uint32_t bgr);    // pens 0-9, 0x00BBGGRR
    JwwComposer& sxfColour(int colour, std::uint32_t bgr); // colours 100-356
    JwwComposer& textStyle(int style, double width, double height, double spacing,
                           std::uint32_t colour);

    JwwComposer& line(double x1, double y1, double x2, double y2, JwwAttributes a = {});
    // Angles in radians; flatness is the ratio of the second half-axis to the radius.
    JwwComposer& arc(double cx, double cy, double radius, double start, double sweep,
                     double tilt = 0, double flatness = 1, bool full = false, JwwAttributes a = {});
    JwwComposer& circle(double cx, double cy, double radius, JwwAttributes a = {});
    JwwComposer& point(double x, double y, JwwAttributes a = {}, bool temporary = false,
                       bool marker = false);
    // The string as UTF-8; type is the style 1-10 (0 free size), angle in degrees.
    JwwComposer& text(double x1, double y1, double x2, double y2, std::string_view utf8,
                      std::uint32_t type = 1, JwwAttributes a = {}, double sizeY = 3,
                      double angle = 0);
    // A text whose string is given as UTF-16 code units, whatever the string form.
    JwwComposer& text16(double x1, double y1, double x2, double y2, std::u16string_view units,
                        std::uint32_t type = 1, JwwAttributes a = {});
    // One of Jw_cad's settings texts: zero-length at (0, -1000), pen style and colour 9.
    JwwComposer& settingsText(std::string_view utf8);
    JwwComposer& solid(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4, JwwAttributes a = {});
    JwwComposer& blockReference(double x, double y, double scaleX, double scaleY, double rotation,
                                std::uint32_t definition, JwwAttributes a = {});
    // Its dimension line from (x1, y1) to (x2, y2), its value text above it, and (from 420)
    // extension lines down to the measured points (x1, y1 - 5) and (x2, y2 - 5).
    JwwComposer& dimension(double x1, double y1, double x2, double y2, std::string_view utf8,
                           JwwAttributes a = {});
    JwwComposer& nullObject();

    JwwComposer& beginBlock(std::uint32_t number, std::string_view utf8Name);
    JwwComposer& endBlock();
    JwwComposer& image(std::string_view name, std::string_view bytes); // version 700 and later

    // Lies and escapes: counts other than the true ones; counts always in the escaped form
    // (0xFFFF and a DWORD); class references as big tags (0x7FFF and a DWORD).
    JwwComposer& entityCount(std::uint32_t count);
    JwwComposer& blockCount(std::uint32_t count);
    JwwComposer& escapedCounts(bool on);
    JwwComposer& bigTags(bool on);
    JwwComposer& signature(std::string_view eight);

    // The elements of read tables (lines, arcs, texts, points), their layer states and scales,
    // placed so that reading the composed file gives the same table coordinates on an A3 sheet.
    static JwwComposer fromTables(const DrawingTables& t);

    std::vector<std::uint8_t> bytes() const;
    bool writeFile(const std::string& path) const;

    std::size_t entityListSize() const { return main_.size(); }

  private:
    enum class Kind : std::uint8_t { Line, Arc, Point, Text, Solid, Block, Dimension, Null };
    struct Object {
        Kind kind = Kind::Null;
        JwwAttributes a;
        std::array<double, 8> v{};
        std::uint32_t number = 0;
        bool flag = false; // temporary point; marker point
        std::u16string text;
        std::array<double, 4> extra{}; // a dimension's text position
    };
    struct Block {
        std::uint32_t number = 0;
        std::u16string name;
        std::vector<Object> objects;
    };
    struct Writer;

    std::vector<Object>& current();

    std::uint32_t version_ = 700;
    bool unicode_ = true;
    std::string signature_ = "JwwData.";
    std::u16string memo_;
    std::uint32_t paper_ = 3;
    std::array<double, 16> scales_{};
    std::array<std::uint32_t, 16> groupStates_{};
    std::array<std::array<std::uint32_t, 16>, 16> layerStates_{};
    std::array<std::u16string, 256> layerNames_{};
    std::array<std::u16string, 16> groupNames_{};
    std::array<std::uint32_t, 10> pens_{};
    std::array<std::uint32_t, 257> sxf_{};
    struct Style {
        double width, height, spacing;
        std::uint32_t colour;
    };
    std::array<Style, 10> styles_{};
    std::vector<Object> main_;
    std::vector<Block> blocks_;
    bool inBlock_ = false;
    std::vector<std::pair<std::string, std::string>> images_;
    std::optional<std::uint32_t> entityCount_, blockCount_;
    bool escapedCounts_ = false;
    bool bigTags_ = false;
};

// UTF-8 to UTF-16 code units (the composer's strings; malformed bytes become U+FFFD).
std::u16string utf8ToUtf16(std::string_view utf8);

} // namespace kestrel
