// What a value shows under a number format, and the plain-decimal rule.
#include <gtest/gtest.h>

#include <cmath>

#include "tarvo/sheet/model.h"

namespace tarvo::sheet {
namespace {

struct ShownCase {
    double value;
    const char* format;
    const char* shown;
};

TEST(DisplayText, NumbersUnderFormats) {
    const ShownCase cases[] = {
        // General: integers up to 11 digits as they are.
        {0, "General", "0"},
        {12, "General", "12"},
        {-57, "General", "-57"},
        {99999999999, "General", "99999999999"},
        {123456789012, "General", "1.23457E+11"},
        // General: at most 10 significant digits, no trailing zeros.
        {0.22721, "General", "0.22721"},
        {0.1 + 0.2, "General", "0.3"},
        {1.0 / 3, "General", "0.3333333333"},
        {-2.0 / 3, "General", "-0.6666666667"},
        {1234567.891234, "General", "1234567.891"},
        {12345678901.5, "General", "12345678902"},
        {0.0001, "General", "0.0001"},
        {0.00001234, "General", "1.234E-05"},
        {-4e-14, "General", "-4E-14"},
        {1e300, "General", "1E+300"},
        // Fixed decimals: 15 significant digits first, then half away from zero.
        {2.675, "0.00", "2.68"},
        {-2.675, "0.00", "-2.68"},
        {1.005, "0.00", "1.01"},
        {0.5, "0", "1"},
        {-0.5, "0", "-1"},
        {2.5, "0", "3"},
        {-0.001, "0.00", "0.00"},
        {3, "0.0", "3.0"},
        {0.227210, "0.00000", "0.22721"},
        {1.23456789, "0.0000", "1.2346"},
        {1.2345, "0.000", "1.235"},  // the double is 1.23449999..., shown after 15 digits
        {99.96, "0.0", "100.0"},
        {2.4691, "0.0000", "2.4691"},
        // Thousands and percent.
        {1234567.5, "#,##0", "1,234,568"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {999, "#,##0", "999"},
        {0.125, "0%", "13%"},
        {0.12345, "0.00%", "12.35%"},
        // Text format and unknown codes show General.
        {0.5, "@", "0.5"},
        {1.0 / 3, "yyyy-mm-dd", "0.3333333333"},
        {1.5, "0.00;[Red]-0.00", "1.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayText(c.value, c.format), c.shown) << c.value << " under " << c.format;
    }
}

TEST(DisplayText, OtherValueKinds) {
    EXPECT_EQ(DisplayText(std::string("前视"), "0.00"), "前视");
    EXPECT_EQ(DisplayText(Value{}, "0.00"), "");
    EXPECT_EQ(DisplayText(true, "General"), "TRUE");
    EXPECT_EQ(DisplayText(ErrorValue::Div0, "0.00"), "#DIV/0!");
}

TEST(PlainDecimal, TextsThatBecomeNumbers) {
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"0", 0},
        {"12", 12},
        {"-57", -57},
        {"+3", 3},
        {"0.227210", 0.22721},
        {"-1.500000", -1.5},
        {"0.00000", 0},
        {"1234567", 1234567},
    };
    for (const auto& c : cases) {
        const auto parsed = ParsePlainDecimal(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.number) << c.text;
    }
    const auto negativeZero = ParsePlainDecimal("-0.000000");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_FALSE(std::signbit(*negativeZero));
}

TEST(PlainDecimal, TextsThatStayText) {
    // Serial numbers, exponents, spaces, separators, and half-written numbers.
    for (const char* text :
         {"0123", "00", "-012", "12E5", "1e3",  " 12",   "12 ",  "1,234", "1.",  ".5",
          "+",    "-",  "",     "=1+2", "0x10", "1.2.3", "１２", "inf",   "nan", "12a"}) {
        EXPECT_FALSE(ParsePlainDecimal(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace tarvo::sheet
