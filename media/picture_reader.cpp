#include "media/picture_reader.h"

#include "media/file_orientation.h"
#include "media/memory_demuxer.h"
#include "media/picture_orientation.h"

namespace tavix::media {
namespace {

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

bool WithinLimits(const PixelSize& pixels, const InputLimits& limits) {
    return pixels.width > 0 && pixels.height > 0 && pixels.width <= limits.maxDimension &&
           pixels.height <= limits.maxDimension && pixels.width * pixels.height <= limits.maxPixels;
}

PictureRead Failed(ReadFault fault, std::string detail = {}) {
    PictureRead read;
    read.failure.fault = fault;
    read.failure.detail = std::move(detail);
    return read;
}

// Decodes until the first picture comes out; later packets are ignored.
class FirstPictureDecoder {
public:
    int Open(const AVCodecParameters* parameters, const InputLimits& limits) {
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        if (!codec) return AVERROR_DECODER_NOT_FOUND;
        context_.reset(avcodec_alloc_context3(codec));
        if (!context_) return AVERROR(ENOMEM);
        if (const int result = avcodec_parameters_to_context(context_.get(), parameters); result < 0) return result;
        context_->thread_count = 1;
        // The decoder's own guard, for a header our reader could not size.
        context_->max_pixels = limits.maxPixels;
        // The JPEG decoder fills a picture cut short with grey and flags
        // nothing, unless asked to stop at the first error.
        if (parameters->codec_id == AV_CODEC_ID_MJPEG) context_->err_recognition |= AV_EF_EXPLODE;
        return avcodec_open2(context_.get(), codec, nullptr);
    }

    // A null packet drains the decoder at the end of the file.
    void Decode(const AVPacket* packet) {
        if (picture_) return;
        if (const int sent = avcodec_send_packet(context_.get(), packet); sent < 0 && sent != AVERROR_EOF) {
            Remember(sent);
            return;
        }
        FramePtr frame(av_frame_alloc());
        if (!frame) {
            Remember(AVERROR(ENOMEM));
            return;
        }
        const int received = avcodec_receive_frame(context_.get(), frame.get());
        if (received == 0) {
            picture_ = std::move(frame);
        } else if (received != AVERROR(EAGAIN) && received != AVERROR_EOF) {
            Remember(received);
        }
    }

    FramePtr& Picture() { return picture_; }
    // The first error before the picture came out; 0 for none. A still
    // whose slices fail to decode may still yield a concealed picture, which
    // is not the picture the file holds.
    int FirstError() const { return firstError_; }

private:
    CodecContextPtr context_;
    FramePtr picture_;
    int firstError_ = 0;

    void Remember(int error) {
        if (firstError_ == 0) firstError_ = error;
    }
};

}  // namespace

PictureRead ReadFirstPicture(const uint8_t* bytes, size_t size, const InputLimits& limits) {
    if (size == 0) return Failed(ReadFault::Empty);
    if (size > limits.maxFileBytes) return Failed(ReadFault::FileTooLarge);
    SilenceFfmpegLog();
    const AVInputFormat* format = ProbeAcceptedFormat(bytes, size);
    if (!format) return Failed(ReadFault::Unsupported);
    MemoryDemuxer demuxer(bytes, size);
    if (const int opened = demuxer.Open(format); opened < 0) return Failed(ReadFault::Damaged, ErrorText(opened));
    AVFormatContext* context = demuxer.Context();

    PacketPtr packet(av_packet_alloc());
    if (!packet) return Failed(ReadFault::Damaged, ErrorText(AVERROR(ENOMEM)));
    FirstPictureDecoder decoder;
    InputPicture input;
    int chosen = -1;
    PictureFileKind kind = PictureFileKind::MpegVideo;
    size_t videoPackets = 0;
    std::string unsupportedCodec;
    // A program or transport stream names its streams as their packets come.
    while (av_read_frame(context, packet.get()) >= 0) {
        const int index = packet->stream_index;
        if (chosen < 0 && index >= 0 && static_cast<unsigned>(index) < context->nb_streams) {
            const AVCodecParameters* parameters = context->streams[index]->codecpar;
            if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
                if (KindOf(parameters->codec_id)) {
                    chosen = index;
                    kind = *KindOf(parameters->codec_id);
                    input.mpegVideo = kind == PictureFileKind::MpegVideo;
                    if (const int opened = decoder.Open(parameters, limits); opened < 0) {
                        return Failed(ReadFault::Damaged, ErrorText(opened));
                    }
                } else if (unsupportedCodec.empty()) {
                    unsupportedCodec = avcodec_get_name(parameters->codec_id);
                }
            }
        }
        if (index == chosen) {
            if (++videoPackets == 1) {
                const std::optional<PixelSize> pixels = ReadHeaderDimensions(kind, packet->data, static_cast<size_t>(packet->size));
                if (pixels && !WithinLimits(*pixels, limits)) {
                    PictureRead read = Failed(ReadFault::TooManyPixels);
                    read.failure.pixels = *pixels;
                    return read;
                }
            }
            if (input.mpegVideo && videoPackets == 1) input.videoBytes.assign(packet->data, packet->data + packet->size);
            decoder.Decode(packet.get());
        }
        av_packet_unref(packet.get());
        // A picture file is one packet; for MPEG video a second packet says
        // whether the stream holds more than the still.
        if (decoder.Picture() && (!input.mpegVideo || videoPackets >= 2)) break;
    }
    if (chosen < 0) {
        if (unsupportedCodec.empty()) return Failed(ReadFault::NoPicture);
        PictureRead read = Failed(ReadFault::UnsupportedVideo);
        read.failure.codecName = unsupportedCodec;
        return read;
    }
    decoder.Decode(nullptr);
    FramePtr& frame = decoder.Picture();
    if (decoder.FirstError() != 0) return Failed(ReadFault::Damaged, ErrorText(decoder.FirstError()));
    if (!frame || frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT) != 0) {
        return Failed(ReadFault::Damaged, ErrorText(AVERROR_INVALIDDATA));
    }
    const PixelSize decoded{frame->width, frame->height};
    if (!WithinLimits(decoded, limits)) {
        PictureRead read = Failed(ReadFault::TooManyPixels);
        read.failure.pixels = decoded;
        return read;
    }
    // The JPEG and WebP decoders read EXIF themselves (see
    // picture_orientation.h); for TIFF and PNG it is read from the file.
    Orientation orientation = Orientation::AsStored;
    if (kind == PictureFileKind::Jpeg || kind == PictureFileKind::WebP) orientation = ExifOrientation(*frame);
    if (kind == PictureFileKind::Tiff) orientation = TiffFileOrientation(bytes, size);
    if (kind == PictureFileKind::Png) orientation = PngFileOrientation(bytes, size);
    if (orientation != Orientation::AsStored) {
        frame = TurnUpright(*frame, orientation);
        if (!frame) return Failed(ReadFault::Damaged, ErrorText(AVERROR(ENOMEM)));
    }
    input.singlePicture = input.mpegVideo && videoPackets == 1;
    if (!input.singlePicture) input.videoBytes.clear();
    input.frame = std::move(frame);
    PictureRead read;
    read.picture = std::move(input);
    return read;
}

}  // namespace tavix::media
