// The six-decimal texts written into record-book cells are exactly those of
// the C library's "%f" (in the C locale), also at rounding ties and extremes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "sheet_text.h"

namespace tarvo::reports::record_book {
namespace {

std::string Printf(double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

TEST(SheetText, FixedTextIsPrintfFixed) {
    const double values[] = {
        0.0,    -0.0,      0.227210,     1.0000005,      0.0000005, -0.0000004,    -0.0000005,
        2.5e-7, 1.2345675, -14371.90625, 123456.7890125, 0.1 + 0.2, 1e15 + 0.5,    1e20,
        -1e300, DBL_MAX,   DBL_MIN,      4.9e-324,       0.0000015, 999999.9999995};
    for (double v : values) {
        EXPECT_EQ(FixedText(v), Printf(v)) << v;
    }
    // Many ordinary readings and height differences.
    for (int i = -200000; i <= 200000; i += 7) {
        const double v = i / 131072.0 + i * 1e-7;
        ASSERT_EQ(FixedText(v), Printf(v)) << v;
    }
    EXPECT_EQ(FixedText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(FixedText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(FixedText(std::nan("")), Printf(std::nan("")));
}

}  // namespace
}  // namespace tarvo::reports::record_book
