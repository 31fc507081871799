#pragma once
// A Format 1 template made by LibreOffice, holding parts our reader cannot
// carry over (a comment, a hidden sheet).
#include <filesystem>
#include <string>

#include "tarvo/testing/files.h"
#include "tarvo/testing/office_conversion.h"

namespace tarvo::testing {

inline constexpr const char* kTemplateWithCommentFods =
    R"FODS(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<style:style style:name="ta2" style:family="table"><style:table-properties table:display="false"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="sheet1">
<table:table-row><table:table-cell office:value-type="string"><office:annotation><dc:creator>x</dc:creator><text:p>备注</text:p></office:annotation><text:p>电子水准测量记录手簿</text:p></table:table-cell></table:table-row>
</table:table>
<table:table table:name="备用" table:style-name="ta2"><table:table-row><table:table-cell office:value-type="float" office:value="7"/></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)FODS";

// Converts the document into `folder`/`xlsName`; false when LibreOffice fails.
inline bool MakeOfficeTemplate(const std::filesystem::path& folder, const std::string& xlsName) {
    const auto fods = folder / "template.fods";
    tarvo::test_support::WriteAll(fods, kTemplateWithCommentFods);
    if (!test_support::ConvertWithOffice(fods, "xls", folder).ok) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(folder / "template.xls", folder / xlsName, error);
    return !error;
}

}  // namespace tarvo::testing
