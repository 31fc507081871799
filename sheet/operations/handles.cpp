// Application, workbooks, workbook, worksheets and worksheet handles.
#include <algorithm>

#include "address.h"
#include "handle_access.h"
#include "sheet_naming.h"

namespace tarvo::sheet {

using detail::Fail;
using detail::HandleAccess;

namespace detail {

void FailEmptyHandle(const char* what) {
    Fail(what);
}

void FailLostRange() {
    Fail("单元格区域已被插入的行移出工作表");
}

Range HandleAccess::MakeRange(const std::shared_ptr<SheetState>& sheet, const CellArea& area) {
    CheckInGrid(area);
    RangeAnchor* anchor = sheet->NewAnchor(sheet, area);
    Range r;
    r.anchor_ = AnchorRef(anchor);
    sheet->RegisterRange(*anchor);
    return r;
}

}  // namespace detail

namespace {

std::shared_ptr<detail::ApplicationState> RunningApp(
    const std::shared_ptr<detail::ApplicationState>& app) {
    if (!app) {
        Fail("表格程序对象为空");
    }
    app->CheckRunning();
    return app;
}

}  // namespace

// ---------- Application ----------

bool StartApplication(Application& app) {
    app.state_ = std::make_shared<detail::ApplicationState>();
    return true;
}

void Application::SetVisible(bool visible) {
    RunningApp(state_)->visible = visible;
}

void Application::SetWindowState(int state) {
    RunningApp(state_)->windowState = state;
}

void Application::SetUserControl(bool userControl) {
    RunningApp(state_)->userControl = userControl;
}

Workbooks Application::GetWorkbooks() {
    return HandleAccess::MakeWorkbooks(RunningApp(state_));
}

void Application::QuitApplication() {
    auto app = RunningApp(state_);
    for (auto& book : app->workbooks) {
        book->Close();
    }
    app->workbooks.clear();
    app->quit = true;
}

// ---------- Workbooks ----------

Workbook Workbooks::AddWorkbook() {
    auto app = RunningApp(app_);
    WorkbookModel model;
    auto sheet = std::make_unique<WorksheetModel>();
    sheet->name = "Sheet1";
    model.sheets.push_back(std::move(sheet));
    auto book = app->Adopt(std::move(model));
    book->model.addedSheetCounter = 1;
    return HandleAccess::MakeWorkbook(book);
}

Workbook Workbooks::AddWorkbook(WorkbookModel model) {
    auto app = RunningApp(app_);
    const int counter = model.addedSheetCounter;
    auto book = app->Adopt(std::move(model));
    book->model.addedSheetCounter = counter;
    return HandleAccess::MakeWorkbook(book);
}

void Workbooks::CloseWorkbooks() {
    auto app = RunningApp(app_);
    for (auto& book : app->workbooks) {
        book->Close();
    }
    app->workbooks.clear();
}

// ---------- Workbook ----------

Worksheets Workbook::GetWorksheets() {
    detail::OpenBook(state_);
    return HandleAccess::MakeWorksheets(state_);
}

void Workbook::CloseWorkbook() {
    detail::OpenBook(state_).Close();
}

WorkbookModel& Workbook::Model() {
    return detail::OpenBook(state_).model;
}

// ---------- Worksheets ----------

Worksheet Worksheets::GetSheet(const SheetIndex& index) {
    auto& book = detail::OpenBook(book_);
    auto& sheets = book.model.sheets;
    if (const int* position = std::get_if<int>(&index)) {
        if (*position < 1 || *position > static_cast<int>(sheets.size())) {
            Fail("工作表序号超出范围：" + std::to_string(*position) + "（共" +
                 std::to_string(sheets.size()) + "张工作表）");
        }
        return HandleAccess::MakeWorksheet(
            detail::SheetHandle(book_, *sheets[static_cast<std::size_t>(*position - 1)]));
    }
    const std::string& name = std::get<std::string>(index);
    for (auto& sheet : sheets) {
        if (detail::SameSheetName(sheet->name, name)) {
            return HandleAccess::MakeWorksheet(detail::SheetHandle(book_, *sheet));
        }
    }
    Fail("找不到工作表“" + name + "”");
}

int Worksheets::Count() const {
    return static_cast<int>(detail::OpenBook(book_).model.sheets.size());
}

Worksheet Worksheets::AddSheet(const std::optional<Worksheet>& before,
                               const std::optional<Worksheet>& after, std::optional<int> count,
                               std::optional<int> type) {
    auto& book = detail::OpenBook(book_);
    auto& sheets = book.model.sheets;
    if (before && after) {
        Fail("添加工作表时不能同时指定之前和之后的位置");
    }
    const int howMany = count.value_or(1);
    if (howMany < 1 || howMany > 255) {
        Fail("添加工作表的数目无效：" + std::to_string(howMany));
    }
    if (type && *type != 1 && *type != -4167) {
        Fail("不支持的工作表类型：" + std::to_string(*type));
    }
    auto positionOf = [&](const Worksheet& ws) {
        const auto& state = HandleAccess::Sheet(ws);
        detail::OpenSheet(state);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (sheets[i].get() == state->model) {
                return i;
            }
        }
        Fail("指定的工作表不属于这个工作簿");
    };
    std::size_t position = sheets.size();
    if (before) {
        position = positionOf(*before);
    } else if (after) {
        position = positionOf(*after) + 1;
    }
    std::vector<std::unique_ptr<WorksheetModel>> added;
    for (int i = 0; i < howMany; ++i) {
        auto sheet = std::make_unique<WorksheetModel>();
        sheet->name = detail::NextDefaultSheetName(book.model, added);
        // Placed after a sheet, it prints like it: same widths, default
        // height and page setup, so every run sheet prints alike.
        const WorksheetModel* previous = !added.empty() ? added.back().get()
                                         : position > 0 ? sheets[position - 1].get()
                                                        : nullptr;
        if (previous != nullptr) {
            for (const ColumnInfo& info : previous->columns) {
                ColumnInfo copy;
                copy.width256 = info.width256;
                copy.hidden = info.hidden;
                sheet->columns.push_back(copy);
            }
            sheet->defaultRowHeightTwips = previous->defaultRowHeightTwips;
            sheet->defaultColumnWidthChars = previous->defaultColumnWidthChars;
            sheet->pageSetup = previous->pageSetup;
        }
        added.push_back(std::move(sheet));
    }
    WorksheetModel* first = added.front().get();
    sheets.insert(sheets.begin() + static_cast<std::ptrdiff_t>(position),
                  std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    book.model.activeSheet = static_cast<int>(position) + howMany - 1;
    return HandleAccess::MakeWorksheet(detail::SheetHandle(book_, *first));
}

// ---------- Worksheet ----------

void Worksheet::SetSheetName(const std::string& name) {
    auto& sheet = detail::OpenSheet(sheet_);
    detail::CheckSheetName(sheet.book->model, *sheet.model, name);
    sheet.model->name = name;
}

std::string Worksheet::Name() const {
    return detail::OpenSheet(sheet_).model->name;
}

Range Worksheet::GetCells() {
    detail::OpenSheet(sheet_);
    return HandleAccess::MakeRange(sheet_, CellArea{1, 1, kMaxRows, kMaxColumns});
}

Range Worksheet::GetRange(std::string_view a, std::string_view b) {
    detail::OpenSheet(sheet_);
    return HandleAccess::MakeRange(sheet_, detail::SpanOfAddresses(a, b));
}

WorksheetModel& Worksheet::Model() {
    return *detail::OpenSheet(sheet_).model;
}

}  // namespace tarvo::sheet
