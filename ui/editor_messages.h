// The texts only the editor shows: its questions before work could be lost,
// its status line, and what it prints when asked from a terminal. "%1" marks
// where an argument goes, so that a sentence stays one message.
#pragma once

#include "core/translation.h"

namespace tavix::messages {

// TRANSLATORS: the caption of a question box.
constexpr auto kConfirmCaption = Message("请确认:");

// Saving an image while the picture strip shows pictures that the image does
// not hold yet. %1: the pictures, as "开机画面" or "开机画面、菜单背景".
constexpr auto kSaveBeforeCompose = Message(
    "画面条上的%1还没有合成到 BIN 文件中。\n要先合成新画面再保存吗？\n\n"
    "是：先合成，成功后保存\n否：保存 BIN 文件，不含这些画面\n取消：不保存");
// TRANSLATORS: joins the names of two pictures in the message above.
constexpr auto kPictureNameSeparator = Message("、");

// Quitting with a composed image that was not saved since.
constexpr auto kQuitBeforeSave = Message(
    "合成的新画面还没有保存到 BIN 文件。\n退出前要保存吗？\n\n"
    "是：保存 BIN 文件后退出\n否：不保存，直接退出\n取消：不退出");

// Opening another image with a composed image that was not saved since.
constexpr auto kOpenBeforeSave = Message(
    "合成的新画面还没有保存到 BIN 文件，打开其他文件后将丢失。\n打开前要保存吗？\n\n"
    "是：保存 BIN 文件后打开\n否：不保存，直接打开\n取消：不打开");

// The status line, once the image is written, read back and checked. %1: its path.
constexpr auto kImageSavedAndVerified = Message("已保存并校验：%1");

// tavix-editor --help and --version. %1: the version.
constexpr auto kEditorUsage = Message(
    "用法:\n"
    "  tavix-editor [BIN 文件]\n"
    "  tavix-editor --help\n"
    "  tavix-editor --version\n"
    "  tavix-editor --lang zh_CN|zh_TW|en [BIN 文件]\n"
    "\n"
    "打开机顶盒闪存的 BIN 文件 (1M 或 2M)，查看、导出和替换开机画面、菜单背景和广播背景，\n"
    "合成新画面并保存可以烧录的 BIN 文件。命令行给出的 BIN 文件在启动后立即打开。\n"
    "\n"
    "  --help     显示本说明后退出\n"
    "  --version  显示版本后退出\n"
    "  --lang     显示的语言, 默认跟随系统\n");
constexpr auto kEditorVersion = Message("tavix-editor %1\n");

}  // namespace tavix::messages
