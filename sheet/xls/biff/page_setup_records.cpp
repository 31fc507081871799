#include "page_setup_records.h"

#include <algorithm>

#include "biff_string.h"
#include "record_ids.h"

namespace tarvo::sheet::xls::biff {
namespace {

// HEADER and FOOTER: an empty record means none.
void WriteHeaderText(RecordStream& out, std::uint16_t id, const std::string& text) {
    if (text.empty()) {
        out.AddEmpty(id);
        return;
    }
    ByteWriter w;
    WriteString16(w, MakeBiffString(text, 255));
    out.Add(id, w);
}

}  // namespace

void WritePageSetup(RecordStream& out, const PageSetup& p) {
    WriteHeaderText(out, record::kHeader, p.header);
    WriteHeaderText(out, record::kFooter, p.footer);
    out.AddU16(record::kHCenter, p.centreHorizontally ? 1 : 0);
    out.AddU16(record::kVCenter, p.centreVertically ? 1 : 0);
    out.AddF64(record::kLeftMargin, p.leftMargin);
    out.AddF64(record::kRightMargin, p.rightMargin);
    out.AddF64(record::kTopMargin, p.topMargin);
    out.AddF64(record::kBottomMargin, p.bottomMargin);
    ByteWriter w;
    w.U16(static_cast<std::uint16_t>(p.paperSize));
    w.U16(static_cast<std::uint16_t>(std::clamp(p.scalePercent, 10, 400)));
    w.U16(1);  // first page number
    w.U16(static_cast<std::uint16_t>(std::clamp(p.fitWidth, 0, 32767)));
    w.U16(static_cast<std::uint16_t>(std::clamp(p.fitHeight, 0, 32767)));
    // Bit 1 set: portrait. Bit 2 clear: paper, scale, orientation, resolution
    // and copies are valid.
    w.U16(p.landscape ? 0x0000 : 0x0002);
    w.U16(600);  // print resolution, dots per inch
    w.U16(600);
    w.F64(p.headerMargin);
    w.F64(p.footerMargin);
    w.U16(static_cast<std::uint16_t>(std::clamp(p.copies, 1, 32767)));
    out.Add(record::kSetup, w);
}

}  // namespace tarvo::sheet::xls::biff
