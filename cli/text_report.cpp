/*
 * Formats the info report as translated text lines, using Message and FillIn for the wording and a
 * local Printf for numbers, hex values and the fixed-width checksum table. FormatInfoText walks
 * the report in order: profile and sizes, block layout, one line per picture, the tail, the
 * checksum table, then the image checksum's covered length L.
 */
#include "cli/text_report.h"

#include <cstdarg>
#include <cstdio>

#include "core/translation.h"
#include "media/slot_picture.h"

namespace tavix::cli {
namespace {

// The format attribute lets the compiler check the arguments against the format string. The result
// is built in a 256-byte buffer.
__attribute__((format(printf, 1, 2))) std::string Printf(const char* format, ...) {
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    return line;
}

// Upper-case hex with a 0x prefix and no padding, for example 4096 gives 0x1000.
std::string Hex(uint64_t value) { return Printf("0x%llX", static_cast<unsigned long long>(value)); }

std::string FormatPictureLine(const PictureReport& picture) {
    const std::string range = Hex(picture.range.start) + "-" + Hex(picture.range.end);
    std::string line = FillIn(Message("%1 (%2): %3, %4 字节"),
                              {PictureName(picture.kind), media::PictureTitle(picture.kind), range,
                               std::to_string(picture.size)});
    line += ", ";
    if (picture.dimensions) {
        line += Printf("%ux%u", picture.dimensions->width, picture.dimensions->height);
    } else {
        line += Message("尺寸未知").Text();
    }
    if (const std::optional<media::SequenceParameters>& parameters = picture.parameters) {
        // Progressive wins first; topFieldFirst only chooses between the two interlaced wordings.
        const char* scan = parameters->progressiveSequence ? Message("逐行")
                           : parameters->topFieldFirst     ? Message("隔行, 上场优先")
                                                           : Message("隔行, 下场优先");
        line += FillIn(Message(", MPEG-%1, 宽高比代码 %2, 帧率代码 %3, %4, %5"),
                       {std::to_string(parameters->mpegVersion), std::to_string(parameters->aspectRatioCode),
                        std::to_string(parameters->frameRateCode), media::ChromaFormatName(parameters->chromaFormat),
                        scan});
    }
    return line + "\n";
}

}  // namespace

std::string FormatChecksumLine(const ChecksumStatus& status) {
    // There are three cases. With no stored value, all three value columns show dashes. With a
    // stored value but no computed one, offset and stored are shown. Otherwise the line ends in OK
    // or BAD according to Matches. %-7s fits "trailer", and %-10s pads a dash to the 10 characters
    // of 0x%08X, so the columns line up.
    if (!status.storedKnown) return Printf("%-7s %-10s %-10s %-10s BAD", ChecksumName(status.kind), "-", "-", "-");
    if (!status.present) {
        return Printf("%-7s 0x%08X 0x%08X %-10s BAD", ChecksumName(status.kind), status.offset, status.stored, "-");
    }
    return Printf("%-7s 0x%08X 0x%08X 0x%08X %s", ChecksumName(status.kind), status.offset, status.stored,
                  status.computed, status.Matches() ? "OK" : "BAD");
}

std::string FormatInfoText(const ImageReport& report) {
    std::string text;
    text += FillIn(Message("配置: %1\n"), {ProfileName(report.profile)});
    // The file size line is left out when the system gave no size.
    if (report.fileSize) {
        text += FillIn(Message("BIN 大小: %1 字节 (%2)\n"), {std::to_string(*report.fileSize), Hex(*report.fileSize)});
    }
    if (!report.sizeMismatch.empty()) {
        text += FillIn(Message("注意: %1，保存或合成前请重新读出完整的闪存!\n"), {report.sizeMismatch});
    }
    const uint32_t limit = report.profile.codedBlockLimit;
    text += FillIn(Message("压缩区上限: %1 字节 (%2)\n"), {std::to_string(limit), Hex(limit)});
    text += FillIn(Message("画面数据块: H=%1, 解压 D=%2 字节, 压缩 K=%3 字节\n"),
                   {Hex(report.blockOffset), std::to_string(report.decodedSize), std::to_string(report.codedSize)});
    for (const PictureReport& picture : report.pictures) text += FormatPictureLine(picture);
    text += FillIn(Message("尾部: %1 字节\n"), {std::to_string(report.tailSize)});
    text += Message("校验码 (名称 位置 存储值 计算值):\n").Text();
    for (const ChecksumStatus& status : report.checksums) text += FormatChecksumLine(status) + "\n";
    // The second checksum is read as the image CRC, so this depends on the order in which
    // DescribeOpenImage fills the array.
    const ChecksumStatus& imageChecksum = report.checksums[1];
    if (imageChecksum.present) {
        text += FillIn(Message("image 校验长度 L: %1 字节\n"), {std::to_string(imageChecksum.covered)});
    } else if (imageChecksum.storedKnown) {
        text += FillIn(Message("image 校验长度 L: %1 字节，超出 BIN 文件末尾!\n"), {std::to_string(imageChecksum.covered)});
    }
    return text;
}

}  // namespace tavix::cli
