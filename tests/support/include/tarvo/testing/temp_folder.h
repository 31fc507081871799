#pragma once
// A fresh, uniquely named folder per object, removed with everything in it
// when the object goes; safe for tests running in parallel.
#include <filesystem>
#include <string>

namespace tarvo::test_support {

class TempFolder {
  public:
    // `prefix` names the folder so a left-over one shows which test made it.
    explicit TempFolder(const std::string& prefix = "tarvo-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // A path inside the folder; `name` is UTF-8.
    std::filesystem::path operator/(const std::string& name) const;
    // The same path as a UTF-8 text, as the programs take it.
    std::string At(const std::string& name) const;
    // Makes `content` the whole of the file `name` in the folder; its path
    // as a UTF-8 text.
    std::string Write(const std::string& name, const std::string& content) const;

  private:
    std::filesystem::path path_;
};

// Removes `folder` with everything in it, read-only parts too. A child
// process that is still tidying up may add a file meanwhile, so the removal
// is tried again for a while; false when the folder is still there.
bool RemoveFolder(const std::filesystem::path& folder);

}  // namespace tarvo::test_support
