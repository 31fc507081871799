// Files that are not readable BIFF8 workbooks fail with a message that names
// the file and says what is wrong with it; damaged input never crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "biff_builder.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"
#include "tarvo/testing/temp_folder.h"

namespace tarvo::test {
namespace {

using sheet::SheetError;

std::string MessageFor(const Bytes& bytes) {
    try {
        sheet::xls::DecodeWorkbook(bytes, "模板.xls");
    } catch (const SheetError& e) {
        return e.what();
    }
    return "(read without error)";
}

Bytes Valid() {
    Out sst;
    sst.u32(1).u32(1).str16(u"水准测量记录");
    Bytes body = LabelSstCell(0, 0, 0);
    for (int r = 1; r < 300; ++r) {
        Bytes cell = NumberCell(r, r % 7, r * 0.5);
        body.insert(body.end(), cell.begin(), cell.end());
    }
    return CompoundFile({{u"Workbook", Workbook({{u"Sheet1", body}}, Record(0x00FC, sst.b))}});
}

TEST(Refusals, EachKindOfUnreadableFileHasItsMessage) {
    Bytes encrypted = CompoundFile(
        {{u"Workbook", Workbook({{u"Sheet1", {}}}, Record(0x002F, Out().u16(1).u16(1).u16(1).b))}});
    Bytes biff5 = CompoundFile({{u"Workbook", Workbook({{u"Sheet1", {}}}, {}, {}, 0x0500)}});
    Bytes biff5Book = CompoundFile({{u"Book", Workbook({{u"Sheet1", {}}}, {}, {}, 0x0500)}});
    Bytes encryptedPackage =
        CompoundFile({{u"EncryptionInfo", Bytes(200, 1)}, {u"EncryptedPackage", Bytes(5000, 2)}});
    Bytes xlsx = {'P', 'K', 0x03, 0x04, 0x14, 0x00, 0x06, 0x00};
    xlsx.resize(2000, 0);
    Bytes biff2 = {0x09, 0x00, 0x04, 0x00, 0x02, 0x00, 0x10, 0x00};
    Bytes text = {'l', 'e', 'v', 'e', 'l', ',', '1', '\n'};
    Bytes noWorkbook = CompoundFile({{u"WordDocument", Bytes(5000, 0)}});
    Bytes truncated = Valid();
    truncated.resize(truncated.size() / 2);
    Bytes corrupt = Valid();
    corrupt[30] = 7;  // sector size 128: not a size the format has
    // Two sheet entries pointing at one substream.
    Bytes twice = Workbook({{u"A", NumberCell(0, 0, 1)}, {u"B", NumberCell(0, 0, 2)}});
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at + 4 <= twice.size();) {
        unsigned id = twice[at] | (twice[at + 1] << 8), len = twice[at + 2] | (twice[at + 3] << 8);
        if (id == 0x0085)
            offsets.push_back(at + 4);
        if (id == 0x000A)
            break;
        at += 4 + len;
    }
    ASSERT_EQ(offsets.size(), 2u);
    std::copy_n(twice.begin() + static_cast<std::ptrdiff_t>(offsets[0]), 4,
                twice.begin() + static_cast<std::ptrdiff_t>(offsets[1]));
    Bytes shared = CompoundFile({{u"Workbook", twice}});

    struct Case {
        const char* what;
        const Bytes& bytes;
        const char* says;
    };
    const Bytes empty;
    const Case cases[] = {
        {"password to open", encrypted, "已加密"},
        {"encrypted .xlsx", encryptedPackage, "已加密"},
        {"BIFF5 in a Workbook stream", biff5, "Excel 5.0/95 或更早版本"},
        {"BIFF5 Book stream", biff5Book, "Excel 5.0/95 或更早版本"},
        {"BIFF2 without a container", biff2, "Excel 5.0/95 或更早版本"},
        {"renamed .xlsx", xlsx, ".xlsx 工作簿"},
        {"text file", text, "不是 Excel 97-2003 工作簿"},
        {"other compound document", noWorkbook, "不是 Excel 97-2003 工作簿"},
        {"empty file", empty, "空文件"},
        {"truncated", truncated, "文件不完整"},
        {"corrupt", corrupt, "文件已损坏"},
        {"sheets sharing a substream", shared, "文件已损坏"},
    };
    for (const Case& c : cases) {
        std::string message = MessageFor(c.bytes);
        EXPECT_NE(message.find("“模板.xls”"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(MessageFor(Valid()), "(read without error)");
}

TEST(Refusals, WorkbooksTheModelCannotHoldAsTheyAreNameWhatIsWrong) {
    // Well-formed records that break a rule the reports rely on: merged areas
    // never overlap (merging would grow over them and clear cells), and each
    // sheet has a name of its own within the file's rules.
    auto sheet = [](std::u16string name, Bytes body = {}) {
        return CompoundFile({{u"Workbook", Workbook({{std::move(name), std::move(body)}})}});
    };
    auto merges = [&](const Bytes& records) {
        Bytes body = NumberCell(0, 0, 1);
        body.insert(body.end(), records.begin(), records.end());
        return CompoundFile(
            {{u"Workbook", Workbook({{u"封面", {}}, {u"line_go", body}, {u"汇总", {}}})}});
    };
    auto cat = [](const Bytes& a, const Bytes& b) {
        Bytes out = a;
        out.insert(out.end(), b.begin(), b.end());
        return out;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<const char*> says;
    };
    const Case cases[] = {
        {"crossing areas in one record",
         merges(MergedCells({{0, 1, 0, 2}, {1, 2, 1, 3}})),
         {"工作表“line_go”中的合并区域 A1:C2 与 B2:D3 相互重叠"}},
        {"in two records, the lower first",
         merges(cat(MergedCells({{1, 2, 1, 3}}), MergedCells({{0, 1, 0, 2}}))),
         {"A1:C2 与 B2:D3 相互重叠"}},
        {"same first cell",
         merges(MergedCells({{0, 2, 0, 2}, {0, 1, 0, 1}})),
         {"A1:B2 与 A1:C3 相互重叠"}},
        {"one inside another",
         merges(MergedCells({{4, 4, 1, 2}, {0, 9, 0, 3}})),
         {"A1:D10 与 B5:C5 相互重叠"}},
        {"reaching down past areas beside it",
         merges(MergedCells({{0, 99, 0, 0}, {10, 11, 1, 2}, {49, 49, 0, 1}})),
         {"A1:A100 与 A50:B50 相互重叠"}},
        {"two sheets of one name",
         CompoundFile({{u"Workbook", Workbook({{u"Sheet1", {}}, {u"SHEET1", {}}})}}),
         {"两张工作表同名", "“Sheet1”", "“SHEET1”"}},
        {"empty sheet name", sheet(u""), {"名称须为1到31个字符"}},
        {"sheet name of 32 characters", sheet(std::u16string(32, u'测')), {"名称须为1到31个字符"}},
        {"bracket in a sheet name", sheet(u"记录[1]"), {"“记录[1]”", "不能含有"}},
        {"apostrophe first", sheet(u"'记录"), {"不能以单引号开头或结尾"}},
    };
    for (const Case& c : cases) {
        std::string message = MessageFor(c.bytes);
        EXPECT_NE(message.find("无法打开工作簿“模板.xls”"), std::string::npos)
            << c.what << ": " << message;
        for (const char* part : c.says)
            EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
    }
}

TEST(Refusals, MergedAreasAreRefusedExactlyWhenTwoOfThemShareACell) {
    // Random sets of areas on a small grid, against the plain pairwise test:
    // a set with two areas sharing a cell is refused, any other one is read
    // whole (an area given twice counts once).
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> at(0, 11), size(0, 3), count(1, 8);
    int refused = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<Area> areas;
        for (int n = count(random); n > 0; --n) {
            const int row = at(random), column = at(random);
            areas.push_back({row, row + size(random), column, column + size(random)});
        }
        std::vector<Area> distinct;
        for (const Area& a : areas) {
            if ((a.firstRow != a.lastRow || a.firstColumn != a.lastColumn) &&
                std::none_of(distinct.begin(), distinct.end(), [&](const Area& d) {
                    return d.firstRow == a.firstRow && d.lastRow == a.lastRow &&
                           d.firstColumn == a.firstColumn && d.lastColumn == a.lastColumn;
                }))
                distinct.push_back(a);
        }
        bool overlap = false;
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            for (std::size_t k = i + 1; k < distinct.size(); ++k) {
                const Area& a = distinct[i];
                const Area& b = distinct[k];
                overlap =
                    overlap || (a.firstRow <= b.lastRow && b.firstRow <= a.lastRow &&
                                a.firstColumn <= b.lastColumn && b.firstColumn <= a.lastColumn);
            }
        }
        const Bytes file =
            CompoundFile({{u"Workbook", Workbook({{u"Sheet1", MergedCells(areas)}})}});
        if (overlap) {
            ++refused;
            EXPECT_NE(MessageFor(file).find("相互重叠"), std::string::npos) << "trial " << trial;
        } else {
            const sheet::WorkbookModel book = sheet::xls::DecodeWorkbook(file, "模板.xls");
            EXPECT_EQ(book.sheets[0]->merges.size(), distinct.size()) << "trial " << trial;
        }
    }
    EXPECT_GT(refused, 40);
    EXPECT_LT(refused, 360);  // both kinds of set are met
}

TEST(Refusals, AFileFarLargerThanAnyTemplateIsNotRead) {
    // A sparse file: the size is refused before a byte is read.
    const test_support::TempFolder folder("tarvo-large-template");
    const auto path = folder / "大模板.xls";
    std::ofstream(path, std::ios::binary).put('\xD0');
    std::filesystem::resize_file(path, sheet::xls::kMaxWorkbookFileBytes + 1);
    std::string message = "(read without error)";
    try {
        sheet::xls::ReadWorkbookFile(path);
    } catch (const SheetError& e) {
        message = e.what();
    }
    const std::u8string name = path.u8string();
    EXPECT_NE(message.find("“" + std::string(name.begin(), name.end()) + "”"), std::string::npos)
        << message;
    EXPECT_NE(message.find("文件太大（超过 64 MB）"), std::string::npos) << message;
}

TEST(Refusals, EveryPrefixOfAWorkbookFailsWithAMessage) {
    const Bytes valid = Valid();
    for (std::size_t n = 0; n < valid.size(); n += 61) {
        Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
        std::string message = MessageFor(cut);
        EXPECT_NE(message.find("“模板.xls”"), std::string::npos) << n << ": " << message;
    }
}

TEST(Refusals, DamagedRecordsFailWithAMessage) {
    // Flip bytes throughout the workbook stream: each result is either read
    // or refused with a message, never a crash (run under the sanitizers by
    // the fuzz target; here the plain build proves the messages).
    const Bytes valid = Valid();
    for (std::size_t at = 512; at < valid.size(); at += 13) {
        Bytes damaged = valid;
        damaged[at] ^= 0xA5;
        try {
            sheet::xls::DecodeWorkbook(damaged, "模板.xls");
        } catch (const SheetError& e) {
            EXPECT_NE(std::string(e.what()).find("“模板.xls”"), std::string::npos);
        }
    }
}

TEST(Refusals, FarRightCellsCannotMakeTheReaderTakeMoreThanTheFileJustifies) {
    // One number at the last column of every row: each 18-byte record would
    // make a whole row of cell slots, about a gigabyte for the whole sheet.
    Bytes body;
    for (int r = 0; r < 65536; ++r) {
        Bytes cell = NumberCell(r, 255, 1.0);
        body.insert(body.end(), cell.begin(), cell.end());
    }
    const std::string message =
        MessageFor(CompoundFile({{u"Workbook", Workbook({{u"Sheet1", body}})}}));
    EXPECT_NE(message.find("单元格数量与文件大小不符"), std::string::npos) << message;
    EXPECT_NE(message.find("模板.xls"), std::string::npos) << message;

    // The same cells packed to the left read without complaint.
    Bytes dense;
    for (int r = 0; r < 65536; ++r) {
        Bytes cell = NumberCell(r, r % 8, 1.0);
        dense.insert(dense.end(), cell.begin(), cell.end());
    }
    EXPECT_EQ(MessageFor(CompoundFile({{u"Workbook", Workbook({{u"Sheet1", dense}})}})),
              "(read without error)");
}

TEST(Refusals, MissingFileIsNamed) {
    auto path = std::filesystem::temp_directory_path() / "tarvo-no-such-dir" / u8"缺少的模板.xls";
    try {
        sheet::xls::ReadWorkbookFile(path);
        FAIL();
    } catch (const SheetError& e) {
        EXPECT_NE(std::string(e.what()).find("缺少的模板.xls"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("不存在"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace tarvo::test
