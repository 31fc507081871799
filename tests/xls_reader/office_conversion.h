#pragma once
// Workbooks made by another program: a flat OpenDocument spreadsheet written
// by the test is converted to .xls by LibreOffice running headless with its
// own empty profile in a private temporary folder, so tests can run in
// parallel. The folder goes away with the object.
#include <filesystem>
#include <string>

namespace tarvo::test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes `<stem>.fods` into the folder and converts it to `<stem>.xls` there.
// Fails the test (with LibreOffice's output) when the conversion fails.
std::filesystem::path ConvertToXls(const TempFolder& folder, const std::string& stem,
                                   const std::string& fods);

// Runs a command and returns what it printed; exitCode receives its status.
std::string RunCommand(const std::string& command, int& exitCode);

// Quotes a path for the shell.
std::string ShellQuoted(const std::filesystem::path& path);

}  // namespace tarvo::test
