#pragma once
// Where the running program lies: the build and the install put the template
// workbooks beside it.
#include <filesystem>

namespace tarvo::platform {

// The folder of the running executable (empty when the system does not say).
std::filesystem::path ExecutableDir();

}  // namespace tarvo::platform
