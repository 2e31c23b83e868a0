/*
 * Turns the tavix-pic argument list into a CommandLine, or into a refusal with its message, and
 * supplies the usage text. ParseCommandLine first looks for --help. It then pulls --lang and
 * --verbose out from anywhere before a "--" and takes the first remaining argument as the command.
 * It walks the rest, separating options from operands with the name lookups and each command's
 * accepted options. A repeated, unknown, misplaced or valueless option is refused where it first
 * appears. Operand counts and required options are checked only after the walk.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <string_view>

#include "cli/tool_messages.h"
#include "core/messages.h"

namespace tavix::cli {
namespace {

using namespace std::string_view_literals;

std::optional<CommandName> CommandFromName(std::string_view name) {
    if (name == "info"sv) return CommandName::Info;
    if (name == "extract"sv) return CommandName::Extract;
    if (name == "compose"sv) return CommandName::Compose;
    if (name == "convert"sv) return CommandName::Convert;
    if (name == "verify"sv) return CommandName::Verify;
    return std::nullopt;
}

std::optional<FlashSize> SizeFromName(std::string_view name) {
    if (name == "1M"sv) return FlashSize::OneMiB;
    if (name == "2M"sv) return FlashSize::TwoMiB;
    return std::nullopt;
}

std::optional<media::ScreenShape> ScreenFromName(std::string_view name) {
    if (name == "4:3"sv) return media::ScreenShape::FourByThree;
    if (name == "16:9"sv) return media::ScreenShape::SixteenByNine;
    return std::nullopt;
}

std::optional<media::PictureFit> FitFromName(std::string_view name) {
    if (name == "bars"sv) return media::PictureFit::Bars;
    if (name == "fill"sv) return media::PictureFit::Fill;
    if (name == "stretch"sv) return media::PictureFit::Stretch;
    return std::nullopt;
}

// "--boot", "--menu", "--broadcast" in picture order.
std::optional<PictureKind> PictureFromOption(std::string_view option) {
    if (option == "--boot"sv) return PictureKind::BootPicture;
    if (option == "--menu"sv) return PictureKind::MenuBackground;
    if (option == "--broadcast"sv) return PictureKind::BroadcastBackground;
    return std::nullopt;
}

bool IsKnownOption(std::string_view option) {
    return option == "--size"sv || option == "--json"sv || option == "--png"sv || option == "-o"sv ||
           option == "--screen"sv || option == "--fit"sv || PictureFromOption(option);
}

// --size goes with every command. --json goes only with info and --png only with extract.
// IsKnownOption has already turned away names outside the known set.
bool CommandAcceptsOption(CommandName command, std::string_view option) {
    if (option == "--size"sv) return true;
    if (option == "--json"sv) return command == CommandName::Info;
    if (option == "--png"sv) return command == CommandName::Extract;
    return command == CommandName::Compose || command == CommandName::Convert;  // -o, --screen, --fit and the three pictures
}

// A lone "-" is an operand, as most tools treat it.
bool LooksLikeOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// A refusal has no CommandLine, only the message. A success pairs a CommandLine with an empty
// problem.
ParsedCommandLine Refuse(std::string problem) { return {std::nullopt, std::move(problem)}; }

// extract takes IMAGE and DIR; every other command takes IMAGE alone.
size_t OperandCount(CommandName command) { return command == CommandName::Extract ? 2 : 1; }

}  // namespace

// --help anywhere before a "--" wins over everything else, even over arguments that would be
// refused, and returns a default CommandLine with no problem.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& allArguments) {
    for (const std::string& argument : allArguments) {
        if (argument == "--") break;
        if (argument == "--help") return {CommandLine{}, {}};
    }
    // --lang and --verbose go with any command, before it too: taken out first.
    CommandLine line;
    std::vector<std::string> arguments;
    for (size_t i = 0; i < allArguments.size(); ++i) {
        const std::string& argument = allArguments[i];
        // The "--" is kept along with everything after it, so the second walk still sees it and
        // ends options there. A --verbose or --lang after it stays an operand.
        if (argument == "--") {
            arguments.insert(arguments.end(), allArguments.begin() + static_cast<std::ptrdiff_t>(i), allArguments.end());
            break;
        }
        if (argument == "--verbose") {
            if (line.verbose) return Refuse(tool_messages::kOptionRepeated + argument);
            line.verbose = true;
        } else if (argument == "--lang" || argument.rfind("--lang=", 0) == 0) {
            // A repeat is refused in either spelling, and the message names "--lang" rather than
            // the joined form.
            if (line.language) return Refuse(tool_messages::kOptionRepeated + std::string("--lang"));
            const bool joined = argument != "--lang";
            if (!joined && i + 1 == allArguments.size()) return Refuse(tool_messages::kOptionNeedsValue + argument);
            const std::string value = joined ? argument.substr(7) : allArguments[++i];
            line.language = LanguageOfOption(value);
            if (!line.language) return Refuse(messages::kBadLanguage + value);
        } else {
            arguments.push_back(argument);
        }
    }
    // With the global options gone, the command may follow them. For example, "--verbose info
    // x.bin" gives the command info.
    if (arguments.empty()) return Refuse(tool_messages::kMissingCommand);
    const std::optional<CommandName> command = CommandFromName(arguments[0]);
    if (!command) return Refuse(tool_messages::kUnknownCommand + arguments[0]);

    line.command = *command;
    std::optional<std::string> output;
    std::optional<media::ScreenShape> screen;
    std::optional<media::PictureFit> fit;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !LooksLikeOption(argument)) {
            operands.push_back(argument);
            continue;
        }
        // This is checked after LooksLikeOption, which "--" passes because it is two characters
        // long. Only the first "--" ends options; a later one is kept as an operand.
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // An unknown name is reported before a known name that the command does not accept.
        if (!IsKnownOption(argument)) return Refuse(tool_messages::kUnknownOption + argument);
        if (!CommandAcceptsOption(*command, argument)) return Refuse(tool_messages::kOptionNotForCommand + argument);
        // These two are flags and take no value, so the next argument is left for the loop.
        if (argument == "--json" || argument == "--png") {
            bool& flag = argument == "--json" ? line.json : line.png;
            if (flag) return Refuse(tool_messages::kOptionRepeated + argument);
            flag = true;
            continue;
        }
        // The value is the next argument as it stands, even if it starts with "-". For example,
        // "-o --json" writes to a file named "--json".
        if (i + 1 == arguments.size()) return Refuse(tool_messages::kOptionNeedsValue + argument);
        const std::string& value = arguments[++i];
        if (argument == "--size") {
            if (line.size) return Refuse(tool_messages::kOptionRepeated + argument);
            line.size = SizeFromName(value);
            if (!line.size) return Refuse(tool_messages::kBadSize + value);
        } else if (argument == "--screen") {
            if (screen) return Refuse(tool_messages::kOptionRepeated + argument);
            screen = ScreenFromName(value);
            if (!screen) return Refuse(tool_messages::kBadScreen + value);
        } else if (argument == "--fit") {
            if (fit) return Refuse(tool_messages::kOptionRepeated + argument);
            fit = FitFromName(value);
            if (!fit) return Refuse(tool_messages::kBadFit + value);
        } else if (argument == "-o") {
            if (output) return Refuse(tool_messages::kOptionRepeated + argument);
            output = value;
        } else {
            // Only --boot, --menu and --broadcast reach this branch, because the known set minus
            // the names handled above leaves just them. PictureFromOption therefore has a value
            // here.
            std::optional<std::string>& picture = line.pictures[Index(*PictureFromOption(argument))];
            if (picture) return Refuse(tool_messages::kOptionRepeated + argument);
            picture = value;
        }
    }

    // The refusals come in a fixed order. With no operand, the image is missing. extract given
    // only IMAGE is refused for its missing directory. Any surplus is refused by naming the first
    // operand past the expected count.
    if (operands.empty()) return Refuse(tool_messages::kMissingImage);
    if (operands.size() < OperandCount(*command)) return Refuse(tool_messages::kMissingDirectory);
    if (operands.size() > OperandCount(*command)) {
        return Refuse(tool_messages::kExtraOperand + operands[OperandCount(*command)]);
    }
    line.image = operands[0];
    // An unset --screen or --fit keeps the value the CommandLine starts with.
    line.screen = screen.value_or(line.screen);
    line.fit = fit.value_or(line.fit);
    if (*command == CommandName::Extract) line.directory = operands[1];
    if (*command == CommandName::Compose || *command == CommandName::Convert) {
        // Only compose and convert need -o. Any other command has already been refused for giving
        // it.
        if (!output) return Refuse(tool_messages::kMissingOutput);
        line.output = *output;
    }
    if (*command == CommandName::Convert) {
        // convert needs exactly one of the three picture options; none, or two or more, are
        // refused.
        const auto named = std::count_if(line.pictures.begin(), line.pictures.end(),
                                         [](const std::optional<std::string>& picture) { return picture.has_value(); });
        if (named != 1) return Refuse(tool_messages::kConvertNeedsOnePicture);
    }
    return {line, {}};
}

// The text is passed through Message and the result returned. It lists each command's options, how
// --fit and --size behave, and the exit codes 0, 1 and 2.
const char* UsageText() {
    return Message(
        "用法:\n"
        "  tavix-pic info    [--size 1M|2M] [--json] IMAGE\n"
        "  tavix-pic extract [--size 1M|2M] [--png] IMAGE DIR\n"
        "  tavix-pic compose [--size 1M|2M] [--screen 4:3|16:9] [--fit bars|fill|stretch]\n"
        "                    IMAGE [--boot FILE] [--menu FILE] [--broadcast FILE] -o OUT\n"
        "  tavix-pic convert [--size 1M|2M] [--screen 4:3|16:9] [--fit bars|fill|stretch]\n"
        "                    IMAGE --boot|--menu|--broadcast FILE -o OUT\n"
        "  tavix-pic verify  [--size 1M|2M] IMAGE\n"
        "  tavix-pic --help\n"
        "任何命令都可以加 --lang zh_CN|zh_TW|en (显示的语言, 默认跟随系统) 和 --verbose\n"
        "(出错时另外显示所用程序库的原始错误信息)。\n"
        "\n"
        "  info     显示画面数据块、三副画面 (尺寸、MPEG 参数) 和三个校验码\n"
        "  extract  把 boot.mpg、menu.mpg、broadcast.mpg 和 block.bin 存入 DIR;\n"
        "           加 --png 时另存 boot.png、menu.png、broadcast.png (原尺寸)\n"
        "  compose  合成新画面并把整个 BIN 写入 OUT (可与 IMAGE 相同); 未指定的画面取自 IMAGE\n"
        "  convert  把 FILE 转换成该画面位置所用的 MPEG 静止画面, 写入 OUT, 不改动 IMAGE\n"
        "  verify   检查三个校验码, 全部正确时退出码为 0\n"
        "\n"
        "FILE 可以是 PNG、JPEG、BMP、GIF、TIFF、WebP 图片, 或 MPEG 视频 (.mpg .m2v .vob .ts);\n"
        "与原画面参数不同或放不下的画面会自动转换 (尺寸、宽高比、MPEG 版本与原画面一致)。\n"
        "标清画面在电视上铺满整个屏幕: 默认按 4:3 电视计算, 机顶盒接宽屏电视时加 --screen 16:9。\n"
        "形状与屏幕不同的图片按 --fit 放入, 对本次命令给出的每个画面都有效:\n"
        "  bars     保持原比例, 多出来的地方加黑边 (默认)\n"
        "  fill     保持原比例铺满屏幕, 超出的部分从两边平均裁掉\n"
        "  stretch  拉伸到铺满屏幕, 不保持原比例\n"
        "形状与屏幕相同的图片, 以及与原画面像素尺寸相同的图片 (如 extract --png 导出的 PNG),\n"
        "都按原样铺满, 不受 --fit 影响。\n"
        "不加 --size 时, 2 MiB (2097152 字节) 的文件按 2M 处理, 其他按 1M。\n"
        "OUT 和 DIR 中已有的同名文件会被直接覆盖, 不再询问; 每个文件写完后都会读回核对,\n"
        "合成的 BIN 还会重新打开检查画面数据和校验码, 不符时保留原文件。\n"
        "退出码: 0 完成, 1 失败, 2 用法错误。\n");
}

}  // namespace tavix::cli
