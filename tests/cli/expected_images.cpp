/*
 * Builds the fixture images and the values the command-line tests expect, using the image builder,
 * the reference LZSS codec and the reference CRC. Each of the two fixtures is built once, on its
 * first use, and then shared by the tests. BigEndianAt reads the header and checksum fields that
 * DecodeBlockAt and ExpectedChecksums rely on.
 */
#include "tests/cli/expected_images.h"

#include <cstdio>

#include "tests/reference/plain_crc.h"
#include "tests/reference/plain_lzss.h"

namespace tavix::clitest {

// The default ImageLayout is the 1 MiB one. TwoMiBLayout overrides only the image size, the block
// offset and the main image end.
ImageLayout OneMiBLayout() { return ImageLayout{}; }

ImageLayout TwoMiBLayout() {
    ImageLayout layout;
    layout.imageSize = kImageSize2M;
    layout.blockOffset = 0x90000;
    layout.mainImageEnd = 0x1C0000;
    return layout;
}

FixtureImage MakeFixture(const ImageLayout& layout, const std::array<Bytes, 3>& pictures) {
    FixtureImage fixture;
    fixture.layout = layout;
    fixture.pictures = pictures;
    fixture.tail = testing::MakeBlockTail(45 * 1024);
    fixture.decodedBlock = testing::MakeDecodedBlock(fixture.pictures, fixture.tail);
    fixture.image = testing::MakeImage(layout, fixture.decodedBlock);
    fixture.codedSize = CodedSizeOf(fixture.decodedBlock);
    return fixture;
}

const FixtureImage& OneMiBFixture() {
    // A function-local static: the first call builds the fixture and later calls return the same
    // const object.
    static const FixtureImage fixture = MakeFixture(OneMiBLayout(), testing::FixturePictures());
    return fixture;
}

const FixtureImage& TwoMiBFixture() {
    static const FixtureImage fixture = MakeFixture(TwoMiBLayout(), testing::FixturePictures());
    return fixture;
}

const LayoutCase kLayoutCases[2] = {
    {"OneMiB", OneMiBFixture, "1M", kImageSize1M, kCodedLimit1M},
    {"TwoMiB", TwoMiBFixture, "2M", kImageSize2M, kCodedLimit2M},
};

void PrintTo(const LayoutCase& row, std::ostream* out) { *out << row.name; }

// at() throws std::out_of_range for an offset within three bytes of the end, so a bad offset fails
// the test instead of reading past the buffer. For example, 00 02 D0 00 gives 0x2D000.
uint32_t BigEndianAt(const Bytes& bytes, size_t offset) {
    return uint32_t{bytes.at(offset)} << 24 | uint32_t{bytes.at(offset + 1)} << 16 |
           uint32_t{bytes.at(offset + 2)} << 8 | bytes.at(offset + 3);
}

void PutBigEndian(Bytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
}

uint32_t CodedSizeOf(const Bytes& decodedBlock) {
    // Leaves room for a stream longer than its input: a 140,000-byte block gets 140,000 + 17,500 +
    // 16 = 157,516 bytes.
    Bytes coded(decodedBlock.size() + decodedBlock.size() / 8 + 16);
    return static_cast<uint32_t>(reference::PlainLzssEncode(decodedBlock.data(), decodedBlock.size(), coded.data()));
}

Bytes DecodeBlockAt(const Bytes& image, uint32_t blockOffset) {
    const uint32_t decodedSize = BigEndianAt(image, blockOffset + 4);
    const uint32_t codedSize = BigEndianAt(image, blockOffset + 8);
    Bytes block(decodedSize);
    const size_t produced =
        reference::PlainLzssDecode(&image.at(blockOffset + 12), codedSize, block.data(), block.size());
    // Shrinks to what the decoder produced, so a short decode shows as a size mismatch when the
    // block is compared.
    block.resize(produced);
    return block;
}

// The trailer covers kMainImage up to the trailer, and the image CRC covers the length stored at
// kImageLengthOffset. On the 2 MiB layout the trailer sits at 0x1BFFFC and covers 0x15FFFC bytes.
std::array<ExpectedChecksum, 3> ExpectedChecksums(const Bytes& image, uint32_t mainImageEnd) {
    const auto crc = [&](uint32_t from, uint32_t length) {
        return reference::PlainCrc32Mpeg2(&image.at(from), length);
    };
    const uint32_t trailer = mainImageEnd - 4;
    const uint32_t imageLength = BigEndianAt(image, kImageLengthOffset);
    return {ExpectedChecksum{"trailer", trailer, trailer - kMainImage, BigEndianAt(image, trailer),
                             crc(kMainImage, trailer - kMainImage)},
            ExpectedChecksum{"image", kImageCrcOffset, imageLength, BigEndianAt(image, kImageCrcOffset),
                             crc(kMainImage, imageLength)},
            ExpectedChecksum{"info", kInfoCrcOffset, kInfoCrcCoverage, BigEndianAt(image, kInfoCrcOffset),
                             crc(kInfoBlock, kInfoCrcCoverage)}};
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string VerifyLine(const ExpectedChecksum& checksum) {
    // %-7s left-aligns the name in seven columns so that the hexadecimal fields of the three lines
    // line up.
    char line[96];
    std::snprintf(line, sizeof line, "%-7s 0x%08X 0x%08X 0x%08X %s", checksum.name.c_str(), checksum.offset,
                  checksum.stored, checksum.computed, checksum.Ok() ? "OK" : "BAD");
    return line;
}

}  // namespace tavix::clitest
