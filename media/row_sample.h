// A smaller frame made of every n-th band of macroblock rows of a slot frame:
// the fit search ranks its encoder configurations on it at a fraction of the
// cost. The rows of an intra picture are coded independently (each is a
// slice, and the DC prediction starts again at every slice), so the sample's
// bytes and errors are those of the same rows in the whole picture.
// Internal to media/.
#pragma once

#include "media/ffmpeg_holders.h"

namespace tavix::media {

// Two rows of macroblocks: an interlaced MPEG-2 frame is coded in pairs of
// rows, so a sample of whole bands needs no padding by the encoder.
constexpr int kBandLines = 32;

// How many bands a sample of every n-th band of a frame of that height keeps:
// bands 0, n, 2n, ... that lie whole in the frame.
int SampledBandCount(int height, int every);

// Those bands of a planar 4:2:0 or 4:2:2 frame, stacked. Nothing when out of
// memory or when no band lies whole in the frame.
FramePtr SampleBands(const AVFrame& frame, int every);

}  // namespace tavix::media
