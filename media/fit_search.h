// The search for the best still that fits a slot's byte limit: for a few
// encoder configurations, the coarsest whole quantiser that fits, then the
// intra matrix scaled between it and the next finer one until the budget is
// nearly full; the configuration with the best PSNR wins. See
// docs/pictures.md, "How a picture is fitted".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "media/ffmpeg_holders.h"
#include "media/sequence_parameters.h"
#include "media/still_encoder.h"

namespace tavix::media {

struct FittedStill {
    std::vector<uint8_t> bytes;  // finished: end code added, original's header fields patched
    double psnr = 0;             // the encoder's figure against the frame it was given
    EncoderSettings settings;
    int encodes = 0;             // how many encodes the search took
};

// The configurations tried for an MPEG-1 or MPEG-2 target, in order; ties in
// PSNR go to the earlier one. The first is the command-line route's own.
std::vector<EncoderSettings> SearchConfigurations(const SequenceParameters& target);

// Nothing, with error empty, when even the coarsest quantiser of every
// configuration is too big; nothing with error set when FFmpeg fails.
std::optional<FittedStill> FitToBudget(const AVFrame& frame, const SequenceParameters& target, size_t byteLimit,
                                       std::string& error);

// Whether the coarsest setting of the first configuration fits: the test
// that decides how much a picture must be softened.
bool CoarsestFits(const AVFrame& frame, const SequenceParameters& target, size_t byteLimit, std::string& error);

}  // namespace tavix::media
