/*
 * Gives the tool's fixed usage text, covering its four commands, --help, how the size is chosen
 * without --size, and the exit codes.
 */
#include "cli/usage.h"

namespace tavix::cli {

// The pointer is to a string literal, which lives for the whole run, so callers may keep it and
// never free it.
const char* UsageText() {
    // The adjacent literals join at compile time into one string, each line ending in its own
    // newline.
    return "用法:\n"
           "  tavix-pic info    [--size 1M|2M] [--json] IMAGE\n"
           "  tavix-pic extract [--size 1M|2M] IMAGE DIR\n"
           "  tavix-pic compose [--size 1M|2M] IMAGE [--boot FILE] [--menu FILE] [--broadcast FILE] -o OUT\n"
           "  tavix-pic verify  [--size 1M|2M] IMAGE\n"
           "  tavix-pic --help\n"
           "\n"
           "  info     显示画面数据块、三副画面和三个校验码\n"
           "  extract  把 boot.mpg、menu.mpg、broadcast.mpg 和 block.bin 存入 DIR\n"
           "  compose  合成新画面并把整个 BIN 写入 OUT (可与 IMAGE 相同); 未指定的画面取自 IMAGE\n"
           "  verify   检查三个校验码, 全部正确时退出码为 0\n"
           "\n"
           "不加 --size 时, 2 MiB (2097152 字节) 的文件按 2M 处理, 其他按 1M。\n"
           "退出码: 0 完成, 1 失败, 2 用法错误。\n";
}

}  // namespace tavix::cli
