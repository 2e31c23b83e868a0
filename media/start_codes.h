// Start codes (00 00 01 xx) in MPEG video, and the shape a still must have to
// go into a slot of the picture block: see docs/pictures.md, "What a slot
// holds".
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavix::media {

constexpr uint8_t kPictureStartCode = 0x00;     // 00 00 01 00: one coded picture
constexpr uint8_t kSequenceHeaderCode = 0xB3;   // 00 00 01 B3
constexpr uint8_t kExtensionStartCode = 0xB5;   // 00 00 01 B5, followed by a 4-bit identifier
constexpr uint8_t kSequenceEndCode = 0xB7;      // 00 00 01 B7
constexpr size_t kStartCodeSize = 4;

// The offset of the next 00 00 01 prefix at or after `from`, or `size`.
size_t FindStartCode(const uint8_t* bytes, size_t size, size_t from);

// How many times 00 00 01 `code` occurs anywhere in the bytes.
size_t CountStartCodes(const uint8_t* bytes, size_t size, uint8_t code);

// The box's block splitter cuts the block at sequence header and end codes,
// so a still may hold exactly one of each: the header at its first byte,
// the end code as its last four. It must also hold exactly one picture.
bool IsSlotReadyStill(const uint8_t* bytes, size_t size);

}  // namespace tavix::media
