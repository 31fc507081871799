// The BIFF8 records the writer produces, checked against the file's own codes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "biff/cell_records.h"
#include "biff/file_codes.h"
#include "biff/formula_encoder.h"
#include "biff/record_stream.h"
#include "biff/shared_string_table.h"
#include "biff/style_table.h"
#include "biff/worksheet_writer.h"
#include "file_inspector.h"
#include "model_builders.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"

namespace tarvo::sheet::xls {
namespace {

using namespace testing;
using Kind = FormulaToken::Kind;

std::vector<Record> WorkbookRecords(WorkbookModel& book) {
    const auto file = EncodeWorkbook(book);
    const auto v = ParseCompoundFile(file);
    auto records = ParseRecords(v.streams.at(u"Workbook"));
    // The stream may be padded with zeros after the last EOF.
    while (!records.empty() && records.back().id == 0)
        records.pop_back();
    return records;
}

std::vector<Record> OfId(const std::vector<Record>& rs, std::uint16_t id) {
    std::vector<Record> out;
    for (const auto& r : rs)
        if (r.id == id)
            out.push_back(r);
    return out;
}

TEST(FileCodes, ModelMeaningsMapToTheFilesCodes) {
    EXPECT_EQ(biff::HorizontalCode(HorizontalAlignment::General), 0);
    EXPECT_EQ(biff::HorizontalCode(HorizontalAlignment::Left), 1);
    EXPECT_EQ(biff::HorizontalCode(HorizontalAlignment::Centre), 2);
    EXPECT_EQ(biff::HorizontalCode(HorizontalAlignment::Right), 3);
    EXPECT_EQ(biff::HorizontalCode(HorizontalAlignment::CentreAcross), 6);
    EXPECT_EQ(biff::VerticalCode(VerticalAlignment::Top), 0);
    EXPECT_EQ(biff::VerticalCode(VerticalAlignment::Centre), 1);
    EXPECT_EQ(biff::VerticalCode(VerticalAlignment::Bottom), 2);
    EXPECT_EQ(biff::LineStyleCode(LineStyle::None), 0);
    EXPECT_EQ(biff::LineStyleCode(LineStyle::Thin), 1);
    EXPECT_EQ(biff::LineStyleCode(LineStyle::Medium), 2);
    EXPECT_EQ(biff::LineStyleCode(LineStyle::Thick), 5);
    EXPECT_EQ(biff::LineStyleCode(LineStyle::Double), 6);
    EXPECT_EQ(biff::LineStyleCode(LineStyle::Hair), 7);
    EXPECT_EQ(biff::ColourCode(std::nullopt), 64);
    EXPECT_EQ(biff::ColourCode(ColourIndex{10}), 10);
}

// The reader takes every code back to the meaning it was written for, and
// has no meaning for the codes past the tables.
TEST(FileCodes, ReadBackToTheMeaningTheyWereWrittenFor) {
    for (int m = 0; m <= static_cast<int>(HorizontalAlignment::CentreAcross); ++m) {
        const auto meaning = static_cast<HorizontalAlignment>(m);
        EXPECT_EQ(biff::HorizontalOfCode(biff::HorizontalCode(meaning)), meaning) << m;
    }
    for (int m = 0; m <= static_cast<int>(VerticalAlignment::Justify); ++m) {
        const auto meaning = static_cast<VerticalAlignment>(m);
        EXPECT_EQ(biff::VerticalOfCode(biff::VerticalCode(meaning)), meaning) << m;
    }
    for (int m = 0; m <= static_cast<int>(LineStyle::SlantedDashDot); ++m) {
        const auto meaning = static_cast<LineStyle>(m);
        EXPECT_EQ(biff::LineStyleOfCode(biff::LineStyleCode(meaning)), meaning) << m;
    }
    for (int m = 0; m <= static_cast<int>(FontFormat::Underline::DoubleAccounting); ++m) {
        const auto meaning = static_cast<FontFormat::Underline>(m);
        EXPECT_EQ(biff::UnderlineOfCode(biff::UnderlineCode(meaning)), meaning) << m;
    }
    EXPECT_EQ(biff::HorizontalOfCode(7), std::nullopt);  // distributed
    EXPECT_EQ(biff::VerticalOfCode(4), std::nullopt);
    EXPECT_EQ(biff::LineStyleOfCode(14), std::nullopt);
    EXPECT_EQ(biff::UnderlineOfCode(0x03), FontFormat::Underline::None);
}

TEST(XfRecord, AlignmentWrapBordersAndFillSitInTheirBits) {
    CellFormat f;
    f.horizontal = HorizontalAlignment::Centre;
    f.vertical = VerticalAlignment::Centre;
    f.wrapText = true;
    f.left = {LineStyle::Thin, std::nullopt};
    f.right = {LineStyle::Medium, std::nullopt};
    f.top = {LineStyle::Thick, std::nullopt};
    f.bottom = {LineStyle::Hair, ColourIndex{10}};
    const auto xf = biff::EncodeCellXf(f, 5, 164);
    EXPECT_EQ(Le16(xf, 0), 5);
    EXPECT_EQ(Le16(xf, 2), 164);
    EXPECT_EQ(Le16(xf, 4), 0x0001) << "locked cell XF, parent XF 0";
    EXPECT_EQ(xf[6], 0x02 | 0x08 | (0x01 << 4)) << "centre 2, wrap, vertical centre 1";
    const std::uint32_t borders = Le32(xf, 10);
    EXPECT_EQ(borders & 0xF, 1u);
    EXPECT_EQ((borders >> 4) & 0xF, 2u);
    EXPECT_EQ((borders >> 8) & 0xF, 5u);
    EXPECT_EQ((borders >> 12) & 0xF, 7u);
    EXPECT_EQ((borders >> 16) & 0x7F, 64u);
    EXPECT_EQ((borders >> 23) & 0x7F, 64u);
    const std::uint32_t more = Le32(xf, 14);
    EXPECT_EQ(more & 0x7F, 64u);
    EXPECT_EQ((more >> 7) & 0x7F, 10u);
    EXPECT_EQ(more >> 26, 0u) << "no fill pattern";

    CellFormat filled;
    filled.fill = ColourIndex{22};
    const auto fx = biff::EncodeCellXf(filled, 0, 0);
    EXPECT_EQ(Le32(fx, 14) >> 26, 1u) << "solid fill";
    EXPECT_EQ(Le16(fx, 18) & 0x7F, 22);
    EXPECT_EQ(Le32(fx, 10), 0u) << "no borders, no colours";
}

TEST(FontRecord, HeightWeightColourAndUtf16Name) {
    FontFormat font;
    font.name = "宋体";
    font.heightTwips = 280;
    font.bold = true;
    font.italic = true;
    const auto r = biff::EncodeFont(font);
    EXPECT_EQ(Le16(r, 0), 280);
    EXPECT_EQ(Le16(r, 2), 0x0003) << "bold, italic";
    EXPECT_EQ(Le16(r, 4), 0x7FFF) << "automatic font colour";
    EXPECT_EQ(Le16(r, 6), 700) << "bold";
    EXPECT_EQ(r[12], 134) << "GB2312 character set";
    ASSERT_EQ(r.size(), 14u + 2 + 4);
    EXPECT_EQ(r[14], 2) << "two characters";
    EXPECT_EQ(r[15], 1) << "UTF-16";
    EXPECT_EQ(Le16(r, 16), 0x5B8B);
    EXPECT_EQ(Le16(r, 18), 0x4F53);

    font.name = "Arial";
    const auto latin = biff::EncodeFont(font);
    EXPECT_EQ(latin[15], 0) << "Latin-1 names are stored one byte per character";
}

TEST(StyleTable, FontsSkipIndexFourAndFormatsShareRecords) {
    FormatTable formats;
    CellFormat bold;
    bold.font.bold = true;
    CellFormat big;
    big.font.heightTwips = 400;
    CellFormat boldCentred = bold;
    boldCentred.horizontal = HorizontalAlignment::Centre;
    CellFormat decimals;
    decimals.numberFormat = "0.000";
    CellFormat decimalsAgain = decimals;
    decimalsAgain.locked = true;  // same as decimals
    CellFormat percent;
    percent.numberFormat = "0.00%";
    const FormatId ids[] = {formats.Intern(bold), formats.Intern(big), formats.Intern(boldCentred),
                            formats.Intern(decimals), formats.Intern(percent)};
    const biff::StyleTable table(formats);
    EXPECT_EQ(table.XfIndex(0), 15);
    biff::RecordStream out;
    table.Write(out, {});
    const auto records = ParseRecords(out.View());
    const auto fonts = OfId(records, 0x0031);
    const auto xfs = OfId(records, 0x00E0);
    const auto numberFormats = OfId(records, 0x041E);
    ASSERT_EQ(fonts.size(), 6u) << "four default fonts, bold, big";
    ASSERT_EQ(numberFormats.size(), 1u) << "0.000 only; 0.00% is built in";
    EXPECT_EQ(Le16(numberFormats[0].data, 0), 164);
    auto xfOf = [&](FormatId id) { return xfs.at(table.XfIndex(id)).data; };
    EXPECT_EQ(Le16(xfOf(ids[0]), 0), 5) << "fifth FONT record is font 5";
    EXPECT_EQ(Le16(xfOf(ids[1]), 0), 6);
    EXPECT_EQ(Le16(xfOf(ids[2]), 0), 5) << "same font shared";
    EXPECT_EQ(Le16(xfOf(ids[3]), 2), 164);
    EXPECT_EQ(Le16(xfOf(ids[4]), 2), 10);
    EXPECT_EQ(table.XfIndex(formats.Intern(decimalsAgain)), table.XfIndex(ids[3]));
    EXPECT_EQ(xfs.size(), 15u + 6) << "15 style XFs, default cell XF, five formats";
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Le16(xfs[i].data, 4) & 0x0004, 0x0004) << "style XF " << i;
    const auto styles = OfId(records, 0x0293);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(Le16(styles[0].data, 0), 0x8000) << "built-in Normal style on XF 0";
}

TEST(StyleTable, PaletteOf56ColoursWhenTheWorkbookHasOne) {
    FormatTable formats;
    const biff::StyleTable table(formats);
    std::vector<std::uint32_t> palette(56, 0x000000);
    palette[0] = 0x123456;   // colour index 8
    palette[55] = 0xABCDEF;  // colour index 63
    biff::RecordStream out;
    table.Write(out, palette);
    auto records = ParseRecords(out.View());
    const auto found = OfId(records, 0x0092);
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].data.size(), 2u + 56 * 4);
    EXPECT_EQ(Le16(found[0].data, 0), 56);
    EXPECT_EQ(std::vector<std::uint8_t>(found[0].data.begin() + 2, found[0].data.begin() + 6),
              (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(found[0].data.end() - 4, found[0].data.end()),
              (std::vector<std::uint8_t>{0xAB, 0xCD, 0xEF, 0}));
    biff::RecordStream none;
    table.Write(none, {});
    EXPECT_TRUE(OfId(ParseRecords(none.View()), 0x0092).empty()) << "default palette: no record";
}

TEST(StyleTable, LimitsOfTheFileAreClearErrors) {
    struct Case {
        const char* what;
        std::function<CellFormat(int)> make;
        int count;
    };
    const Case cases[] = {
        {"字体",
         [](int i) {
             CellFormat f;
             f.font.heightTwips = 100 + i;
             return f;
         },
         520},
        {"数字格式",
         [](int i) {
             CellFormat f;
             f.numberFormat = "0." + std::string(1 + i % 20, '0') + std::string(i / 20, ' ');
             return f;
         },
         230},
        {"单元格格式",
         [](int i) {
             CellFormat f;
             f.left.style = static_cast<LineStyle>(i % 14);
             f.right.style = static_cast<LineStyle>(i / 14 % 14);
             f.top.style = static_cast<LineStyle>(i / 196 % 14);
             f.bottom.style = static_cast<LineStyle>(i / 2744 % 14);
             return f;
         },
         4100},
    };
    for (const Case& c : cases) {
        FormatTable formats;
        for (int i = 0; i < c.count; ++i)
            formats.Intern(c.make(i));
        try {
            biff::StyleTable table(formats);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SheetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
    // Just inside the limit of cell formats: fine.
    FormatTable formats;
    for (int i = 0; i < 4000; ++i)
        formats.Intern(cases[2].make(i));
    EXPECT_NO_THROW(biff::StyleTable{formats});
}

double DecodeRk(std::uint32_t rk) {
    double v = (rk & 2) ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                        : std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32);
    return (rk & 1) ? v / 100 : v;
}

TEST(RkNumbers, UsedOnlyWhereTheyHoldTheNumberExactly) {
    struct Case {
        double value;
        bool rk;
    };
    const Case cases[] = {
        {0, true},
        {1, true},
        {-1, true},
        {536870911, true},
        {-536870912, true},
        {536870912, true} /*power of two*/,
        {1.5, true},
        {0.25, true},
        {12.34, true},
        {-0.01, true},
        {1234567.25, true},
        {1234567.89, false} /* x100 is not whole */,
        {0.1, true} /* 10 / 100 */,
        {1.23456, false},
        {3.14159265358979, false},
        {1e300, false},
        {123456789.123, false},
    };
    for (const Case& c : cases) {
        const auto rk = biff::EncodeRk(c.value);
        if (rk) {
            EXPECT_EQ(DecodeRk(*rk), c.value) << c.value << " must decode exactly";
        }
        EXPECT_EQ(rk.has_value(), c.rk) << c.value;
    }
    EXPECT_FALSE(biff::EncodeRk(std::nan("")).has_value());
    EXPECT_FALSE(biff::EncodeRk(INFINITY).has_value());
}

// Reads an SST back the way a reader must: a string's characters may go on in
// the next CONTINUE after a fresh flags byte.
std::vector<std::u16string> ReadSst(const std::vector<Record>& records, std::size_t first,
                                    std::size_t* endIndex) {
    std::size_t rec = first;
    std::size_t at = 8;
    const std::uint32_t unique = Le32(records[first].data, 4);
    std::vector<std::u16string> out;
    for (std::uint32_t i = 0; i < unique; ++i) {
        if (at >= records[rec].data.size()) {
            ++rec;
            at = 0;
            EXPECT_EQ(records[rec].id, 0x003C);
        }
        const auto& d0 = records[rec].data;
        std::uint16_t n = Le16(d0, at);
        bool wide = d0.at(at + 2) & 1;
        at += 3;
        std::u16string s;
        while (s.size() < n) {
            if (at >= records[rec].data.size()) {
                ++rec;
                EXPECT_EQ(records[rec].id, 0x003C);
                wide = records[rec].data.at(0) & 1;
                at = 1;
            }
            const auto& d = records[rec].data;
            if (wide) {
                EXPECT_LE(at + 2, d.size()) << "UTF-16 character split across records";
                s.push_back(static_cast<char16_t>(Le16(d, at)));
                at += 2;
            } else {
                s.push_back(d.at(at));
                at += 1;
            }
        }
        out.push_back(s);
    }
    *endIndex = rec + 1;
    return out;
}

TEST(SharedStrings, SplitAcrossContinueRecordsAndIndexedByExtsst) {
    // Texts of every width around the record limit: Latin-1, Chinese, a Chinese
    // text longer than one record, and empty text.
    std::vector<std::string> texts;
    for (int i = 0; i < 700; ++i) {
        texts.push_back(i % 3 == 0 ? "站点" + std::to_string(i) + std::string(i % 17, 'x')
                                   : "Point-é-" + std::to_string(i) + std::string(i % 29, 'y'));
    }
    std::string long_;
    for (int i = 0; i < 6000; ++i)
        long_ += "测";
    texts.push_back(long_);
    texts.push_back("");
    texts.push_back(std::string(9000, 'L'));
    biff::SharedStringTable sst;
    for (const auto& t : texts)
        sst.Add(t);
    sst.Add(texts[5]);  // a second use
    biff::RecordStream out;
    out.AddEmpty(0x0809);  // something before the SST, so offsets are not zero
    sst.Write(out);
    const auto records = ParseRecords(out.View());
    ASSERT_EQ(records[1].id, 0x00FC);
    EXPECT_EQ(Le32(records[1].data, 0), texts.size() + 1) << "total uses";
    EXPECT_EQ(Le32(records[1].data, 4), texts.size()) << "unique texts";
    std::size_t end = 0;
    const auto read = ReadSst(records, 1, &end);
    ASSERT_EQ(read.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        biff::BiffString expected = biff::MakeBiffString(texts[i]);
        EXPECT_EQ(read[i], expected.units) << "text " << i;
    }
    EXPECT_GT(end - 1, 3u) << "several CONTINUE records";
    for (const auto& r : records)
        EXPECT_LE(r.data.size(), 8224u);
    ASSERT_EQ(records[end].id, 0x00FF);
    // Every bucket points at the length field of its first text.
    const auto& ext = records[end].data;
    const std::uint16_t perBucket = Le16(ext, 0);
    const std::size_t buckets = (ext.size() - 2) / 8;
    EXPECT_EQ(buckets, (texts.size() + perBucket - 1) / perBucket);
    const auto stream = out.View();
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::uint32_t pos = Le32(ext, 2 + 8 * b);
        const std::uint16_t inRecord = Le16(ext, 6 + 8 * b);
        const biff::BiffString s = biff::MakeBiffString(texts[b * perBucket]);
        EXPECT_EQ(Le16(stream, pos), s.units.size()) << "bucket " << b;
        bool found = false;
        for (const auto& r : records)
            found = found || r.offset + inRecord == pos;
        EXPECT_TRUE(found) << "bucket " << b << " offset inside its record";
    }
}

TEST(FormulaTokens, EncodedAsTheFileReadsThem) {
    using V = std::vector<std::uint8_t>;
    struct Case {
        const char* text;
        std::vector<FormulaToken> tokens;
        V bytes;
    };
    const Case cases[] = {
        {"=A1+B1*2",
         {Ref(1, 1), Ref(1, 2), Num(2), Op(Kind::Mul), Op(Kind::Add)},
         {0x44, 0, 0, 0, 0xC0, 0x44, 0, 0, 1, 0xC0, 0x1E, 2, 0, 0x05, 0x03}},
        {"=SUM(H9:H10)",
         {Area(9, 8, 10, 8), Fn(FormulaFunction::Sum, 1)},
         {0x25, 8, 0, 9, 0, 7, 0xC0, 7, 0xC0, 0x42, 1, 4, 0}},
        {"=ROUND($A$1,2)",
         {Ref(1, 1, true), Num(2), Fn(FormulaFunction::Round, 2)},
         {0x44, 0, 0, 0, 0x00, 0x1E, 2, 0, 0x41, 27, 0}},
        {"=IF(A1>0,\"是\",B1)",
         {Ref(1, 1), Num(0), Op(Kind::Gt), Str("是"), Ref(1, 2), Fn(FormulaFunction::If, 3)},
         {0x44, 0,    0,    0, 0xC0, 0x1E, 0,    0,    0x0D, 0x17, 1, 1,
          0x2F, 0x66, 0x24, 0, 0,    1,    0xC0, 0x42, 3,    1,    0}},
        {"=-(A1)%",
         {Ref(1, 1), Op(Kind::Paren), Op(Kind::Neg), Op(Kind::Percent)},
         {0x44, 0, 0, 0, 0xC0, 0x15, 0x13, 0x14}},
        {"=ABS(-1.5)&\"m\"",
         {Num(1.5), Op(Kind::Neg), Fn(FormulaFunction::Abs, 1), Str("m"), Op(Kind::Concat)},
         {0x1F, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x13, 0x41, 24, 0, 0x17, 1, 0, 'm', 0x08}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(biff::EncodeFormula(c.tokens), c.bytes) << c.text;
    }
    // Formula text as the engine parses it, written as a spreadsheet writes it.
    const std::pair<const char*, V> parsed[] = {
        {"=SUM(H9:H10)", {0x25, 8, 0, 9, 0, 7, 0xC0, 7, 0xC0, 0x42, 1, 4, 0}},
        {"=-(B3)^2", {0x44, 2, 0, 1, 0xC0, 0x15, 0x13, 0x1E, 2, 0, 0x07}},
        {"=B9", {0x44, 8, 0, 1, 0xC0}},
        {"=H7-$H$3", {0x44, 6, 0, 7, 0xC0, 0x44, 2, 0, 7, 0x00, 0x04}},
    };
    for (const auto& [text, bytes] : parsed) {
        EXPECT_EQ(biff::EncodeFormula(ParseFormula(text)), bytes) << text;
    }
    FormulaToken refError;
    refError.kind = Kind::RefError;
    EXPECT_EQ(biff::EncodeFormula({refError}), (V{0x4A, 0, 0, 0, 0}));
    EXPECT_THROW(biff::EncodeFormula({Ref(1, 1), Op(Kind::Add)}), SheetError);
    EXPECT_THROW(biff::EncodeFormula({Str(std::string(256, 'a'))}), SheetError);
}

TEST(FormulaResults, CachedValuesOfEveryKind) {
    using V = std::vector<std::uint8_t>;
    auto bytes = [](const Value& v) {
        const auto r = biff::EncodeFormulaResult(v);
        return std::make_pair(V(r.bytes, r.bytes + 8), r.needsString);
    };
    EXPECT_EQ(bytes(1.5), std::make_pair(V{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, false));
    EXPECT_EQ(bytes(std::string("大")), std::make_pair(V{0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, true));
    EXPECT_EQ(bytes(std::string()), std::make_pair(V{3, 0, 0, 0, 0, 0, 0xFF, 0xFF}, false));
    EXPECT_EQ(bytes(true), std::make_pair(V{1, 0, 1, 0, 0, 0, 0xFF, 0xFF}, false));
    EXPECT_EQ(bytes(ErrorValue::Div0), std::make_pair(V{2, 0, 7, 0, 0, 0, 0xFF, 0xFF}, false));
}

WorkbookModel SmallBook() {
    WorkbookModel book;
    auto& a = AddSheet(book, "甲");
    auto& b = AddSheet(book, "乙");
    auto& c = AddSheet(book, "丙");
    CellFormat boxed;
    boxed.left = boxed.right = boxed.top = boxed.bottom = {LineStyle::Thin, std::nullopt};
    const FormatId box = book.formats.Intern(boxed);
    SetValue(a, 1, 1, std::string("标题"));
    SetValue(a, 2, 1, 1.5);
    SetValue(a, 2, 2, Value{}, box);  // formatted empty cells: B2 alone, D2:F2 together
    SetValue(a, 2, 4, Value{}, box);
    SetValue(a, 2, 5, Value{}, box);
    SetValue(a, 2, 6, Value{}, box);
    SetValue(a, 2, 8, Value{});  // plain empty cell: nothing written
    SetFormula(a, 3, 1, {Ref(2, 1), Str("m"), Op(Kind::Concat)}, std::string("1.5m"));
    SetValue(a, 40, 1, 1.23456);  // second row block; no exact RK form
    a.printTitleRows = std::make_pair(1, 3);
    b.printArea = CellArea{1, 1, 20, 5};
    SetValue(b, 1, 1, true);
    SetValue(c, 1, 1, ErrorValue::NA);
    book.activeSheet = 1;
    return book;
}

// Consecutive repeats folded, for comparing record order.
std::vector<std::uint16_t> Folded(const std::vector<Record>& rs, std::size_t from, std::size_t to) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = from; i < to; ++i) {
        if (out.empty() || out.back() != rs[i].id)
            out.push_back(rs[i].id);
    }
    return out;
}

TEST(WorkbookStream, GlobalsAndSheetsInTheDocumentedOrder) {
    WorkbookModel book = SmallBook();
    const auto records = WorkbookRecords(book);
    std::vector<std::size_t> bofs;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].id == 0x0809)
            bofs.push_back(i);
    ASSERT_EQ(bofs.size(), 4u);
    const std::vector<std::uint16_t> globals = {
        0x0809, 0x00E1, 0x00C1, 0x00E2, 0x005C, 0x0042, 0x0161, 0x013D, 0x0019, 0x0012, 0x0013,
        0x01AF, 0x01BC, 0x003D, 0x0040, 0x008D, 0x0022, 0x000E, 0x01B7, 0x00DA, 0x0031, 0x00E0,
        0x0293, 0x0160, 0x0085, 0x008C, 0x01AE, 0x0017, 0x0018, 0x00FC, 0x00FF, 0x000A};
    EXPECT_EQ(Folded(records, 0, bofs[1]), globals);
    const std::vector<std::uint16_t> sheet = {
        0x0809, 0x000D, 0x000C, 0x000F, 0x0011, 0x0010, 0x005F, 0x002A, 0x002B, 0x0082, 0x0080,
        0x0225, 0x0081, 0x0014, 0x0015, 0x0083, 0x0084, 0x0026, 0x0027, 0x0028, 0x0029, 0x00A1,
        0x0055, 0x0200,
        // row block 1: ROW x3, LABELSST, RK, BLANK, MULBLANK, FORMULA, STRING; block 2: ROW, NUMBER
        0x0208, 0x00FD, 0x027E, 0x0201, 0x00BE, 0x0006, 0x0207, 0x0208, 0x0203, 0x023E, 0x000A};
    EXPECT_EQ(Folded(records, bofs[1], bofs[2]), sheet);

    // BOUNDSHEET offsets point at each sheet's BOF; names in UTF-16.
    const auto bound = OfId(records, 0x0085);
    ASSERT_EQ(bound.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Le32(bound[i].data, 0), records[bofs[i + 1]].offset);
        EXPECT_EQ(Le16(records[bofs[i + 1]].data, 2), 0x0010) << "worksheet BOF";
        EXPECT_EQ(bound[i].data[6], 1) << "one character";
        EXPECT_EQ(bound[i].data[7], 1) << "UTF-16";
    }
    // Exactly one sheet selected, the one WINDOW1 names as active.
    const auto window1 = OfId(records, 0x003D);
    ASSERT_EQ(window1.size(), 1u);
    EXPECT_EQ(Le16(window1[0].data, 10), 1);
    EXPECT_EQ(Le16(window1[0].data, 14), 1) << "one sheet selected";
    const auto window2 = OfId(records, 0x023E);
    ASSERT_EQ(window2.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((Le16(window2[i].data, 0) & 0x0600) != 0, i == 1) << "sheet " << i;
    }
}

TEST(WorkbookStream, CellRecordsCarryTheirValuesAndFormats) {
    WorkbookModel book = SmallBook();
    const auto records = WorkbookRecords(book);
    const auto blank = OfId(records, 0x0201);
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_EQ(Le16(blank[0].data, 0), 1);
    EXPECT_EQ(Le16(blank[0].data, 2), 1);
    EXPECT_EQ(Le16(blank[0].data, 4), 16) << "the bordered format";
    const auto mul = OfId(records, 0x00BE);
    ASSERT_EQ(mul.size(), 1u);
    EXPECT_EQ(mul[0].data, (std::vector<std::uint8_t>{1, 0, 3, 0, 16, 0, 16, 0, 16, 0, 5, 0}));
    const auto rk = OfId(records, 0x027E);
    ASSERT_EQ(rk.size(), 1u);
    EXPECT_EQ(DecodeRk(Le32(rk[0].data, 6)), 1.5);
    const auto number = OfId(records, 0x0203);
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(LeF64(number[0].data, 6), 1.23456);
    const auto formula = OfId(records, 0x0006);
    ASSERT_EQ(formula.size(), 1u);
    EXPECT_EQ(Le16(formula[0].data, 14) & 0x0001, 0x0001)
        << "recalculated by readers that calculate";
    const auto str = OfId(records, 0x0207);
    ASSERT_EQ(str.size(), 1u);
    EXPECT_EQ(str[0].data, (std::vector<std::uint8_t>{4, 0, 0, '1', '.', '5', 'm'}));
    const auto boolerr = OfId(records, 0x0205);
    ASSERT_EQ(boolerr.size(), 2u);
    EXPECT_EQ(boolerr[0].data[6], 1);
    EXPECT_EQ(boolerr[0].data[7], 0) << "boolean";
    EXPECT_EQ(boolerr[1].data[6], 0x2A);
    EXPECT_EQ(boolerr[1].data[7], 1) << "error";
    // ROW records: row 2 spans A..F (colMac is one past the last).
    const auto rows = OfId(records, 0x0208);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(Le16(rows[1].data, 0), 1);
    EXPECT_EQ(Le16(rows[1].data, 2), 0);
    EXPECT_EQ(Le16(rows[1].data, 4), 6);
    const auto dims = OfId(records, 0x0200);
    EXPECT_EQ(Le32(dims[0].data, 0), 0u);
    EXPECT_EQ(Le32(dims[0].data, 4), 40u);
    EXPECT_EQ(Le16(dims[0].data, 10), 6);
}

TEST(WorkbookStream, PrintTitlesAndAreaAreBuiltInNamesThroughTheLinkTable) {
    WorkbookModel book = SmallBook();
    const auto records = WorkbookRecords(book);
    const auto supbook = OfId(records, 0x01AE);
    ASSERT_EQ(supbook.size(), 1u);
    EXPECT_EQ(supbook[0].data, (std::vector<std::uint8_t>{3, 0, 0x01, 0x04}));
    const auto ext = OfId(records, 0x0017);
    ASSERT_EQ(ext.size(), 1u);
    EXPECT_EQ(ext[0].data, (std::vector<std::uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0}));
    const auto names = OfId(records, 0x0018);
    ASSERT_EQ(names.size(), 2u);
    // Print_Area of sheet 2: A1:E20 through EXTERNSHEET entry 1.
    EXPECT_EQ(Le16(names[0].data, 0), 0x0020);
    EXPECT_EQ(Le16(names[0].data, 8), 2);
    EXPECT_EQ(names[0].data[15], 0x06);
    EXPECT_EQ(std::vector<std::uint8_t>(names[0].data.begin() + 16, names[0].data.end()),
              (std::vector<std::uint8_t>{0x3B, 1, 0, 0, 0, 19, 0, 0, 0, 4, 0}));
    // Print_Titles of sheet 1: rows 1-3, all columns.
    EXPECT_EQ(Le16(names[1].data, 8), 1);
    EXPECT_EQ(names[1].data[15], 0x07);
    EXPECT_EQ(std::vector<std::uint8_t>(names[1].data.begin() + 16, names[1].data.end()),
              (std::vector<std::uint8_t>{0x3B, 0, 0, 0, 0, 2, 0, 0, 0, 255, 0}));
}

TEST(WorkbookStream, MergesGoInRecordsOfAtMost1027Areas) {
    WorkbookModel book;
    auto& s = AddSheet(book, "Sheet1");
    for (int i = 0; i < 2500; ++i)
        s.merges.push_back(CellArea{i + 1, 1, i + 1, 3});
    s.merges.push_back(CellArea{5000, 1, 5000, 1});  // a single cell is no merge
    const auto merges = OfId(WorkbookRecords(book), 0x00E5);
    ASSERT_EQ(merges.size(), 3u);
    EXPECT_EQ(Le16(merges[0].data, 0), 1027);
    EXPECT_EQ(merges[0].data.size(), 2u + 1027 * 8);
    EXPECT_EQ(Le16(merges[1].data, 0), 1027);
    EXPECT_EQ(Le16(merges[2].data, 0), 446);
    // The last area: row 2500, columns A..C.
    EXPECT_EQ(Le16(merges[2].data, 2 + 445 * 8), 2499);
    EXPECT_EQ(Le16(merges[2].data, 2 + 445 * 8 + 6), 2);
}

TEST(WorkbookStream, PageSetupColumnsAndRows) {
    WorkbookModel book;
    auto& s = AddSheet(book, "Sheet1");
    s.pageSetup.landscape = true;
    s.pageSetup.fitToPage = true;
    s.pageSetup.fitWidth = 1;
    s.pageSetup.fitHeight = 0;
    s.pageSetup.paperSize = 8;
    s.pageSetup.header = "&C第&P页";
    s.columns.resize(3);
    s.columns[0].width256 = 3000;
    s.columns[1].width256 = 3000;
    s.columns[2].hidden = true;
    s.CellAt(2, 1).SetNumber(1.0);
    s.rows[1].heightTwips = 600;
    const auto records = WorkbookRecords(book);
    const auto setup = OfId(records, 0x00A1);
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(Le16(setup[0].data, 0), 8);
    EXPECT_EQ(Le16(setup[0].data, 6), 1);
    EXPECT_EQ(Le16(setup[0].data, 8), 0);
    EXPECT_EQ(Le16(setup[0].data, 10) & 0x0006, 0) << "landscape, settings valid";
    EXPECT_EQ(Le16(OfId(records, 0x0081)[0].data, 0) & 0x0100, 0x0100) << "fit to page";
    const auto header = OfId(records, 0x0014);
    EXPECT_EQ(header[0].data[2], 1) << "UTF-16 header text";
    const auto cols = OfId(records, 0x007D);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(Le16(cols[0].data, 0), 0);
    EXPECT_EQ(Le16(cols[0].data, 2), 1) << "A:B share one COLINFO";
    EXPECT_EQ(Le16(cols[0].data, 4), 3000);
    EXPECT_EQ(Le16(cols[1].data, 8) & 1, 1) << "C hidden";
    const auto rows = OfId(records, 0x0208);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Le16(rows[0].data, 6), 600);
    EXPECT_EQ(Le16(rows[0].data, 12) & 0x0040, 0x0040) << "height set by hand";
}

TEST(WorkbookStream, OnlyFormatsInUseBecomeXfRecords) {
    WorkbookModel book;
    auto& s = AddSheet(book, "Sheet1");
    // Many formats passed through on the way to the one kept, as repeated
    // formatting calls leave them in the table.
    for (int i = 0; i < 5000; ++i) {
        CellFormat f;
        f.font.heightTwips = 100 + i % 600;
        f.left.style = static_cast<LineStyle>(i % 14);
        book.formats.Intern(f);
    }
    CellFormat kept;
    kept.font.bold = true;
    SetValue(s, 1, 1, 1.0, book.formats.Intern(kept));
    const auto records = WorkbookRecords(book);
    EXPECT_EQ(OfId(records, 0x00E0).size(), 15u + 2)
        << "style XFs, the default cell XF, the one in use";
    EXPECT_EQ(OfId(records, 0x0031).size(), 5u);
}

TEST(WorkbookStream, ContainerHoldsTheWorkbookAndSummaryStreams) {
    WorkbookModel book = SmallBook();
    const auto v = ParseCompoundFile(EncodeWorkbook(book));
    std::vector<std::u16string> names;
    for (const auto& [name, data] : v.streams)
        names.push_back(name);
    const std::u16string control(1, u'\x05');
    EXPECT_EQ(names, (std::vector<std::u16string>{control + u"DocumentSummaryInformation",
                                                  control + u"SummaryInformation", u"Workbook"}));
    EXPECT_GE(v.streams.at(u"Workbook").size(), 4096u) << "never in the mini stream";
}

TEST(WorkbookStream, ListsLongerThanOneRecordGoOnInContinueRecords) {
    WorkbookModel book;
    for (int i = 0; i < 5000; ++i) {
        AddSheet(book, "S" + std::to_string(i)).printTitleRows = std::make_pair(1, 1);
    }
    const auto records = WorkbookRecords(book);
    for (const auto& r : records)
        ASSERT_LE(r.data.size(), 8224u);
    auto joined = [&](std::uint16_t id) {
        std::vector<std::uint8_t> data;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].id != id)
                continue;
            data = records[i].data;
            for (std::size_t k = i + 1; k < records.size() && records[k].id == 0x003C; ++k) {
                data.insert(data.end(), records[k].data.begin(), records[k].data.end());
            }
        }
        return data;
    };
    const auto tabs = joined(0x013D);
    ASSERT_EQ(tabs.size(), 2u * 5000);
    EXPECT_EQ(Le16(tabs, 2 * 4999), 5000);
    const auto ext = joined(0x0017);
    ASSERT_EQ(ext.size(), 2u + 6 * 5000);
    EXPECT_EQ(Le16(ext, 0), 5000);
    EXPECT_EQ(Le16(ext, 2 + 6 * 4999 + 2), 4999);
}

TEST(WorkbookStream, AnEmptyWorkbookIsAnError) {
    WorkbookModel book;
    EXPECT_THROW(EncodeWorkbook(book), SheetError);
}

}  // namespace
}  // namespace tarvo::sheet::xls
