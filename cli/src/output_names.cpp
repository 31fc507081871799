#include "tarvo/cli/output_names.h"

#include <system_error>

#include "tarvo/platform/utf8_path.h"
#include "tarvo/reports/xls_name.h"

namespace tarvo::cli {

namespace {

constexpr std::string_view kName = "{name}";
constexpr std::string_view kRun = "{run}";

std::string ReplaceAll(std::string text, std::string_view what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Where the file name starts in a path text.
std::size_t FileNameStart(const std::string& path) {
#ifdef _WIN32
    const auto slash = path.find_last_of("/\\");
#else
    const auto slash = path.find_last_of('/');
#endif
    return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

bool NamesExistingFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(platform::PathFromUtf8(path), error);
}

bool HasNamePlaceholder(const std::string& pattern) {
    return pattern.find(kName) != std::string::npos;
}

bool HasRunPlaceholder(const std::string& pattern) {
    return pattern.find(kRun) != std::string::npos;
}

std::string InputStem(const std::string& inputPath) {
    return platform::Utf8FromPath(platform::PathFromUtf8(inputPath).stem());
}

std::string OutputPatternFor(const std::string& outputOption, const std::string& inputPath) {
    if (outputOption.empty()) {
        const std::string folder = inputPath.substr(0, FileNameStart(inputPath));
        return folder + std::string(kName) + ".xls";
    }
    if (!HasNamePlaceholder(outputOption) && NamesExistingFolder(outputOption)) {
        const std::string separator =
            outputOption.back() == '/' || outputOption.back() == '\\' ? "" : "/";
        return outputOption + separator + std::string(kName) + ".xls";
    }
    return outputOption;
}

std::string SingleReportPath(const std::string& pattern, const std::string& inputPath) {
    return reports::WithXlsExtension(ReplaceAll(pattern, kName, InputStem(inputPath)));
}

std::string RunReportPath(const std::string& pattern, const std::string& inputPath, int runNumber) {
    const std::string run = std::to_string(runNumber);
    std::string named;
    if (HasRunPlaceholder(pattern)) {
        named = ReplaceAll(pattern, kRun, run);
    } else {
        // The run number goes before the extension of the pattern's file name
        // (a leading dot does not start an extension).
        const std::size_t nameStart = FileNameStart(pattern);
        const std::size_t dot = pattern.find_last_of('.');
        const bool hasExtension = dot != std::string::npos && dot > nameStart;
        named = hasExtension ? pattern.substr(0, dot) + "-" + run + pattern.substr(dot)
                             : pattern + "-" + run;
    }
    // "{name}" last, so that an input's own name is never taken for a placeholder.
    return reports::WithXlsExtension(ReplaceAll(named, kName, InputStem(inputPath)));
}

}  // namespace tarvo::cli
