// A file held in memory, opened by libavformat through a custom AVIOContext:
// the caller has read the file, and nothing here touches the file system.
// Internal to media/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/ffmpeg_holders.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace tavix::media {

struct FormatContextClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct IoContextFree {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);  // the buffer may have been replaced by libavformat
        avio_context_free(&io);
    }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextClose>;
using IoContextPtr = std::unique_ptr<AVIOContext, IoContextFree>;

class MemoryDemuxer {
public:
    MemoryDemuxer(const uint8_t* bytes, size_t size) : source_{bytes, size, 0} {}
    MemoryDemuxer(const MemoryDemuxer&) = delete;
    MemoryDemuxer& operator=(const MemoryDemuxer&) = delete;

    // Opens the bytes with the given demuxer; a negative AVERROR on failure.
    int Open(const AVInputFormat* format);
    AVFormatContext* Context() const { return format_.get(); }

    struct Source {
        const uint8_t* bytes;
        size_t size;
        size_t position;
    };

private:
    Source source_;
    IoContextPtr io_;               // outlives the format context, which reads through it
    FormatContextPtr format_;
};

// The demuxer a file's first bytes call for, of those media/ accepts
// (picture files and MPEG streams), or nothing.
const AVInputFormat* ProbeAcceptedFormat(const uint8_t* bytes, size_t size);

}  // namespace tavix::media
