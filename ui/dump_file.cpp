/*
 * Reads a file's size from disk and maps it to a flash chip size, so an open can take the chip
 * size from the dump itself.
 */
#include "ui/dump_file.h"

#include <filesystem>
#include <system_error>

#include "core/file_io.h"

std::optional<tavix::FlashSize> FlashSizeOfDump(std::uintmax_t bytes) {
    if (bytes == tavix::kImageSize1M) return tavix::FlashSize::OneMiB;
    if (bytes == tavix::kImageSize2M) return tavix::FlashSize::TwoMiB;
    return std::nullopt;
}

std::optional<std::uintmax_t> RegularFileSize(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = tavix::PathFromUtf8(path);
    // The error_code overloads keep a missing or unreadable path from throwing; any error gives
    // nothing.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    return size;
}
