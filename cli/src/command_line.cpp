#include "tarvo/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "parse_error_text.h"
#include "tarvo/cli/output_names.h"

namespace tarvo::cli {

using reports::ReportFormat;

std::optional<ReportFormat> ParseFormat(const std::string& text) {
    std::string upper = text;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    if (upper == "1" || upper == "WK") {
        return ReportFormat::RecordBook;
    }
    if (upper == "2" || upper == "CW") {
        return ReportFormat::Cw;
    }
    if (upper == "3" || upper == "XA") {
        return ReportFormat::Format3;
    }
    return std::nullopt;
}

namespace {

constexpr const char* kDescription =
    "把数字水准仪记录的测量文件（.tqr）转换为水准测量报表（.xls）。\n"
    "报表格式1(WK)：所有线路写入一个工作簿，每条线路一个工作表；\n"
    "报表格式2(CW)、报表格式3(XA)：每条线路一个工作簿。";

constexpr const char* kFooter =
    "输出文件名：\n"
    "  -o 给出的是文件名或样式；“.xls”在名称不以 .xls 结尾（不分大小写）时自动补上。\n"
    "  {name} 代表输入文件名（不含扩展名）；-o 为已存在的文件夹时，报表写为该文件夹中的 "
    "{name}.xls；\n"
    "  不给 -o 时，报表写在输入文件旁边：{name}.xls。\n"
    "  报表格式2和3每条线路一个文件：{run} 代表线路号；样式中没有 {run} 时，线路号加在扩展名之前\n"
    "  （report.xls -> report-1.xls、report-2.xls …）。\n"
    "  多个输入文件时，-o 必须含 {name} 或为已存在的文件夹；报表格式1为 {name}.xls，\n"
    "  报表格式2、3为 {name}-{run}.xls。\n"
    "  已存在的文件不会被覆盖（逐个文件拒绝），除非给出 --force。\n"
    "\n"
    "表头文件（--header）：UTF-8 文本，每行“字段=值”，以 # 开头的行为注释；字段名为：\n"
    "  grade observer recorder weather imaging instrumentNumber temperature staffOne\n"
    "  staffTwo checker date sectionNumber instrumentModel sectionDirection\n"
    "  命令行上给出的字段优先于文件中的同一字段。\n"
    "\n"
    "退出状态：0 全部报表已写出；1 有报表未写出（读不到文件、拒绝覆盖、出错等）；2 命令行有误；\n"
    "  3 报表全部写出（或 --check-only）但有超限项。\n"
    "\n"
    "示例：\n"
    "  tarvoreport-cli --format WK --observer 张三 -o 报表.xls 测量.tqr\n"
    "  tarvoreport-cli --format 2 --header 表头.txt -o '成果/{name}-线路{run}.xls' a.tqr b.tqr";

bool CheckUtf8(const std::string& what, const std::string& value, std::ostream& err) {
    if (IsValidUtf8(value)) {
        return true;
    }
    err << what << " 不是UTF-8文本。\n";
    return false;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, CliOptions& options,
                                    std::ostream& out, std::ostream& err) {
    CLI::App app(kDescription, "tarvoreport-cli");
    app.footer(std::string(kFooter) + "\n\n" + CheckOptionsFooter());
    app.get_formatter()->column_width(34);
    app.get_formatter()->label("OPTIONS", "选项");
    app.get_formatter()->label("Usage", "用法");
    app.get_formatter()->label("Positionals", "位置参数");
    app.option_defaults()->group("选项");
    app.set_help_flag("-h,--help", "显示本说明后退出");
    app.set_version_flag("--version", std::string("tarvoreport-cli ") + TARVO_PROJECT_VERSION,
                         "显示程序名和版本号后退出");

    std::string formatText = "1";
    app.add_option("FILE", options.inputs, "测量文件（.tqr），可给出多个")
        ->required()
        ->type_name("");
    app.add_option("-f,--format", formatText,
                   "报表格式：1|WK 报表格式1(WK)，2|CW 报表格式2(CW)，3|XA 报表格式3(XA)；默认 1")
        ->type_name("FORMAT");
    app.add_option("-o,--output", options.output, "输出文件、含 {name}/{run} 的样式或文件夹")
        ->type_name("PATH");
    app.add_option("--header", options.headerFile, "从 UTF-8 的“字段=值”文件读取表头字段")
        ->type_name("FILE");
    app.add_option("--templates", options.templatesDir,
                   "模板工作簿所在文件夹（默认：程序所在文件夹，其次安装的数据文件夹）")
        ->type_name("DIR");
    app.add_flag("--force", options.force, "覆盖已存在的输出文件");
    app.add_flag("--open", options.open, "用系统默认程序打开最后生成的报表");
    app.add_option("-j,--jobs", options.jobs, "同时转换的文件数（默认：处理器核数）")
        ->type_name("N")
        ->check(CLI::Range(1u, 1024u).description(""));

    AddCheckOptions(app, options.checks);

    const auto& fields = HeaderFields();
    std::array<std::string, kHeaderFieldCount> fieldTexts;
    std::array<CLI::Option*, kHeaderFieldCount> fieldOptions{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fieldOptions[i] =
            app.add_option(std::string("--") + fields[i].option, fieldTexts[i], fields[i].label)
                ->type_name("TEXT")
                ->group("表头字段");
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitSuccess;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return kExitSuccess;
    } catch (const CLI::ParseError& error) {
        err << "tarvoreport-cli: " << ParseErrorText(app, error)
            << "\n用法见 tarvoreport-cli --help\n";
        return kExitUsage;
    }

    const std::optional<ReportFormat> format = ParseFormat(formatText);
    if (!format) {
        err << "tarvoreport-cli: 未知的报表格式“" << formatText << "”（可用 1|2|3|WK|CW|XA）\n";
        return kExitUsage;
    }
    options.format = *format;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fieldOptions[i]->count() > 0) {
            if (!CheckUtf8(std::string("--") + fields[i].option, fieldTexts[i], err)) {
                return kExitUsage;
            }
            options.headerFields[i] = fieldTexts[i];
        }
    }
    if (options.format == ReportFormat::RecordBook && HasRunPlaceholder(options.output)) {
        err << "tarvoreport-cli: {run} 只用于每条线路一个文件的报表格式2和3\n";
        return kExitUsage;
    }
    if (!options.output.empty() &&
        (options.output.back() == '/' || options.output.back() == '\\') &&
        !NamesExistingFolder(options.output)) {
        err << "tarvoreport-cli: 输出文件夹“" << options.output << "”不存在\n";
        return kExitUsage;
    }
    if (options.inputs.size() > 1 && !options.output.empty() &&
        !HasNamePlaceholder(options.output) && !NamesExistingFolder(options.output)) {
        err << "tarvoreport-cli: 多个输入文件时，-o 必须含 {name} 或是已存在的文件夹\n";
        return kExitUsage;
    }
    return std::nullopt;
}

}  // namespace tarvo::cli
