// Decodes until the first picture of a stream comes out, and says whether it
// is the picture the file holds. Shared by the reader of any picture file
// (picture_reader.h) and the still decoder's own elementary stream reader,
// so that both call the same stills damaged. Internal to media/.
#pragma once

#include "media/ffmpeg_holders.h"
#include "media/input_limits.h"

namespace tavix::media {

class FirstPictureDecoder {
public:
    // A negative AVERROR on failure. `parameters` (a demuxer's, or nothing)
    // fill the context before it opens.
    int Open(AVCodecID codecId, const AVCodecParameters* parameters, const InputLimits& limits);

    // A null packet drains the decoder at the end of the stream. Packets
    // after the first picture are not decoded.
    void Decode(const AVPacket* packet);

    FramePtr& Picture() { return picture_; }

    // 0 when the first picture came out whole; otherwise the error to report:
    // the first one met before the picture came out, or invalid data for no
    // picture or one the decoder flagged. A still whose slices fail to decode
    // may still yield a concealed picture, which is not the picture the file
    // holds.
    int Fault() const;

private:
    CodecContextPtr context_;
    FramePtr picture_;
    int firstError_ = 0;

    void Remember(int error) {
        if (firstError_ == 0) firstError_ = error;
    }
};

}  // namespace tavix::media
