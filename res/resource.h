// Resource ids of the editor: dialogs, controls, strings, menu commands and
// the icon. The dialog templates that use them are in res/dialogs.cpp.
#pragma once

#define IDOK 1                     // "打开原始文件" on the main dialog, "确定" on the about box
#define IDCANCEL 2                 // "退出"
#define ID_HELP 57670              // help request, handled by the application

#define IDM_ABOUTBOX 0x0010        // system menu command for the about box
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN 102
#define IDD_PICTURE_VIEW 103       // one picture at full size, opened from the picture strip
#define IDR_MAINFRAME 128          // the program's icon

#define IDC_BIN_PATH 1000          // path of the flash image
#define IDC_SAVE_BOOT 1002
#define IDC_COMPOSE 1003
#define IDC_SAVE_BIN 1004
#define IDC_SAVE_MENU 1005
#define IDC_SAVE_BROADCAST 1006
#define IDC_BOOT_PATH 1009         // per picture: "已发现!", the chosen file, or nothing
#define IDC_MENU_PATH 1010
#define IDC_BROADCAST_PATH 1011
#define IDC_REPLACE_BOOT 1012
#define IDC_REPLACE_MENU 1013
#define IDC_REPLACE_BROADCAST 1014
#define IDC_SAVE_ALL 1015
#define IDC_SIZE_1M 1016           // first of the size pair; starts its radio group
#define IDC_SIZE_2M 1017

// The picture strip under the commands, one column per picture in slot
// order: what the next compose puts in each slot.
#define IDC_BOOT_THUMB 1018        // the picture, at its display aspect; a click opens it at full size
#define IDC_BOOT_SOURCE 1019       // the chosen file and whether it replaces the picture, or "原画面"
#define IDC_BOOT_SIZE 1020         // "41,214 / 44,877 字节": its size against the slot's
#define IDC_BOOT_GAUGE 1021        // the same as a bar, red when over
#define IDC_BOOT_QUALITY 1022      // how a chosen file was made into the still
#define IDC_MENU_THUMB 1023
#define IDC_MENU_SOURCE 1024
#define IDC_MENU_SIZE 1025
#define IDC_MENU_GAUGE 1026
#define IDC_MENU_QUALITY 1027
#define IDC_BROADCAST_THUMB 1028
#define IDC_BROADCAST_SOURCE 1029
#define IDC_BROADCAST_SIZE 1030
#define IDC_BROADCAST_GAUGE 1031
#define IDC_BROADCAST_QUALITY 1032
#define IDC_BLOCK_SIZE 1033        // the coded block against the chip's limit, after an open or a compose
#define IDC_BLOCK_GAUGE 1034
#define IDC_STATUS 1035            // the foot of the dialog: where the image was saved and verified
#define IDC_WIDE_SCREEN 1036       // "16:9 宽屏电视": the box drives a wide-screen television, not a 4:3 one
#define IDC_BOOT_LABEL 1037        // "开机画面：" before its path box
#define IDC_MENU_LABEL 1038
#define IDC_BROADCAST_LABEL 1039

#define IDC_PICTURE_VIEW 1040      // the picture of IDD_PICTURE_VIEW; a click closes it
#define IDC_EXPORT_PICTURE 1041    // "另存为...": saves the still the view shows as an .mpg file
#define IDC_FIT_BARS 1042          // how a replaced picture of another shape fills the screen: first of the group
#define IDC_FIT_FILL 1043
#define IDC_FIT_STRETCH 1044
#define IDC_SAFE_AREA 1045         // the action-safe and title-safe frames over the picture, not in it
