// One encode of one still with libavcodec's MPEG-1/2 video encoder, at a
// fixed quantiser: the step the fit search repeats. Internal to media/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/ffmpeg_holders.h"
#include "media/sequence_parameters.h"

namespace tavix::media {

constexpr int kFlatMatrixValue = 16;  // every entry of the flat base matrix

// Everything asked of the encoder, in one place.
struct EncoderSettings {
    int quantiser = 2;           // qscale 1-31; with nonLinearQuant a code of MPEG-2's non-linear table, 1-28
    double matrixScale = 1.0;    // the intra matrix is the base matrix times this, rounded, within 1-255
    bool flatMatrix = false;     // base matrix all 16 rather than MPEG's default intra matrix
    bool intraVlc = false;       // MPEG-2's second VLC table for intra coefficients
    bool nonLinearQuant = false; // MPEG-2's non-linear quantiser scale
    int dcPrecisionBits = 8;     // 8-10 for MPEG-2 (11 leaves Main Profile), 8 for MPEG-1

    std::string Describe(int mpegVersion) const;  // for the report line
};

struct EncodedStill {
    std::vector<uint8_t> bytes;  // as the encoder wrote them: no end code, header fields not patched
    double psnr = 0;             // dB over all Y, Cb, Cr samples, from the encoder's own error sums
};

// `frame` is a slot frame (MakeSlotFrame) of the target's size and chroma
// format. Nothing when FFmpeg fails (error says why).
std::optional<EncodedStill> EncodeStill(const AVFrame& frame, const SequenceParameters& target,
                                        const EncoderSettings& settings, std::string& error);

}  // namespace tavix::media
