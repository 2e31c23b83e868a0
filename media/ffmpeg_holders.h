// Owners for FFmpeg's objects, so that no early return leaks one. Internal to
// media/: the public headers never include FFmpeg. Only libavcodec's,
// libswscale's and libavutil's: the still decoder's module links no more
// (libavformat's owners are in memory_demuxer.h).
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace tavix::media {

struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ParserClose {
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;
using ParserPtr = std::unique_ptr<AVCodecParserContext, ParserClose>;

// FFmpeg's words for an error code, for the detail at the end of a message.
inline std::string ErrorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// FFmpeg's own log lines would reach the user's terminal and the tests'
// output; every failure is reported through our messages instead.
void SilenceFfmpegLog();

// A frame with its buffers allocated, or nothing.
FramePtr AllocateFrame(int width, int height, AVPixelFormat format);

}  // namespace tavix::media
