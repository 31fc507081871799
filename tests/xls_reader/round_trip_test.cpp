// Our own files: random models written by the writer read back as the same
// model, with nothing reported as left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tarvo/sheet/formula.h"
#include "tarvo/sheet/xls_file.h"

namespace tarvo::test {
namespace {

using namespace tarvo::sheet;

class RandomModel {
  public:
    explicit RandomModel(unsigned seed) : rng_(seed) {}

    WorkbookModel Make() {
        WorkbookModel book;
        const int sheets = Int(1, 3);
        for (int i = 0; i < sheets; ++i)
            book.sheets.push_back(Sheet(book, i));
        book.activeSheet = Int(0, sheets - 1);
        if (Chance(0.5)) {
            for (int i = 0; i < 56; ++i)
                book.palette.push_back(static_cast<std::uint32_t>(rng_() & 0xFFFFFF));
        }
        book.title = Chance(0.5) ? "水准测量报表 " + std::to_string(Int(1, 99)) : "";
        return book;
    }

  private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[Int(0, static_cast<int>(v.size()) - 1)];
    }

    ColourIndex Colour() {
        if (Chance(0.5))
            return std::nullopt;
        return static_cast<std::uint8_t>(Int(8, 63));
    }

    CellFormat Format() {
        CellFormat f;
        f.font.name =
            Pick<std::string>({"宋体", "黑体", "Arial", "Times New Roman", "仿宋_GB2312"});
        f.font.heightTwips = 20 * Int(6, 24);
        f.font.bold = Chance(0.3);
        f.font.italic = Chance(0.2);
        f.font.strikeout = Chance(0.1);
        f.font.underline = static_cast<FontFormat::Underline>(Int(0, 4));
        f.font.colour = Colour();
        f.numberFormat = Pick<std::string>({"General", "0", "0.00", "0.0", "0.00000", "#,##0.00",
                                            "0%", "@", "yyyy\"年\"m\"月\"d\"日\"", "0.000\"m\""});
        f.horizontal = static_cast<HorizontalAlignment>(Int(0, 6));
        f.vertical = static_cast<VerticalAlignment>(Int(0, 3));
        f.wrapText = Chance(0.3);
        for (BorderLine* line : {&f.left, &f.right, &f.top, &f.bottom}) {
            line->style = static_cast<LineStyle>(Chance(0.5) ? 0 : Int(1, 13));
            if (line->style != LineStyle::None)
                line->colour = Colour();
        }
        if (Chance(0.2))
            f.fill = static_cast<std::uint8_t>(Int(8, 63));
        f.locked = Chance(0.8);
        return f;
    }

    Value RandomValue() {
        switch (Int(0, 5)) {
            case 0:
                return static_cast<double>(Int(-100000, 100000));
            case 1:
                return std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
            case 2:
                return Pick<std::string>({"测站", "后视", "前视", "高差中数", "Σ",
                                          std::string(300, 'x'), "line\nbreak",
                                          "水准点 BM" + std::to_string(Int(1, 9))});
            case 3:
                return Chance(0.5);
            case 4:
                return Pick<ErrorValue>({ErrorValue::Div0, ErrorValue::NA, ErrorValue::Value});
            default:
                return std::monostate{};
        }
    }

    std::unique_ptr<WorksheetModel> Sheet(WorkbookModel& book, int index) {
        auto s = std::make_unique<WorksheetModel>();
        s->name = index == 0 ? "sheet1" : "记录" + std::to_string(index);
        const int rows = Int(1, 30), cols = Int(1, 10);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= cols; ++c) {
                if (Chance(0.4))
                    continue;
                Cell& cell = s->CellAt(r, c);
                cell.SetValue(RandomValue());
                if (Chance(0.5))
                    cell.format = book.formats.Intern(Format());
            }
        }
        const std::vector<std::string> formulas = {
            "=A1+B1*2",      "=SUM(A1:B3)",       "=IF(A1>1,ROUND(A1,2),\"低\")",
            "=ABS(-$A$1)",   "=AVERAGE(A1:A3,2)", "=MAX(A1:C2)-MIN($B$1:B2)",
            "=COUNT(A1:A9)", "=(A1+1)*2%",        "=A1&\"米\"",
            "=1/0",          "=A1<>B1",
        };
        for (int k = Int(0, 5); k > 0; --k) {
            Cell& cell = s->CellAt(Int(1, rows + 2), Int(1, cols + 2));
            auto formula = std::make_shared<Formula>();
            formula->tokens = ParseFormula(Pick(formulas));
            cell.SetFormula(std::move(formula));
        }
        // Merges in separate row bands, so they never overlap.
        for (int r = 1; r + 2 <= rows + 5; r += 4) {
            if (!Chance(0.5))
                continue;
            int c = Int(1, 6);
            s->merges.push_back({r, c, r + Int(0, 2), c + Int(1, 3)});
        }
        s->columns.resize(Int(0, 12));
        for (ColumnInfo& col : s->columns) {
            if (Chance(0.6))
                col.width256 = Int(256, 20000);
            col.hidden = Chance(0.1);
        }
        s->defaultRowHeightTwips = Int(200, 400);
        s->defaultColumnWidthChars = Int(5, 15);
        for (int r = 1; r <= rows; ++r) {
            if (!Chance(0.3))
                continue;
            if (s->rows.size() < static_cast<std::size_t>(r))
                s->rows.resize(r);
            s->rows[r - 1].heightTwips = Int(200, 1200);
            s->rows[r - 1].hidden = Chance(0.1);
        }
        PageSetup& p = s->pageSetup;
        p.paperSize = Pick<int>({9, 8, 11, 1});
        p.landscape = Chance(0.5);
        p.scalePercent = Int(10, 400);
        p.fitToPage = Chance(0.5);
        p.fitWidth = Int(0, 3);
        p.fitHeight = Int(0, 3);
        p.leftMargin = Int(0, 40) * 0.05;
        p.rightMargin = Int(0, 40) * 0.05;
        p.topMargin = Int(0, 40) * 0.05;
        p.bottomMargin = Int(0, 40) * 0.05;
        p.headerMargin = Int(0, 20) * 0.05;
        p.footerMargin = Int(0, 20) * 0.05;
        p.header = Chance(0.5) ? "&C水准测量记录" : "";
        p.footer = Chance(0.5) ? "&C第 &P 页，共 &N 页" : "";
        p.centreHorizontally = Chance(0.5);
        p.centreVertically = Chance(0.5);
        p.printGridlines = Chance(0.5);
        p.printHeadings = Chance(0.5);
        p.copies = Int(1, 3);
        if (Chance(0.5)) {
            int first = Int(1, 5);
            s->printTitleRows = std::make_pair(first, first + Int(0, 3));
        }
        if (Chance(0.5))
            s->printArea = CellArea{1, 1, Int(1, 60), Int(1, 12)};
        s->showGridlines = Chance(0.5);
        s->zoomPercent = Int(10, 400);
        return s;
    }

    std::mt19937 rng_;
};

// Compares what the reader gives with what was written, field by field, so
// a failure names the part that differs.
void ExpectSameSheet(const WorkbookModel& want, const WorksheetModel& w,
                     const WorkbookModel& gotBook, const WorksheetModel& g) {
    SCOPED_TRACE("sheet " + w.name);
    EXPECT_EQ(g.name, w.name);
    const int rows = static_cast<int>(std::max(w.rows.size(), g.rows.size()));
    for (int r = 1; r <= rows; ++r) {
        const Row* wr = r <= static_cast<int>(w.rows.size()) ? &w.rows[r - 1] : nullptr;
        const Row* gr = r <= static_cast<int>(g.rows.size()) ? &g.rows[r - 1] : nullptr;
        EXPECT_EQ(gr ? gr->heightTwips : std::nullopt, wr ? wr->heightTwips : std::nullopt)
            << "row " << r;
        EXPECT_EQ(gr && gr->hidden, wr && wr->hidden) << "row " << r;
        const int cols =
            static_cast<int>(std::max(wr ? wr->cells.size() : 0, gr ? gr->cells.size() : 0));
        for (int c = 1; c <= cols; ++c) {
            const Cell* wc = w.FindCell(r, c);
            const Cell* gc = g.FindCell(r, c);
            const Cell empty;
            if (!wc)
                wc = &empty;
            if (!gc)
                gc = &empty;
            std::string at = AddressText(CellRef{r, c});
            EXPECT_EQ(gc->GetValue(), wc->GetValue()) << at;
            EXPECT_EQ(gotBook.formats.Get(gc->format), want.formats.Get(wc->format)) << at;
            ASSERT_EQ(gc->HasFormula(), wc->HasFormula()) << at;
            if (wc->HasFormula()) {
                EXPECT_EQ(FormulaText(gc->GetFormula()->tokens),
                          FormulaText(wc->GetFormula()->tokens))
                    << at;
                EXPECT_EQ(gc->GetFormula()->cached, wc->GetFormula()->cached) << at;
            }
        }
    }
    auto sorted = [](std::vector<CellArea> v) {
        std::sort(v.begin(), v.end(), [](const CellArea& a, const CellArea& b) {
            return std::tie(a.firstRow, a.firstColumn) < std::tie(b.firstRow, b.firstColumn);
        });
        return v;
    };
    EXPECT_EQ(sorted(g.merges), sorted(w.merges));
    for (std::size_t c = 0; c < std::max(w.columns.size(), g.columns.size()); ++c) {
        ColumnInfo wc = c < w.columns.size() ? w.columns[c] : ColumnInfo{};
        ColumnInfo gc = c < g.columns.size() ? g.columns[c] : ColumnInfo{};
        EXPECT_EQ(gc.width256, wc.width256) << "column " << c + 1;
        EXPECT_EQ(gc.hidden, wc.hidden) << "column " << c + 1;
    }
    EXPECT_EQ(g.defaultRowHeightTwips, w.defaultRowHeightTwips);
    EXPECT_EQ(g.defaultColumnWidthChars, w.defaultColumnWidthChars);
    EXPECT_EQ(g.pageSetup, w.pageSetup);
    EXPECT_EQ(g.printTitleRows, w.printTitleRows);
    EXPECT_EQ(g.printArea, w.printArea);
    EXPECT_EQ(g.showGridlines, w.showGridlines);
    EXPECT_EQ(g.zoomPercent, w.zoomPercent);
}

class RoundTrip : public ::testing::TestWithParam<unsigned> {};

TEST_P(RoundTrip, WrittenModelReadsBackTheSame) {
    WorkbookModel book = RandomModel(GetParam()).Make();
    std::vector<std::uint8_t> file = xls::EncodeWorkbook(book);  // recalculates first
    WorkbookModel got = xls::DecodeWorkbook(file, "往返.xls");
    EXPECT_TRUE(got.notCarriedOver.empty()) << got.notCarriedOver.front();
    ASSERT_EQ(got.sheets.size(), book.sheets.size());
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        ExpectSameSheet(book, *book.sheets[i], got, *got.sheets[i]);
    EXPECT_EQ(got.formats.Get(0), book.formats.Get(0));
    EXPECT_EQ(got.palette, book.palette);
    EXPECT_EQ(got.activeSheet, book.activeSheet);
    EXPECT_EQ(got.title, book.title);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip, ::testing::Range(1u, 13u));

}  // namespace
}  // namespace tarvo::test
