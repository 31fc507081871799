// Which values the record-book layouts mark.
#include <gtest/gtest.h>

#include "tarvo/checks/limit_marks.h"

namespace tarvo::checks {
namespace {

CheckItem Item(Quantity quantity, int run, int station, bool over) {
    CheckItem item;
    item.quantity = quantity;
    item.runNumber = run;
    item.stationNumber = station;
    item.over = over;
    return item;
}

TEST(LimitMarks, OverLimitStationValuesOfDoubleReadRunsOnly) {
    FileCheck check;
    check.items = {
        Item(Quantity::DistB1, 1, 3, true),
        Item(Quantity::B2, 1, 3, false),  // within its limit
        Item(Quantity::DistanceDiff, 1, 4, true),
        Item(Quantity::StationCount, 1, 0, true),  // a whole run: no cell
        Item(Quantity::ForwardBackward, 1, 0, true),
        Item(Quantity::F1, 2, 1, true),  // run 2 is single-read
    };
    check.singleReadRuns = {2};
    const LimitMarks marks(check);
    EXPECT_TRUE(marks.Over(1, 3, Quantity::DistB1));
    EXPECT_FALSE(marks.Over(1, 3, Quantity::B2));
    EXPECT_FALSE(marks.Over(1, 3, Quantity::DistanceDiff));
    EXPECT_TRUE(marks.Over(1, 4, Quantity::DistanceDiff));
    EXPECT_TRUE(marks.AnyOver(1, 3));
    EXPECT_FALSE(marks.AnyOver(1, 0));
    EXPECT_FALSE(marks.AnyOver(1, 5));
    EXPECT_FALSE(marks.AnyOver(2, 1));
    EXPECT_FALSE(marks.Empty());
    EXPECT_TRUE(LimitMarks().Empty());
}

}  // namespace
}  // namespace tarvo::checks
