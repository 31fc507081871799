#include <gtest/gtest.h>

#include <string>

#include "tarvo/reports/record_book/sheet_name.h"

namespace tarvo::reports::record_book {
namespace {

TEST(MendSheetName, ReplacesRefusedCharactersAndCutsTo31) {
    struct Case {
        std::string wanted, expected;
    };
    const Case cases[] = {
        {"(1)12-57", "(1)12-57"},
        {"(1)测段起点-前视", "(1)测段起点-前视"},
        {"(2)A:1-B/2", "(2)A_1-B_2"},
        {"(3)\\?*[]-x", "(3)_____-x"},
        {"(4)12-57'", "(4)12-57_"},
        {"(5)O'Neil-57", "(5)O'Neil-57"},  // an apostrophe inside stays
        {"(6)1234567890123-1234567890123456", "(6)1234567890123-12345678901234"},
        // The cut counts characters, not bytes, and a cut that leaves an
        // apostrophe last mends it too.
        {"(7)点点点点点点点点点点点点点点-点点点点点点点点点点点点点点",
         "(7)点点点点点点点点点点点点点点-点点点点点点点点点点点点点"},
        {"(8)123456789012345678901234567'89", "(8)123456789012345678901234567_"},
        {"(9)a\tb-\xff", "(9)a_b-_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MendSheetName(c.wanted), c.expected) << c.wanted;
    }
}

}  // namespace
}  // namespace tarvo::reports::record_book
