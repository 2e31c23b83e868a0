#include "core/file_io.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tavix {
namespace fs = std::filesystem;

fs::path PathFromUtf8(const std::string& path) {
#if defined(__cpp_char8_t)
    return fs::path(std::u8string(path.begin(), path.end()));
#else
    return fs::u8path(path);
#endif
}

void LetFileSizeLimitFailWrites() {
#if defined(SIGXFSZ)
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

namespace {

// Opens a file that did not exist before, so that two saves never share one.
std::FILE* CreateNewFile(const fs::path& path) {
#if defined(_WIN32)
    // The C library Windows ships knows no "x" mode; _O_EXCL is the same check.
    const int descriptor = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) return nullptr;
    std::FILE* file = _fdopen(descriptor, "wb");
    if (!file) _close(descriptor);
    return file;
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

std::FILE* OpenForReading(const fs::path& path) {
#if defined(_WIN32)
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

std::FILE* CreateTemporaryBeside(const fs::path& target, fs::path& temporary) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // A short name: the target's own may already be as long as the folder allows.
        temporary = target.parent_path() / (".tavix-" + std::to_string(entropy() % 1000000u) + ".tmp");
        if (std::FILE* file = CreateNewFile(temporary)) return file;
        std::error_code ignored;
        if (!fs::exists(temporary, ignored)) return nullptr;  // the folder refuses new files
    }
    return nullptr;
}

// fflush only hands the bytes to the system. Without this a power cut soon
// after the rename can leave the new name on an empty or partly written file,
// and the old image would be gone with it.
bool FlushToDisk(std::FILE* file) {
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Reads the file a chunk at a time and compares it with the bytes. The
// system would answer from its cache of the written pages, so for the disk
// they are dropped first on Linux (they are on disk after a flush): the bytes
// then come from the disk or the USB stick itself, where a failing medium shows.
bool ReadsBackAs(const fs::path& path, const uint8_t* data, size_t size) {
    std::FILE* file = OpenForReading(path);
    if (!file) return false;
#if defined(POSIX_FADV_DONTNEED)
    static_cast<void>(posix_fadvise(fileno(file), 0, 0, POSIX_FADV_DONTNEED));
#endif
    constexpr size_t kChunk = 64 * 1024;
    const std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunk]);
    size_t compared = 0;
    bool same = true;
    while (same && compared < size) {
        const size_t wanted = std::min(kChunk, size - compared);
        same = std::fread(chunk.get(), 1, wanted, file) == wanted &&
               std::memcmp(chunk.get(), data + compared, wanted) == 0;
        compared += wanted;
    }
    // Nothing may follow: the file must be exactly what was written.
    same = same && std::fgetc(file) == EOF && !std::ferror(file);
    std::fclose(file);
    return same;
}

std::string Utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The new name lives in the folder's own data, which POSIX systems flush
// separately (NTFS journals a rename itself). Best effort: once the rename
// has happened the new file is in place whatever this says.
void FlushFolderToDisk([[maybe_unused]] const fs::path& folder) {
#if !defined(_WIN32)
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    static_cast<void>(fsync(descriptor));
    close(descriptor);
#endif
}

// Puts the finished file in the target's place in one step: a reader sees
// the old file or the new one, never a mix.
bool MoveOver(const fs::path& from, const fs::path& to) {
#if defined(_WIN32)
    // Returns only once the new name is on disk, as FlushFolderToDisk does elsewhere.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
#endif
}

}  // namespace

bool FileHoldsExactly(const std::string& path, const uint8_t* data, size_t size) {
    return ReadsBackAs(PathFromUtf8(path), data, size);
}

WriteResult WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size,
                                const WrittenFileCheck& check) {
    std::error_code error;
    fs::path target = PathFromUtf8(path);
    // Replace the file a link points to, not the link.
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::canonical(target, error);
        if (!error) target = resolved;
    }
    // Renaming over a device, a pipe or a folder would replace it with a
    // regular file: only new names and regular files are written.
    const fs::file_status existing = fs::status(target, error);
    const bool targetExisted = fs::exists(existing);
    if (targetExisted && !fs::is_regular_file(existing)) return WriteResult::CannotCreate;

    fs::path temporary;
    std::FILE* file = CreateTemporaryBeside(target, temporary);
    if (!file) return WriteResult::CannotCreate;
    bool written = (size == 0 || std::fwrite(data, 1, size, file) == size);
    written = (std::fflush(file) == 0) && written;
    written = written && FlushToDisk(file);
    written = (std::fclose(file) == 0) && written;

    if (!written) {
        fs::remove(temporary, error);
        return WriteResult::WriteFailed;
    }
    if (!ReadsBackAs(temporary, data, size)) {
        fs::remove(temporary, error);
        return WriteResult::ReadBackDiffers;
    }
    if (check && !check(Utf8Of(temporary))) {
        fs::remove(temporary, error);
        return WriteResult::CheckFailed;
    }
    if (targetExisted) fs::permissions(temporary, existing.permissions(), error);
    if (!MoveOver(temporary, target)) {
        fs::remove(temporary, error);
        // A new name that the folder refuses (too long, say) cannot be created.
        return targetExisted ? WriteResult::WriteFailed : WriteResult::CannotCreate;
    }
    FlushFolderToDisk(target.parent_path());
    return WriteResult::Written;
}

}  // namespace tavix
