#include "media/first_picture_decoder.h"

namespace tavix::media {

int FirstPictureDecoder::Open(AVCodecID codecId, const AVCodecParameters* parameters, const InputLimits& limits) {
    const AVCodec* codec = avcodec_find_decoder(codecId);
    if (!codec) return AVERROR_DECODER_NOT_FOUND;
    context_.reset(avcodec_alloc_context3(codec));
    if (!context_) return AVERROR(ENOMEM);
    if (parameters) {
        if (const int result = avcodec_parameters_to_context(context_.get(), parameters); result < 0) return result;
    }
    context_->thread_count = 1;
    // The decoder's own guard, for a header our reader could not size.
    context_->max_pixels = limits.maxPixels;
    // The JPEG decoder fills a picture cut short with grey and flags
    // nothing, unless asked to stop at the first error.
    if (codecId == AV_CODEC_ID_MJPEG) context_->err_recognition |= AV_EF_EXPLODE;
    return avcodec_open2(context_.get(), codec, nullptr);
}

void FirstPictureDecoder::Decode(const AVPacket* packet) {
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

int FirstPictureDecoder::Fault() const {
    if (firstError_ != 0) return firstError_;
    if (!picture_ || picture_->decode_error_flags != 0 || (picture_->flags & AV_FRAME_FLAG_CORRUPT) != 0) {
        return AVERROR_INVALIDDATA;
    }
    return 0;
}

}  // namespace tavix::media
