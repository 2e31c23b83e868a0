#include "tests/support/write_faults.h"

#if defined(__linux__)

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavix::testing {
namespace fs = std::filesystem;

namespace {

std::string Failed(const std::string& call) { return call + ": " + std::strerror(errno); }

constexpr uid_t kKeepUser = static_cast<uid_t>(-1);  // setresuid's "leave this id"
constexpr gid_t kKeepGroup = static_cast<gid_t>(-1);

}  // namespace

UserSwitch::UserSwitch(const char* name) {
    const passwd* user = getpwnam(name);
    if (!user) {
        problem_ = std::string("no user '") + name + "'";
        return;
    }
    gid_t savedGroup = 0;
    uid_t savedUser = 0;
    const int groupCount = getgroups(0, nullptr);
    oldGroups_.resize(static_cast<size_t>(groupCount > 0 ? groupCount : 0));
    if (getresuid(&oldRealUser_, &oldEffectiveUser_, &savedUser) != 0 ||
        getresgid(&oldRealGroup_, &oldEffectiveGroup_, &savedGroup) != 0 || groupCount < 0 ||
        getgroups(groupCount, oldGroups_.data()) != groupCount) {
        problem_ = Failed("getresuid, getresgid or getgroups");
        return;
    }
    if (savedUser != 0) {
        problem_ = "the saved user id is not root's: there would be no way back";
        return;
    }
    oldDumpable_ = prctl(PR_GET_DUMPABLE);
    // Groups first: once the user is no longer root it may not change them.
    if (setgroups(0, nullptr) != 0) {
        problem_ = Failed("setgroups");
        return;
    }
    switched_ = true;
    if (setresgid(user->pw_gid, user->pw_gid, kKeepGroup) != 0 ||
        setresuid(user->pw_uid, user->pw_uid, kKeepUser) != 0) {
        problem_ = Failed(std::string("setresuid to '") + name + "'");
        Restore();
    }
}

void UserSwitch::Restore() {
    if (!switched_) return;
    switched_ = false;
    // The saved user id is still root's, which allows the way back.
    if (setresuid(oldRealUser_, oldEffectiveUser_, kKeepUser) != 0 ||
        setresgid(oldRealGroup_, oldEffectiveGroup_, kKeepGroup) != 0 ||
        setgroups(oldGroups_.size(), oldGroups_.data()) != 0) {
        std::abort();  // the rest of the run would go on with the wrong rights
    }
    // A change of user makes the process undumpable, which would also keep
    // debuggers and the leak checker out.
    if (oldDumpable_ >= 0) prctl(PR_SET_DUMPABLE, oldDumpable_);
}

FileSizeLimit::FileSizeLimit(size_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &oldLimit_) != 0) {
        problem_ = Failed("getrlimit");
        return;
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (sigaction(SIGXFSZ, &ignore, &oldAction_) != 0) {
        problem_ = Failed("sigaction");
        return;
    }
    rlimit limit = oldLimit_;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        problem_ = Failed("setrlimit");
        sigaction(SIGXFSZ, &oldAction_, nullptr);
        return;
    }
    set_ = true;
}

void FileSizeLimit::Restore() {
    if (!set_) return;
    set_ = false;
    setrlimit(RLIMIT_FSIZE, &oldLimit_);
    sigaction(SIGXFSZ, &oldAction_, nullptr);
}

TmpfsMount::TmpfsMount(const fs::path& folder, size_t bytes) : folder_(folder) {
    oldNamespace_ = open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    oldWorkingFolder_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (oldNamespace_ < 0 || oldWorkingFolder_ < 0) {
        problem_ = Failed("open of the mount namespace or the working folder");
        return;
    }
    if (unshare(CLONE_NEWNS) != 0) {
        problem_ = "a private mount needs CAP_SYS_ADMIN: " + Failed("unshare(CLONE_NEWNS)");
        return;
    }
    unshared_ = true;
    // The new namespace starts as a copy whose mounts still share events with
    // the system's: made private first, the tmpfs stays in this namespace.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        problem_ = Failed("mount of / as private");
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tavix-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) != 0) {
        problem_ = Failed("mount of a tmpfs on " + folder.string());
        return;
    }
    mounted_ = true;
}

TmpfsMount::~TmpfsMount() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    // Back to the old namespace where the kernel allows it, which it does not
    // once a thread started meanwhile shares this thread's working folder
    // (GTK starts some on demand). Staying is harmless: the tmpfs is gone and
    // the rest is the system's mounts as they were, only private.
    if (unshared_ && setns(oldNamespace_, CLONE_NEWNS) == 0) {
        // Joining a mount namespace moves the working folder to its root.
        if (fchdir(oldWorkingFolder_) != 0) std::abort();
    }
    if (oldNamespace_ >= 0) close(oldNamespace_);
    if (oldWorkingFolder_ >= 0) close(oldWorkingFolder_);
}

const char* WriteFaultName(WriteFault fault) {
    switch (fault) {
        case WriteFault::FileSizeLimit:
            return "FileSizeLimit";
        case WriteFault::UnwritableFolder:
            return "UnwritableFolder";
        case WriteFault::FullDisk:
            return "FullDisk";
    }
    return "?";
}

WriteFaultScope::WriteFaultScope(WriteFault fault, const fs::path& folder, const std::function<void()>& fill)
    : folder_(folder) {
    if (fault == WriteFault::FullDisk) {
        disk_.emplace(folder, kFaultRoom);
        problem_ = disk_->Problem();
        if (!problem_.empty()) return;
    }
    fill();
    if (fault == WriteFault::FileSizeLimit) {
        limit_.emplace(kFaultRoom);
        problem_ = limit_->Problem();
    }
    if (fault == WriteFault::UnwritableFolder) LockFolder();
}

WriteFaultScope::~WriteFaultScope() { Lift(); }

void WriteFaultScope::LockFolder() {
    std::error_code error;
    fs::permissions(folder_, static_cast<fs::perms>(0555), fs::perm_options::replace, error);
    if (error) {
        problem_ = "chmod 0555 " + folder_.string() + ": " + error.message();
        return;
    }
    locked_ = true;
    // Root passes over permission bits.
    if (geteuid() == 0) {
        user_.emplace("nobody");
        problem_ = user_->Problem();
        if (!problem_.empty()) return;
        if (faccessat(AT_FDCWD, folder_.c_str(), R_OK | X_OK, AT_EACCESS) != 0) {
            problem_ = "'nobody' cannot reach " + folder_.string();
            return;
        }
    }
    // What the fault is for: the folder must really refuse a new file.
    const fs::path probe = folder_ / ".write-fault-probe";
    const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file >= 0) {
        close(file);
        unlink(probe.c_str());
        problem_ = "this process may still create files in a folder of mode 0555 (a capability to override modes?)";
    }
}

void WriteFaultScope::Lift() {
    if (user_) user_->Restore();
    if (locked_) {
        locked_ = false;
        std::error_code ignored;
        fs::permissions(folder_, static_cast<fs::perms>(0755), fs::perm_options::replace, ignored);
    }
    if (limit_) limit_->Restore();
}

void LetOthersReach(const fs::path& folder, const fs::path& top) {
    fs::path at = folder;
    for (;;) {
        fs::permissions(at, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        if (at == top || at == at.parent_path()) break;
        at = at.parent_path();
    }
}

void MakeNullDevice(const fs::path& path) {
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return;
    fs::create_symlink("/dev/null", path);
}

bool IsNullDevice(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 3);
}

}  // namespace tavix::testing

#endif  // __linux__
