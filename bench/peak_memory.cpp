// Runs a program and prints the largest resident set it had, in KiB.
//
// The kernel counts a child's memory from the fork on, so a child forked from
// a large process (a benchmark holding its data) is charged for that process's
// pages too. This small program is the parent instead: what it reports is the
// program's own peak, or this program's few hundred KiB if that is larger.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tavix_peak_memory PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return 2;
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
