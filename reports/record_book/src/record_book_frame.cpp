// The record-book frame every run sheet starts from: title, header labels,
// column headings, section summary labels and the signature line.
#include <array>
#include <string>

#include "tarvo/reports/record_book/record_book_writer.h"

namespace tarvo::reports::record_book {

namespace {

struct FrameMerge {
    int row, column, rows, columns;
};
constexpr std::array<FrameMerge, 9> kMerges = {{
    {1, 1, 1, 9},
    {5, 1, 4, 1},
    {5, 3, 1, 2},
    {5, 5, 1, 2},
    {5, 7, 4, 1},
    {5, 8, 4, 1},
    {5, 9, 4, 1},
    {9, 1, 4, 1},
    {14, 1, 1, 2},
}};

struct FrameLabel {
    int row, column;
    const char* text;
};
constexpr std::array<FrameLabel, 50> kLabels = {{
    {1, 1, "电子水准测量记录手簿"},
    {2, 1, "等级："},
    {2, 3, "观测方向："},
    {2, 5, "测自："},
    {2, 7, "至："},
    {3, 1, "测段编号："},
    {3, 3, "天气："},
    {3, 5, "成像："},
    {3, 7, "温度："},
    {4, 1, "仪器型号："},
    {4, 3, "仪器编号："},
    {4, 5, "标尺编号："},
    {4, 8, "日期："},
    {5, 1, "测站"},
    {5, 2, "视准点"},
    {5, 3, "视距读数"},
    {5, 5, "标尺读数"},
    {5, 7, "读数差(mm)"},
    {5, 8, "测站高差(m)"},
    {5, 9, "累计高差(m)"},
    {6, 2, "后视"},
    {6, 3, "后距1"},
    {6, 4, "后距2"},
    {6, 5, "后尺中丝1"},
    {6, 6, "后尺中丝2"},
    {7, 2, "前视"},
    {7, 3, "前距1"},
    {7, 4, "前距2"},
    {7, 5, "前尺中丝1"},
    {7, 6, "前尺中丝2"},
    {8, 3, "视距差(m)"},
    {8, 4, "累积差(m)"},
    {8, 5, "高差1(m)"},
    {8, 6, "高差2(m)"},
    {9, 1, "测段计算"},
    {9, 2, "测段起点"},
    {10, 2, "测段终点"},
    {10, 6, "累计视距差"},
    {10, 8, "m"},
    {11, 2, "累计前距"},
    {11, 4, "km"},
    {11, 6, "测段高差"},
    {11, 8, "m"},
    {12, 2, "累计后距"},
    {12, 4, "km"},
    {12, 6, "测段距离"},
    {12, 8, "km"},
    {14, 1, "观测："},
    {14, 5, "记录："},
    {14, 8, "检核："},
}};

void CentreAndFrame(sheet::Range range, sheet::LineStyle line) {
    range.SetHorizontalAlignment(sheet::HorizontalAlignment::Centre);
    range.SetVerticalAlignment(sheet::VerticalAlignment::Centre);
    range.DrawBorderAround(line);
}

}  // namespace

void BuildRecordBookFrame(sheet::Worksheet& sheet) {
    sheet::Range cells = sheet.GetCells();
    for (const FrameMerge& m : kMerges) {
        cells.GetCell(m.row, m.column).Resize(m.rows, m.columns).Merge();
    }
    for (const FrameLabel& label : kLabels) {
        cells.SetCell(label.row, label.column, std::string(label.text));
    }
    for (int row = 1; row <= kFrameLastRow; ++row) {
        for (int column = 1; column <= 9; ++column) {
            sheet::Range cell = cells.GetCell(row, column);
            CentreAndFrame(cell, sheet::LineStyle::Thin);
            cell.GetFont().SetFontSize(9);
        }
    }
    CentreAndFrame(sheet.GetRange("A1", "I14"), sheet::LineStyle::Thin);
    for (const char* column : {"G", "H", "I"}) {
        const std::string top = std::string(column) + "5";
        const std::string bottom = std::string(column) + "8";
        sheet.GetRange(top, bottom).DrawBorderAround(sheet::LineStyle::Thin);
    }
    CentreAndFrame(sheet.GetRange("A5", "I8"), sheet::LineStyle::Medium);
    CentreAndFrame(sheet.GetRange("A9", "I12"), sheet::LineStyle::Medium);
    sheet::Range title = cells.GetCell(1, 1);
    title.SetHorizontalAlignment(sheet::HorizontalAlignment::Centre);
    sheet::Font titleFont = title.GetFont();
    titleFont.SetFontBold(1);
    titleFont.SetFontSize(16);
}

}  // namespace tarvo::reports::record_book
