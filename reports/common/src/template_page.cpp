#include "tarvo/reports/template_page.h"

namespace tarvo::reports {
namespace {

// The page setup's paper-size code of A4.
constexpr int kA4PaperSize = 9;

}  // namespace

void PrintOnA4(sheet::PageSetup& page, const PageMargins& margins, bool oneWide) {
    page.paperSize = kA4PaperSize;
    page.landscape = false;
    page.leftMargin = margins.left;
    page.rightMargin = margins.right;
    page.topMargin = margins.top;
    page.bottomMargin = margins.bottom;
    page.headerMargin = 0.4;
    page.footerMargin = 0.4;
    page.centreHorizontally = true;
    page.fitToPage = oneWide;
    page.fitWidth = 1;
    page.fitHeight = 0;
}

}  // namespace tarvo::reports
