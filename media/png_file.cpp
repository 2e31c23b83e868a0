/*
 * Encodes an 8-bit RGB image as one PNG file with FFmpeg's PNG encoder. It checks the image
 * against its pixel buffer, opens a single-threaded encoder, copies the rows into a frame, sends
 * that frame and then the end of the stream, and takes the one packet out as the file's bytes.
 * Each failure gives no bytes, the same user message, and FFmpeg's error text as detail.
 */
#include "media/png_file.h"

#include <cstring>

#include "media/ffmpeg_holders.h"
#include "media/media_messages.h"

namespace tavix::media {
namespace {

PngOutcome Failed(const std::string& detail) { return {std::nullopt, messages::PngFailed(), detail}; }

}  // namespace

PngOutcome EncodePng(const RgbImage& image) {
    SilenceFfmpegLog();
    // The buffer must hold exactly width × height × 3 bytes: a 4 × 2 image needs 24.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        return Failed("the picture is empty");
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (!codec) return Failed("no PNG encoder");
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) return Failed(ErrorText(AVERROR(ENOMEM)));
    context->width = image.width;
    context->height = image.height;
    context->pix_fmt = AV_PIX_FMT_RGB24;
    context->time_base = AVRational{1, 25};
    // One thread: the same picture gives the same file, on any machine.
    context->thread_count = 1;
    if (const int error = avcodec_open2(context.get(), codec, nullptr); error < 0) return Failed(ErrorText(error));

    FramePtr frame = AllocateFrame(image.width, image.height, AV_PIX_FMT_RGB24);
    if (!frame) return Failed(ErrorText(AVERROR(ENOMEM)));
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    // Rows are copied one at a time because the frame's rows lie linesize apart, while the image's
    // lie 3 × width apart.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0],
                    image.pixels.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    }

    PacketPtr packet(av_packet_alloc());
    if (!packet) return Failed(ErrorText(AVERROR(ENOMEM)));
    if (const int error = avcodec_send_frame(context.get(), frame.get()); error < 0) return Failed(ErrorText(error));
    // Sending a null frame flushes the encoder, so the packet for the one picture can be received
    // next.
    if (const int error = avcodec_send_frame(context.get(), nullptr); error < 0) return Failed(ErrorText(error));
    if (const int error = avcodec_receive_packet(context.get(), packet.get()); error < 0) {
        return Failed(ErrorText(error));
    }
    return {std::vector<uint8_t>(packet->data, packet->data + packet->size), {}, {}};
}

}  // namespace tavix::media
