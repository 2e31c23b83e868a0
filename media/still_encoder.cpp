#include "media/still_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

extern "C" {
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
}

namespace tavix::media {
namespace {

// MPEG's default intra quantiser matrix, row by row (not in zigzag order).
constexpr uint8_t kDefaultIntraMatrix[64] = {
    8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34, 34, 38,
    22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32, 35, 40, 48, 58,
    26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};
constexpr uint16_t kDcMatrixValue = 8;  // the DC entry is not used by intra blocks, and is always 8

// Frame rates by frame_rate_code; a reserved code is encoded at 25 Hz and
// then patched into the header like the other fields.
AVRational FrameRateFor(int code) {
    constexpr AVRational kRates[9] = {{25, 1}, {24000, 1001}, {24, 1}, {25, 1}, {30000, 1001},
                                      {30, 1}, {50, 1},       {60000, 1001}, {60, 1}};
    return code >= 1 && code <= 8 ? kRates[code] : kRates[0];
}

// Each entry's place in the zigzag scan, row by row: low frequencies first.
constexpr uint8_t kZigzagRank[64] = {
    0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42, 3,  8,  12, 17, 25, 30, 41, 43,
    9,  11, 18, 24, 31, 40, 44, 53, 10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38, 46, 51, 55, 60,
    21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

// Rounding every entry alike would move the whole matrix one step at a time,
// which at small entries is a jump of a quarter in bytes. Each entry rounds
// at its own threshold instead, low frequencies turning finer first, so the
// scale moves the bytes in small steps and the budget can be filled.
uint16_t* BuildIntraMatrix(const EncoderSettings& settings) {
    auto* matrix = static_cast<uint16_t*>(av_malloc(64 * sizeof(uint16_t)));
    if (!matrix) return nullptr;
    for (int i = 0; i < 64; ++i) {
        const double base = settings.flatMatrix ? kFlatMatrixValue : kDefaultIntraMatrix[i];
        const double threshold = (kZigzagRank[i] + 0.5) / 64;
        const auto entry = static_cast<long>(std::floor(base * settings.matrixScale + threshold));
        matrix[i] = static_cast<uint16_t>(std::clamp(entry, 1L, 255L));
    }
    matrix[0] = kDcMatrixValue;
    return matrix;
}

// profile_and_level_indication as libavcodec's profile and level: the escape
// bit marks the 4:2:2 profile, whose level sits in the low four bits.
void SetProfileAndLevel(AVCodecContext& context, int profileAndLevel) {
    if (profileAndLevel == 0) return;
    context.profile = (profileAndLevel & 0x80) ? FF_PROFILE_MPEG2_422 : (profileAndLevel >> 4) & 7;
    context.level = profileAndLevel & 15;
}

bool SetPrivateOption(AVCodecContext& context, const char* name, int64_t value, std::string& error) {
    const int result = av_opt_set_int(context.priv_data, name, value, 0);
    if (result < 0) error = std::string(name) + ": " + ErrorText(result);
    return result >= 0;
}

CodecContextPtr OpenEncoder(const SequenceParameters& target, const EncoderSettings& settings,
                            AVPixelFormat format, std::string& error) {
    const AVCodec* codec =
        avcodec_find_encoder(target.mpegVersion == 1 ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG2VIDEO);
    if (!codec) {
        error = ErrorText(AVERROR_ENCODER_NOT_FOUND);
        return nullptr;
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) {
        error = ErrorText(AVERROR(ENOMEM));
        return nullptr;
    }
    context->width = target.width;
    context->height = target.height;
    context->pix_fmt = format;
    context->framerate = FrameRateFor(target.frameRateCode);
    context->time_base = av_inv_q(context->framerate);
    context->max_b_frames = 0;
    context->thread_count = 1;  // one thread: the same bytes on every run
    // A fixed quantiser from each frame's quality, with no rate control and
    // no VBV: a VBV smaller than the frame would quietly re-quantise it. The
    // header's VBV and bit-rate fields are patched afterwards.
    context->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_PSNR | AV_CODEC_FLAG_BITEXACT;
    if (!target.progressiveSequence) context->flags |= AV_CODEC_FLAG_INTERLACED_DCT;
    context->qmin = 1;  // the default of 2 would hide the finest quantiser
    context->qmax = settings.nonLinearQuant ? 28 : 31;
    context->intra_dc_precision = settings.dcPrecisionBits - 8;
    context->intra_matrix = BuildIntraMatrix(settings);
    if (!context->intra_matrix) {
        error = ErrorText(AVERROR(ENOMEM));
        return nullptr;
    }
    if (target.mpegVersion == 2) {
        SetProfileAndLevel(*context, target.profileAndLevel);
        // The originals carry no sequence display extension; "never" keeps
        // one out.
        if (!SetPrivateOption(*context, "intra_vlc", settings.intraVlc, error) ||
            !SetPrivateOption(*context, "non_linear_quant", settings.nonLinearQuant, error) ||
            !SetPrivateOption(*context, "seq_disp_ext", 0, error)) {
            return nullptr;
        }
    }
    if (const int opened = avcodec_open2(context.get(), codec, nullptr); opened < 0) {
        error = ErrorText(opened);
        return nullptr;
    }
    return context;
}

// The encoder's sums of squared errors per plane travel with the packet.
std::optional<double> PacketPsnr(const AVPacket& packet, const AVFrame& frame) {
    size_t size = 0;
    const uint8_t* stats = av_packet_get_side_data(&packet, AV_PKT_DATA_QUALITY_STATS, &size);
    if (!stats || size < 8 + 3 * 8 || stats[5] < 3) return std::nullopt;
    const int chromaRowShift = frame.format == AV_PIX_FMT_YUV420P ? 1 : 0;
    const double lumaSamples = double(frame.width) * frame.height;
    const double chromaSamples = double((frame.width + 1) / 2) * ((frame.height + chromaRowShift) >> chromaRowShift);
    const double errors = double(AV_RL64(stats + 8)) + double(AV_RL64(stats + 16)) + double(AV_RL64(stats + 24));
    const double samples = lumaSamples + 2 * chromaSamples;
    if (errors <= 0) return 99.0;  // identical: no finite figure
    return 10.0 * std::log10(255.0 * 255.0 * samples / errors);
}

}  // namespace

std::string EncoderSettings::Describe(int mpegVersion) const {
    char text[160];
    std::snprintf(text, sizeof text, "%s q%d%s, %s matrix x%.3f%s, DC %d bits", mpegVersion == 1 ? "MPEG-1" : "MPEG-2",
                  quantiser, nonLinearQuant ? " non-linear" : "", flatMatrix ? "flat" : "default", matrixScale,
                  intraVlc ? ", intra VLC" : "", dcPrecisionBits);
    return text;
}

std::optional<EncodedStill> EncodeStill(const AVFrame& frame, const SequenceParameters& target,
                                        const EncoderSettings& settings, std::string& error) {
    CodecContextPtr context = OpenEncoder(target, settings, static_cast<AVPixelFormat>(frame.format), error);
    if (!context) return std::nullopt;
    FramePtr picture(av_frame_alloc());
    if (!picture || av_frame_ref(picture.get(), &frame) < 0) {
        error = ErrorText(AVERROR(ENOMEM));
        return std::nullopt;
    }
    // With AV_CODEC_FLAG_QSCALE the quantiser comes from the frame itself.
    picture->quality = settings.quantiser * FF_QP2LAMBDA;
    picture->pict_type = AV_PICTURE_TYPE_I;
    picture->pts = 0;
    picture->interlaced_frame = target.progressiveSequence ? 0 : 1;
    picture->top_field_first = target.topFieldFirst ? 1 : 0;

    PacketPtr packet(av_packet_alloc());
    if (!packet) {
        error = ErrorText(AVERROR(ENOMEM));
        return std::nullopt;
    }
    EncodedStill still;
    std::optional<double> psnr;
    for (const AVFrame* input : {static_cast<const AVFrame*>(picture.get()), static_cast<const AVFrame*>(nullptr)}) {
        if (const int sent = avcodec_send_frame(context.get(), input); sent < 0) {
            error = ErrorText(sent);
            return std::nullopt;
        }
        int received = 0;
        while ((received = avcodec_receive_packet(context.get(), packet.get())) == 0) {
            still.bytes.insert(still.bytes.end(), packet->data, packet->data + packet->size);
            if (!psnr) psnr = PacketPsnr(*packet, frame);
            av_packet_unref(packet.get());
        }
        if (received != AVERROR(EAGAIN) && received != AVERROR_EOF) {
            error = ErrorText(received);
            return std::nullopt;
        }
    }
    if (still.bytes.empty() || !psnr) {
        error = "the encoder gave no picture";
        return std::nullopt;
    }
    still.psnr = *psnr;
    return still;
}

}  // namespace tavix::media
