/*
 * Helpers shared by the media tests. They load fixtures, describe a slot by a fixture still's
 * sequence parameters and a byte limit, give slot sizes from the editor's slot bounds, and compare
 * RGB pictures by PSNR or by single pixels.
 */
#include "tests/media/media_test_support.h"

#include <cmath>

#include "core/editor_state.h"

namespace tavix::media::testing {

Bytes Fixture(const std::string& name) { return tavix::testing::LoadFixture(name); }

SlotTarget TargetOf(const std::string& stillFixture, size_t byteLimit, const char* pictureName) {
    const Bytes still = Fixture(stillFixture);
    const std::optional<SequenceParameters> parameters = ReadSequenceParameters(still.data(), still.size());
    // An unreadable still gives default parameters rather than no target.
    return SlotTarget{parameters.value_or(SequenceParameters{}), byteLimit, pictureName};
}

size_t BootSlotSize() { return kBootSlotEnd - kBootSlotStart; }
size_t MenuSlotSize() { return kMenuSlotEnd - kMenuSlotStart; }
size_t BroadcastSlotSize() { return kBroadcastSlotEnd - kBroadcastSlotStart; }

// The sum of squared differences runs over the shorter buffer but is divided by a's sample count.
// Identical pictures return 99 in place of infinity. Every sample off by one gives 10·log10(65025)
// ≈ 48.1 dB.
double RgbPsnr(const RgbImage& a, const RgbImage& b) {
    double errors = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        const double difference = double(a.pixels[i]) - b.pixels[i];
        errors += difference * difference;
    }
    if (errors == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 * double(a.pixels.size()) / errors);
}

Rgb PixelAt(const RgbImage& image, int x, int y) {
    // Samples are interleaved RGB in rows: pixel (2, 1) of a 7-wide picture starts at (7 + 2) × 3
    // = 27.
    const size_t at = (size_t(y) * size_t(image.width) + size_t(x)) * 3;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
}

}  // namespace tavix::media::testing
