/*
 * Reads the orientation tag from a TIFF header, or from a PNG's eXIf chunk, which holds the same
 * TIFF layout. PngFileOrientation walks the chunks until it reaches eXIf or IEND, or a chunk that
 * runs past the data, and passes the eXIf data to TiffFileOrientation. That function checks the
 * byte order and the 42, then scans the first directory for tag 274. Anything missing or truncated
 * gives AsStored.
 */
#include "media/file_orientation.h"

#include <cstring>

namespace tavix::media {
namespace {

constexpr uint16_t kOrientationTag = 274;
constexpr uint16_t kShortType = 3;
constexpr size_t kEntrySize = 12;

class TiffReader {
public:
    TiffReader(const uint8_t* bytes, size_t size, bool littleEndian)
        : m_bytes(bytes), m_size(size), m_little(littleEndian) {}

    // Comparing against size minus offset keeps offset plus length from overflowing: with size 12,
    // offset 10 and length 4, the check fails because 4 > 2.
    bool Has(size_t offset, size_t length) const { return offset <= m_size && length <= m_size - offset; }
    uint16_t Read16(size_t offset) const {
        const uint8_t* p = m_bytes + offset;
        // The header picks the byte order: the bytes 0x01 0x00 read as 1 little-endian and as 256
        // big-endian.
        return static_cast<uint16_t>(m_little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
    }
    uint32_t Read32(size_t offset) const {
        const uint32_t first = Read16(offset), second = Read16(offset + 2);
        return m_little ? first | second << 16 : first << 16 | second;
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    bool m_little;
};

// Values 1 to 8 map directly onto the enum; 0 or anything larger gives AsStored.
Orientation FromValue(uint32_t value) {
    return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::AsStored;
}

uint32_t ReadBigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

}  // namespace

Orientation TiffFileOrientation(const uint8_t* tiff, size_t size) {
    if (size < 8) return Orientation::AsStored;
    bool little = false;
    if (std::memcmp(tiff, "II", 2) == 0) {
        little = true;
    } else if (std::memcmp(tiff, "MM", 2) != 0) {
        return Orientation::AsStored;
    }
    const TiffReader reader(tiff, size, little);
    // The size check of 8 bytes above means the magic and the directory offset can be read without
    // a bounds check.
    if (reader.Read16(2) != 42) return Orientation::AsStored;
    const size_t directory = reader.Read32(4);
    if (!reader.Has(directory, 2)) return Orientation::AsStored;
    const size_t entries = reader.Read16(directory);
    for (size_t i = 0; i < entries; ++i) {
        // Twelve-byte entries follow the two-byte count. With the directory at 8, entry 1 starts
        // at 8 + 2 + 12 = 22.
        const size_t entry = directory + 2 + i * kEntrySize;
        // A count larger than the data can hold ends the scan at the first entry that would
        // overrun.
        if (!reader.Has(entry, kEntrySize)) break;
        if (reader.Read16(entry) != kOrientationTag) continue;
        // One SHORT, kept in the first two bytes of the value field.
        if (reader.Read16(entry + 2) != kShortType || reader.Read32(entry + 4) < 1) return Orientation::AsStored;
        return FromValue(reader.Read16(entry + 8));
    }
    return Orientation::AsStored;
}

Orientation PngFileOrientation(const uint8_t* png, size_t size) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof kSignature || std::memcmp(png, kSignature, sizeof kSignature) != 0) return Orientation::AsStored;
    // Each chunk: its data's length, its type, the data, a CRC.
    for (size_t chunk = sizeof kSignature; chunk <= size && size - chunk >= 12;) {
        const size_t length = ReadBigEndian32(png + chunk);
        // The data plus its 12 bytes of length, type and CRC must fit in what is left.
        if (length > size - chunk - 12) break;
        const uint8_t* type = png + chunk + 4;
        const uint8_t* data = png + chunk + 8;
        if (std::memcmp(type, "eXIf", 4) == 0) {
            // Some writers keep the "Exif\0\0" that heads EXIF in a JPEG.
            static constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
            const bool headed = length >= sizeof kExifHeader && std::memcmp(data, kExifHeader, sizeof kExifHeader) == 0;
            const size_t skip = headed ? sizeof kExifHeader : 0;
            // The first eXIf chunk decides the result, whatever it holds.
            return TiffFileOrientation(data + skip, length - skip);
        }
        if (std::memcmp(type, "IEND", 4) == 0) break;
        chunk += 12 + length;
    }
    return Orientation::AsStored;
}

}  // namespace tavix::media
