#include "tarvo/reports/template_page.h"

#include "tarvo/reports/format_codes.h"

namespace tarvo::reports {

void PrintOnA4(sheet::PageSetup& page, const PageMargins& margins, bool oneWide) {
    page.paperSize = kA4;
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
