// Real faults for the tests of file writing, made with the system's own
// means rather than mocks: a file size limit, a folder that takes no new
// files, a file system that fills up, and a device where a file was
// expected. Linux only: they need setrlimit, setresuid, mount namespaces and
// mknod.
#pragma once

#if defined(__linux__)

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tavix::testing {

// Under a fault about room a file may grow to this many bytes and no more;
// files a test puts in place before the fault must be smaller.
constexpr size_t kFaultRoom = 16 * 1024;

// Runs as another user, real and effective ids both, so that programs
// started meanwhile run plainly as that user too (not as set-user-id
// programs, which the C library and the sanitizers restrict). The saved ids
// stay root's, which lets the old user come back at the end. Root passes
// every permission check; 'nobody' does not. The switch holds for all threads.
class UserSwitch {
public:
    explicit UserSwitch(const char* name);
    ~UserSwitch() { Restore(); }
    UserSwitch(const UserSwitch&) = delete;
    UserSwitch& operator=(const UserSwitch&) = delete;

    // Empty once switched; otherwise why not.
    const std::string& Problem() const { return problem_; }
    void Restore();

private:
    uid_t oldRealUser_ = 0;
    uid_t oldEffectiveUser_ = 0;
    gid_t oldRealGroup_ = 0;
    gid_t oldEffectiveGroup_ = 0;
    std::vector<gid_t> oldGroups_;  // root's supplementary groups, dropped meanwhile
    int oldDumpable_ = -1;
    bool switched_ = false;
    std::string problem_;
};

// Writes past `bytes` fail with EFBIG (SIGXFSZ is ignored, so the process
// lives on). Children started meanwhile inherit both.
class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t bytes);
    ~FileSizeLimit() { Restore(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    const std::string& Problem() const { return problem_; }
    void Restore();

private:
    rlimit oldLimit_{};
    struct sigaction oldAction_ {};
    bool set_ = false;
    std::string problem_;
};

// A tmpfs of `bytes` bytes mounted on an existing folder, in a mount
// namespace of the calling thread's own whose mounts are all private, so that
// nothing of it reaches the rest of the system. Threads and processes started
// from the calling thread meanwhile see it too. At the end it is unmounted
// and the thread goes back to its old namespace and working folder where the
// kernel allows (not when a thread started meanwhile shares them).
class TmpfsMount {
public:
    TmpfsMount(const std::filesystem::path& folder, size_t bytes);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    const std::string& Problem() const { return problem_; }

private:
    std::filesystem::path folder_;
    int oldNamespace_ = -1;
    int oldWorkingFolder_ = -1;
    bool unshared_ = false;
    bool mounted_ = false;
    std::string problem_;
};

enum class WriteFault {
    FileSizeLimit,     // the process may write no file past kFaultRoom bytes
    UnwritableFolder,  // mode 0555; a root process is 'nobody' meanwhile, as root ignores modes
    FullDisk,          // the folder is a file system of kFaultRoom bytes
};

const char* WriteFaultName(WriteFault fault);
inline void PrintTo(WriteFault fault, std::ostream* out) { *out << WriteFaultName(fault); }

// Arranges a fault for writes into `folder` (which exists and is empty),
// after `fill` has put the test's files there while it still takes them. The
// fault holds until Lift() or the end of the object; a full disk and the
// files on it stay until the end of the object.
class WriteFaultScope {
public:
    WriteFaultScope(WriteFault fault, const std::filesystem::path& folder, const std::function<void()>& fill);
    ~WriteFaultScope();
    WriteFaultScope(const WriteFaultScope&) = delete;
    WriteFaultScope& operator=(const WriteFaultScope&) = delete;

    // Empty when the fault is in force; otherwise why it could not be made,
    // for GTEST_SKIP.
    const std::string& Problem() const { return problem_; }
    // Gives back the user, the folder's mode and the size limit, so that the
    // test can look at what the write left.
    void Lift();

private:
    void LockFolder();

    std::filesystem::path folder_;
    std::optional<TmpfsMount> disk_;
    std::optional<FileSizeLimit> limit_;
    std::optional<UserSwitch> user_;
    bool locked_ = false;
    std::string problem_;
};

// Adds search and read permission for others to `folder` and each folder
// above it up to and including `top`, so that 'nobody' can reach it.
void LetOthersReach(const std::filesystem::path& folder, const std::filesystem::path& top);

// Makes a character device like /dev/null (1:3) at `path`, so that a test of
// a device target cannot harm the system's own /dev/null if the code under
// test ever replaced it. Where devices may not be made, a link to /dev/null.
void MakeNullDevice(const std::filesystem::path& path);

// Whether `path` is (or links to) a character device 1:3.
bool IsNullDevice(const std::filesystem::path& path);

}  // namespace tavix::testing

#endif  // __linux__
