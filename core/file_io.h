// Files as the editor and the command-line tool read and write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tavix {

// Paths travel through the program as UTF-8 text.
std::filesystem::path PathFromUtf8(const std::string& path);

// Under a file size limit (ulimit -f) the system kills a process that writes
// past it, leaving a cut temporary file behind, unless the process ignores
// SIGXFSZ: then the write fails with EFBIG and the save cleans up and says so
// like any failed write. Each program calls this once at its start.
void LetFileSizeLimitFailWrites();

enum class WriteResult { Written, CannotCreate, WriteFailed };

// Writes to a new file beside the target and renames it over the target only
// when every byte is on disk: a failure leaves any old file as it was.
WriteResult WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size);

}  // namespace tavix
