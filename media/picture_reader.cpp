/*
 * Reads the first picture out of a file held in memory. The bytes are checked against the size
 * limits and probed for an accepted demuxer. They are then demuxed packet by packet until the
 * first video stream with a supported codec has a decoded picture. That picture is checked against
 * the pixel limits and turned upright by its orientation. The result holds either an InputPicture
 * or a failure naming its ReadFault, with the error text, pixel size or codec name where one
 * applies.
 */
#include "media/picture_reader.h"

#include "media/file_orientation.h"
#include "media/first_picture_decoder.h"
#include "media/memory_demuxer.h"
#include "media/picture_orientation.h"

namespace tavix::media {
namespace {

// A video codec left out here makes its stream unsupported; its name is reported only when no
// stream is chosen.
std::optional<PictureFileKind> KindOf(AVCodecID codec) {
    switch (codec) {
        case AV_CODEC_ID_PNG:
        case AV_CODEC_ID_APNG: return PictureFileKind::Png;
        case AV_CODEC_ID_MJPEG: return PictureFileKind::Jpeg;
        case AV_CODEC_ID_BMP: return PictureFileKind::Bmp;
        case AV_CODEC_ID_GIF: return PictureFileKind::Gif;
        case AV_CODEC_ID_TIFF: return PictureFileKind::Tiff;
        case AV_CODEC_ID_WEBP: return PictureFileKind::WebP;
        case AV_CODEC_ID_MPEG1VIDEO:
        case AV_CODEC_ID_MPEG2VIDEO: return PictureFileKind::MpegVideo;
        default: return std::nullopt;
    }
}

// Zero or negative sizes fail, as does either side above maxDimension or an area above maxPixels:
// 4000×3000 needs maxPixels of at least 12'000'000.
bool WithinLimits(const PixelSize& pixels, const InputLimits& limits) {
    return pixels.width > 0 && pixels.height > 0 && pixels.width <= limits.maxDimension &&
           pixels.height <= limits.maxDimension && pixels.width * pixels.height <= limits.maxPixels;
}

// The result's picture stays empty, which is how callers tell a failure.
PictureRead Failed(ReadFault fault, std::string detail = {}) {
    PictureRead read;
    read.failure.fault = fault;
    read.failure.detail = std::move(detail);
    return read;
}

}  // namespace

PictureRead ReadFirstPicture(const uint8_t* bytes, size_t size, const InputLimits& limits) {
    if (size == 0) return Failed(ReadFault::Empty);
    if (size > limits.maxFileBytes) return Failed(ReadFault::FileTooLarge);
    SilenceFfmpegLog();
    const AVInputFormat* format = ProbeAcceptedFormat(bytes, size);
    if (!format) return Failed(ReadFault::Unsupported);
    MemoryDemuxer demuxer(bytes, size);
    // A demuxer that cannot open the bytes is reported as damaged, with FFmpeg's error text as
    // detail.
    if (const int opened = demuxer.Open(format); opened < 0) return Failed(ReadFault::Damaged, ErrorText(opened));
    AVFormatContext* context = demuxer.Context();

    PacketPtr packet(av_packet_alloc());
    if (!packet) return Failed(ReadFault::Damaged, ErrorText(AVERROR(ENOMEM)));
    FirstPictureDecoder decoder;
    InputPicture input;
    // Stays -1 until a video stream with a supported codec appears; its kind is meaningful only
    // from then on.
    int chosen = -1;
    PictureFileKind kind = PictureFileKind::MpegVideo;
    size_t videoPackets = 0;
    std::string unsupportedCodec;
    // A program or transport stream names its streams as their packets come.
    while (av_read_frame(context, packet.get()) >= 0) {
        const int index = packet->stream_index;
        // Only the first supported video stream is chosen; later streams, even video ones, are
        // ignored. The index is bounds-checked against nb_streams before the stream is read.
        if (chosen < 0 && index >= 0 && static_cast<unsigned>(index) < context->nb_streams) {
            const AVCodecParameters* parameters = context->streams[index]->codecpar;
            if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
                if (KindOf(parameters->codec_id)) {
                    chosen = index;
                    kind = *KindOf(parameters->codec_id);
                    input.mpegVideo = kind == PictureFileKind::MpegVideo;
                    if (const int opened = decoder.Open(parameters->codec_id, parameters, limits); opened < 0) {
                        return Failed(ReadFault::Damaged, ErrorText(opened));
                    }
                } else if (unsupportedCodec.empty()) {
                    unsupportedCodec = avcodec_get_name(parameters->codec_id);
                }
            }
        }
        if (index == chosen) {
            // The header's size is checked on the first packet, before it is decoded. When the
            // header gives no size, the decoded frame is checked later instead.
            if (++videoPackets == 1) {
                const std::optional<PixelSize> pixels = ReadHeaderDimensions(kind, packet->data, static_cast<size_t>(packet->size));
                if (pixels && !WithinLimits(*pixels, limits)) {
                    PictureRead read = Failed(ReadFault::TooManyPixels);
                    read.failure.pixels = *pixels;
                    return read;
                }
            }
            // The first packet of an MPEG stream is kept in case it proves to be the stream's only
            // packet.
            if (input.mpegVideo && videoPackets == 1) input.videoBytes.assign(packet->data, packet->data + packet->size);
            decoder.Decode(packet.get());
        }
        // Each packet is released before the next av_read_frame reuses it.
        av_packet_unref(packet.get());
        // A picture file is one packet; for MPEG video a second packet says
        // whether the stream holds more than the still.
        if (decoder.Picture() && (!input.mpegVideo || videoPackets >= 2)) break;
    }
    // No supported stream: a file with no video at all is NoPicture, and one with only other video
    // codecs is UnsupportedVideo.
    if (chosen < 0) {
        if (unsupportedCodec.empty()) return Failed(ReadFault::NoPicture);
        PictureRead read = Failed(ReadFault::UnsupportedVideo);
        read.failure.codecName = unsupportedCodec;
        return read;
    }
    // Decode is called once more without a packet, as the end of the stream, before the fault and
    // the picture are read.
    decoder.Decode(nullptr);
    if (const int fault = decoder.Fault(); fault != 0) return Failed(ReadFault::Damaged, ErrorText(fault));
    FramePtr& frame = decoder.Picture();
    const PixelSize decoded{frame->width, frame->height};
    // Checked again on the decoded frame, since the header may have given no size.
    if (!WithinLimits(decoded, limits)) {
        PictureRead read = Failed(ReadFault::TooManyPixels);
        read.failure.pixels = decoded;
        return read;
    }
    // The JPEG and WebP decoders read EXIF themselves (see
    // picture_orientation.h); for TIFF and PNG it is read from the file.
    Orientation orientation = Orientation::AsStored;
    // Each kind reads its orientation from its own source; the other kinds stay AsStored.
    if (kind == PictureFileKind::Jpeg || kind == PictureFileKind::WebP) orientation = ExifOrientation(*frame);
    if (kind == PictureFileKind::Tiff) orientation = TiffFileOrientation(bytes, size);
    if (kind == PictureFileKind::Png) orientation = PngFileOrientation(bytes, size);
    if (orientation != Orientation::AsStored) {
        // The turned copy replaces the decoder's frame in place. A null result is reported as
        // damaged, with the out-of-memory error text.
        frame = TurnUpright(*frame, orientation);
        if (!frame) return Failed(ReadFault::Damaged, ErrorText(AVERROR(ENOMEM)));
    }
    // Single only for MPEG video whose chosen stream had exactly one packet, that is, the file
    // ended after it. Otherwise the kept bytes are dropped.
    input.singlePicture = input.mpegVideo && videoPackets == 1;
    if (!input.singlePicture) input.videoBytes.clear();
    input.frame = std::move(frame);
    PictureRead read;
    read.picture = std::move(input);
    return read;
}

}  // namespace tavix::media
