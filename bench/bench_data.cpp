/*
 * Builds the benchmarks' inputs once per process, each in a function-local static that is filled
 * on first call and then reused. The blocks, their encoded streams and the images all start from
 * RealisticBlock, so calling any of them first builds that block first. The streams are made by
 * the reference plain encoder. The three PNGs each come from a pixel formula sampled over 720x576
 * and clamped to bytes. MemmemFindPictureBlock is the baseline the core's block scan is measured
 * against.
 */
#include "bench/bench_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "core/block_scan.h"
#include "media/png_file.h"
#include "tests/reference/plain_lzss.h"

namespace tavix::bench {
namespace {

constexpr size_t kRealisticTailSize = 45 * 1024;
constexpr uint32_t kOneMiBTailSeed = 11;

constexpr int kPictureWidth = 720;   // the boot slot's coded size: no scaling
constexpr int kPictureHeight = 576;

Bytes Encode(const Bytes& block) {
    // The buffer holds the input plus an eighth plus 16 bytes, so 8000 bytes get 9016. It is then
    // cut to the length the encoder returns.
    Bytes stream(block.size() + block.size() / 8 + 16);
    stream.resize(reference::PlainLzssEncode(block.data(), block.size(), stream.data()));
    return stream;
}

struct Rgb {
    double r, g, b;  // 0-255, clamped when stored
};

Bytes MakePng(const std::function<Rgb(int x, int y)>& pixel) {
    media::RgbImage image{kPictureWidth, kPictureHeight, {}};
    image.pixels.reserve(size_t{kPictureWidth} * kPictureHeight * 3);
    // Rounds to the nearest integer, then clamps: 255.6 becomes 256 and then 255, and -3.2 becomes
    // -3 and then 0.
    const auto sample = [](double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); };
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const Rgb rgb = pixel(x, y);
            // Pixels are appended row by row as R, G, B, so pixel (x, y) starts at byte (y * 720 +
            // x) * 3.
            image.pixels.insert(image.pixels.end(), {sample(rgb.r), sample(rgb.g), sample(rgb.b)});
        }
    }
    return *media::EncodePng(image).bytes;
}

// A well-mixed hash of a lattice point: the same on every machine, unlike
// the standard library's distributions.
uint32_t LatticeHash(uint32_t x, uint32_t y, uint32_t seed) {
    // Each coordinate and the seed get their own multiplier before they are XORed, so (x, y) and
    // (y, x) hash apart. The shift-multiply rounds then fold high bits into low ones.
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

double LatticeValue(int x, int y, uint32_t seed) {
    // Dividing by 2^32 maps the hash into [0, 1), because the largest hash is one below the
    // divisor.
    return LatticeHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) / 4294967296.0;
}

// Value noise with cells of `cell` pixels, smoothly interpolated; at one
// pixel per cell it is plain per-pixel noise.
double ValueNoise(int x, int y, int cell, uint32_t seed) {
    const int cx = x / cell, cy = y / cell;
    const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
    // Smoothstep 3f² - 2f³ gives zero slope at cell edges: f = 0.25 gives 0.15625. At one pixel
    // per cell, fx and fy are always 0, so the result is the lattice value itself.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = LatticeValue(cx, cy, seed) * (1 - sx) + LatticeValue(cx + 1, cy, seed) * sx;
    const double bottom = LatticeValue(cx, cy + 1, seed) * (1 - sx) + LatticeValue(cx + 1, cy + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Octaves from 64-pixel cells down to single pixels, the fine ones nearly as
// strong as the coarse: grain everywhere, as in a sharp photo of gravel.
double Grain(int x, int y, uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1;
    // There are seven octaves (cells 64 down to 1) with weights 1, 0.8 and so on down to about
    // 0.26, which sum to about 3.95. Dividing by that sum keeps the result a weighted mean in [0,
    // 1).
    for (int cell = 64; cell >= 1; cell /= 2) {
        // Adding the cell size to the seed gives each octave a lattice of its own.
        sum += amplitude * ValueNoise(x, y, cell, seed + static_cast<uint32_t>(cell));
        weight += amplitude;
        amplitude *= 0.8;
    }
    return sum / weight;
}

}  // namespace

const Bytes& RealisticBlock() {
    static const Bytes block = testing::MakeDecodedBlock(testing::FixturePictures(),
                                                         testing::MakeBlockTail(kRealisticTailSize));
    return block;
}

const Bytes& OneMiBBlock() {
    static const Bytes block = [] {
        Bytes bytes = RealisticBlock();
        // The tail is sized so that the block ends at exactly kBlockCapacity bytes.
        const Bytes more = testing::MakeBlockTail(kBlockCapacity - bytes.size(), kOneMiBTailSeed);
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    }();
    return block;
}

const Bytes& RealisticStream() {
    static const Bytes stream = Encode(RealisticBlock());
    return stream;
}

const Bytes& OneMiBStream() {
    static const Bytes stream = Encode(OneMiBBlock());
    return stream;
}

const Bytes& TwoMiBImage() {
    static const Bytes image = [] {
        testing::ImageLayout layout;
        layout.imageSize = kImageSize2M;
        layout.mainImageEnd = 0x1C0000;
        return testing::MakeImage(layout, RealisticBlock());
    }();
    return image;
}

const Bytes& FixtureImage() {
    static const Bytes image = testing::MakeImage(testing::ImageLayout{}, RealisticBlock());
    return image;
}

const Bytes& ImageWithoutBlock() {
    static const Bytes image = [] {
        Bytes bytes = FixtureImage();
        // Clearing the byte at the block's offset keeps the magic from matching there.
        bytes[testing::ImageLayout{}.blockOffset] = 0;
        return bytes;
    }();
    return image;
}

const Bytes& MandelbrotPng() {
    static const Bytes png = MakePng([](int x, int y) {
        // Seahorse valley: spirals whose filaments narrow below a pixel.
        constexpr double kCentreX = -0.7453, kCentreY = 0.1127, kWidth = 0.0125;
        constexpr int kIterations = 600;
        // Both axes are scaled by kWidth / 720, so pixels are square. The view spans 0.0125 across
        // and 0.01 down.
        const double cx = kCentreX + (x - kPictureWidth / 2.0) * kWidth / kPictureWidth;
        const double cy = kCentreY + (y - kPictureHeight / 2.0) * kWidth / kPictureWidth;
        double zx = 0, zy = 0;
        int n = 0;
        // The loop bails out at |z| = 16 rather than 2, and the smooth count below uses the final
        // |z|².
        while (n < kIterations && zx * zx + zy * zy < 256) {
            const double next = zx * zx - zy * zy + cx;
            zy = 2 * zx * zy + cy;
            zx = next;
            ++n;
        }
        // Points still bounded after 600 iterations are drawn black.
        if (n == kIterations) return Rgb{0, 0, 0};
        // The escape count made continuous, so that colours run in bands
        // rather than steps.
        const double smooth = n + 1 - std::log2(std::log2(zx * zx + zy * zy));
        // Three sines a third of a turn apart (2.1 radians) cycle the hue. Each channel stays
        // within 0 to 255.
        return Rgb{127.5 + 127.5 * std::sin(smooth * 0.21), 127.5 + 127.5 * std::sin(smooth * 0.21 + 2.1),
                   127.5 + 127.5 * std::sin(smooth * 0.21 + 4.2)};
    });
    return png;
}

const Bytes& FineTexturePng() {
    static const Bytes png = MakePng([](int x, int y) {
        const double stone = Grain(x, y, 1), moss = Grain(x, y, 2);
        // Light runs from 0.75 at the top left to about 1.249 at the bottom right, where (719 +
        // 575) / 1296 ≈ 0.9985.
        const double light = 0.75 + 0.5 * double(x + y) / (kPictureWidth + kPictureHeight);
        // Where stone is below 0.2 the value goes negative, and the sampler clamps it to black.
        const double value = 255 * light * (stone - 0.2);
        return Rgb{value * 1.05, value * (0.85 + 0.5 * (moss - 0.5)), value * 0.7};
    });
    return png;
}

const Bytes& NoisePng() {
    static const Bytes png = MakePng([](int x, int y) {
        const uint32_t h = LatticeHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 3);
        // Each channel takes its own byte of the pixel's hash.
        return Rgb{double(h & 0xFF), double((h >> 8) & 0xFF), double((h >> 16) & 0xFF)};
    });
    return png;
}

std::optional<uint32_t> MemmemFindPictureBlock(const uint8_t* image, uint32_t searchable) {
    static constexpr uint8_t kStreamStart[5] = {0xFF, 0x00, 0x00, 0x01, 0xB3};
    if (searchable < kBlockPatternLength) return std::nullopt;
    // The pattern must lie whole in the searchable bytes and start below 1 MiB.
    const uint32_t candidates = std::min(searchable - kBlockPatternLength + 1, kBlockScanLimit);
    // End lies one magic length, less one byte, past the last candidate, so a magic can start at
    // that candidate but not beyond it.
    const uint8_t* end = image + candidates + sizeof kBlockMagic - 1;
    std::optional<uint32_t> found;
    for (const uint8_t* at = image; at < end;) {
        const void* hit = memmem(at, static_cast<size_t>(end - at), kBlockMagic, sizeof kBlockMagic);
        if (hit == nullptr) break;
        const uint8_t* p = static_cast<const uint8_t*>(hit);
        if (std::memcmp(p + kBlockHeaderSize, kStreamStart, sizeof kStreamStart) == 0) {
            // The scan keeps going after a match, so the last qualifying hit wins.
            found = static_cast<uint32_t>(p - image);
        }
        // Stepping one byte past the hit lets overlapping matches be found.
        at = p + 1;
    }
    return found;
}

}  // namespace tavix::bench
