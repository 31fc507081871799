#include "globals_writer.h"

#include <algorithm>

#include "biff_string.h"
#include "defined_names.h"
#include "record_ids.h"

namespace tarvo::sheet::xls::biff {
namespace {

constexpr std::uint16_t kGlobalsType = 0x0005;
constexpr std::uint16_t kCodePageUtf16 = 1200;
constexpr std::uint16_t kCountryChina = 86;
constexpr char kApplicationName[] = "TarvoReport";

void WriteBof(RecordStream& out) {
    ByteWriter w;
    w.U16(0x0600);
    w.U16(kGlobalsType);
    w.U16(0x0DBB);
    w.U16(0x07CC);
    w.U32(0);
    w.U32(0x06);
    out.Add(record::kBof, w);
}

void WriteInterfaceAndProtection(RecordStream& out, std::size_t sheetCount) {
    out.AddU16(record::kInterfaceHdr, kCodePageUtf16);
    out.AddU16(record::kMms, 0);
    out.AddEmpty(record::kInterfaceEnd);
    // WRITEACCESS: the saving user's name, padded with spaces to 112 bytes.
    ByteWriter access;
    WriteString16(access, MakeBiffString(kApplicationName));
    while (access.Size() < 112) {
        access.U8(' ');
    }
    out.Add(record::kWriteAccess, access);
    out.AddU16(record::kCodePage, kCodePageUtf16);
    out.AddU16(record::kDsf, 0);
    ByteWriter tabs;
    for (std::size_t i = 0; i < sheetCount; ++i) {
        tabs.U16(static_cast<std::uint16_t>(i + 1));
    }
    out.AddContinued(record::kTabId, tabs.View());
    out.AddU16(record::kWindowProtect, 0);
    out.AddU16(record::kProtect, 0);
    out.AddU16(record::kPassword, 0);
    out.AddU16(record::kProt4Rev, 0);
    out.AddU16(record::kProt4RevPass, 0);
}

void WriteWindow1(RecordStream& out, int activeSheet) {
    ByteWriter w;
    w.U16(0x0000);  // window position and size, twips
    w.U16(0x0000);
    w.U16(0x4000);
    w.U16(0x2000);
    w.U16(0x0038);  // scroll bars and sheet tabs shown
    w.U16(static_cast<std::uint16_t>(activeSheet));
    w.U16(0);       // first tab shown
    w.U16(1);       // one sheet selected
    w.U16(0x0258);  // tab bar width, 1/1000 of the window
    out.Add(record::kWindow1, w);
}

void WriteBoundSheet(RecordStream& out, const WorksheetModel& sheet,
                     std::vector<std::size_t>& offsetFields) {
    ByteWriter w;
    offsetFields.push_back(out.Position() + 4);
    w.U32(0);  // patched with the BOF's stream offset
    w.U16(0);  // visible worksheet
    WriteString8(w, MakeBiffString(sheet.name, 31));
    out.Add(record::kBoundSheet, w);
}

}  // namespace

std::vector<std::size_t> WriteGlobals(RecordStream& out, const WorkbookModel& book,
                                      const StyleTable& styles, const SharedStringTable& strings) {
    const int sheetCount = static_cast<int>(book.sheets.size());
    const int active = std::clamp(book.activeSheet, 0, sheetCount - 1);
    WriteBof(out);
    WriteInterfaceAndProtection(out, book.sheets.size());
    WriteWindow1(out, active);
    out.AddU16(record::kBackup, 0);
    out.AddU16(record::kHideObj, 0);
    out.AddU16(record::kDateMode, 0);   // dates count from 1900
    out.AddU16(record::kPrecision, 1);  // full precision
    out.AddU16(record::kRefreshAll, 0);
    out.AddU16(record::kBookBool, 0);
    styles.Write(out, book.palette);
    out.AddU16(record::kUsesElfs, 0);
    std::vector<std::size_t> offsetFields;
    for (const auto& sheet : book.sheets) {
        WriteBoundSheet(out, *sheet, offsetFields);
    }
    ByteWriter country;
    country.U16(kCountryChina);
    country.U16(kCountryChina);
    out.Add(record::kCountry, country);
    WriteDefinedNames(out, book);
    strings.Write(out);
    out.AddEmpty(record::kEof);
    return offsetFields;
}

}  // namespace tarvo::sheet::xls::biff
