// tarvo-make-templates FOLDER: builds every layout's template workbook through
// the engine and saves it into FOLDER.
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/platform/utf8_program.h"
#include "tarvo/reports/cw/cw_template.h"
#include "tarvo/reports/format3/format3_template.h"
#include "tarvo/reports/record_book/record_book_template.h"
#include "tarvo/reports/writer_environment.h"
#include "tarvo/sheet/spreadsheet.h"

namespace {

struct TemplateMaker {
    const char* fileName;
    std::function<tarvo::sheet::Workbook(tarvo::sheet::Workbooks&)> build;
};

std::vector<TemplateMaker> Makers() {
    namespace reports = tarvo::reports;
    return {{reports::kRecordBookTemplate, reports::record_book::BuildTemplate},
            {reports::kCwTemplate, reports::cw::BuildTemplate},
            {reports::kFormat3Template, reports::format3::BuildTemplate}};
}

void MakeTemplate(const TemplateMaker& maker, const std::filesystem::path& folder) {
    tarvo::sheet::Application application;
    tarvo::sheet::StartApplication(application);
    tarvo::sheet::Workbooks workbooks = application.GetWorkbooks();
    tarvo::sheet::Workbook book = maker.build(workbooks);
    tarvo::sheet::Worksheet first = book.GetWorksheets().GetSheet(1);
    first.SaveSheetAs(folder / tarvo::platform::PathFromUtf8(maker.fileName));
    book.CloseWorkbook();
    application.QuitApplication();
}

}  // namespace

int main(int argc, char** argv) {
    tarvo::platform::Utf8Arguments arguments(argc, argv);
    if (argc != 2) {
        std::cerr << "用法：tarvo-make-templates 输出文件夹\n";
        return 2;
    }
    const std::filesystem::path folder = tarvo::platform::PathFromUtf8(arguments.Values()[1]);
    try {
        std::filesystem::create_directories(folder);
        for (const TemplateMaker& maker : Makers()) {
            MakeTemplate(maker, folder);
        }
    } catch (const std::exception& error) {
        std::cerr << "tarvo-make-templates: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
