// What a file's size says of it as the dump of a flash chip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/editor_state.h"

// A dump is the whole flash chip; its size names the chip.
std::optional<tavix::FlashSize> FlashSizeOfDump(std::uintmax_t bytes);

// Nothing for a folder, a device or a file that cannot be looked at: the
// read then says what is wrong with it.
std::optional<std::uintmax_t> RegularFileSize(const std::string& path);
