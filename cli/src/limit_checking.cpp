#include "tarvo/cli/limit_checking.h"

#include <fstream>
#include <system_error>

#include "tarvo/checks/check_listing.h"
#include "tarvo/platform/utf8_path.h"

namespace tarvo::cli {

namespace {

// Writes beside the target and renames into place, so that no half-written
// table is ever left. Returns "" or what went wrong.
std::string WriteTextFile(const std::filesystem::path& target, const std::string& text) {
    std::filesystem::path temporary = target;
    temporary += ".partial";
    const std::string name = platform::Utf8FromPath(target);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return "无法写入检查结果文件：" + name;
        }
        out << text;
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "写入检查结果文件时出错：" + name;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "无法写入检查结果文件：" + name;
    }
    return {};
}

}  // namespace

std::string GradeOfReports(const reports::ReportHeader& header) {
    return header.grade.empty() ? std::string(reports::kDefaultGrade) : header.grade;
}

std::vector<checks::FileCheck> CheckInputs(const CliOptions& options,
                                           const checks::GradeLimits& limits,
                                           const std::string& grade) {
    std::vector<checks::FileCheck> results;
    results.reserve(options.inputs.size());
    // The table lists every item; everything else needs only those over.
    const checks::ItemsKept kept =
        options.checks.reportFile.empty() ? checks::ItemsKept::OverOnly : checks::ItemsKept::All;
    for (const std::string& input : options.inputs) {
        results.push_back(
            checks::CheckMeasurementFile(platform::PathFromUtf8(input), grade, limits, kept));
    }
    return results;
}

LimitCheckOutcome ReportLimitChecks(const CliOptions& options,
                                    const std::vector<checks::FileCheck>& results,
                                    Terminal& terminal) {
    LimitCheckOutcome outcome;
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
    if (!options.checks.reportFile.empty()) {
        std::vector<checks::NamedCheck> named;
        for (std::size_t i = 0; i < results.size(); ++i) {
            named.push_back(
                {platform::Utf8FromPath(platform::PathFromUtf8(options.inputs[i])), &results[i]});
        }
        const std::string problem = WriteTextFile(platform::PathFromUtf8(options.checks.reportFile),
                                                  checks::CheckTableCsv(named));
        if (!problem.empty()) {
            terminal.Print(Stream::Err, "", "tarvoreport-cli: " + problem);
            outcome.failed = true;
        }
    }
    return outcome;
}

}  // namespace tarvo::cli
