#include "sheet_naming.h"

#include "state.h"

namespace tarvo::sheet::detail {

void CheckSheetName(const WorkbookModel& book, const WorksheetModel& sheet,
                    const std::string& name) {
    if (auto problem = SheetNameProblem(name)) {
        Fail(*problem);
    }
    for (const auto& other : book.sheets) {
        if (other.get() != &sheet && SameSheetName(other->name, name)) {
            Fail("工作表名称“" + name + "”已被另一张工作表使用");
        }
    }
}

std::string NextDefaultSheetName(WorkbookModel& book,
                                 const std::vector<std::unique_ptr<WorksheetModel>>& pending) {
    auto inUse = [&](const std::string& name) {
        for (const auto& s : book.sheets) {
            if (SameSheetName(s->name, name)) {
                return true;
            }
        }
        for (const auto& s : pending) {
            if (SameSheetName(s->name, name)) {
                return true;
            }
        }
        return false;
    };
    for (;;) {
        const std::string name = "Sheet" + std::to_string(++book.addedSheetCounter);
        if (!inUse(name)) {
            return name;
        }
    }
}

}  // namespace tarvo::sheet::detail
