// A decoded picture turned into the frame the encoder takes: the slot's
// coded size and chroma format, the picture placed by PlaceInSlot, black
// around it or its excess cut off, transparent pixels over black. Internal
// to media/.
#pragma once

#include <string>

#include "media/ffmpeg_holders.h"
#include "media/sequence_parameters.h"
#include "media/still_converter.h"

namespace tavix::media {

// YUV 4:2:0 or 4:2:2 (the encoder has no 4:4:4); AV_PIX_FMT_NONE otherwise.
AVPixelFormat SlotPixelFormat(const SequenceParameters& slot);

// Where the picture goes on the target's screen, fitted as the target asks.
SlotPlacement PlacementOf(const AVFrame& source, const SlotTarget& target);

// The picture on the target's screen, fitted as the target asks. Nothing
// when FFmpeg fails (error says why).
FramePtr MakeSlotFrame(const AVFrame& source, const SlotTarget& target, std::string& error);

}  // namespace tavix::media
