#include "tarvo/cli/check_options.h"

#include <CLI/CLI.hpp>

namespace tarvo::cli {

void AddCheckOptions(CLI::App& app, CheckOptions& options) {
    const char* group = "限差检查";
    app.add_flag("--check", options.print, "生成报表后逐项列出超限的测站、线路和测段")
        ->group(group);
    app.add_flag("--check-only", options.checkOnly, "只作限差检查，不生成报表")->group(group);
    app.add_option("--limits", options.limitsFile, "从“键=值”文件读取限差，覆盖等级的默认值")
        ->type_name("FILE")
        ->group(group);
    app.add_flag("--mark-limits", options.markLimits,
                 "报表格式1、2中超限数值的单元格用红色字体（不改动其他内容）")
        ->group(group);
    app.add_option("--check-report", options.reportFile,
                   "把每一检查项写入 CSV 文件（UTF-8，带 BOM）")
        ->type_name("FILE.csv")
        ->group(group);
}

const char* CheckOptionsFooter() {
    return "限差检查：按表头的等级（--grade）检查每个测站的视线长度、前后视距差及其累积、\n"
           "  视线高度、两次观测高差之差，每条线路的测站数，以及按点号配对的往返测高差不符值。\n"
           "  内置一等至四等的限差；其他等级只在给出 --limits 时检查。\n"
           "  有超限项且报表全部写出时退出状态为 3。限差文件的键见 README。\n"
           "  示例：tarvoreport-cli --grade 二等 --check --check-report 检查.csv 测量.tqr";
}

}  // namespace tarvo::cli
