// The search along one encoder configuration's quantiser for the finest step
// that fits a byte limit. The bytes of an intra picture fall smoothly as the
// step grows, close to a power of it, so a straight line through the trials in
// log bytes against log step predicts the step that fills the limit, and the
// next trial corrects the prediction. See docs/pictures.md, "How a picture is
// fitted". Internal to media/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/ffmpeg_holders.h"
#include "media/sequence_parameters.h"
#include "media/still_encoder.h"

namespace tavix::media {

// A whole quantiser_scale_code and the step it means. Steps are in units of
// the linear scale's code 1 (a quantiser_scale of 2): MPEG-2's non-linear
// code 1 is 0.5, its code 25 is 32.
struct QuantiserRung {
    int quantiser = 1;       // quantiser_scale_code
    bool nonLinear = false;  // a code of MPEG-2's non-linear table
    double step = 1;
};

// A configuration's rungs, finest first. Between two rungs the finer one is
// used with its intra matrix scaled up, which moves the bytes in small steps.
using QuantiserLadder = std::vector<QuantiserRung>;

struct StepSearchRequest {
    const AVFrame* frame = nullptr;
    const SequenceParameters* target = nullptr;  // with the frame's own size
    EncoderSettings configuration;               // matrix, tables and DC; quantiser and scale are the search's
    QuantiserLadder ladder;
    size_t byteLimit = 0;        // bytes the encoder's output may have
    double startStep = 4;
    double slope = -1.2;         // d ln bytes / d ln step assumed until two trials measure it
    double fullEnough = 0.99;    // a fitting trial this full of the limit ends the search
    double closeEnough = 0.002;  // so does a fitting and a too-big trial this close, in ln step
    int maxTrials = 6;
    bool keepBytes = false;      // keep the best trial's coded bytes
    // With the flat matrix, also try the nearest coarser scale at which every
    // entry rounds to the same whole value, and the whole rung above. A
    // picture compressed before has its coefficients on the lattice of its
    // old steps; a uniform step that matches it gives a much better picture
    // for the same bytes (a test card: up to 1 dB), one rounded entry by
    // entry does not.
    bool tryUniformMatrix = false;
    // Also try the second rung when the finest fits: MPEG-1's levels stop at
    // 255, so its finest quantiser can clip large coefficients.
    bool finestMayClip = false;
};

struct StepSearchResult {
    int trials = 0;                       // encodes made
    std::optional<EncoderSettings> best;  // the fitting trial with the best PSNR
    size_t bestBytes = 0;
    double bestPsnr = 0;
    std::vector<uint8_t> bestCoded;       // when asked to keep them
    bool bracketed = false;               // a too-big trial sits next to the finest fitting one
    double psnrAtLimit = 0;               // estimated: between those two trials, else the best's
    double stepAtLimit = 0;               // estimated step that fills the limit
    double slope = 0;                     // as measured by the trials, or as given
    std::string error;                    // FFmpeg's failure, when it failed
};

StepSearchResult SearchSteps(const StepSearchRequest& request);

}  // namespace tavix::media
