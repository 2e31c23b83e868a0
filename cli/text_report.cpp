#include "cli/text_report.h"

#include <cstdarg>
#include <cstdio>

#include "media/slot_picture.h"

namespace tavix::cli {
namespace {

__attribute__((format(printf, 1, 2))) std::string Printf(const char* format, ...) {
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    return line;
}

std::string FormatPictureLine(const PictureReport& picture) {
    std::string line = Printf("%s (%s): 0x%X-0x%X, %u 字节, ", PictureName(picture.kind),
                              media::PictureTitle(picture.kind), picture.range.start, picture.range.end, picture.size);
    if (picture.dimensions) {
        line += Printf("%ux%u", picture.dimensions->width, picture.dimensions->height);
    } else {
        line += "尺寸未知";
    }
    if (const std::optional<media::SequenceParameters>& parameters = picture.parameters) {
        const char* scan = parameters->progressiveSequence ? "逐行"
                           : parameters->topFieldFirst     ? "隔行, 上场优先"
                                                           : "隔行, 下场优先";
        line += Printf(", MPEG-%d, 宽高比代码 %d, 帧率代码 %d, %s, %s", parameters->mpegVersion,
                       parameters->aspectRatioCode, parameters->frameRateCode,
                       media::ChromaFormatName(parameters->chromaFormat), scan);
    }
    return line + "\n";
}

}  // namespace

std::string FormatChecksumLine(const ChecksumStatus& status) {
    if (!status.storedKnown) return Printf("%-7s %-10s %-10s %-10s BAD", ChecksumName(status.kind), "-", "-", "-");
    if (!status.present) {
        return Printf("%-7s 0x%08X 0x%08X %-10s BAD", ChecksumName(status.kind), status.offset, status.stored, "-");
    }
    return Printf("%-7s 0x%08X 0x%08X 0x%08X %s", ChecksumName(status.kind), status.offset, status.stored,
                  status.computed, status.Matches() ? "OK" : "BAD");
}

std::string FormatInfoText(const ImageReport& report) {
    std::string text;
    text += Printf("配置: %s\n", ProfileName(report.profile));
    if (report.fileSize) {
        const auto size = static_cast<unsigned long long>(*report.fileSize);
        text += Printf("BIN 大小: %llu 字节 (0x%llX)\n", size, size);
    }
    if (!report.sizeMismatch.empty()) text += "注意: " + report.sizeMismatch + "，保存或合成前请重新读出完整的闪存!\n";
    text += Printf("压缩区上限: %u 字节 (0x%X)\n", report.profile.codedBlockLimit, report.profile.codedBlockLimit);
    text += Printf("画面数据块: H=0x%X, 解压 D=%u 字节, 压缩 K=%u 字节\n", report.blockOffset, report.decodedSize,
                   report.codedSize);
    for (const PictureReport& picture : report.pictures) text += FormatPictureLine(picture);
    text += Printf("尾部: %u 字节\n", report.tailSize);
    text += "校验码 (名称 位置 存储值 计算值):\n";
    for (const ChecksumStatus& status : report.checksums) text += FormatChecksumLine(status) + "\n";
    const ChecksumStatus& imageChecksum = report.checksums[1];
    if (imageChecksum.present) {
        text += Printf("image 校验长度 L: %u 字节\n", imageChecksum.covered);
    } else if (imageChecksum.storedKnown) {
        text += Printf("image 校验长度 L: %u 字节，超出 BIN 文件末尾!\n", imageChecksum.covered);
    }
    return text;
}

}  // namespace tavix::cli
