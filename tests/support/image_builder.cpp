/*
 * Builds synthetic flash images for tests from fixture MPEG-2 stills, using only the reference
 * LZSS encoder and CRC. MakeFixtureImage chains the steps: the stills and a generated tail go into
 * a decoded block. MakeImage then fills the boot, info and main regions with code-like bytes,
 * writes the coded block behind a 12-byte header at blockOffset, stores the image length in the
 * info block and writes the three checksums. All three checksums are written by WriteChecksumsAt,
 * which must run after every byte they cover is final. WriteChecksums and ForceTrailerCrc rework
 * an image that is already built.
 */
#include "tests/support/image_builder.h"

#include <array>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include "tests/reference/plain_crc.h"
#include "tests/reference/plain_lzss.h"

namespace tavix::testing {
namespace {

constexpr uint32_t kInfoBlock = 0x20000;
constexpr uint32_t kMainImage = 0x60000;
// Where each of the three pictures starts inside the decoded block; the tail follows at
// kTailStart.
constexpr uint32_t kSlotStarts[3] = {0, 44878, 89610};
constexpr uint32_t kTailStart = 134308;

void PutBigEndian32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Something like machine code: short instruction words with repeating
// opcodes and registers and varying immediates.
void FillWithCode(Bytes& bytes, size_t from, size_t to, uint32_t seed) {
    std::mt19937 random(seed);
    static const uint8_t kOpcodes[] = {0x27, 0xBD, 0x8F, 0xAF, 0x3C, 0x24, 0x0C, 0x10, 0x14, 0x03};
    for (size_t i = from; i < to; i += 4) {
        const uint32_t r = static_cast<uint32_t>(random());
        // An opcode byte from the list, the low five bits of the second byte, a full third byte
        // and only the high four bits of the fourth, so words repeat at the front and vary behind.
        const uint8_t word[4] = {kOpcodes[r % 10], static_cast<uint8_t>(r >> 8 & 0x1F),
                                 static_cast<uint8_t>(r >> 16), static_cast<uint8_t>(r >> 24 & 0xF0)};
        // Stops at `to` even in the middle of a word, so regions need not be multiples of four
        // bytes.
        for (size_t k = 0; k < 4 && i + k < to; ++k) bytes[i + k] = word[k];
    }
}

void RemoveEndCodes(Bytes& bytes) {
    for (size_t j = 0; j + 4 <= bytes.size(); ++j) {
        // Turning 0xB7 into 0xB6 cannot create a new match, so one forward pass is enough.
        if (bytes[j] == 0 && bytes[j + 1] == 0 && bytes[j + 2] == 1 && bytes[j + 3] == 0xB7) bytes[j + 3] = 0xB6;
    }
}

void WriteChecksumsAt(Bytes& image, uint32_t trailer) {
    // The trailer is written first because the length read below covers it by default, and the
    // info-block checksum covers the fields at 0x59 and 0x5D, so that checksum must come last.
    PutBigEndian32(image, trailer, reference::PlainCrc32Mpeg2(&image[kMainImage], trailer - kMainImage));
    // Reads back, big-endian, the length that MakeImage stored at 0x5D.
    const uint32_t length = uint32_t{image[kInfoBlock + 0x5D]} << 24 | uint32_t{image[kInfoBlock + 0x5E]} << 16 |
                            uint32_t{image[kInfoBlock + 0x5F]} << 8 | image[kInfoBlock + 0x60];
    PutBigEndian32(image, kInfoBlock + 0x59, reference::PlainCrc32Mpeg2(&image[kMainImage], length));
    PutBigEndian32(image, kInfoBlock + 0xFC, reference::PlainCrc32Mpeg2(&image[kInfoBlock], 0xFC));
}

// CRC-32/MPEG-2 table: each entry is its index run through eight shifts.
std::array<uint32_t, 256> CrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
        table[i] = crc;
    }
    return table;
}

}  // namespace

std::string FixturePath(const std::string& name) { return std::string(TAVIX_FIXTURE_DIR) + "/" + name; }

Bytes LoadFixture(const std::string& name) { return ReadFile(FixturePath(name)); }

std::array<Bytes, 3> FixturePictures() {
    return {LoadFixture("boot.mpg"), LoadFixture("menu.mpg"), LoadFixture("broadcast.mpg")};
}

Bytes PadPicture(const Bytes& picture, size_t size) {
    // The still needs four bytes to move and a target size no smaller than itself: a 10-byte still
    // padded to 16 keeps its first 6 bytes, gains 6 zeros, then ends with its last 4.
    if (picture.size() < 4 || size < picture.size()) throw std::invalid_argument("cannot pad the picture to that size");
    Bytes padded(picture.begin(), picture.end() - 4);
    padded.resize(size - 4, 0x00);
    padded.insert(padded.end(), picture.end() - 4, picture.end());
    return padded;
}

Bytes MakeBlockTail(size_t size, uint32_t seed) {
    Bytes tail(size);
    std::mt19937 random(seed);
    static const char* kStrings[] = {"信号中断", "No Signal", "节目列表", "Channel %03d", "请稍候...",
                                     "System Setting", "广播", "Version 2.1.7"};
    size_t at = 0;
    while (at < size) {
        // Runs of 256 to 1279 bytes, with the last run cut to what is left.
        const size_t run = std::min<size_t>(size - at, 256 + random() % 1024);
        switch (random() % 3) {
            case 0:
                FillWithCode(tail, at, at + run, static_cast<uint32_t>(random()));
                break;
            case 1:
                for (size_t i = 0; i < run;) {
                    const char* text = kStrings[random() % 8];
                    // Each string is copied as its UTF-8 bytes and followed by a zero when room
                    // remains; a string that does not fit is cut.
                    for (size_t k = 0; text[k] && i < run; ++k) tail[at + i++] = static_cast<uint8_t>(text[k]);
                    if (i < run) tail[at + i++] = 0;
                }
                break;
            default:
                // Four-byte words whose last byte counts up, 00 00 00 00 then 00 00 00 01,
                // wrapping modulo 256.
                for (size_t i = 0; i < run; ++i) tail[at + i] = static_cast<uint8_t>(i % 4 == 3 ? i / 4 : 0);
                break;
        }
        at += run;
    }
    RemoveEndCodes(tail);
    return tail;
}

Bytes MakeDecodedBlock(const std::array<Bytes, 3>& pictures, const Bytes& tail) {
    Bytes block(kTailStart + tail.size(), 0xFF);
    // Each picture must fit before the next slot start, and the last before kTailStart, or a later
    // copy overwrites it.
    for (int k = 0; k < 3; ++k) std::copy(pictures[k].begin(), pictures[k].end(), block.begin() + kSlotStarts[k]);
    std::copy(tail.begin(), tail.end(), block.begin() + kTailStart);
    return block;
}

void WriteChecksums(Bytes& image, uint32_t imageSize) {
    // Scans back over the 0xFF fill to the last other byte e; the trailer is the four bytes ending
    // at e, so e = 0xDFFFF gives a trailer at 0xDFFFC.
    uint32_t e = imageSize - 1;
    while (e > kMainImage + 3 && image[e] == 0xFF) --e;
    // If every byte from kMainImage + 3 onward is 0xFF, there is no trailer.
    if (image[e] == 0xFF) throw std::invalid_argument("the image has no trailer");
    WriteChecksumsAt(image, e - 3);
}

void ForceTrailerCrc(Bytes& image, uint32_t trailer, uint32_t crc) {
    // Four more bytes take the CRC register from r to (r<<32) ^ t1<<24 ^
    // t2<<16 ^ t3<<8 ^ t4, with t the table entries they pick; an entry's low
    // byte names it, so the entries can be read off crc from its low end.
    const std::array<uint32_t, 256> table = CrcTable();
    std::array<uint8_t, 256> entryWithLowByte{};
    // Reverse lookup from an entry's low byte to that entry's index.
    for (uint32_t i = 0; i < 256; ++i) entryWithLowByte[table[i] & 0xFF] = static_cast<uint8_t>(i);
    uint8_t entries[4];
    uint32_t rest = crc;
    // Finds the entries from the low end: the chosen entry's low byte matches the remaining
    // value's low byte, and XOR followed by a shift by 8 removes that entry, so the fourth entry
    // is found first.
    for (int step = 3; step >= 0; --step) {
        entries[step] = entryWithLowByte[rest & 0xFF];
        rest = (rest ^ table[entries[step]]) >> 8;
    }
    // This is the register just before the four forced bytes. Each byte is the register's top byte
    // XORed with the wanted index, so the lookup picks exactly that entry whatever came before.
    uint32_t reg = reference::PlainCrc32Mpeg2(&image[kMainImage], trailer - 4 - kMainImage);
    for (int step = 0; step < 4; ++step) {
        image[trailer - 4 + step] = static_cast<uint8_t>(reg >> 24 ^ entries[step]);
        reg = reg << 8 ^ table[entries[step]];
    }
    // Recomputed from scratch to check that the inversion held.
    if (reference::PlainCrc32Mpeg2(&image[kMainImage], trailer - kMainImage) != crc) {
        throw std::logic_error("the forced trailer CRC did not come out");
    }
    // Writes the trailer, now equal to crc, and the other two checksums over the changed bytes.
    WriteChecksumsAt(image, trailer);
}

Bytes MakeImage(const ImageLayout& layout, const Bytes& decodedBlock) {
    Bytes image(layout.imageSize, 0xFF);
    // Each region gets its own seed, so the regions do not repeat one another.
    FillWithCode(image, 0, 0x18000, layout.seed);  // boot loader
    FillWithCode(image, kInfoBlock, kInfoBlock + 0x100, layout.seed + 1);
    // Stops four bytes short of mainImageEnd, leaving room for the trailer.
    FillWithCode(image, kMainImage, layout.mainImageEnd - 4, layout.seed + 2);

    // The worst case is all literals, one flag byte per eight, so n plus n/8 rounded up; the extra
    // 16 bytes are slack.
    Bytes coded(decodedBlock.size() + decodedBlock.size() / 8 + 16);
    coded.resize(reference::PlainLzssEncode(decodedBlock.data(), decodedBlock.size(), coded.data()));
    const uint32_t h = layout.blockOffset;
    // Header layout: four marker bytes, the decoded size and coded size big-endian, then the coded
    // bytes at h + 12.
    if (h + 12 + coded.size() > layout.imageSize) throw std::runtime_error("block does not fit the image");
    const uint8_t magic[4] = {0x55, 0xAA, 0x5A, 0xA5};
    std::memcpy(&image[h], magic, 4);
    PutBigEndian32(image, h + 4, static_cast<uint32_t>(decodedBlock.size()));
    PutBigEndian32(image, h + 8, static_cast<uint32_t>(coded.size()));
    std::copy(coded.begin(), coded.end(), image.begin() + h + 12);

    // Without imageLength, the length covers the whole main image, trailer included.
    PutBigEndian32(image, kInfoBlock + 0x5D, layout.imageLength.value_or(layout.mainImageEnd - kMainImage));
    const uint32_t trailer = layout.mainImageEnd - 4;
    // A trailer that ends in 0xFF could not be told from the fill: change a
    // code byte until it does not, as a firmware build would by chance.
    for (uint8_t nudge = 0;; ++nudge) {
        image[trailer - 1] = nudge;
        WriteChecksumsAt(image, trailer);
        // Stops at the first value whose trailer does not end in 0xFF, so that WriteChecksums can
        // locate the trailer later.
        if (image[trailer + 3] != 0xFF) break;
    }
    return image;
}

Bytes MakeFixtureImage(const ImageLayout& layout) {
    return MakeImage(layout, MakeDecodedBlock(FixturePictures(), MakeBlockTail(45 * 1024)));
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Fails on a file that cannot be opened or a short write.
    if (!file) throw std::runtime_error("cannot write " + path);
}

Bytes ReadFile(const std::string& path) {
    // Opened at the end so that tellg gives the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) throw std::runtime_error("cannot read " + path);
    Bytes bytes(static_cast<size_t>(file.tellg()));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot read " + path);
    return bytes;
}

}  // namespace tavix::testing
