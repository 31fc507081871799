#include "tarvo/cli/limit_checking.h"

#include <fstream>
#include <functional>
#include <optional>
#include <system_error>

#include "tarvo/checks/check_listing.h"
#include "tarvo/platform/utf8_path.h"

namespace tarvo::cli {

namespace {

// The table, written row by row beside its target and renamed into place
// once whole, so that no half-written table is ever left: a table that was
// not committed is removed with this object.
class TableFile {
  public:
    explicit TableFile(const std::filesystem::path& target)
        : target_(target),
          temporary_(std::filesystem::path(target) += ".partial"),
          name_(platform::Utf8FromPath(target)),
          out_(temporary_, std::ios::binary | std::ios::trunc) {}
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;
    ~TableFile() {
        if (!committed_) {
            out_.close();
            std::error_code ignored;
            std::filesystem::remove(temporary_, ignored);
        }
    }

    void Write(const std::string& text) { out_ << text; }

    // "" once the table stands under its name, or what went wrong.
    std::string Commit() {
        if (!out_.is_open()) {
            return "无法写入检查结果文件：" + name_;
        }
        out_.flush();
        const bool written = static_cast<bool>(out_);
        out_.close();
        if (!written) {
            return "写入检查结果文件时出错：" + name_;
        }
        std::error_code error;
        std::filesystem::rename(temporary_, target_, error);
        if (error) {
            return "无法写入检查结果文件：" + name_;
        }
        committed_ = true;
        return {};
    }

  private:
    std::filesystem::path target_, temporary_;
    std::string name_;
    std::ofstream out_;
    bool committed_ = false;
};

}  // namespace

std::string GradeOfReports(const reports::ReportHeader& header) {
    return header.grade.empty() ? std::string(reports::kDefaultGrade) : header.grade;
}

InputChecks CheckInputs(const CliOptions& options, const checks::GradeLimits& limits,
                        const std::string& grade) {
    InputChecks checked;
    checked.results.reserve(options.inputs.size());
    // Only the items over their limits are kept; the table gets every item
    // as it is made.
    std::optional<TableFile> table;
    if (!options.checks.reportFile.empty()) {
        const std::filesystem::path target = platform::PathFromUtf8(options.checks.reportFile);
        std::error_code error;
        if (!options.force && std::filesystem::exists(target, error)) {
            // As with the reports: an existing file is replaced only when asked.
            checked.tableProblem =
                "文件“" + options.checks.reportFile + "”已存在，未覆盖（要覆盖请加 --force）。";
        } else {
            table.emplace(target);
            table->Write(checks::CheckTableHeading());
        }
    }
    for (const std::string& input : options.inputs) {
        const std::filesystem::path path = platform::PathFromUtf8(input);
        std::function<void(const checks::CheckItem&)> toTable;
        if (table) {
            toTable = [&table, name = platform::Utf8FromPath(path)](const checks::CheckItem& item) {
                table->Write(checks::CheckTableRow(name, item));
            };
        }
        checked.results.push_back(checks::CheckMeasurementFile(
            path, grade, limits, checks::ItemsKept::OverOnly, toTable));
    }
    if (table) {
        checked.tableProblem = table->Commit();
    }
    return checked;
}

LimitCheckOutcome ReportLimitChecks(const CliOptions& options, const InputChecks& checked,
                                    Terminal& terminal) {
    LimitCheckOutcome outcome;
    const std::vector<checks::FileCheck>& results = checked.results;
    const bool several = options.inputs.size() > 1;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::filesystem::path path = platform::PathFromUtf8(options.inputs[i]);
        const std::string prefix = several ? platform::Utf8FromPath(path.filename()) + ": " : "";
        const checks::FileCheck& check = results[i];
        if (!check.readable) {
            outcome.failed = true;
            terminal.Print(Stream::Err, prefix, checks::SummaryLine(check));
            continue;
        }
        if (options.checks.Lists()) {
            for (const checks::CheckItem& item : check.items) {
                if (item.over) {
                    terminal.Print(Stream::Out, prefix, "超限  " + checks::ItemLine(item));
                }
            }
        }
        terminal.Print(Stream::Out, prefix, checks::SummaryLine(check));
        outcome.anyOver = outcome.anyOver || check.AnyOver();
    }
    if (!checked.tableProblem.empty()) {
        terminal.Print(Stream::Err, "", "tarvoreport-cli: " + checked.tableProblem);
        outcome.failed = true;
    }
    return outcome;
}

}  // namespace tarvo::cli
