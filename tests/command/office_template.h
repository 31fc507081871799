#pragma once
// A Format 1 template made by LibreOffice, holding parts our reader cannot
// carry over (a comment, a hidden sheet).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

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
    std::ofstream(fods) << kTemplateWithCommentFods;
    // LibreOffice's own profile lies apart: its processes may still write
    // there after the conversion has returned.
    const auto profile = std::filesystem::temp_directory_path() /
                         ("tarvo-command-office-profile-" + std::to_string(getpid()));
    std::vector<std::string> args{
        "soffice",       "--headless", "-env:UserInstallation=file://" + profile.string(),
        "--convert-to",  "xls",        "--outdir",
        folder.string(), fods.string()};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = -1;
    if (posix_spawnp(&child, "soffice", &actions, nullptr, argv.data(), environ) == 0) {
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::error_code error;
    std::filesystem::remove_all(profile, error);
    error.clear();
    std::filesystem::rename(folder / "template.xls", folder / xlsName, error);
    return status == 0 && !error;
}

}  // namespace tarvo::testing
