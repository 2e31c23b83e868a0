// A file held in memory, opened by libavformat through a custom AVIOContext:
// the caller has read the file, and nothing here touches the file system.
// Internal to media/.
#pragma once

#include <cstddef>
#include <cstdint>

#include "media/ffmpeg_holders.h"

namespace tavix::media {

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
