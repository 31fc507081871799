// BIFF8 records, built by hand, read into the model: each test builds the
// records that a real workbook holds for one concern and checks the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "biff_builder.h"
#include "tarvo/sheet/sheet_error.h"
#include "tarvo/sheet/xls_file.h"

namespace tarvo::test {
namespace {

using namespace tarvo::sheet;

WorkbookModel Read(const std::vector<SheetSpec>& sheets, const Bytes& globals = {},
                   const std::vector<Bytes>& xfs = {}) {
    Bytes file = CompoundFile({{u"Workbook", Workbook(sheets, globals, xfs)}});
    return xls::DecodeWorkbook(file, "测试.xls");
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Value ValueAt(const WorksheetModel& s, int row, int col) {
    const Cell* c = s.FindCell(row, col);
    return c ? c->GetValue() : Value{};
}

bool Skipped(const WorkbookModel& b, std::string_view fragment) {
    return std::any_of(b.notCarriedOver.begin(), b.notCarriedOver.end(),
                       [&](const std::string& s) { return s.find(fragment) != std::string::npos; });
}

TEST(SharedStrings, ContinueSplitsRichRunsAndPhoneticBlocks) {
    // SST: "Alpha"; "ABCDE测量" whose characters switch from compressed to
    // UTF-16 at a CONTINUE; "水准点" with two formatting runs and a phonetic
    // block, both split by a further CONTINUE.
    Out sst;
    sst.u32(3).u32(3).str16(u"Alpha");
    sst.u16(7).u8(0).chars(u"ABCDE", false);
    Out cont1;
    cont1.u8(1).chars(u"测量", true);
    cont1.u16(3).u8(0x0D).u16(2).u32(12).chars(u"水准点", true);
    cont1.u16(0).u16(5);  // first run (the second continues below)
    Out cont2;
    cont2.u16(1).u16(6);  // second run
    for (int i = 0; i < 12; ++i)
        cont2.u8(0xA0 + i);  // phonetic block
    Bytes globals = Cat({Record(0x00FC, sst.b), Record(0x003C, cont1.b), Record(0x003C, cont2.b)});
    Bytes body = Cat({LabelSstCell(0, 0, 0), LabelSstCell(0, 1, 1), LabelSstCell(0, 2, 2)});
    WorkbookModel book = Read({{u"Sheet1", body}}, globals);
    const WorksheetModel& s = *book.sheets[0];
    EXPECT_EQ(ValueAt(s, 1, 1), Value(std::string("Alpha")));
    EXPECT_EQ(ValueAt(s, 1, 2), Value(std::string("ABCDE测量")));
    EXPECT_EQ(ValueAt(s, 1, 3), Value(std::string("水准点")));
    EXPECT_TRUE(Skipped(book, "部分文字的格式"));
}

TEST(SharedStrings, IndexOutsideTheTableIsCorruption) {
    Out sst;
    sst.u32(1).u32(1).str16(u"x");
    try {
        Read({{u"Sheet1", LabelSstCell(0, 0, 5)}}, Record(0x00FC, sst.b));
        FAIL();
    } catch (const SheetError& e) {
        EXPECT_NE(std::string(e.what()).find("“测试.xls”"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("损坏"), std::string::npos);
    }
}

TEST(CellRecords, NumbersTextsBooleansErrorsAndBlanks) {
    Out rkInt, rkCent, mulrk, boolean, error, mulblank, label;
    rkInt.u16(0).u16(0).u16(15).u32((1234u << 2) | 0x02);                              // 1234
    rkCent.u16(0).u16(1).u16(15).u32((static_cast<std::uint32_t>(-150) << 2) | 0x03);  // -1.5
    // 0.25 as a double keeps its top 30 bits only.
    mulrk.u16(1).u16(2).u16(15).u32(0x3FD00000).u16(15).u32((7u << 2) | 2).u16(3);
    boolean.u16(2).u16(0).u16(15).u8(1).u8(0);
    error.u16(2).u16(1).u16(15).u8(0x07).u8(1);
    mulblank.u16(3).u16(4).u16(16).u16(16).u16(16).u16(6);
    label.u16(4).u16(0).u16(15).str16(u"高差");
    Bytes body =
        Cat({Record(0x027E, rkInt.b), Record(0x027E, rkCent.b), Record(0x00BD, mulrk.b),
             Record(0x0205, boolean.b), Record(0x0205, error.b), Record(0x00BE, mulblank.b),
             Record(0x0204, label.b), NumberCell(5, 0, 1.0 / 3)});
    Bytes xf16 = XfBody(0, 2, false, 0x22);  // "0.00", centred
    WorkbookModel book = Read({{u"Sheet1", body}}, {}, {xf16});
    const WorksheetModel& s = *book.sheets[0];
    EXPECT_EQ(ValueAt(s, 1, 1), Value(1234.0));
    EXPECT_EQ(ValueAt(s, 1, 2), Value(-1.5));
    EXPECT_EQ(ValueAt(s, 2, 3), Value(0.25));
    EXPECT_EQ(ValueAt(s, 2, 4), Value(7.0));
    EXPECT_EQ(ValueAt(s, 3, 1), Value(true));
    EXPECT_EQ(ValueAt(s, 3, 2), Value(ErrorValue::Div0));
    EXPECT_EQ(ValueAt(s, 5, 1), Value(std::string("高差")));
    EXPECT_EQ(ValueAt(s, 6, 1), Value(1.0 / 3));
    for (int col = 5; col <= 7; ++col) {
        const Cell* c = s.FindCell(4, col);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsEmpty());
        EXPECT_EQ(book.formats.Get(c->format).numberFormat, "0.00");
        EXPECT_EQ(book.formats.Get(c->format).horizontal, HorizontalAlignment::Centre);
    }
}

TEST(CellFormatRecords, FontsNumberFormatsBordersFillAndPalette) {
    Out fmt;
    fmt.u16(164).str16(u"0.000\"米\"");
    Out palette;
    palette.u16(56);
    for (int i = 0; i < 56; ++i)
        palette.u8(i).u8(2 * i).u8(3 * i).u8(0);
    Bytes globals = Cat({Record(0x041E, fmt.b), Record(0x0092, palette.b)});
    // left thin, right medium, top thick, bottom hair in colour 10; solid fill 13.
    std::uint32_t border1 = 1 | (2 << 4) | (5 << 8) | (7 << 12) | (64u << 16) | (64u << 23);
    std::uint32_t border2 = 64 | (10 << 7) | (1u << 26);
    Bytes xf16 = XfBody(5, 164, false, 0x18 | 0x03, border1, border2, 13 | (64 << 7));
    Bytes xf17 = XfBody(1, 0x31, false, 0x02);  // built-in "@" without a FORMAT record
    Bytes body = Cat({NumberCell(0, 0, 1, 16), NumberCell(0, 1, 2, 17), NumberCell(0, 2, 3, 15)});
    WorkbookModel book = Read({{u"Sheet1", body}}, globals, {xf16, xf17});
    const WorksheetModel& s = *book.sheets[0];
    const CellFormat& f = book.formats.Get(s.FindCell(1, 1)->format);
    EXPECT_EQ(f.font.name, "黑体");  // file font index 5 is the fifth FONT record
    EXPECT_EQ(f.font.heightTwips, 280);
    EXPECT_TRUE(f.font.bold);
    EXPECT_FALSE(f.font.colour.has_value());
    EXPECT_EQ(f.numberFormat, "0.000\"米\"");
    EXPECT_EQ(f.horizontal, HorizontalAlignment::Right);
    EXPECT_EQ(f.vertical, VerticalAlignment::Centre);
    EXPECT_TRUE(f.wrapText);
    EXPECT_EQ(f.left, (BorderLine{LineStyle::Thin, std::nullopt}));
    EXPECT_EQ(f.right, (BorderLine{LineStyle::Medium, std::nullopt}));
    EXPECT_EQ(f.top, (BorderLine{LineStyle::Thick, std::nullopt}));
    EXPECT_EQ(f.bottom, (BorderLine{LineStyle::Hair, std::uint8_t{10}}));
    EXPECT_EQ(f.fill, std::optional<std::uint8_t>(13));
    EXPECT_EQ(book.formats.Get(s.FindCell(1, 2)->format).numberFormat, "@");
    EXPECT_EQ(book.formats.Get(s.FindCell(1, 2)->format).font.name, "Arial");
    // XF 15 is the workbook's default format: format 0 of the model.
    EXPECT_EQ(s.FindCell(1, 3)->format, 0u);
    EXPECT_EQ(book.formats.Get(0).font.name, "宋体");
    ASSERT_EQ(book.palette.size(), 56u);
    EXPECT_EQ(book.palette[3], 0x030609u);
}

std::string TextOfCell(const WorksheetModel& s, int row, int col) {
    const Cell* c = s.FindCell(row, col);
    if (!c || !c->HasFormula())
        return "(no formula)";
    return FormulaText(c->GetFormula()->tokens);
}

TEST(Formulas, TokenArraysBecomeFormulaText) {
    auto ref = [](Out& o, int row, int col, bool absolute = false) {
        o.u8(0x24).u16(row).u16(col | (absolute ? 0 : 0xC000));
    };
    Out mul;  // A1*2
    ref(mul, 0, 0);
    mul.u8(0x1E).u16(2).u8(0x05);
    Out sum;  // SUM($A$1:B2) via the function-with-arguments token
    sum.u8(0x25).u16(0).u16(1).u16(0).u16(1 | 0xC000).u8(0x22).u8(1).u16(4);
    Out attrSum;  // SUM(A1:A3) as Excel writes a one-argument SUM
    attrSum.u8(0x25).u16(0).u16(2).u16(0xC000).u16(0xC000).u8(0x19).u8(0x10).u16(0);
    Out cond;  // IF(A1>1,ROUND(A1,2),"低") with the jump attributes Excel adds
    ref(cond, 0, 0);
    cond.u8(0x1E).u16(1).u8(0x0D).u8(0x19).u8(0x02).u16(0);
    ref(cond, 0, 0);
    cond.u8(0x1E).u16(2).u8(0x41).u16(27).u8(0x19).u8(0x08).u16(0);
    cond.u8(0x17).u8(1).u8(1).u16(u'低').u8(0x19).u8(0x08).u16(3).u8(0x42).u8(3).u16(1);
    Out named;  // a defined name: outside the formula language
    named.u8(0x23).u16(1).u16(0);
    Out text;  // A1&"米", with its text result in the STRING record that follows
    ref(text, 0, 0);
    text.u8(0x17).u8(1).u8(1).u16(u'米').u8(0x08);
    Out stringResult;
    stringResult.str16(u"1.5米");
    Bytes body = Cat({NumberCell(0, 0, 1.5), FormulaCell(1, 0, mul.b, 3),
                      FormulaCell(1, 1, sum.b, 9), FormulaCell(1, 2, attrSum.b, 1.5),
                      FormulaCell(1, 3, cond.b, 1.5), FormulaCell(1, 4, named.b, 42),
                      FormulaCell(1, 5, text.b, 0, true), Record(0x0207, stringResult.b)});
    WorkbookModel book = Read({{u"Sheet1", body}});
    const WorksheetModel& s = *book.sheets[0];
    EXPECT_EQ(TextOfCell(s, 2, 1), "=A1*2");
    EXPECT_EQ(TextOfCell(s, 2, 2), "=SUM($A$1:B2)");
    EXPECT_EQ(TextOfCell(s, 2, 3), "=SUM(A1:A3)");
    EXPECT_EQ(TextOfCell(s, 2, 4), "=IF(A1>1,ROUND(A1,2),\"低\")");
    EXPECT_EQ(ValueAt(s, 2, 1), Value(3.0));
    EXPECT_EQ(s.FindCell(2, 1)->GetFormula()->cached, Value(3.0));
    // Outside the language: the cached result stays, the formula goes, and
    // the user is told.
    EXPECT_EQ(TextOfCell(s, 2, 5), "(no formula)");
    EXPECT_EQ(ValueAt(s, 2, 5), Value(42.0));
    EXPECT_TRUE(Skipped(book, "E2"));
    EXPECT_EQ(TextOfCell(s, 2, 6), "=A1&\"米\"");
    EXPECT_EQ(ValueAt(s, 2, 6), Value(std::string("1.5米")));
    EXPECT_EQ(s.FindCell(2, 6)->GetFormula()->cached, Value(std::string("1.5米")));
}

TEST(Formulas, LongTextResultContinuesInTheNextRecord) {
    // A STRING record split by CONTINUE: the rest restarts with its own
    // option byte, here switching from one byte per character to UTF-16.
    Out ref;
    ref.u8(0x24).u16(0).u16(0xC000);
    std::u16string head(3000, u'a');
    Out first;
    first.u16(3002).u8(0).chars(head, false);
    Out rest;
    rest.u8(1).chars(u"测量", true);
    Bytes body =
        Cat({FormulaCell(1, 0, ref.b, 0, true), Record(0x0207, first.b), Record(0x003C, rest.b)});
    WorkbookModel book = Read({{u"Sheet1", body}});
    const Cell* c = book.sheets[0]->FindCell(2, 1);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->HasFormula());
    EXPECT_EQ(c->GetValue(), Value(std::string(3000, 'a') + "测量"));
    EXPECT_EQ(c->GetFormula()->cached, c->GetValue());
}

TEST(Containers, TheSameWorkbookReadsFromEitherSectorSize) {
    Out sst;
    sst.u32(1).u32(1).str16(u"后视");
    Bytes stream = Workbook({{u"Sheet1", Cat({LabelSstCell(0, 0, 0), NumberCell(5, 3, 2.5)})}},
                            Record(0x00FC, sst.b));
    for (int shift : {9, 12}) {
        WorkbookModel book =
            xls::DecodeWorkbook(CompoundFile({{u"Workbook", stream}}, {shift, true}), "t.xls");
        const WorksheetModel& s = *book.sheets[0];
        EXPECT_EQ(ValueAt(s, 1, 1), Value(std::string("后视"))) << shift;
        EXPECT_EQ(ValueAt(s, 6, 4), Value(2.5)) << shift;
    }
}

TEST(Formulas, SharedFormulasResolveAgainstEachCell) {
    // B3:B5 share "=A2*10" written relative: row offset -1, same column - 1.
    Out exp;
    exp.u8(0x01).u16(2).u16(1);
    Out shared;
    shared.u16(2).u16(4).u8(1).u8(1).u8(0).u8(3);
    Out rgce;
    rgce.u8(0x2C).u16(0xFFFF).u16(0xFF | 0xC000).u8(0x1E).u16(10).u8(0x05);
    shared.u16(static_cast<unsigned>(rgce.b.size())).raw(rgce.b);
    Bytes body = Cat({FormulaCell(2, 1, exp.b, 10), Record(0x04BC, shared.b),
                      FormulaCell(3, 1, exp.b, 20), FormulaCell(4, 1, exp.b, 30)});
    WorkbookModel book = Read({{u"Sheet1", body}});
    const WorksheetModel& s = *book.sheets[0];
    EXPECT_EQ(TextOfCell(s, 3, 2), "=A2*10");
    EXPECT_EQ(TextOfCell(s, 4, 2), "=A3*10");
    EXPECT_EQ(TextOfCell(s, 5, 2), "=A4*10");
    EXPECT_EQ(ValueAt(s, 5, 2), Value(30.0));
    EXPECT_TRUE(book.notCarriedOver.empty());
}

TEST(SheetRecords, SizesMergesPageSetupNamesAndWindows) {
    Out merged;
    merged.u16(2).u16(0).u16(1).u16(0).u16(3).u16(4).u16(4).u16(2).u16(5);
    Out col;
    col.u16(1).u16(3).u16(3000).u16(15).u16(0x0001).u16(0);
    Out row;
    row.u16(4).u16(0).u16(4).u16(600).u16(0).u16(0).u32(0x0100 | 0x40 | 0x20);
    Out defRow;
    defRow.u16(0).u16(300);
    Out setup;
    setup.u16(8).u16(80).u16(1).u16(1).u16(2).u16(0).u16(600).u16(600).f64(0.4).f64(0.3).u16(2);
    Out header;
    header.str16(u"&C第&P页");
    Out window2;
    window2.u16(0x06B4).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u16(0).u16(0);
    Bytes body1 = Cat({Record(0x0225, defRow.b), Record(0x0055, Out().u16(10).b),
                       Record(0x0014, header.b), Record(0x0015, {}), Record(0x0083, Out().u16(1).b),
                       Record(0x0026, Out().f64(0.5).b), Record(0x0029, Out().f64(1.25).b),
                       Record(0x00A1, setup.b), Record(0x0081, Out().u16(0x04C1 | 0x0100).b),
                       Record(0x002B, Out().u16(1).b), Record(0x007D, col.b), Record(0x0208, row.b),
                       NumberCell(0, 0, 1), Record(0x023E, window2.b),
                       Record(0x00A0, Out().u16(3).u16(4).b), Record(0x00E5, merged.b)});
    auto name = [](unsigned code, int sheet, int r1, int r2, int c1, int c2) {
        Out rgce;
        rgce.u8(0x3B).u16(0).u16(r1).u16(r2).u16(c1).u16(c2);
        Out n;
        n.u16(0x0020).u8(0).u8(1).u16(static_cast<unsigned>(rgce.b.size())).u16(0).u16(sheet);
        n.u32(0).u8(0).u8(code).raw(rgce.b);
        return Record(0x0018, n.b);
    };
    Out window1;
    window1.u16(0).u16(0).u16(1000).u16(1000).u16(0x38).u16(1).u16(0).u16(1).u16(600);
    Bytes globals =
        Cat({Record(0x003D, window1.b), name(0x07, 2, 0, 2, 0, 255), name(0x06, 2, 0, 39, 0, 7)});
    // Without printer settings (fNoPls) paper and scale are not the file's,
    // but the orientation still is.
    Out noPrinter;
    noPrinter.u16(8).u16(50).u16(1).u16(1).u16(1).u16(0x0004).u16(0).u16(0).f64(0.5).f64(0.5).u16(
        0);
    WorkbookModel book = Read({{u"封面", Record(0x00A1, noPrinter.b)}, {u"记录", body1}}, globals);
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.activeSheet, 1);
    const WorksheetModel& s = *book.sheets[1];
    EXPECT_EQ(s.name, "记录");
    EXPECT_EQ(s.merges, (std::vector<CellArea>{{1, 1, 2, 4}, {5, 3, 5, 6}}));
    EXPECT_EQ(s.defaultRowHeightTwips, 300);
    EXPECT_EQ(s.defaultColumnWidthChars, 10);
    ASSERT_GE(s.columns.size(), 4u);
    EXPECT_FALSE(s.columns[0].width256.has_value());
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(s.columns[c].width256, 3000);
        EXPECT_TRUE(s.columns[c].hidden);
    }
    ASSERT_GE(s.rows.size(), 5u);
    EXPECT_EQ(s.rows[4].heightTwips, 600);
    EXPECT_TRUE(s.rows[4].hidden);
    EXPECT_FALSE(s.rows[0].heightTwips.has_value());
    const PageSetup& p = s.pageSetup;
    EXPECT_EQ(p.paperSize, 8);
    EXPECT_TRUE(p.landscape);
    EXPECT_EQ(p.scalePercent, 80);
    EXPECT_TRUE(p.fitToPage);
    EXPECT_EQ(p.fitWidth, 1);
    EXPECT_EQ(p.fitHeight, 2);
    EXPECT_EQ(p.copies, 2);
    EXPECT_DOUBLE_EQ(p.leftMargin, 0.5);
    EXPECT_DOUBLE_EQ(p.rightMargin, 0.75);
    EXPECT_DOUBLE_EQ(p.bottomMargin, 1.25);
    EXPECT_DOUBLE_EQ(p.headerMargin, 0.4);
    EXPECT_DOUBLE_EQ(p.footerMargin, 0.3);
    EXPECT_EQ(p.header, "&C第&P页");
    EXPECT_EQ(p.footer, "");
    EXPECT_TRUE(p.centreHorizontally);
    EXPECT_FALSE(p.centreVertically);
    EXPECT_TRUE(p.printGridlines);
    EXPECT_FALSE(s.showGridlines);
    EXPECT_EQ(s.zoomPercent, 75);
    EXPECT_EQ(s.printTitleRows, (std::pair<int, int>{1, 3}));
    EXPECT_EQ(s.printArea, (CellArea{1, 1, 40, 8}));
    EXPECT_FALSE(book.sheets[0]->printArea.has_value());
    EXPECT_EQ(book.sheets[0]->pageSetup.paperSize, 9);
    EXPECT_EQ(book.sheets[0]->pageSetup.scalePercent, 100);
    EXPECT_TRUE(book.sheets[0]->pageSetup.landscape);
}

TEST(SkippedParts, EveryDroppedPartIsNamed) {
    Out picture;
    picture.u16(0x15).u16(0x12).u16(0x08).u16(1).u16(0);
    for (int i = 0; i < 12; ++i)
        picture.u8(0);
    Bytes embeddedChart = Cat({Record(0x0809, Out().u16(0x0600).u16(0x0020).u32(0).u32(0).u32(0).b),
                               Record(0x1002, Bytes(16, 0)), Record(0x000A, {})});
    Bytes body = Cat({NumberCell(0, 0, 1), Record(0x005D, picture.b), Record(0x001C, Bytes(12, 0)),
                      Record(0x01B2, Bytes(18, 0)), Record(0x01B0, Bytes(24, 0)), embeddedChart,
                      NumberCell(1, 0, 2)});
    SheetSpec chartSheet{u"图表1", {}, 2, 0x0020};
    SheetSpec hidden{u"备用", {}, 0, 0x0010, 1};
    WorkbookModel book = Read({{u"数据", body}, chartSheet, hidden});
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(ValueAt(*book.sheets[0], 2, 1), Value(2.0))
        << "records after an embedded chart are read";
    for (const char* part : {"工作表“数据”的图片", "工作表“数据”的批注", "工作表“数据”的数据有效性",
                             "工作表“数据”的条件格式", "工作表“数据”的图表", "图表工作表“图表1”",
                             "工作表“备用”的隐藏状态"}) {
        EXPECT_TRUE(Skipped(book, part)) << part;
    }
}

TEST(SkippedParts, WhatTheModelCannotHoldAsWrittenIsRepairedAndNamed) {
    // Records a reader may meet that break a rule of the model; each is
    // brought within the rules, and the note names the cell and the change.
    auto label = [](int row, int col, const std::u16string& text) {
        return Record(0x0204, Out().u16(row).u16(col).u16(15).str16(text).b);
    };
    const std::u16string longText(40000, u'a');  // one byte a character: fits one record
    const Bytes body =
        Cat({FormulaCell(0, 0, Out().u8(0x1E).u16(7).b, 7), NumberCell(0, 0, 2),  // A1 twice
             NumberCell(1, 0, std::numeric_limits<double>::quiet_NaN()),          // A2
             NumberCell(2, 0, 3, 200),                                            // A3: no XF 200
             NumberCell(3, 0, 4, 16),                                             // A4: no font 50
             label(4, 0, longText),
             Record(0x0205, Out().u16(5).u16(0).u16(15).u8(0x33).u8(1).b),  // A6: error 0x33 // A5
             Record(0x0026, Out().f64(-1).b),                               // left margin
             Record(0x0029, Out().f64(std::numeric_limits<double>::infinity()).b)});
    WorkbookModel book = Read({{u"数据", body}}, {}, {XfBody(50, 0, false, 0x20)});
    const WorksheetModel& s = *book.sheets[0];

    EXPECT_EQ(ValueAt(s, 1, 1), Value(2.0));
    EXPECT_FALSE(s.FindCell(1, 1)->HasFormula()) << "the later record replaces the formula";
    EXPECT_EQ(ValueAt(s, 2, 1), Value(ErrorValue::Num));
    EXPECT_EQ(s.FindCell(3, 1)->format, 0u);
    EXPECT_EQ(ValueAt(s, 5, 1), Value(std::string(32767, 'a')));
    EXPECT_EQ(ValueAt(s, 6, 1), Value(ErrorValue::NA));
    EXPECT_EQ(s.pageSetup.leftMargin, PageSetup{}.leftMargin);
    EXPECT_EQ(s.pageSetup.bottomMargin, PageSetup{}.bottomMargin);
    for (const char* part :
         {"工作表“数据”的单元格 A1 的重复记录中较早的内容", "工作表“数据”的单元格 A2 的无效数值",
          "编号为 200 的单元格格式", "编号为 50 的字体",
          "工作表“数据”的单元格 A5 中第 32767 个字符以后的文字", "工作表“数据”的页边距中的无效值",
          "工作表“数据”的单元格 A6 中本程序不认识的错误值"}) {
        EXPECT_TRUE(Skipped(book, part)) << part;
    }
}

TEST(FileProperties, TitleComesFromTheSummaryInformation) {
    // A property set with the code page and a UTF-16 title.
    Out section;
    section.u32(0).u32(2).u32(1).u32(24).u32(2).u32(32);
    section.u32(2).u16(1200).u16(0);
    section.u32(31).u32(5).chars(u"水准记录", true).u16(0).u16(0);
    Out stream;
    stream.u16(0xFFFE).u16(0).u32(0x00020006);
    for (int i = 0; i < 16; ++i)
        stream.u8(0);
    stream.u32(1);
    for (int i = 0; i < 16; ++i)
        stream.u8(i);
    stream.u32(48).raw(section.b);
    Bytes file = CompoundFile(
        {{u"Workbook", Workbook({{u"Sheet1", {}}})}, {u"\x05SummaryInformation", stream.b}});
    EXPECT_EQ(xls::DecodeWorkbook(file, "t.xls").title, "水准记录");
    // A damaged property set costs the title, not the workbook.
    Bytes damaged = CompoundFile(
        {{u"Workbook", Workbook({{u"Sheet1", {}}})}, {u"\x05SummaryInformation", Bytes(30, 0xFF)}});
    EXPECT_EQ(xls::DecodeWorkbook(damaged, "t.xls").title, "");
}

}  // namespace
}  // namespace tarvo::test
