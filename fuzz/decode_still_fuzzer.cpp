// Arbitrary bytes as the still of a slot, through DecodeStill alone: the
// editor decodes every slot of a dump it opens, whatever the dump holds.
// Nothing may crash or read past the bytes; a decoded still is RGB at the
// coded size its sequence header gives, or at the thumbnail size asked for;
// a refusal says why. Seeds: whole stills of each format, so that
// mutations reach the parser and the slices.
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "media/still_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tavix::media::DecodeOutcome decoded = tavix::media::DecodeStill(data, size);
    if (!decoded.still) {
        tavix::fuzz::Require(!decoded.problem.empty(), "a refused still says why");
        return 0;
    }
    const std::optional<tavix::media::SequenceParameters> header = tavix::media::ReadSequenceParameters(data, size);
    tavix::fuzz::Require(header && *header == decoded.still->parameters, "the parameters are the sequence header's");
    const tavix::media::RgbImage& image = decoded.still->image;
    tavix::fuzz::Require(image.width == header->width && image.height == header->height &&
                             image.pixels.size() == size_t(image.width) * size_t(image.height) * 3,
                         "a decoded still is RGB at its coded size");
    const tavix::media::DecodeOutcome small = tavix::media::DecodeStill(data, size, {37, 23});
    tavix::fuzz::Require(small.still && small.still->image.width == 37 && small.still->image.height == 23 &&
                             small.still->image.pixels.size() == size_t{37} * 23 * 3,
                         "a still that decodes gives the thumbnail asked for");
    return 0;
}
