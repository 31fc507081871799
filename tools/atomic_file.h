#pragma once
// Writes a file through a temporary beside it, renamed into place only once
// everything is written, so that a failure never leaves a half-written file.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace tarvo::tools {

// Calls `write` with a stream on the temporary; returns "" on success or the
// reason of the failure. The temporary is made afresh (never an existing file
// or a link planted under its name) and is removed on every failure, also
// when `write` throws (the exception then goes on to the caller).
std::string WriteFileAtomically(const std::filesystem::path& target,
                                const std::function<void(std::ostream&)>& write);

// The temporary name tried at `attempt` (0, 1, …) for `target` by this process.
std::filesystem::path TemporaryCandidate(const std::filesystem::path& target, int attempt);

}  // namespace tarvo::tools
