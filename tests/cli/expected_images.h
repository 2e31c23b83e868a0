// The images the command-line tests feed to the tool, and what the tool
// should report about them, worked out from the image builder and the plain
// reference codec and CRC, never from the code under test.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "tests/support/image_builder.h"

namespace tavix::clitest {

using testing::Bytes;
using testing::ImageLayout;

// The flash image format, as the box's firmware lays it out.
constexpr uint32_t kImageSize1M = 0x100000;
constexpr uint32_t kImageSize2M = 0x200000;
constexpr uint32_t kCodedLimit1M = 0x2D000;
constexpr uint32_t kCodedLimit2M = 0x2A000;  // smaller on the larger chip
constexpr uint32_t kInfoBlock = 0x20000;
constexpr uint32_t kImageCrcOffset = 0x20059;
constexpr uint32_t kImageLengthOffset = 0x2005D;
constexpr uint32_t kInfoCrcOffset = 0x200FC;
constexpr uint32_t kInfoCrcCoverage = 0xFC;
constexpr uint32_t kMainImage = 0x60000;

// The decoded block's slots: where each picture starts and its largest size.
constexpr std::array<uint32_t, 3> kSlotStarts = {0, 44878, 89610};
constexpr std::array<uint32_t, 3> kLargestPictures = {44877, 44732, 44698};
constexpr std::array<const char*, 3> kPictureNames = {"boot", "menu", "broadcast"};

// tools/make-fixtures.sh makes every still 720 x 576 (PAL).
constexpr uint32_t kFixtureWidth = 720;
constexpr uint32_t kFixtureHeight = 576;

ImageLayout OneMiBLayout();
ImageLayout TwoMiBLayout();

struct FixtureImage {
    ImageLayout layout;
    std::array<Bytes, 3> pictures;  // the fixture stills, in slot order
    Bytes tail;
    Bytes decodedBlock;
    Bytes image;
    uint32_t codedSize = 0;         // K, by the reference encoder
};

// The three fixture stills and a 45 KiB tail laid out at the given layout.
FixtureImage MakeFixture(const ImageLayout& layout, const std::array<Bytes, 3>& pictures);
const FixtureImage& OneMiBFixture();
const FixtureImage& TwoMiBFixture();

// The two chip sizes the tests run on, as a table row.
struct LayoutCase {
    const char* name;
    const FixtureImage& (*fixture)();
    const char* profile;     // as info names it
    uint32_t imageSize;
    uint32_t codedLimit;
};

extern const LayoutCase kLayoutCases[2];
void PrintTo(const LayoutCase& row, std::ostream* out);

uint32_t BigEndianAt(const Bytes& bytes, size_t offset);
void PutBigEndian(Bytes& bytes, size_t offset, uint32_t value);

// K for a decoded block: the size of its stream from the reference encoder.
uint32_t CodedSizeOf(const Bytes& decodedBlock);

// The decoded block of the picture block at offset H, by the reference decoder.
Bytes DecodeBlockAt(const Bytes& image, uint32_t blockOffset);

struct ExpectedChecksum {
    std::string name;
    uint32_t offset = 0;
    uint32_t length = 0;  // bytes covered
    uint32_t stored = 0;
    uint32_t computed = 0;
    bool Ok() const { return stored == computed; }
};

// The three checksums of an image whose trailer ends at mainImageEnd, read
// from its bytes and computed with the reference CRC.
std::array<ExpectedChecksum, 3> ExpectedChecksums(const Bytes& image, uint32_t mainImageEnd);

// "0x" and upper-case hexadecimal digits, as the tool writes offsets.
std::string Hex(uint32_t value);

// A verify line as the tool's output documents it: name, offset, stored,
// computed, OK or BAD.
std::string VerifyLine(const ExpectedChecksum& checksum);

}  // namespace tavix::clitest
