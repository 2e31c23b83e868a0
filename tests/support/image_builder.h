// Lays out flash images for tests, benchmarks and the demo image, the way a
// set-top box's firmware is laid out: boot code, the info block at 0x20000,
// the main image from 0x60000 with the picture block inside it and a CRC
// trailer at its end, then erased flash (0xFF) to the end of the chip.
// It encodes and checksums with the plain reference code, never with the
// code under test.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavix::testing {

using Bytes = std::vector<uint8_t>;

// A picture fixture from tests/fixtures (a real MPEG-2 still).
Bytes LoadFixture(const std::string& name);
std::string FixturePath(const std::string& name);

// The three fixture stills, in slot order.
std::array<Bytes, 3> FixturePictures();

// A still stretched to exactly `size` bytes by zero bytes inserted before its
// last four bytes, the sequence end code: MPEG allows any number of zero bytes
// before a start code, so the result is still one valid picture with one
// sequence header and one end code. `size` is at least the still's size.
Bytes PadPicture(const Bytes& picture, size_t size);

// Bytes that look like a firmware's tail: code, strings and tables. Never
// holds a sequence end code, so the block still splits into three pictures.
Bytes MakeBlockTail(size_t size, uint32_t seed = 7);

// A decoded block: each picture in its slot, 0xFF filler, then the tail.
Bytes MakeDecodedBlock(const std::array<Bytes, 3>& pictures, const Bytes& tail);

struct ImageLayout {
    uint32_t imageSize = 0x100000;
    uint32_t blockOffset = 0x70000;     // H
    uint32_t mainImageEnd = 0xE0000;    // the trailer CRC is the 4 bytes before this
    std::optional<uint32_t> imageLength;  // L; by default the whole main image with its trailer
    uint32_t seed = 1;                  // varies the code bytes
};

// A whole image with the decoded block encoded at blockOffset and all three
// checksums correct.
Bytes MakeImage(const ImageLayout& layout, const Bytes& decodedBlock);

// The same from the fixture pictures and a 45 KB tail.
Bytes MakeFixtureImage(const ImageLayout& layout = {});

// Writes the three checksums of an image, as a box's build tools do; the
// trailer is the last four bytes before the 0xFF fill.
void WriteChecksums(Bytes& image, uint32_t imageSize);

// Sets the four main-image bytes before the trailer so that the trailer CRC
// comes out as crc, then writes the three checksums with the trailer there:
// an image as built by a box's tools whose trailer ends in 0xFF, say.
void ForceTrailerCrc(Bytes& image, uint32_t trailer, uint32_t crc);

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

}  // namespace tavix::testing
