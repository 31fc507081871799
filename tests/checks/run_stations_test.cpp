// A run's stations decoded from its lines for the checks, and a whole file.
#include <gtest/gtest.h>

#include <fstream>

#include "check_lines.h"
#include "tarvo/checks/check_file.h"
#include "tarvo/checks/check_listing.h"
#include "tarvo/checks/run_stations.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::checks {
namespace {

using test::kClosing;
using test::kMarker;
using test::kStartPoint;
using test::Reading;

// A double-read station in the order B1 F1 F2 B2, then its closing line.
void AddDoubleStation(intake::RunLines& lines, const std::string& back, const std::string& fore,
                      long long backDistance, long long foreDistance, long long backReading,
                      long long foreReading) {
    lines.push_back(Reading(back, "331", backDistance, backReading));
    lines.push_back(Reading(fore, "332", foreDistance, foreReading));
    lines.push_back(Reading(fore, "336", foreDistance + 1000, foreReading + 2));
    lines.push_back(Reading(back, "335", backDistance + 1000, backReading - 2));
    lines.push_back(kClosing);
}

TEST(RunStations, DoubleReadRunsAreDecodedAsTheRecordBookDecodesThem) {
    intake::RunLines lines = {kMarker, kStartPoint};
    AddDoubleStation(lines, "0012", "0013", 3077000, 3050000, 143719, 121000);
    lines.push_back("110001+00000057 505.08+00000000 ");  // removed before grouping
    AddDoubleStation(lines, "0013", "0014", 2000000, 2100000, 150000, 100000);
    lines.push_back(Reading("14", "331", 1, 1));  // a group cut off by the end of the run

    const RunStations run = DecodeRunStations(lines, 4);
    EXPECT_TRUE(run.doubleRead);
    EXPECT_EQ(run.runNumber, 4);
    ASSERT_EQ(run.stations.size(), 2u);
    const StationReadings& s = run.stations[0];
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.backPoint, "12");
    EXPECT_EQ(s.forePoint, "13");
    EXPECT_NEAR(s.distB1, 30.77, 1e-12);
    EXPECT_NEAR(s.distB2, 30.78, 1e-12);
    EXPECT_NEAR(s.distF1, 30.50, 1e-12);
    EXPECT_NEAR(s.distF2, 30.51, 1e-12);
    EXPECT_NEAR(s.B1, 1.43719, 1e-12);
    EXPECT_NEAR(s.B2, 1.43717, 1e-12);
    EXPECT_NEAR(s.F1, 1.21000, 1e-12);
    EXPECT_NEAR(s.F2, 1.21002, 1e-12);
    EXPECT_EQ(run.stations[1].number, 2);
    EXPECT_EQ(run.StartPoint(), "12");
    EXPECT_EQ(run.EndPoint(), "14");
    // (30.775 + 30.505) + (20.005 + 21.005) m of line.
    EXPECT_NEAR(run.LengthMetres(), 102.29, 1e-9);
    // (1.43718 - 1.21001) + (1.49999 - 1.00001) m.
    EXPECT_NEAR(run.HeightDifferenceMetres(), 0.72715, 1e-9);
}

TEST(RunStations, SingleReadRunsAreReadByContentPassingIntermediateSights) {
    const intake::RunLines lines = {
        "410001+?......1 ",
        kStartPoint,
        Reading("21", "331", 4012000, 152301),
        Reading("2A", "333", 1500000, 99000),  // an intermediate sight
        "110001+0000002A 83..08+00126000 ",
        Reading("22", "332", 3988000, 110000),
        kClosing,
    };
    const RunStations run = DecodeRunStations(lines, 1);
    EXPECT_FALSE(run.doubleRead);
    ASSERT_EQ(run.stations.size(), 1u);
    const StationReadings& s = run.stations[0];
    EXPECT_EQ(s.backPoint, "21");
    EXPECT_EQ(s.forePoint, "22");
    EXPECT_NEAR(s.distB1, 40.12, 1e-12);
    EXPECT_NEAR(s.distF1, 39.88, 1e-12);
    EXPECT_NEAR(s.B1, 1.52301, 1e-12);
    EXPECT_NEAR(s.F1, 1.10000, 1e-12);
    EXPECT_NEAR(run.HeightDifferenceMetres(), 0.42301, 1e-12);
    // The file check notes the run, so that no record book marks its stations.
    EXPECT_EQ(CheckRuns({lines}, {1}, "二等", DefaultLimits("二等")).singleReadRuns,
              std::vector<int>{1});
}

TEST(CheckMeasurementFile, ChecksEveryRunAndPairsTheSectionsOfTheFile) {
    test_support::TempFolder folder("tarvo-checks");
    const auto path = folder / "往返.tqr";
    {
        intake::RunLines forward = {kMarker, kStartPoint};
        AddDoubleStation(forward, "A", "T", 2000000, 2000000, 150000, 100000);
        AddDoubleStation(forward, "T", "B", 2000000, 2000000, 140000, 120000);
        intake::RunLines backward = {kMarker, kStartPoint};
        AddDoubleStation(backward, "B", "T", 2000000, 2000000, 100000, 150000);
        AddDoubleStation(backward, "T", "A", 2000000, 6000000, 120000, 140000);  // 40 m sight diff
        std::ofstream out(path, std::ios::binary);
        for (const auto* run : {&forward, &backward}) {
            for (const std::string& line : *run) {
                out << line << "\r\n";
            }
        }
    }
    const FileCheck check = CheckMeasurementFile(path, "二等", DefaultLimits("二等"));
    EXPECT_TRUE(check.readable);
    std::vector<std::string> over;
    for (const CheckItem& item : check.items) {
        if (item.over) {
            over.push_back(ItemLine(item));
        }
    }
    EXPECT_EQ(over, (std::vector<std::string>{
                        "第2段测线 第2站：视线长度（前视1） 60.000 m，限差 3–50 m",
                        "第2段测线 第2站：视线长度（前视2） 60.010 m，限差 3–50 m",
                        "第2段测线 第2站：前后视距差 -40.000 m，限差 ±1.5 m",
                        "第2段测线 第2站：前后视距累积差 -40.000 m，限差 ±6 m",
                    }));
    // The two runs agree within 0.1 mm, well within the pair's limit.
    const CheckItem& pair = check.items.back();
    EXPECT_EQ(pair.quantity, Quantity::ForwardBackward);
    EXPECT_EQ(pair.section, "A-B");
    EXPECT_FALSE(pair.over);
    EXPECT_EQ(SummaryLine(check), "限差检查（二等，GB/T 12897-2006）：共检查 " +
                                      std::to_string(check.items.size()) + " 项，超限 4 项。");
    EXPECT_EQ(check.checkedCount, check.items.size());
    // Kept over-limit items only: the same four, the same count of checks.
    const FileCheck overOnly =
        CheckMeasurementFile(path, "二等", DefaultLimits("二等"), ItemsKept::OverOnly);
    EXPECT_EQ(overOnly.checkedCount, check.checkedCount);
    ASSERT_EQ(overOnly.items.size(), 4u);
    EXPECT_EQ(ItemLine(overOnly.items[0]), over[0]);
    EXPECT_EQ(SummaryLine(overOnly), SummaryLine(check));

    // The desktop program's warning lists all four, or the first and "……".
    EXPECT_EQ(OverLimitMessage(check), "限差检查（二等，GB/T 12897-2006）：共 4 项超限：\n\n" +
                                           over[0] + "\n" + over[1] + "\n" + over[2] + "\n" +
                                           over[3] + "\n\n报表已照常生成，超限项未作改动。");
    const std::string one = OverLimitMessage(check, 1);
    EXPECT_NE(one.find("共 4 项超限，前 1 项：\n\n" + over[0] + "\n……\n\n"), std::string::npos)
        << one;

    const FileCheck missing =
        CheckMeasurementFile(folder / "missing.tqr", "二等", DefaultLimits("二等"));
    EXPECT_FALSE(missing.readable);
    const FileCheck nothing = CheckMeasurementFile(path, "等外", DefaultLimits("等外"));
    EXPECT_TRUE(nothing.items.empty());
    EXPECT_NE(SummaryLine(nothing).find("没有内置限差"), std::string::npos);
}

TEST(CheckTable, EveryItemInCommaSeparatedTextWithByteOrderMark) {
    FileCheck check;
    CheckItem item;
    item.quantity = Quantity::DistanceDiff;
    item.runNumber = 1;
    item.stationNumber = 3;
    item.value = 1.62;
    item.lowest = -1.5;
    item.highest = 1.5;
    item.over = true;
    check.items.push_back(item);
    item.over = false;
    item.value = 0.2;
    check.items.push_back(item);
    std::string csv = CheckTableHeading();
    for (const CheckItem& row : check.items) {
        csv += CheckTableRow("a,b.tqr", row);
    }
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF"
              "文件,线路,测站,项目,数值,限差,单位,结果\r\n"
              "\"a,b.tqr\",1,3,前后视距差,1.620,±1.5,m,超限\r\n"
              "\"a,b.tqr\",1,3,前后视距差,0.200,±1.5,m,合格\r\n");
}

}  // namespace
}  // namespace tarvo::checks
