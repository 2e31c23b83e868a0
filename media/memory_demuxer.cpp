#include "media/memory_demuxer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "media/start_codes.h"

namespace tavix::media {
namespace {

constexpr int kIoBufferSize = 32 * 1024;
constexpr size_t kProbeBytes = 1 << 20;  // libavformat's own largest probe

// Every demuxer here reads only the bytes it is given: none opens other
// files or URLs, as playlist and image-sequence demuxers would.
constexpr std::string_view kAcceptedFormats[] = {
    "png_pipe", "apng",      "jpeg_pipe", "bmp_pipe", "gif", "gif_pipe",
    "tiff_pipe", "webp_pipe", "mpeg",      "mpegts",   "mpegvideo",
};

int ReadBytes(void* opaque, uint8_t* buffer, int capacity) {
    auto* source = static_cast<MemoryDemuxer::Source*>(opaque);
    const size_t left = source->size - source->position;
    if (left == 0) return AVERROR_EOF;
    const size_t count = std::min(left, static_cast<size_t>(capacity));
    std::memcpy(buffer, source->bytes + source->position, count);
    source->position += count;
    return static_cast<int>(count);
}

int64_t SeekBytes(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<MemoryDemuxer::Source*>(opaque);
    const auto size = static_cast<int64_t>(source->size);
    int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return size;
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = static_cast<int64_t>(source->position) + offset; break;
        case SEEK_END: target = size + offset; break;
        default: return AVERROR(EINVAL);
    }
    if (target < 0 || target > size) return AVERROR(EINVAL);
    source->position = static_cast<size_t>(target);
    return target;
}

}  // namespace

int MemoryDemuxer::Open(const AVInputFormat* format) {
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) return AVERROR(ENOMEM);
    io_.reset(avio_alloc_context(buffer, kIoBufferSize, 0, &source_, ReadBytes, nullptr, SeekBytes));
    if (!io_) {
        av_free(buffer);
        return AVERROR(ENOMEM);
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context) return AVERROR(ENOMEM);
    context->pb = io_.get();
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context itself.
    const int result = avformat_open_input(&context, nullptr, format, nullptr);
    if (result < 0) return result;
    format_.reset(context);
    return 0;
}

const AVInputFormat* ProbeAcceptedFormat(const uint8_t* bytes, size_t size) {
    // A bare elementary stream of one still carries too few start codes for
    // the probe to be sure of it; its first four bytes are enough.
    if (size >= kStartCodeSize && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == kSequenceHeaderCode) {
        return av_find_input_format("mpegvideo");
    }
    // libavformat reads a padding of zeros past the probe bytes.
    const size_t probeSize = std::min(size, kProbeBytes);
    std::vector<uint8_t> padded(probeSize + AVPROBE_PADDING_SIZE, 0);
    std::memcpy(padded.data(), bytes, probeSize);
    AVProbeData probe{};
    probe.filename = "";
    probe.buf = padded.data();
    probe.buf_size = static_cast<int>(probeSize);
    int score = 0;
    const AVInputFormat* format = av_probe_input_format3(&probe, 1, &score);
    if (!format || score <= 0) return nullptr;
    const bool accepted = std::find(std::begin(kAcceptedFormats), std::end(kAcceptedFormats),
                                    std::string_view(format->name)) != std::end(kAcceptedFormats);
    return accepted ? format : nullptr;
}

}  // namespace tavix::media
