// Arbitrary bytes as the picture file a user picks for a slot, through
// ConvertPicture, and as a still through DecodeStill. Nothing may crash; a
// refusal always says why; a converted still is slot-ready (one sequence
// header, one picture, the end code last), within the byte limit, of the
// slot's format with the original's header fields, and decodes again.
//
// Input: a control byte, then the file. The control byte's low two bits pick
// the slot: small formats (176x144) keep each run to a few encodes' time;
// the pixel limit is small for the same reason.
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "media/start_codes.h"
#include "media/still_converter.h"
#include "media/still_decoder.h"

namespace {

using tavix::fuzz::Require;
using tavix::media::SequenceParameters;

SequenceParameters SlotFormat(uint8_t control) {
    SequenceParameters p;
    p.width = 176;
    p.height = 144;
    p.aspectRatioCode = 2;
    p.frameRateCode = 3;
    p.mpegVersion = 2;
    p.profileAndLevel = 0x48;
    p.bitRateValue = 0x3FFFF;
    p.vbvBufferSizeValue = 112;
    switch (control & 3) {
        case 1:  // interlaced 4:2:2, top field first
            p.chromaFormat = 2;
            p.progressiveSequence = false;
            p.topFieldFirst = true;
            p.progressiveFrame = false;
            p.profileAndLevel = 0x85;
            break;
        case 2:  // MPEG-1 with CCIR 601 samples
            p.mpegVersion = 1;
            p.aspectRatioCode = 8;
            p.profileAndLevel = 0;
            p.constrainedParameters = true;
            break;
        default: break;
    }
    return p;
}

constexpr size_t kByteLimit = 6000;
constexpr tavix::media::InputLimits kLimits{size_t{1} << 20, 4096, 512 * 512};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const SequenceParameters format = SlotFormat(data[0]);
    const tavix::media::SlotTarget target{format, kByteLimit, "开机画面"};
    const uint8_t* file = data + 1;
    const size_t fileSize = size - 1;

    const tavix::media::ConvertOutcome outcome = tavix::media::ConvertPicture(file, fileSize, target, kLimits);
    if (!outcome.still) {
        Require(!outcome.problem.empty(), "a refusal says why");
    } else {
        const std::vector<uint8_t>& still = outcome.still->bytes;
        Require(tavix::media::IsSlotReadyStill(still.data(), still.size()), "the still is slot-ready");
        Require(still.size() <= kByteLimit, "the still fits its slot");
        const std::optional<SequenceParameters> made = tavix::media::ReadSequenceParameters(still.data(), still.size());
        Require(made && tavix::media::HasSameStillFormat(*made, format), "the still has the slot's format");
        Require(made->bitRateValue == format.bitRateValue && made->vbvBufferSizeValue == format.vbvBufferSizeValue &&
                    made->constrainedParameters == format.constrainedParameters,
                "the header carries the original's fields");
        Require(tavix::media::DecodeStill(still.data(), still.size()).still.has_value(), "the still decodes");
    }

    const tavix::media::DecodeOutcome decoded = tavix::media::DecodeStill(file, fileSize);
    if (decoded.still) {
        const tavix::media::RgbImage& image = decoded.still->image;
        Require(image.width == decoded.still->parameters.width && image.height == decoded.still->parameters.height &&
                    image.pixels.size() == size_t(image.width) * size_t(image.height) * 3,
                "a decoded still is RGB at its coded size");
    } else {
        Require(!decoded.problem.empty(), "a refused still says why");
    }
    return 0;
}
