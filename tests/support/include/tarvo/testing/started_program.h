#pragma once
// A program started without a shell that the test watches while it runs:
// whether it has ended, stopping it, waiting for it. For tests that stop a
// program midway or give it a time limit; RunProgram is for the rest. POSIX
// only. A program still running when the object goes is killed and reaped.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test_support {

class StartedProgram {
  public:
    struct Options {
        // Standard output and standard error into this file; empty: both
        // discarded. Standard input is always empty.
        std::filesystem::path output;
        // In a process group of its own, so that Kill reaches every process
        // the program started as well.
        bool ownGroup = false;
    };
    // How the program ended.
    struct Ending {
        int status = -1;  // exit status; -1 when ended by a signal
        int signal = 0;   // the signal that ended it, or 0
    };

    // `command[0]` is looked up in PATH unless it holds a '/'.
    explicit StartedProgram(const std::vector<std::string>& command, const Options& options);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return id_ > 0; }
    pid_t Id() const { return id_; }
    // Whether it has ended (without waiting); an ended program is reaped.
    bool Ended();
    // SIGKILL to the program, or to its whole group when it has one of its
    // own (processes of the group left after it ended included).
    void Kill();
    // Waits for the end (at once when it has already ended).
    Ending Wait();
    // Whether a process of its own group is still alive.
    bool GroupAlive() const;

  private:
    pid_t id_ = -1;
    bool ownGroup_ = false;
    bool reaped_ = false;
    bool known_ = false;  // whether waitStatus_ holds how it ended
    int waitStatus_ = 0;
};

}  // namespace tarvo::test_support
