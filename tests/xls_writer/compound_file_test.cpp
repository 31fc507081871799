// The compound file container: layout fields, chains, the mini stream, the
// DIFAT of big files and the directory tree.
#include <gtest/gtest.h>

#include <numeric>

#include "cfb/compound_file_writer.h"
#include "cfb/property_set_writer.h"
#include "file_inspector.h"

namespace tarvo::sheet::xls {
namespace {

using testing::CompoundFileView;
using testing::ParseCompoundFile;

std::vector<std::uint8_t> Pattern(std::size_t n, std::uint8_t seed) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 9));
    return v;
}

// Red-black rules over the root's child tree, and the search order the
// container's readers rely on (length first, then upper-case names).
int CheckTree(const CompoundFileView& v, std::uint32_t node, std::vector<std::u16string>& inOrder) {
    if (node == 0xFFFFFFFF)
        return 1;
    const auto& e = v.entries.at(node);
    if (e.colour == 0) {
        for (std::uint32_t c : {e.left, e.right}) {
            if (c != 0xFFFFFFFF) {
                EXPECT_EQ(v.entries.at(c).colour, 1) << "red node with red child";
            }
        }
    }
    const int left = CheckTree(v, e.left, inOrder);
    inOrder.push_back(e.name);
    const int right = CheckTree(v, e.right, inOrder);
    EXPECT_EQ(left, right) << "unequal black heights";
    return left + (e.colour == 1 ? 1 : 0);
}

TEST(CompoundFile, StreamsReadBackThroughFatMiniFatAndDirectory) {
    struct Case {
        std::vector<std::size_t> sizes;
        std::uint32_t difatSectors;
    };
    // Small streams only; the cutoff on both sides; many streams (several
    // directory sectors); a stream of 8 MB whose FAT outgrows the header's 109
    // entries and needs DIFAT sectors.
    const Case cases[] = {
        {{100, 0, 3000}, 0},
        {{4095, 4096, 4097, 513}, 0},
        {{10, 20, 30, 40, 50, 60, 70, 5000, 9000}, 0},
        {{8u << 20, 200}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::uint8_t>> data;
        std::vector<cfb::StreamSource> streams;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            data.push_back(Pattern(c.sizes[i], static_cast<std::uint8_t>(i)));
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            std::u16string name = u"Stream";
            name += static_cast<char16_t>(u'A' + i);
            if (i % 2)
                name += u"_long";
            streams.push_back({name, data[i]});
        }
        const auto file = cfb::WriteCompoundFile(streams);
        const CompoundFileView v = ParseCompoundFile(file);
        EXPECT_EQ(v.majorVersion, 3);
        EXPECT_EQ(v.sectorShift, 9);
        EXPECT_EQ(v.miniSectorShift, 6);
        EXPECT_EQ(v.miniCutoff, 4096u);
        EXPECT_EQ(v.difatSectorCount, c.difatSectors);
        for (std::uint32_t fs : v.fatSectors)
            EXPECT_EQ(v.fat.at(fs), 0xFFFFFFFDu) << "FAT sector not marked";
        ASSERT_EQ(v.streams.size(), c.sizes.size());
        for (std::size_t i = 0; i < streams.size(); ++i) {
            EXPECT_EQ(v.streams.at(streams[i].name), data[i]) << "stream " << i;
        }
        std::vector<std::u16string> inOrder;
        CheckTree(v, v.entries[0].child, inOrder);
        EXPECT_EQ(v.entries.at(v.entries[0].child).colour, 1) << "tree root must be black";
        ASSERT_EQ(inOrder.size(), streams.size());
        for (std::size_t i = 1; i < inOrder.size(); ++i) {
            EXPECT_TRUE(
                inOrder[i - 1].size() < inOrder[i].size() ||
                (inOrder[i - 1].size() == inOrder[i].size() && inOrder[i - 1] < inOrder[i]));
        }
    }
}

TEST(CompoundFile, DifatSectorsAreMarkedAndChained) {
    const auto big = Pattern(20u << 20, 3);  // 320 FAT sectors: 2 DIFAT sectors
    const cfb::StreamSource s[] = {{u"Workbook", big}};
    const auto file = cfb::WriteCompoundFile(s);
    const CompoundFileView v = ParseCompoundFile(file);
    EXPECT_EQ(v.difatSectorCount, 2u);
    EXPECT_EQ(v.fat.at(v.firstDifat), 0xFFFFFFFCu);
    EXPECT_EQ(v.streams.at(u"Workbook"), big);
}

TEST(CompoundFile, SummaryInformationHoldsTitleAndApplication) {
    const auto stream = cfb::SummaryInformationStream("水准测量记录", "TarvoReport");
    // Header: byte order, one section of the SummaryInformation format id.
    ASSERT_GE(stream.size(), 48u);
    EXPECT_EQ(testing::Le16(stream, 0), 0xFFFE);
    EXPECT_EQ(testing::Le32(stream, 24), 1u);
    EXPECT_EQ(testing::Le32(stream, 28), 0xF29F85E0u);
    const std::size_t section = testing::Le32(stream, 44);
    const std::uint32_t count = testing::Le32(stream, section + 4);
    std::map<std::uint32_t, std::u16string> texts;
    std::map<std::uint32_t, int> numbers;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t id = testing::Le32(stream, section + 8 + 8 * i);
        const std::size_t at = section + testing::Le32(stream, section + 12 + 8 * i);
        const std::uint32_t type = testing::Le32(stream, at);
        if (type == 2)
            numbers[id] = testing::Le16(stream, at + 4);
        if (type == 31) {
            const std::uint32_t n = testing::Le32(stream, at + 4);
            std::u16string t;
            for (std::uint32_t k = 0; k + 1 < n; ++k)
                t.push_back(static_cast<char16_t>(testing::Le16(stream, at + 8 + 2 * k)));
            texts[id] = t;
        }
    }
    EXPECT_EQ(numbers[1], 1200);
    EXPECT_EQ(texts[2], u"水准测量记录");
    EXPECT_EQ(texts[0x12], u"TarvoReport");
    EXPECT_EQ(testing::Le32(stream, section), stream.size() - section) << "section size";
}

}  // namespace
}  // namespace tarvo::sheet::xls
