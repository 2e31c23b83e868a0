// Runs the tool on POSIX systems: fork, a size limit and signals as a shell
// would set them, exec.
#include "tests/cli/tool_test.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

// POSIX's list of this process's variables, which the tool inherits apart from the replaced ones.
extern char** environ;

namespace tavix::clitest {
namespace {

// The tool's environment: ours, with TMPDIR and the variables given replaced.
std::vector<std::string> ToolEnvironmentVariables(const ToolEnvironment& environment) {
    std::vector<std::string> replacements = environment.variables;
    replacements.push_back("TMPDIR=" + environment.temporaryFolder);
    const auto replaced = [&](const char* variable) {
        return std::any_of(replacements.begin(), replacements.end(), [&](const std::string& replacement) {
            // nameEnd counts the '=', so the comparison covers the whole name: "TMP=x" does not
            // match "TMPDIR=...".
            const size_t nameEnd = replacement.find('=') + 1;
            return std::strncmp(variable, replacement.c_str(), nameEnd) == 0;
        });
    };
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        if (!replaced(*variable)) variables.emplace_back(*variable);
    }
    // Replaced variables were dropped above, so the tool sees the new values and not two entries
    // for the same name.
    variables.insert(variables.end(), replacements.begin(), replacements.end());
    return variables;
}

// The pointers point into texts, which must outlive the result and must not be resized; execve
// needs the null at the end.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeTool(int outPipe, int errPipe, const ToolEnvironment& environment, char** argv, char** envp) {
    // Standard output goes to the pipe first; a given file then takes its place. Exit 126 marks a
    // failed setup and 127 a failed execve, as shells use them.
    dup2(outPipe, STDOUT_FILENO);
    if (environment.standardOutput) {
        const int file = open(environment.standardOutput, O_WRONLY);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0) _exit(126);
    }
    dup2(errPipe, STDERR_FILENO);
    if (chdir(environment.workingFolder.c_str()) != 0) _exit(126);
    // As a shell starts it: SIGXFSZ kills unless the tool itself ignores it,
    // whatever this test process does with the signal.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(SIGXFSZ, &byDefault, nullptr);
    if (const std::optional<uint64_t>& fileSizeLimit = environment.fileSizeLimit) {
        // The soft and hard limits are equal, so the tool cannot raise its own limit.
        const rlimit limit{*fileSizeLimit, *fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(argv[0], argv, envp);
    _exit(127);
}

// Both pipes are drained together, because reading one to its end first could leave the tool
// blocked on a full other pipe.
void ReadBoth(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        // A timeout of -1 waits until either pipe has data or is closed.
        if (poll(fds, 2, -1) < 0) throw std::runtime_error("poll failed");
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else {
                // poll skips a negative fd, so a stream that reached end-of-file or failed drops
                // out of the loop.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& arguments, const ToolEnvironment& environment) {
    std::vector<std::string> argumentTexts{environment.toolPath.empty() ? TAVIX_PIC_PATH : environment.toolPath};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variableTexts = ToolEnvironmentVariables(environment);
    // argv and envp are built before fork, so the child only has to duplicate descriptors and
    // exec.
    std::vector<char*> argv = NullTerminated(argumentTexts);
    std::vector<char*> envp = NullTerminated(variableTexts);

    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        BecomeTool(outPipe[1], errPipe[1], environment, argv.data(), envp.data());
    }
    // The parent must close its write ends, or ReadBoth would never see end-of-file.
    close(outPipe[1]);
    close(errPipe[1]);
    ToolResult result;
    ReadBoth(outPipe[0], errPipe[0], result.out, result.err);
    int status = 0;
    if (waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
    // A tool killed by a signal is reported the way shells report it: SIGKILL (9) gives 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace tavix::clitest
