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
