#include "page_window_records.h"

#include <algorithm>

#include "../byte_reader.h"
#include "record_ids.h"
#include "unicode_text.h"

namespace tarvo::sheet::xls::biff::reading {

using namespace record;  // the record numbers, shared with the writer
namespace {

void ReadSetup(const Record& rec, PageSetup& p) {
    ByteReader r(rec.data, "页面设置记录");
    std::uint16_t paper = r.U16(), scale = r.U16();
    r.U16();  // first page number
    std::uint16_t fitWidth = r.U16(), fitHeight = r.U16();
    std::uint16_t flags = r.U16();
    r.U16();
    r.U16();  // resolutions
    p.headerMargin = r.F64();
    p.footerMargin = r.F64();
    std::uint16_t copies = r.U16();
    p.fitWidth = fitWidth;
    p.fitHeight = fitHeight;
    const bool printerValid = (flags & 0x0004) == 0;  // paper, scale, copies and "no orientation"
    if (printerValid) {
        p.paperSize = paper;
        p.scalePercent = std::clamp<int>(scale, 10, 400);
        p.copies = std::max<int>(copies, 1);
    }
    // The orientation bit itself is kept without printer settings too.
    if (!printerValid || (flags & 0x0040) == 0)
        p.landscape = (flags & 0x0002) == 0;
}

}  // namespace

bool ReadPageAndWindowRecord(const Record& rec, WorksheetModel& sheet) {
    switch (rec.id) {
        case kHeader:
        case kFooter: {
            std::string text;
            if (!rec.data.empty()) {
                ByteReader r(rec.data, "页眉页脚记录");
                text = ReadString16(r);
            }
            (rec.id == kHeader ? sheet.pageSetup.header : sheet.pageSetup.footer) = std::move(text);
            break;
        }
        case kHCenter:
            sheet.pageSetup.centreHorizontally = ByteReader(rec.data).U16() != 0;
            break;
        case kVCenter:
            sheet.pageSetup.centreVertically = ByteReader(rec.data).U16() != 0;
            break;
        case kLeftMargin:
            sheet.pageSetup.leftMargin = ByteReader(rec.data).F64();
            break;
        case kRightMargin:
            sheet.pageSetup.rightMargin = ByteReader(rec.data).F64();
            break;
        case kTopMargin:
            sheet.pageSetup.topMargin = ByteReader(rec.data).F64();
            break;
        case kBottomMargin:
            sheet.pageSetup.bottomMargin = ByteReader(rec.data).F64();
            break;
        case kSetup:
            ReadSetup(rec, sheet.pageSetup);
            break;
        case kPrintGridlines:
            sheet.pageSetup.printGridlines = ByteReader(rec.data).U16() != 0;
            break;
        case kPrintHeaders:
            sheet.pageSetup.printHeadings = ByteReader(rec.data).U16() != 0;
            break;
        case kWsBool:
            sheet.pageSetup.fitToPage = (ByteReader(rec.data).U16() & 0x0100) != 0;
            break;
        case kWindow2: {
            ByteReader r(rec.data, "窗口记录");
            std::uint16_t flags = r.U16();
            sheet.showGridlines = (flags & 0x0002) != 0;
            if (r.Remaining() >= 12) {
                r.Skip(10);  // top row, left column, gridline colour, page-break preview zoom
                int zoom = r.U16();
                if (zoom != 0)
                    sheet.zoomPercent = std::clamp(zoom, 10, 400);
            }
            break;
        }
        case kScl: {
            ByteReader r(rec.data, "缩放记录");
            int num = r.U16(), den = r.U16();
            if (den != 0 && num != 0)
                sheet.zoomPercent = std::clamp(num * 100 / den, 10, 400);
            break;
        }
        default:
            return false;
    }
    return true;
}

}  // namespace tarvo::sheet::xls::biff::reading
