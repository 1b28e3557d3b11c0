// Decimals on our own pages: the digits printf gives for the exact value, trimmed.
#include "platform/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace kestrel {
namespace {

std::string decimal(double v, int decimals) {
    std::string s;
    appendDecimal(s, v, decimals);
    return s;
}

// printf's digits with the trailing zeros, a bare point and the sign of a zero left out.
std::string printfDecimal(double v, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    std::string s = buffer;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

struct DecimalCase {
    double value;
    int decimals;
    const char* text;
};

class DecimalTextTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTextTest, WritesTheRoundedDigits) {
    const DecimalCase& c = GetParam();
    EXPECT_EQ(decimal(c.value, c.decimals), c.text);
}

// Halves that a double holds exactly go to the even digit, as printf rounds them.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalTextTest,
                         testing::Values(DecimalCase{0, 3, "0"}, DecimalCase{-0.0004, 3, "0"},
                                         DecimalCase{12.25, 2, "12.25"}, DecimalCase{12.5, 0, "12"},
                                         DecimalCase{13.5, 0, "14"},
                                         DecimalCase{0.0625, 3, "0.062"},
                                         DecimalCase{0.1875, 3, "0.188"},
                                         DecimalCase{-1.0625, 3, "-1.062"},
                                         DecimalCase{0.5, 3, "0.5"}, DecimalCase{-7, 3, "-7"},
                                         DecimalCase{0.0283464567, 10, "0.0283464567"},
                                         DecimalCase{1e13, 2, "10000000000000"},
                                         DecimalCase{NAN, 3, "0"}, DecimalCase{2.675, 2, "2.67"}));

// Page coordinates, widths and matrix entries of every size the writers print.
TEST(DecimalText, AgreesWithPrintfOnManyValues) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-6, 9), places(0, 10);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        const int d = places(random);
        ASSERT_EQ(decimal(v, d), printfDecimal(v, d)) << v << " to " << d;
        ++checked;
    }
    // Values a page's arithmetic makes, quarters and eighths of a millimetre among them.
    for (int k = -20000; k <= 20000; ++k)
        for (const double unit : {0.001, 0.0625, 0.01, 1 / 3.0})
            for (const int d : {1, 2, 3, 5})
                ASSERT_EQ(decimal(k * unit, d), printfDecimal(k * unit, d))
                    << k * unit << " to " << d;
    EXPECT_EQ(checked, 200000);
}

} // namespace
} // namespace kestrel
