// The formula language: parsing, formula text, evaluation and errors.
#include <gtest/gtest.h>

#include "sheet_test_support.h"

namespace tarvo::sheet {
namespace {

using testing::Engine;

TEST(FormulaText, ReadsBackAsWritten) {
    const struct {
        const char* written;
        const char* reads;
    } cases[] = {
        {"=SUM(H9:H10)", "=SUM(H9:H10)"},
        {"=sum(h9:h7)", "=SUM(H7:H9)"},  // reversed area normalised
        {"=B9", "=B9"},
        {"=$A$1+B$2*$C3", "=$A$1+B$2*$C3"},
        {"=(1+2)*3", "=(1+2)*3"},
        {"= 1 + 2 ", "=1+2"},
        {"=-A1^2", "=-A1^2"},
        {"=A1&\"x\"\"y\"", "=A1&\"x\"\"y\""},
        {"=IF(A1>=0.5,\"高\",\"低\")", "=IF(A1>=0.5,\"高\",\"低\")"},
        {"=ROUND(A1,2)<>ABS(-3)", "=ROUND(A1,2)<>ABS(-3)"},
        {"=AVERAGE(A1:B2,5,TRUE)", "=AVERAGE(A1:B2,5,TRUE)"},
        {"=IF(A1,,1)", "=IF(A1,,1)"},
        {"=50%", "=50%"},
        {"=#N/A", "=#N/A"},
        {"=B2:A1", "=A1:B2"},
        {"=$B$9:A1", "=A1:$B$9"},
        {"SUM(1,2)", "=SUM(1,2)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormulaText(ParseFormula(c.written)), c.reads) << c.written;
    }
}

TEST(FormulaText, AddsParenthesesTheTokensNeed) {
    // (1+2)*3 without a Paren token, as a file may hold it.
    std::vector<FormulaToken> tokens = ParseFormula("=1+2*3");
    std::vector<FormulaToken> noParen = ParseFormula("=(1+2)*3");
    std::erase_if(noParen,
                  [](const FormulaToken& t) { return t.kind == FormulaToken::Kind::Paren; });
    EXPECT_EQ(FormulaText(tokens), "=1+2*3");
    EXPECT_EQ(FormulaText(noParen), "=(1+2)*3");
}

TEST(FormulaParse, SyntaxErrorsFail) {
    for (const char* text :
         {"=", "=1+", "=SUM(1", "=(1", "=1)", "=FOO(1)", "=\"abc", "=A0", "=IW1", "=A65537",
          "=A1:", "=SUM(1;2)", "=ROUND(1)", "=ABS(1,2)", "=1 2", "=@", "=#BAD!"}) {
        EXPECT_THROW(ParseFormula(text), SheetError) << text;
    }
    std::string deep = "=" + std::string(100, '(') + "1" + std::string(100, ')');
    EXPECT_THROW(ParseFormula(deep), SheetError);
}

TEST(FormulaEvaluation, ResultsAsASpreadsheetGivesThem) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.SetCell(1, 1, 2.0);                      // A1 2
    cells.SetCell(2, 1, std::string("0.500000"));  // A2 0.5 (typed number)
    cells.SetCell(3, 1, std::string("前视"));      // A3 text
    cells.SetCell(4, 1, 0);                        // A4 0
    cells.SetCell(5, 1, std::string("0123"));      // A5 text "0123"
    const struct {
        const char* formula;
        const char* shown;
    } cases[] = {
        {"=A1+A2", "2.5"},
        {"=B9", "0"},  // empty cell
        {"=B9+1", "1"},
        {"=A3", "前视"},
        {"=A3&\"-\"&A1", "前视-2"},
        {"=SUM(A1:A5)", "2.5"},  // texts skipped
        {"=SUM(A1:A5,\"3\")", "5.5"},
        {"=SUM(A1,\"x\")", "#VALUE!"},
        {"=A3+1", "#VALUE!"},
        {"=A5+1", "124"},  // a text used in arithmetic still reads as a number
        {"=\"+1.5\"+1", "2.5"},
        {"=\".5\"*2", "1"},
        {"=\"1,5\"+1", "#VALUE!"},  // a decimal comma never, whatever the locale
        {"=\"1e-400\"+1", "1"},     // too small for a double: zero
        {"=\"1e400\"+1", "#VALUE!"},
        {"=\"0x10\"+1", "#VALUE!"},
        {"=\"+-1\"+1", "#VALUE!"},
        {"=A1/A4", "#DIV/0!"},
        {"=(A1/A4)+1", "#DIV/0!"},
        {"=SUM(A1,1/0)", "#DIV/0!"},
        {"=AVERAGE(A1:A4)", "0.8333333333"},
        {"=AVERAGE(B1:B3)", "#DIV/0!"},
        {"=COUNT(A1:A5,B1)", "3"},
        {"=MIN(A1:A4)", "0"},
        {"=MAX(A1:A5)", "2"},
        {"=MAX(B1:B5)", "0"},
        {"=ABS(-A1)", "2"},
        {"=ROUND(2.675,2)", "2.68"},
        {"=ROUND(-2.5,0)", "-3"},
        {"=ROUND(1234.5,-2)", "1200"},
        {"=IF(A1>1,\"大\",\"小\")", "大"},
        {"=IF(A4,1)", "FALSE"},
        {"=IF(A3,1,2)", "#VALUE!"},
        {"=-2^2", "4"},
        {"=2^3^2", "64"},
        {"=0^0", "#NUM!"},
        {"=10%", "0.1"},
        {"=\"abc\"=\"ABC\"", "TRUE"},
        {"=1<\"a\"", "TRUE"},
        {"=B9=0", "TRUE"},
        {"=B9=\"\"", "TRUE"},
        {"=#N/A+1", "#N/A"},
        {"=1/3*3=1", "TRUE"},
        {"=A1:A2", "#VALUE!"},
    };
    int row = 1;
    for (const auto& c : cases) {
        cells.GetCell(row, 3).SetFormula(c.formula);
        EXPECT_EQ(e.Text(row, 3), c.shown) << c.formula;
        ++row;
    }
}

TEST(FormulaEvaluation, FollowsChangedInputs) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.GetRange("I10", "I10").SetFormula("=SUM(H9:H10)");
    cells.GetRange("I10", "I10").SetNumberFormat("0.0000");
    EXPECT_EQ(e.Text(10, 9), "0.0000");
    cells.SetCell(10, 8, 0.12345);
    EXPECT_EQ(e.Text(10, 9), "0.1235");
    cells.SetCell(9, 8, std::string("1"));
    EXPECT_EQ(e.Text(10, 9), "1.1235");
    e.book.Model().Recalculate();
    EXPECT_EQ(std::get<double>(e.Find(10, 9)->GetValue()), 1.12345);
    EXPECT_EQ(std::get<double>(e.Find(10, 9)->GetFormula()->cached), 1.12345);
}

TEST(FormulaEvaluation, FormulaOverARangeFollowsEachCell) {
    Engine e;
    Range cells = e.sheet.GetCells();
    for (int row = 1; row <= 3; ++row) {
        cells.SetCell(row, 1, row);
    }
    e.sheet.GetRange("B1", "C3").SetFormula("=A1*$A$1+SUM($A$1:A1)");
    EXPECT_EQ(e.FormulaAt(3, 2), "=A3*$A$1+SUM($A$1:A3)");
    EXPECT_EQ(e.FormulaAt(2, 3), "=B2*$A$1+SUM($A$1:B2)");
    EXPECT_EQ(e.Text(3, 2), "9");  // 3*1 + 6
    EXPECT_EQ(e.Text(1, 3), "5");  // B1 is 2: 2*1 + (1 + 2)
}

TEST(FormulaEvaluation, CircularReferencesGiveAnErrorValue) {
    Engine e;
    Range cells = e.sheet.GetCells();
    cells.GetRange("A1", "A1").SetFormula("=A1+1");  // itself
    cells.GetRange("B1", "B1").SetFormula("=C1");    // B1 -> C1 -> B1
    cells.GetRange("C1", "C1").SetFormula("=B1*2");
    cells.GetRange("D1", "D1").SetFormula("=SUM(D2:D100)");  // through a long area
    cells.GetRange("D50", "D50").SetFormula("=D1");
    cells.GetRange("E1", "E1").SetFormula("=B1+1");  // depends on a cycle
    for (int column = 1; column <= 5; ++column) {
        EXPECT_EQ(e.Text(1, column), "#REF!") << column;
    }
    e.book.Model().Recalculate();
    EXPECT_EQ(std::get<ErrorValue>(e.Find(1, 2)->GetValue()), ErrorValue::Ref);
}

TEST(FormulaEvaluation, LongChainsNeitherOverflowNorSlowDown) {
    Engine e;
    Range cells = e.sheet.GetCells();
    // A1 = A2 + 1, A2 = A3 + 1, ..., A20000 = 1: deep dependency chain.
    const int n = 20000;
    for (int row = 1; row < n; ++row) {
        cells.GetCell(row, 1).SetFormula("=A" + std::to_string(row + 1) + "+1");
    }
    cells.SetCell(n, 1, 1);
    EXPECT_EQ(e.Text(1, 1), std::to_string(n));
    // The same chain through functions and areas: B1 = SUM(B2:B2) + 1, ...
    for (int row = 1; row < n; ++row) {
        const std::string next = "B" + std::to_string(row + 1);
        cells.GetCell(row, 2).SetFormula("=SUM(" + next + ":" + next + ")+1");
    }
    EXPECT_EQ(e.Text(1, 2), std::to_string(n - 1));
    // A chain that closes into a cycle far down is still seen as circular.
    cells.GetCell(n, 1).SetFormula("=A1");
    EXPECT_EQ(e.Text(1, 1), "#REF!");
}

TEST(FormulaEvaluation, RunningSumsMatchDirectSums) {
    Engine e;
    Range cells = e.sheet.GetCells();
    // Column H like a record book: a value every third row, running SUMs in I.
    double expected = 0.0;
    for (int station = 0; station < 300; ++station) {
        const int row = 10 + 3 * station;
        const double value = 0.1 * ((station * 7919) % 13) - 0.6;
        cells.SetCell(row, 8, value);
        expected += value;
        cells.GetCell(row, 9).SetFormula("=SUM(H9:H" + std::to_string(row) + ")");
        if (station == 150) {
            cells.SetCell(row - 1, 8, std::string("text"));  // skipped
        }
    }
    e.book.Model().Recalculate();
    const Cell* last = e.Find(10 + 3 * 299, 9);
    EXPECT_EQ(std::get<double>(last->GetValue()), expected);
    EXPECT_EQ(std::get<double>(EvaluateCell(e.book.Model(), e.sheet.Model(), 10 + 3 * 299, 9)),
              expected);
    // An error inside the area reaches every sum below it.
    cells.SetCell(500, 8, std::string("x"));
    cells.GetCell(500, 8).SetFormula("=1/0");
    e.book.Model().Recalculate();
    EXPECT_TRUE(std::holds_alternative<double>(e.Find(499, 9)->GetValue()));
    EXPECT_EQ(std::get<ErrorValue>(e.Find(502, 9)->GetValue()), ErrorValue::Div0);
}

}  // namespace
}  // namespace tarvo::sheet
