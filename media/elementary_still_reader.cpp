#include "media/elementary_still_reader.h"

#include <climits>
#include <cstring>
#include <vector>

#include "media/first_picture_decoder.h"

namespace tavix::media {
namespace {

ElementaryStillRead Damaged(std::string damage) { return {nullptr, std::move(damage)}; }

}  // namespace

ElementaryStillRead ReadElementaryStill(const uint8_t* bytes, size_t size, const InputLimits& limits) {
    // The parser counts bytes in an int.
    if (size > limits.maxFileBytes || size > size_t{INT_MAX}) return Damaged(ErrorText(AVERROR(EFBIG)));
    SilenceFfmpegLog();
    FirstPictureDecoder decoder;
    if (const int opened = decoder.Open(AV_CODEC_ID_MPEG2VIDEO, nullptr, limits); opened < 0) {
        return Damaged(ErrorText(opened));
    }
    // The parser writes what it reads of the headers into the context it is
    // given; a context of its own keeps that away from the decoder's, as
    // libavformat keeps its own.
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    ParserPtr parser(av_parser_init(AV_CODEC_ID_MPEG2VIDEO));
    CodecContextPtr parserContext(avcodec_alloc_context3(codec));
    PacketPtr packet(av_packet_alloc());
    if (!parser || !parserContext || !packet) return Damaged(ErrorText(AVERROR(ENOMEM)));

    // The parser hands out a picture it did not have to gather as a pointer
    // into these bytes, and reading a start code or the bits of a slice may
    // run a few bytes past the end of a damaged stream: zeros follow them.
    std::vector<uint8_t> padded(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    if (size != 0) std::memcpy(padded.data(), bytes, size);
    const uint8_t* next = padded.data();
    size_t left = size;
    bool anyPacket = false;
    // Each packet is one picture with the headers before it; the parser
    // holds the last one back until empty input says the stream has ended.
    while (!decoder.Picture()) {
        const bool ended = left == 0;
        const int used = av_parser_parse2(parser.get(), parserContext.get(), &packet->data, &packet->size, next,
                                          static_cast<int>(left), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0 || static_cast<size_t>(used) > left) return Damaged(ErrorText(AVERROR_INVALIDDATA));
        next += used;
        left -= static_cast<size_t>(used);
        if (packet->size > 0) {
            anyPacket = true;
            decoder.Decode(packet.get());
        } else if (ended || used == 0) {
            break;
        }
    }
    if (!anyPacket) return Damaged("no picture read");
    decoder.Decode(nullptr);
    if (const int fault = decoder.Fault(); fault != 0) return Damaged(ErrorText(fault));
    return {std::move(decoder.Picture()), {}};
}

}  // namespace tavix::media
