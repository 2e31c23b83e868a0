/*
 * Reads a picture's declared width and height straight from its header bytes, one reader per file
 * kind, picked by ReadHeaderDimensions from the kind it is given. Each reader checks that the
 * bytes it reads lie within `size`, and gives nothing when the header is short or malformed.
 * Values come back widened to 64 bits so that callers can compare them with limits without
 * overflow.
 */
#include "media/header_dimensions.h"

#include <cstdlib>
#include <cstring>

#include "media/sequence_parameters.h"
#include "media/start_codes.h"

namespace tavix::media {
namespace {

// These assemble unsigned values from bytes in big- or little-endian order; Little24 serves the
// three-byte fields of WebP's extended header.
uint32_t Big16(const uint8_t* b) { return uint32_t{b[0]} << 8 | b[1]; }
uint32_t Big32(const uint8_t* b) { return Big16(b) << 16 | Big16(b + 2); }
uint32_t Little16(const uint8_t* b) { return uint32_t{b[1]} << 8 | b[0]; }
uint32_t Little24(const uint8_t* b) { return uint32_t{b[2]} << 16 | Little16(b); }
uint32_t Little32(const uint8_t* b) { return Little16(b + 2) << 16 | Little16(b); }

// IHDR is the first chunk: signature (8), length (4), "IHDR" (4), width, height.
std::optional<PixelSize> Png(const uint8_t* b, size_t size) {
    // Needs 24 bytes so that both 32-bit sizes, at offsets 16 and 20, are inside the buffer.
    if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return std::nullopt;
    return PixelSize{Big32(b + 16), Big32(b + 20)};
}

// Walks the marker segments to the first start-of-frame marker.
std::optional<PixelSize> Jpeg(const uint8_t* b, size_t size) {
    size_t at = 2;  // after FF D8
    // Nine bytes from a marker cover its two marker bytes, length, precision and both sizes, so a
    // start-of-frame can be read whole.
    while (at + 9 <= size) {
        if (b[at] != 0xFF) return std::nullopt;
        const uint8_t marker = b[at + 1];
        // After a fill byte, the next 0xFF is taken as the marker's start.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The three codes left out of this range do not begin a frame and are skipped like any
        // other segment.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) return PixelSize{Big16(b + at + 7), Big16(b + at + 5)};
        // The segment length counts its own two bytes but not the marker's, hence the extra 2.
        at += 2 + Big16(b + at + 2);
    }
    return std::nullopt;
}

// The info header after the 14-byte file header; a negative height means
// rows stored top down. The old 12-byte core header has 16-bit sizes.
std::optional<PixelSize> Bmp(const uint8_t* b, size_t size) {
    if (size < 26) return std::nullopt;
    // The core header is recognised by its size field of 12; its two sizes are 16-bit values at
    // offsets 18 and 20.
    if (Little32(b + 14) == 12) return PixelSize{Little16(b + 18), Little16(b + 20)};
    const auto width = static_cast<int32_t>(Little32(b + 18));
    const auto height = static_cast<int32_t>(Little32(b + 22));
    // Taking the absolute value after widening keeps INT32_MIN from overflowing; a height of -600
    // gives 600.
    return PixelSize{std::abs(int64_t{width}), std::abs(int64_t{height})};
}

// The logical screen, which every frame is drawn into.
std::optional<PixelSize> Gif(const uint8_t* b, size_t size) {
    if (size < 10) return std::nullopt;
    return PixelSize{Little16(b + 6), Little16(b + 8)};
}

// The first image file directory's ImageWidth (256) and ImageLength (257).
std::optional<PixelSize> Tiff(const uint8_t* b, size_t size) {
    if (size < 8) return std::nullopt;
    // Byte order is little-endian only when the file starts with 'I'; any other first byte is read
    // big-endian.
    const bool little = b[0] == 'I';
    auto read16 = [&](size_t at) { return little ? Little16(b + at) : Big16(b + at); };
    auto read32 = [&](size_t at) { return little ? Little32(b + at) : Big32(b + at); };
    const size_t directory = read32(4);
    // The directory's two-byte entry count must lie inside the file.
    if (directory > size || size - directory < 2) return std::nullopt;
    const size_t entries = read16(directory);
    PixelSize pixels{-1, -1};
    for (size_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + i * 12;
        // Entries are 12 bytes each; the first one that runs past the end stops the walk with the
        // sizes found so far.
        if (entry > size || size - entry < 12) break;
        const uint32_t tag = read16(entry);
        const uint32_t type = read16(entry + 2);
        const int64_t value = type == 3 ? read16(entry + 8) : read32(entry + 8);  // SHORT or LONG
        if (tag == 256) pixels.width = value;
        if (tag == 257) pixels.height = value;
    }
    // The -1 starting values make a missing width or height tag give nothing.
    if (pixels.width < 0 || pixels.height < 0) return std::nullopt;
    return pixels;
}

// RIFF "WEBP" and its first chunk: a lossy frame, a lossless one, or the
// extended header with the canvas size.
std::optional<PixelSize> WebP(const uint8_t* b, size_t size) {
    // Thirty bytes reach the end of VP8X's height field, the furthest any branch reads.
    if (size < 30 || std::memcmp(b + 8, "WEBP", 4) != 0) return std::nullopt;
    const uint8_t* chunk = b + 12;
    const uint8_t* data = chunk + 8;
    if (std::memcmp(chunk, "VP8 ", 4) == 0) return PixelSize{Little16(data + 6) & 0x3FFF, Little16(data + 8) & 0x3FFF};
    if (std::memcmp(chunk, "VP8L", 4) == 0) {
        const uint32_t bits = Little32(data + 1);
        // Lossless and extended headers store each size minus one: a 14-bit field holding 639
        // means 640 pixels.
        return PixelSize{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    if (std::memcmp(chunk, "VP8X", 4) == 0) return PixelSize{Little24(data + 4) + 1, Little24(data + 7) + 1};
    return std::nullopt;
}

std::optional<PixelSize> MpegVideo(const uint8_t* b, size_t size) {
    for (size_t at = FindStartCode(b, size, 0); at < size; at = FindStartCode(b, size, at + 3)) {
        // A match too near the end to hold a whole start code is skipped; only a sequence header
        // is of use.
        if (at + kStartCodeSize > size || b[at + 3] != kSequenceHeaderCode) continue;
        const std::optional<SequenceParameters> p = ReadSequenceParameters(b + at, size - at);
        // The first sequence header decides: if it cannot be parsed, later ones are not tried.
        if (!p) return std::nullopt;
        return PixelSize{p->width, p->height};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PixelSize> ReadHeaderDimensions(PictureFileKind kind, const uint8_t* bytes, size_t size) {
    switch (kind) {
        case PictureFileKind::Png: return Png(bytes, size);
        case PictureFileKind::Jpeg: return Jpeg(bytes, size);
        case PictureFileKind::Bmp: return Bmp(bytes, size);
        case PictureFileKind::Gif: return Gif(bytes, size);
        case PictureFileKind::Tiff: return Tiff(bytes, size);
        case PictureFileKind::WebP: return WebP(bytes, size);
        case PictureFileKind::MpegVideo: return MpegVideo(bytes, size);
    }
    // Reached only for a value outside the enumeration.
    return std::nullopt;
}

}  // namespace tavix::media
