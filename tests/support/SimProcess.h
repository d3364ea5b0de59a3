#pragma once
// A program run as its own process, the way a shell starts it: kev-panel-sim
// as make run starts it, or kevcfg; standard error may go to a file.

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class SimProcess {
public:
    SimProcess(const std::string& program, std::vector<std::string> args,
               const std::string& stderrFile = {}) {
        int out[2];
        if (::pipe(out) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            if (!stderrFile.empty()) {
                const int err = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(err, STDERR_FILENO);
            }
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        stdout_ = out[0];
    }
    ~SimProcess() {
        Stop();
        if (stdout_ >= 0)
            ::close(stdout_);
    }

    // The first line the program printed, without its newline.
    std::string FirstLine(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        char c = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{stdout_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            if (::read(stdout_, &c, 1) != 1 || c == '\n')
                break;
            line += c;
        }
        return line;
    }

    // Sends sig and returns the exit status (-1 when it did not exit normally).
    int Stop(int sig = SIGTERM) {
        if (pid_ <= 0)
            return -1;
        ::kill(pid_, sig);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};
