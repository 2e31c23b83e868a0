// The search for the best still that fits a slot's byte limit: for each of a
// few encoder configurations, the finest quantiser step that fills the budget,
// found by predicting it from the bytes of a trial or two and correcting; the
// configurations are first ranked on a sample of the picture, and only the
// best one or two are fitted whole. See docs/pictures.md, "How a picture is
// fitted".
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
    int encodes = 0;             // encodes of the whole frame the search took
    int sampleEncodes = 0;       // encodes of the sample that ranked the configurations
};

// Nothing, with error empty, when even the coarsest quantiser of every
// configuration is too big; nothing with error set when FFmpeg fails. The
// same frame and limit give the same still, however the two threads it
// uses are scheduled.
std::optional<FittedStill> FitToBudget(const AVFrame& frame, const SequenceParameters& target, size_t byteLimit,
                                       std::string& error);

// Whether the coarsest setting of the command-line route's configuration
// fits: the test that decides how much a picture must be softened.
bool CoarsestFits(const AVFrame& frame, const SequenceParameters& target, size_t byteLimit, std::string& error);

}  // namespace tavix::media
