#include "media/picture_orientation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "media/file_orientation.h"
#include "media/picture_reader.h"
#include "media/png_file.h"
#include "media/rgb_conversion.h"
#include "tests/media/media_test_support.h"

namespace tavix::media {
namespace {

using testing::Bytes;
using testing::CaseName;
using testing::Fixture;
using testing::PixelAt;
using testing::Rgb;

void PutBigEndian16(Bytes& bytes, unsigned value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void PutBigEndian32(Bytes& bytes, uint32_t value) {
    PutBigEndian16(bytes, value >> 16);
    PutBigEndian16(bytes, value & 0xFFFF);
}

void PutLittleEndian32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Entropy-coded bits, most significant first, with the 0x00 JPEG stuffs
// after every 0xFF so that no marker appears in the data.
class JpegBitWriter {
public:
    void Put(unsigned bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            current_ = static_cast<uint8_t>(current_ << 1 | ((bits >> i) & 1));
            if (++filled_ == 8) Flush();
        }
    }
    Bytes Finish() {
        while (filled_ != 0) Put(1, 1);  // padding is one bits
        return std::move(bytes_);
    }

private:
    Bytes bytes_;
    uint8_t current_ = 0;
    int filled_ = 0;

    void Flush() {
        bytes_.push_back(current_);
        if (current_ == 0xFF) bytes_.push_back(0x00);
        current_ = 0;
        filled_ = 0;
    }
};

constexpr int kCell = 16;  // one 4:2:0 macroblock: a cell is flat, so it codes as DC values only

struct Ycbcr {
    int y, cb, cr;
};

// JFIF's full-range conversion, as a camera writes it.
Ycbcr ToYcbcr(Rgb c) {
    auto clamp = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return {clamp(0.299 * c.r + 0.587 * c.g + 0.114 * c.b), clamp(128 - 0.168736 * c.r - 0.331264 * c.g + 0.5 * c.b),
            clamp(128 + 0.5 * c.r - 0.418688 * c.g - 0.081312 * c.b)};
}

// A baseline JPEG, YCbCr 4:2:0 like a phone's, of flat 16×16 cells
// (cells[row][column]), with `app1` (the bytes after the length) as its
// first segment when given. Every 8×8 block codes only its DC coefficient:
// unit quantisers, DC categories as 4-bit codes, and end-of-block as the
// one AC code.
Bytes MakeCellJpeg(const std::vector<std::vector<Rgb>>& cells, const std::optional<Bytes>& app1) {
    const auto height = static_cast<unsigned>(cells.size() * kCell);
    const auto width = static_cast<unsigned>(cells[0].size() * kCell);
    Bytes jpeg = {0xFF, 0xD8};
    auto segment = [&jpeg](uint8_t marker, const Bytes& body) {
        jpeg.push_back(0xFF);
        jpeg.push_back(marker);
        PutBigEndian16(jpeg, static_cast<unsigned>(body.size() + 2));
        jpeg.insert(jpeg.end(), body.begin(), body.end());
    };
    if (app1) segment(0xE1, *app1);
    Bytes quantisers = {0x00};
    quantisers.insert(quantisers.end(), 64, 1);
    segment(0xDB, quantisers);
    Bytes frame = {8};
    PutBigEndian16(frame, height);
    PutBigEndian16(frame, width);
    frame.insert(frame.end(), {3, 1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0});
    segment(0xC0, frame);
    Bytes dcTable = {0x00, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint8_t category = 0; category < 12; ++category) dcTable.push_back(category);
    segment(0xC4, dcTable);
    segment(0xC4, {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
    segment(0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});

    JpegBitWriter bits;
    std::array<int, 3> previous = {0, 0, 0};
    auto block = [&](int component, int level) {
        const int dc = 8 * (level - 128);  // a flat block's DC coefficient is eight times its level shifted by 128
        const int difference = dc - previous[static_cast<size_t>(component)];
        previous[static_cast<size_t>(component)] = dc;
        int category = 0;
        while ((std::abs(difference) >> category) != 0) ++category;
        bits.Put(static_cast<unsigned>(category), 4);
        if (category > 0) bits.Put(static_cast<unsigned>(difference >= 0 ? difference : difference + (1 << category) - 1), category);
        bits.Put(0, 1);
    };
    for (const std::vector<Rgb>& row : cells) {
        for (const Rgb& cell : row) {
            const Ycbcr colour = ToYcbcr(cell);
            for (int luma = 0; luma < 4; ++luma) block(0, colour.y);
            block(1, colour.cb);
            block(2, colour.cr);
        }
    }
    const Bytes data = bits.Finish();
    jpeg.insert(jpeg.end(), data.begin(), data.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// A TIFF header and one directory holding the orientation, as a camera
// starts its EXIF: "II" (little-endian) or "MM" (big-endian).
Bytes ExifTiff(int orientation, bool bigEndian) {
    Bytes tiff;
    auto put16 = [&](unsigned v) {
        if (bigEndian) {
            PutBigEndian16(tiff, v);
        } else {
            tiff.push_back(static_cast<uint8_t>(v));
            tiff.push_back(static_cast<uint8_t>(v >> 8));
        }
    };
    auto put32 = [&](uint32_t v) {
        put16(bigEndian ? v >> 16 : v & 0xFFFF);
        put16(bigEndian ? v & 0xFFFF : v >> 16);
    };
    const char* byteOrder = bigEndian ? "MM" : "II";
    tiff.insert(tiff.end(), byteOrder, byteOrder + 2);
    put16(42);
    put32(8);   // the directory follows the header
    put16(1);   // one entry
    put16(0x0112);  // Orientation
    put16(3);       // SHORT
    put32(1);
    put16(static_cast<unsigned>(orientation));
    put16(0);  // the rest of the four-byte value field
    put32(0);  // no further directory
    return tiff;
}

Bytes ExifSegment(const Bytes& tiff) {
    Bytes app1 = {'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    return app1;
}

enum class Exif { None, LittleEndian, BigEndian, DirectoryOutside };

struct CellPlace {
    int column, row;
};

struct OrientationCase {
    std::string name;
    Exif exif;
    int orientation;     // the value written, for LittleEndian and BigEndian
    int columns, rows;   // the upright picture, in cells
    CellPlace red;       // where the stored top left cell is seen
    CellPlace green;     // where its right-hand neighbour is seen
};

void PrintTo(const OrientationCase& c, std::ostream* out) { *out << c.name; }

class JpegOrientation : public ::testing::TestWithParam<OrientationCase> {};

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kGrey{128, 128, 128};

bool Near(Rgb a, Rgb b) {
    constexpr int kTolerance = 24;  // JPEG's rounding, and chroma bleeding from the neighbouring cell
    return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance && std::abs(a.b - b.b) <= kTolerance;
}

TEST_P(JpegOrientation, PictureComesOutUpright) {
    const OrientationCase& c = GetParam();
    // Stored as a phone would before turning: 3 × 2 cells, red in the top
    // left corner, green to its right, the rest grey.
    const std::vector<std::vector<Rgb>> stored = {{kRed, kGreen, kGrey}, {kGrey, kGrey, kGrey}};
    std::optional<Bytes> app1;
    switch (c.exif) {
        case Exif::None: break;
        case Exif::LittleEndian: app1 = ExifSegment(ExifTiff(c.orientation, false)); break;
        case Exif::BigEndian: app1 = ExifSegment(ExifTiff(c.orientation, true)); break;
        case Exif::DirectoryOutside: {
            Bytes tiff = ExifTiff(6, false);
            tiff[4] = 0xF0;  // the directory's offset points far past the segment
            app1 = ExifSegment(tiff);
            break;
        }
    }
    const Bytes jpeg = MakeCellJpeg(stored, app1);

    const PictureRead read = ReadFirstPicture(jpeg.data(), jpeg.size(), InputLimits{});
    ASSERT_TRUE(read.picture) << read.failure.detail;
    const AVFrame& frame = *read.picture->frame;
    const std::optional<RgbImage> image = ToRgb(frame, frame.width, frame.height);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, c.columns * kCell);
    ASSERT_EQ(image->height, c.rows * kCell);
    for (int row = 0; row < c.rows; ++row) {
        for (int column = 0; column < c.columns; ++column) {
            Rgb expected = kGrey;
            if (column == c.red.column && row == c.red.row) expected = kRed;
            if (column == c.green.column && row == c.green.row) expected = kGreen;
            const Rgb seen = PixelAt(*image, column * kCell + kCell / 2, row * kCell + kCell / 2);
            EXPECT_TRUE(Near(seen, expected)) << "cell " << column << "," << row << ": " << seen.r << " " << seen.g << " " << seen.b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ExifValues, JpegOrientation,
    ::testing::Values(OrientationCase{"no_exif", Exif::None, 0, 3, 2, {0, 0}, {1, 0}},
                      OrientationCase{"as_stored", Exif::LittleEndian, 1, 3, 2, {0, 0}, {1, 0}},
                      OrientationCase{"mirrored_horizontally", Exif::LittleEndian, 2, 3, 2, {2, 0}, {1, 0}},
                      OrientationCase{"rotated_180", Exif::LittleEndian, 3, 3, 2, {2, 1}, {1, 1}},
                      OrientationCase{"mirrored_vertically", Exif::LittleEndian, 4, 3, 2, {0, 1}, {1, 1}},
                      OrientationCase{"transposed", Exif::LittleEndian, 5, 2, 3, {0, 0}, {0, 1}},
                      OrientationCase{"rotated_clockwise", Exif::LittleEndian, 6, 2, 3, {1, 0}, {1, 1}},
                      OrientationCase{"transverse", Exif::LittleEndian, 7, 2, 3, {1, 2}, {1, 1}},
                      OrientationCase{"rotated_counter_clockwise", Exif::LittleEndian, 8, 2, 3, {0, 2}, {0, 1}},
                      OrientationCase{"rotated_clockwise_big_endian", Exif::BigEndian, 6, 2, 3, {1, 0}, {1, 1}},
                      OrientationCase{"value_0_as_stored", Exif::LittleEndian, 0, 3, 2, {0, 0}, {1, 0}},
                      OrientationCase{"value_9_as_stored", Exif::LittleEndian, 9, 3, 2, {0, 0}, {1, 0}},
                      OrientationCase{"directory_outside_as_stored", Exif::DirectoryOutside, 0, 3, 2, {0, 0}, {1, 0}}),
    CaseName{});

// A RIFF chunk, padded to an even length.
void PutChunk(Bytes& out, const char* tag, const Bytes& body) {
    out.insert(out.end(), tag, tag + 4);
    PutLittleEndian32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
}

// The simple lossy WebP fixture rewritten in the extended layout, which is
// where EXIF goes: a VP8X header with the EXIF flag, the image, an EXIF chunk.
Bytes WebPWithOrientation(const Bytes& simple, int width, int height, int orientation) {
    Bytes body = {'W', 'E', 'B', 'P'};
    Bytes header = {0x08, 0, 0, 0};  // flags: EXIF present
    for (const int size : {width - 1, height - 1}) {
        for (int shift = 0; shift < 24; shift += 8) header.push_back(static_cast<uint8_t>(size >> shift));
    }
    PutChunk(body, "VP8X", header);
    body.insert(body.end(), simple.begin() + 12, simple.end());  // the "VP8 " chunk after RIFF's 12-byte header
    PutChunk(body, "EXIF", ExifTiff(orientation, false));
    Bytes webp;
    PutChunk(webp, "RIFF", body);
    return webp;
}

TEST(WebPOrientation, PictureTurnedCounterClockwiseKeepsEveryLumaSample) {
    const Bytes simple = Fixture("media/test_card_160x120.webp");
    const Bytes turned = WebPWithOrientation(simple, 160, 120, 8);

    const PictureRead stored = ReadFirstPicture(simple.data(), simple.size(), InputLimits{});
    const PictureRead upright = ReadFirstPicture(turned.data(), turned.size(), InputLimits{});
    ASSERT_TRUE(stored.picture) << stored.failure.detail;
    ASSERT_TRUE(upright.picture) << upright.failure.detail;
    const AVFrame& a = *stored.picture->frame;
    const AVFrame& b = *upright.picture->frame;
    ASSERT_EQ(b.width, 120);
    ASSERT_EQ(b.height, 160);
    // Turned counter-clockwise, the stored top row is the left column, bottom up.
    int differing = 0;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const uint8_t seen = b.data[0][y * b.linesize[0] + x];
            const uint8_t storedSample = a.data[0][x * a.linesize[0] + (a.width - 1 - y)];
            if (seen != storedSample) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(TurnUpright, KeepsAlphaAndTurnsTheSampleAspectOfAnOddSizedSubsampledPicture) {
    FramePtr frame = AllocateFrame(5, 3, AV_PIX_FMT_YUVA420P);
    ASSERT_TRUE(frame);
    frame->sample_aspect_ratio = {2, 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            frame->data[0][row * frame->linesize[0] + column] = static_cast<uint8_t>(16 + 10 * (row * 5 + column));
            frame->data[3][row * frame->linesize[3] + column] = column == 0 && row == 0 ? 0 : 255;
        }
    }
    for (const int plane : {1, 2}) {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) frame->data[plane][row * frame->linesize[plane] + column] = 128;
        }
    }
    av_dict_set(&frame->metadata, "Orientation", "    6", 0);

    const FramePtr upright = TurnUpright(*frame, Orientation::RotatedClockwise);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->format, AV_PIX_FMT_YUVA444P);
    ASSERT_EQ(upright->width, 3);
    ASSERT_EQ(upright->height, 5);
    EXPECT_EQ(upright->sample_aspect_ratio.num, 1);
    EXPECT_EQ(upright->sample_aspect_ratio.den, 2);
    EXPECT_EQ(ExifOrientation(*upright), Orientation::AsStored);
    // Turned clockwise, the stored left column is the top row, right to left.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x) {
            const int row = 2 - x, column = y;
            EXPECT_EQ(upright->data[0][y * upright->linesize[0] + x], 16 + 10 * (row * 5 + column)) << x << "," << y;
            EXPECT_EQ(upright->data[3][y * upright->linesize[3] + x], row == 0 && column == 0 ? 0 : 255) << x << "," << y;
        }
    }
}

// CRC-32 of a PNG chunk's type and data.
uint32_t PngCrc(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// The chunk's length, type and data, and its CRC.
Bytes PngChunk(const char* type, const Bytes& data) {
    Bytes chunk;
    PutBigEndian32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    PutBigEndian32(chunk, PngCrc(chunk.data() + 4, data.size() + 4));
    return chunk;
}

// 7 x 4 pixels, each its own colour: where each one went shows the turn.
RgbImage SevenByFour() {
    RgbImage image;
    image.width = 7;
    image.height = 4;
    for (int i = 0; i < image.width * image.height; ++i) {
        image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(9 * i), static_cast<uint8_t>(255 - 5 * i), static_cast<uint8_t>(i == 0 ? 255 : 0)});
    }
    return image;
}

// The picture turned 90° clockwise (EXIF 6) or counter-clockwise (EXIF 8).
RgbImage Turned(const RgbImage& stored, bool clockwise) {
    RgbImage upright;
    upright.width = stored.height;
    upright.height = stored.width;
    for (int y = 0; y < upright.height; ++y) {
        for (int x = 0; x < upright.width; ++x) {
            const int sx = clockwise ? y : stored.width - 1 - y;
            const int sy = clockwise ? stored.height - 1 - x : x;
            const uint8_t* pixel = &stored.pixels[static_cast<size_t>((sy * stored.width + sx) * 3)];
            upright.pixels.insert(upright.pixels.end(), pixel, pixel + 3);
        }
    }
    return upright;
}

enum class PngMetadata {
    None,
    OrientationText,  // a tEXt chunk whose keyword is "Orientation", value "6": not EXIF
    ExifChunk,        // an eXIf chunk saying 6, turn clockwise
    HeadedExifChunk,  // the same, its TIFF structure after "Exif\0\0" as in a JPEG
};

struct PngCase {
    std::string name;
    PngMetadata metadata;
    bool turnedClockwise;
};

void PrintTo(const PngCase& c, std::ostream* out) { *out << c.name; }

class PngOrientation : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngOrientation, PngComesOutUprightByItsExifChunkOnly) {
    const RgbImage written = SevenByFour();
    const PngOutcome encoded = EncodePng(written);
    ASSERT_TRUE(encoded.bytes) << encoded.problem;
    Bytes png = *encoded.bytes;
    Bytes chunk;
    switch (GetParam().metadata) {
        case PngMetadata::None: break;
        case PngMetadata::OrientationText: {
            const std::string text("Orientation\0" "6", 13);
            chunk = PngChunk("tEXt", Bytes(text.begin(), text.end()));
            break;
        }
        case PngMetadata::ExifChunk: chunk = PngChunk("eXIf", ExifTiff(6, true)); break;
        case PngMetadata::HeadedExifChunk: chunk = PngChunk("eXIf", ExifSegment(ExifTiff(6, false))); break;
    }
    constexpr size_t kAfterHeader = 8 + 25;  // signature, then the IHDR chunk
    png.insert(png.begin() + kAfterHeader, chunk.begin(), chunk.end());

    const PictureRead read = ReadFirstPicture(png.data(), png.size(), InputLimits{});
    ASSERT_TRUE(read.picture) << read.failure.detail;
    const AVFrame& frame = *read.picture->frame;
    const std::optional<RgbImage> image = ToRgb(frame, frame.width, frame.height);
    ASSERT_TRUE(image);
    const RgbImage expected = GetParam().turnedClockwise ? Turned(written, true) : written;
    EXPECT_EQ(image->width, expected.width);
    EXPECT_EQ(image->height, expected.height);
    EXPECT_EQ(image->pixels, expected.pixels);
}

// The PNG that extract --png writes carries no orientation, so it comes back as written.
INSTANTIATE_TEST_SUITE_P(Written, PngOrientation,
                         ::testing::Values(PngCase{"as_written", PngMetadata::None, false},
                                           PngCase{"with_orientation_text", PngMetadata::OrientationText, false},
                                           PngCase{"with_exif_chunk", PngMetadata::ExifChunk, true},
                                           PngCase{"with_exif_chunk_headed_as_in_jpeg", PngMetadata::HeadedExifChunk, true}),
                         CaseName{});

// An uncompressed little-endian RGB TIFF, as scanners write it, with its
// orientation tag in the one directory (entries in tag order).
Bytes RgbTiff(const RgbImage& image, int orientation) {
    Bytes tiff = {'I', 'I', 42, 0};
    PutLittleEndian32(tiff, 8);
    constexpr uint16_t kEntries = 10;
    const uint32_t bitsOffset = 8 + 2 + kEntries * 12 + 4;
    const uint32_t pixelsOffset = bitsOffset + 6;
    auto put16 = [&](unsigned v) {
        tiff.push_back(static_cast<uint8_t>(v));
        tiff.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto entry = [&](unsigned tag, unsigned type, uint32_t count, uint32_t value) {
        put16(tag);
        put16(type);
        PutLittleEndian32(tiff, count);
        PutLittleEndian32(tiff, value);  // a SHORT sits in the field's first two bytes
    };
    constexpr unsigned kShort = 3, kLong = 4;
    const auto bytes = static_cast<uint32_t>(image.pixels.size());
    put16(kEntries);
    entry(256, kShort, 1, static_cast<uint32_t>(image.width));
    entry(257, kShort, 1, static_cast<uint32_t>(image.height));
    entry(258, kShort, 3, bitsOffset);  // 8 bits per sample, three samples
    entry(259, kShort, 1, 1);           // no compression
    entry(262, kShort, 1, 2);           // RGB
    entry(273, kLong, 1, pixelsOffset);
    entry(274, kShort, 1, static_cast<uint32_t>(orientation));
    entry(277, kShort, 1, 3);
    entry(278, kShort, 1, static_cast<uint32_t>(image.height));
    entry(279, kLong, 1, bytes);
    PutLittleEndian32(tiff, 0);  // no further directory
    for (int i = 0; i < 3; ++i) put16(8);
    tiff.insert(tiff.end(), image.pixels.begin(), image.pixels.end());
    return tiff;
}

struct TiffCase {
    std::string name;
    int orientation;
    std::optional<bool> clockwise;  // nothing: as stored
};

void PrintTo(const TiffCase& c, std::ostream* out) { *out << c.name; }

class TiffOrientation : public ::testing::TestWithParam<TiffCase> {};

TEST_P(TiffOrientation, TiffComesOutUprightByItsOrientationTag) {
    const RgbImage stored = SevenByFour();
    const Bytes tiff = RgbTiff(stored, GetParam().orientation);
    const PictureRead read = ReadFirstPicture(tiff.data(), tiff.size(), InputLimits{});
    ASSERT_TRUE(read.picture) << read.failure.detail;
    const AVFrame& frame = *read.picture->frame;
    const std::optional<RgbImage> image = ToRgb(frame, frame.width, frame.height);
    ASSERT_TRUE(image);
    const RgbImage expected = GetParam().clockwise ? Turned(stored, *GetParam().clockwise) : stored;
    EXPECT_EQ(image->width, expected.width);
    EXPECT_EQ(image->height, expected.height);
    EXPECT_EQ(image->pixels, expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(Tags, TiffOrientation,
                         ::testing::Values(TiffCase{"as_stored", 1, std::nullopt},
                                           TiffCase{"rotated_clockwise", 6, true},
                                           TiffCase{"rotated_counter_clockwise", 8, false},
                                           TiffCase{"value_9_as_stored", 9, std::nullopt}),
                         CaseName{});

struct DamagedStructure {
    std::string name;
    Bytes (*make)();
};

void PrintTo(const DamagedStructure& c, std::ostream* out) { *out << c.name; }

class DamagedOrientationStructure : public ::testing::TestWithParam<DamagedStructure> {};

// A hostile file's structure is read within its bytes, and says nothing.
TEST_P(DamagedOrientationStructure, IsTakenAsStored) {
    const Bytes bytes = GetParam().make();
    const bool png = bytes.size() >= 4 && bytes[1] == 'P';
    const Orientation read = png ? PngFileOrientation(bytes.data(), bytes.size())
                                 : TiffFileOrientation(bytes.data(), bytes.size());
    EXPECT_EQ(read, Orientation::AsStored);
}

Bytes SevenByFourPng() { return *EncodePng(SevenByFour()).bytes; }

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedOrientationStructure,
    ::testing::Values(
        DamagedStructure{"tiff_header_only", [] { return Bytes{'I', 'I', 42, 0, 8, 0, 0}; }},
        DamagedStructure{"tiff_directory_past_the_end", [] {
                             Bytes tiff = ExifTiff(6, false);
                             tiff[4] = 0xF0;
                             return tiff;
                         }},
        DamagedStructure{"tiff_more_entries_than_bytes", [] {
                             Bytes tiff = ExifTiff(6, false);
                             tiff[8] = 0xFF;  // 255 entries claimed; the first is the orientation, cut short
                             tiff.resize(20);
                             return tiff;
                         }},
        DamagedStructure{"tiff_orientation_as_a_long", [] {
                             Bytes tiff = ExifTiff(6, false);
                             tiff[12] = 4;
                             return tiff;
                         }},
        DamagedStructure{"tiff_wrong_magic", [] {
                             Bytes tiff = ExifTiff(6, false);
                             tiff[2] = 43;
                             return tiff;
                         }},
        DamagedStructure{"png_exif_chunk_running_past_the_end", [] {
                             Bytes png = SevenByFourPng();
                             Bytes chunk = PngChunk("eXIf", ExifTiff(6, false));
                             chunk[3] = 0xFF;  // its length
                             png.insert(png.begin() + 33, chunk.begin(), chunk.end());
                             return png;
                         }},
        DamagedStructure{"png_exif_after_the_end_chunk", [] {
                             Bytes png = SevenByFourPng();
                             const Bytes chunk = PngChunk("eXIf", ExifTiff(6, false));
                             png.insert(png.end(), chunk.begin(), chunk.end());
                             return png;
                         }}),
    CaseName{});

}  // namespace
}  // namespace tavix::media
