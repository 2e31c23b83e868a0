// Files as the editor and the command-line tool read and write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tavix {

// Paths travel through the program as UTF-8 text.
std::filesystem::path PathFromUtf8(const std::string& path);

// Under a file size limit (ulimit -f) the system kills a process that writes
// past it, leaving a cut temporary file behind, unless the process ignores
// SIGXFSZ: then the write fails with EFBIG and the save cleans up and says so
// like any failed write. Each program calls this once at its start.
void LetFileSizeLimitFailWrites();

enum class WriteResult {
    Written,
    CannotCreate,
    WriteFailed,
    ReadBackDiffers,  // the bytes read back from the disk are not the bytes written
    CheckFailed,      // the caller's check of the written file refused it
};

// Whether the file holds exactly these bytes, read from the disk where the
// system allows it rather than from its cache of recent writes.
bool FileHoldsExactly(const std::string& path, const uint8_t* data, size_t size);

// Looks at the written file, by its UTF-8 path, before it takes the target's place.
using WrittenFileCheck = std::function<bool(const std::string& writtenPath)>;

// Writes to a new file beside the target, flushes it to disk, reads it back
// from the disk and compares, runs the check if one is given, and renames
// it over the target only when all that held: a failure leaves any old file
// as it was.
WriteResult WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size,
                                const WrittenFileCheck& check = {});

}  // namespace tavix
