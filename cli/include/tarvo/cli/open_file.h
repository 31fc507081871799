#pragma once
#include <string>

namespace tarvo::cli {

// Opens `path` with the desktop's default program, without a shell: the
// opener ("xdg-open"; TARVO_OPEN_COMMAND names another program) is started
// with the path as its one argument. Returns an error text, empty on success.
std::string OpenWithDesktop(const std::string& path);

}  // namespace tarvo::cli
