#include "tarvo/testing/started_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarvo::test_support {

StartedProgram::StartedProgram(const std::vector<std::string>& command, const Options& options)
    : ownGroup_(options.ownGroup) {
    if (command.empty()) {
        return;
    }
    std::vector<std::string> owned = command;
    std::vector<char*> argv;
    for (auto& a : owned) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (options.output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, options.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup_) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ) == 0) {
        id_ = child;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

StartedProgram::~StartedProgram() {
    if (Started() && !reaped_) {
        Kill();
        Wait();
    }
}

bool StartedProgram::Ended() {
    if (!Started() || reaped_) {
        return true;
    }
    const pid_t done = waitpid(id_, &waitStatus_, WNOHANG);
    if (done == id_ || done < 0) {
        reaped_ = true;
        known_ = done == id_;
    }
    return reaped_;
}

void StartedProgram::Kill() {
    if (!Started()) {
        return;
    }
    if (ownGroup_) {
        kill(-id_, SIGKILL);  // the group's id stays taken while a member lives
    } else if (!reaped_) {
        kill(id_, SIGKILL);
    }
}

StartedProgram::Ending StartedProgram::Wait() {
    if (Started() && !reaped_) {
        known_ = waitpid(id_, &waitStatus_, 0) == id_;
        reaped_ = true;
    }
    Ending ending;
    if (!known_) {
        return ending;
    }
    if (WIFEXITED(waitStatus_)) {
        ending.status = WEXITSTATUS(waitStatus_);
    } else if (WIFSIGNALED(waitStatus_)) {
        ending.signal = WTERMSIG(waitStatus_);
    }
    return ending;
}

bool StartedProgram::GroupAlive() const {
    return Started() && ownGroup_ && kill(-id_, 0) == 0;
}

}  // namespace tarvo::test_support
