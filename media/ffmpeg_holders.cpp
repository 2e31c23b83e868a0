/*
 * Silences FFmpeg's log once per process and allocates frames together with their buffers.
 */
#include "media/ffmpeg_holders.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace tavix::media {

void SilenceFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

FramePtr AllocateFrame(int width, int height, AVPixelFormat format) {
    FramePtr frame(av_frame_alloc());
    if (!frame) return nullptr;
    frame->width = width;
    frame->height = height;
    frame->format = format;
    // When the buffers fail, the frame's owner frees it on return.
    if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
    return frame;
}

}  // namespace tavix::media
