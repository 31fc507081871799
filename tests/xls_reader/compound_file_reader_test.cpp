// The container layer alone: streams come back byte for byte from every
// layout, and damaged structures fail with a ReadFailure, never a crash,
// a hang or an allocation beyond the file.
#include <gtest/gtest.h>

#include "biff_builder.h"
#include "cfb/compound_file_reader.h"
#include "read_failure.h"

namespace tarvo::test {
namespace {

using sheet::xls::ReadFailure;
using sheet::xls::cfb::CompoundFileReader;

Bytes Pattern(std::size_t n, unsigned seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>((i * 131 + seed * 7 + i / 251) & 0xFF);
    return b;
}

struct Layout {
    const char* name;
    int shift;
    bool mini;
    std::size_t big;  // size of the large stream
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

class ContainerLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(ContainerLayouts, EveryStreamReadsBackExactly) {
    const Layout& l = GetParam();
    std::vector<StreamSpec> streams = {
        {u"Workbook", Pattern(l.big, 1)},
        {u"\x05SummaryInformation", Pattern(300, 2)},  // small: mini stream when allowed
        {u"Empty", {}},
        {u"Edge", Pattern(4096, 3)},  // exactly the cutoff: regular sectors
    };
    Bytes file = CompoundFile(streams, {l.shift, l.mini});
    CompoundFileReader reader(file);
    for (const auto& s : streams) {
        auto got = reader.ReadRootStream(s.name);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, s.data);
    }
    EXPECT_TRUE(reader.ReadRootStream(u"WORKBOOK").has_value()) << "names compare without case";
    EXPECT_FALSE(reader.ReadRootStream(u"Book").has_value());
    EXPECT_EQ(reader.RootStreamNames().size(), streams.size());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ContainerLayouts,
    ::testing::Values(Layout{"Sectors512", 9, true, 70000}, Layout{"Sectors4096", 12, true, 70000},
                      // More than 109 FAT sectors: the FAT list continues in DIFAT sectors.
                      Layout{"DifatSectors", 9, true, 7'400'000}),
    [](const auto& info) { return std::string(info.param.name); });

// A small file whose structures the damage tests below break one at a time.
Bytes Sample() {
    return CompoundFile({{u"Workbook", Pattern(9000, 4)}, {u"Small", Pattern(200, 5)}});
}
constexpr std::size_t kSector = 512;
std::size_t SectorOffset(std::uint32_t id) {
    return (id + 1) * kSector;
}

ReadFailure::Kind FailureOf(const Bytes& file, std::u16string_view stream = u"Workbook") {
    try {
        CompoundFileReader reader(file);
        reader.ReadRootStream(stream);
        reader.ReadRootStream(u"Small");
    } catch (const ReadFailure& f) {
        return f.kind();
    }
    ADD_FAILURE() << "the damaged file was read";
    return ReadFailure::Kind::NotWorkbook;
}

TEST(CompoundFileDamage, BrokenStructuresAreRefused) {
    using Kind = ReadFailure::Kind;
    const Bytes good = Sample();
    const std::uint32_t firstFat = HeaderU32(good, 76);
    const std::uint32_t dirStart = HeaderU32(good, 48);
    struct Case {
        const char* what;
        void (*damage)(Bytes&, std::uint32_t fat, std::uint32_t dir);
        Kind expected;
    };
    const Case cases[] = {
        {"header only", [](Bytes& f, std::uint32_t, std::uint32_t) { f.resize(300); },
         Kind::Truncated},
        {"sector shift 10", [](Bytes& f, std::uint32_t, std::uint32_t) { f[30] = 10; },
         Kind::Corrupt},
        {"FAT sector count larger than the file",
         [](Bytes& f, std::uint32_t, std::uint32_t) { PutU32(f, 44, 0x00FFFFFF); }, Kind::Corrupt},
        {"FAT sector beyond the end",
         [](Bytes& f, std::uint32_t, std::uint32_t) { PutU32(f, 76, 0x0FFFFFF0); },
         Kind::Truncated},
        {"stream chain loops back on itself",
         [](Bytes& f, std::uint32_t fat, std::uint32_t dir) {
             // The Workbook stream starts after the directory, mini FAT and
             // mini stream; make its second sector point at its first.
             std::uint32_t start = HeaderU32(f, SectorOffset(dir) + 128 + 116);
             std::uint32_t second = HeaderU32(f, SectorOffset(fat) + 4 * start);
             PutU32(f, SectorOffset(fat) + 4 * second, start);
         },
         Kind::Corrupt},
        {"directory chain loops",
         [](Bytes& f, std::uint32_t fat, std::uint32_t dir) {
             PutU32(f, SectorOffset(fat) + 4 * dir, dir);
         },
         Kind::Corrupt},
        {"stream longer than the file",
         [](Bytes& f, std::uint32_t, std::uint32_t dir) {
             PutU32(f, SectorOffset(dir) + 128 + 120, 0x7FFFFFFF);
         },
         Kind::Truncated},
        {"directory tree points at itself",
         [](Bytes& f, std::uint32_t, std::uint32_t dir) {
             PutU32(f, SectorOffset(dir) + 128 + 72, 1);  // entry 1's right sibling is entry 1
         },
         Kind::Corrupt},
        {"mini stream sector outside the mini stream",
         [](Bytes& f, std::uint32_t, std::uint32_t dir) {
             PutU32(f, SectorOffset(dir) + 256 + 116, 5000);
         },
         Kind::Corrupt},
        {"file cut inside the stream",
         [](Bytes& f, std::uint32_t, std::uint32_t) { f.resize(f.size() - 3000); },
         Kind::Truncated},
    };
    for (const Case& c : cases) {
        Bytes f = good;
        c.damage(f, firstFat, dirStart);
        EXPECT_EQ(FailureOf(f), c.expected) << c.what;
    }
}

TEST(CompoundFileDamage, EveryPrefixFailsCleanly) {
    const Bytes good = Sample();
    for (std::size_t n = 0; n < good.size(); n += 37) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(
            {
                CompoundFileReader reader(cut);
                reader.ReadRootStream(u"Workbook");
                reader.ReadRootStream(u"Small");
            },
            ReadFailure)
            << n;
    }
}

}  // namespace
}  // namespace tarvo::test
