// The view parameters taken from the edit boxes, their clamping, and the drawing's scale.
#include "drawing/constants.h"
#include "perspective/view_input.h"
#include "scripted_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrel {
namespace {

// Two table-driven suites check the pure inputs of a perspective view. The first fills four
// scripted edit boxes, calls readViewParameters once, then compares both the returned values and
// the text left in the boxes. The second fills a DrawingTables with a paper code, sheet width and
// group scale and checks the scale drawingScale derives, or that it gives none. Fifty nines are
// about 1e50, past the float maximum of about 3.4e38; BoxCase keeps only a pointer to them, so the
// string must outlive the tests.
const std::string Nines(50, '9');

struct BoxCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // letters, digits or underscores.
    const char* name;
    const char* edit1;
    const char* edit2;
    const char* edit3;
    const char* edit4;
    // Real millimetres per drawing unit: at 100, the boxes 5000, 10000 and 1600 give D 50, d 100
    // and h 16.
    float scale;
    float degrees, D, d, h;                        // expected, d and the others in drawing units
    const char *shown1, *shown2, *shown3, *shown4; // the boxes afterwards
};

class ViewBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ViewBoxTest, ReadsClampsAndRewrites) {
    const BoxCase& c = GetParam();
    test::ScriptedForm form;
    form.setText(Control::EDIT1, c.edit1);
    form.setText(Control::EDIT2, c.edit2);
    form.setText(Control::EDIT3, c.edit3);
    form.setText(Control::EDIT4, c.edit4);
    // Returns the values and rewrites the boxes in the same call, so the boxes must be filled
    // before it and their text compared after it.
    const ViewParameters v = readViewParameters(form, c.scale);
    EXPECT_FLOAT_EQ(v.theta, c.degrees * PI / 180);
    EXPECT_FLOAT_EQ(v.D, c.D);
    EXPECT_FLOAT_EQ(v.d, c.d);
    EXPECT_FLOAT_EQ(v.h, c.h);
    EXPECT_EQ(form.text(Control::EDIT1), c.shown1);
    EXPECT_EQ(form.text(Control::EDIT2), c.shown2);
    EXPECT_EQ(form.text(Control::EDIT3), c.shown3);
    EXPECT_EQ(form.text(Control::EDIT4), c.shown4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewBoxTest,
    ::testing::Values(BoxCase{"defaults", "60", "0", "10000", "1600", 1, 60, 0, 10000, 1600, "60",
                              "0", "10000", "1600"},
                      // Real millimetres become drawing units at 100 mm per unit.
                      BoxCase{"scaled", "30", "5000", "10000", "1600", 100, 30, 50, 100, 16, "30",
                              "5000", "10000", "1600"},
                      BoxCase{"negativeAngle", "-5", "0", "10000", "1600", 1, 0, 0, 10000, 1600,
                              "0", "0", "10000", "1600"},
                      BoxCase{"wideAngle", "120", "0", "10000", "1600", 1, 90, 0, 10000, 1600, "90",
                              "0", "10000", "1600"},
                      BoxCase{"fractionKept", " 45.5deg", "0", "10000", "1600", 1, 45.5f, 0, 10000,
                              1600, " 45.5deg", "0", "10000", "1600"},
                      // d is bounded by one drawing unit, though the box shows "1".
                      BoxCase{"eyeAtPlane", "60", "0", "0", "1600", 1, 60, 0, 1, 1600, "60", "0",
                              "1", "1600"},
                      BoxCase{"eyeCloserThanAUnit", "60", "0", "50", "1600", 100, 60, 0, 1, 16,
                              "60", "0", "1", "1600"},
                      // Without digits a box counts 0 and keeps its text; only out-of-range values
                      // are rewritten.
                      BoxCase{"noDigits", "abc", "abc", "10000", "", 1, 0, 0, 10000, 0, "abc",
                              "abc", "10000", ""},
                      BoxCase{"negativeDistances", "60", "-300", "10000", "-1", 1, 60, 0, 10000, 0,
                              "60", "0", "10000", "0"},
                      // A run of digits too long for single precision counts as no number.
                      BoxCase{"hugeNumber", "60", Nines.c_str(), "10000", "1600", 1, 60, 0, 10000,
                              1600, "60", Nines.c_str(), "10000", "1600"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    const char* name;
    const char* paperCode;
    const char* sheetWidth;
    float groupScale;
    float expected; // 0: no usable scale
};

class DrawingScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DrawingScaleTest, FollowsPaperWidthAndGroupScale) {
    const ScaleCase& c = GetParam();
    auto t = std::make_unique<DrawingTables>();
    t->HeaderLines[13] = c.paperCode;
    t->HeaderLines[32] = c.sheetWidth;
    t->GroupScale[0] = c.groupScale;
    // The scale is the paper's nominal width over the sheet width, times the group scale: for A4,
    // 297 / 148.5 * 1 = 2.
    const std::optional<float> s = drawingScale(*t);
    if (c.expected == 0) {
        // The message is evaluated only when the check fails, that is when s holds a value, so the
        // dereference never meets an empty optional.
        EXPECT_FALSE(s.has_value()) << *s;
    } else {
        // ASSERT leaves the test on failure, which keeps the next line from dereferencing an empty
        // optional.
        ASSERT_TRUE(s.has_value());
        EXPECT_FLOAT_EQ(*s, c.expected);
    }
}

// Every ordered comparison with NaN is false, so a check for a scale of zero or less would let it
// through; it needs a case of its own.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Codes 5 and 10 both act as a width of 10000: 10000 / 1000 = 10. A fractional code such as 2.5 is
// refused, not cut to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingScaleTest,
    ::testing::Values(
        ScaleCase{"a3FullSize", "3", "420", 1, 1},
        ScaleCase{"a2AtOneToHundred", "2", "594", 100, 100}, ScaleCase{"a0", "0", "1189", 50, 50},
        ScaleCase{"a4HalfWidth", "4", "148.5", 1, 2}, ScaleCase{"code5", "5", "1000", 1, 10},
        ScaleCase{"code10IsCode5", "10", "1000", 1, 10}, ScaleCase{"code6", "6", "420", 1, 0},
        ScaleCase{"code7", "7", "420", 1, 0}, ScaleCase{"code11", "11", "420", 1, 0},
        ScaleCase{"negativeCode", "-1", "420", 1, 0},
        ScaleCase{"fractionalCode", "2.5", "420", 1, 0}, ScaleCase{"zeroWidth", "3", "0", 1, 0},
        ScaleCase{"emptyWidth", "3", "", 1, 0}, ScaleCase{"negativeWidth", "3", "-420", 1, 0},
        ScaleCase{"zeroGroupScale", "3", "420", 0, 0},
        ScaleCase{"negativeGroupScale", "3", "420", -100, 0},
        ScaleCase{"nanGroupScale", "3", "420", NaN, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
