// Runs a program in a console of its own, set to the code page given, as a
// user's cmd or PowerShell window with that code page runs it, and prints
// what the console then shows: each line of its screen, read back as the
// UTF-16 the console holds, in UTF-8 without the blanks after the text. The
// exit status is the program's.
//
// The console is a pseudo console (the kind Windows Terminal hosts): it keeps
// a screen buffer like any console and needs no window, so wine gives one
// without a display. Only a program attached to a console can read its
// buffer, so this program starts itself inside it ("--inside"), and that copy
// runs the program and sends the screen back through a pipe.
//
// usage: console_screen CODE_PAGE [--stdout FILE] [--argument-file FILE] PROGRAM [ARGUMENT...]
//   --stdout FILE         the program's standard output goes to FILE instead
//                         (its standard error stays on the console)
//   --argument-file FILE  the UTF-8 text of FILE is the program's last
//                         argument: wine passes a Linux command line whole
//                         only from a UTF-8 locale, a Windows one always
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/windows_command_line.h"

namespace {

using tavix::testing::QuotedArgument;

// Wide enough for the tools' longest line, tall enough for their usage text:
// nothing wraps or scrolls away.
constexpr COORD kScreenSize = {200, 100};
constexpr int kHarnessFailed = 125;  // apart from the programs' own statuses
constexpr wchar_t kInside[] = L"--inside";

int Fail(const char* what) {
    std::fprintf(stderr, "console_screen: %s failed (error %lu)\n", what, GetLastError());
    return kHarnessFailed;
}

std::string Utf8(std::wstring_view text) {
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

std::wstring Wide(std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

struct Request {
    UINT codePage = 0;
    std::wstring standardOutputFile;     // empty: the console
    std::wstring argumentFile;           // empty: none
    std::vector<std::wstring> program;   // the program and its arguments
};

std::optional<Request> ParseRequest(const std::vector<std::wstring>& arguments) {
    if (arguments.empty()) return std::nullopt;
    Request request;
    request.codePage = static_cast<UINT>(std::wcstoul(arguments[0].c_str(), nullptr, 10));
    size_t at = 1;
    for (; at + 1 < arguments.size(); at += 2) {
        if (arguments[at] == L"--stdout") {
            request.standardOutputFile = arguments[at + 1];
        } else if (arguments[at] == L"--argument-file") {
            request.argumentFile = arguments[at + 1];
        } else {
            break;
        }
    }
    request.program.assign(arguments.begin() + static_cast<ptrdiff_t>(at), arguments.end());
    if (request.codePage == 0 || request.program.empty()) return std::nullopt;
    return request;
}

std::optional<std::wstring> ArgumentFromFile(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return Wide(text);
}

std::wstring CommandLine(const std::vector<std::wstring>& arguments) {
    std::wstring line;
    for (const std::wstring& argument : arguments) line += (line.empty() ? L"" : L" ") + QuotedArgument(argument);
    return line;
}

// The lines down to the cursor's, as the console's cells hold them.
std::string ScreenText(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) return {};
    const SHORT lastRow = info.dwCursorPosition.X > 0 ? info.dwCursorPosition.Y : info.dwCursorPosition.Y - 1;
    std::string text;
    for (SHORT row = 0; row <= lastRow; ++row) {
        std::wstring cells(static_cast<size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, row}, &read);
        cells.resize(read);
        cells.erase(cells.find_last_not_of(L' ') + 1);
        text += Utf8(cells) + "\n";
    }
    return text;
}

// Inside the console: sets its code page, runs the program on it and writes
// the screen to standard output, the pipe to the outer copy.
int RunInside(const Request& request) {
    std::vector<std::wstring> program = request.program;
    if (!request.argumentFile.empty()) {
        const std::optional<std::wstring> argument = ArgumentFromFile(request.argumentFile);
        if (!argument) return Fail("reading the argument file");
        program.push_back(*argument);
    }
    if (!SetConsoleOutputCP(request.codePage) || !SetConsoleCP(request.codePage)) return Fail("SetConsoleOutputCP");
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, share, &inherited, OPEN_EXISTING, 0, nullptr);
    const HANDLE keyboard =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, share, &inherited, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE || keyboard == INVALID_HANDLE_VALUE) return Fail("opening the console");
    HANDLE output = screen;
    if (!request.standardOutputFile.empty()) {
        output = CreateFileW(request.standardOutputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) return Fail("creating the standard output file");
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = keyboard;
    startup.hStdOutput = output;
    startup.hStdError = screen;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = CommandLine(program);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        return Fail("CreateProcessW");
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    if (!WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), ScreenText(screen))) return Fail("sending the screen");
    return static_cast<int>(status);
}

// Outside: makes the console, starts the inner copy in it and passes on the
// screen it sends.
int RunInConsole(const std::vector<std::wstring>& innerArguments) {
    HANDLE keysRead, keysWrite, drawingRead, drawingWrite;
    if (!CreatePipe(&keysRead, &keysWrite, nullptr, 0) || !CreatePipe(&drawingRead, &drawingWrite, nullptr, 0)) {
        return Fail("CreatePipe");
    }
    HPCON console;
    if (FAILED(CreatePseudoConsole(kScreenSize, keysRead, drawingWrite, 0, &console))) {
        return Fail("CreatePseudoConsole");
    }
    // The console holds copies of its ends of the pipes.
    CloseHandle(keysRead);
    CloseHandle(drawingWrite);
    // The console draws its screen as terminal sequences into this pipe; it
    // must be read for the console not to stall, and the buffer is what counts.
    std::thread([drawingRead] {
        char discarded[4096];
        DWORD read = 0;
        while (ReadFile(drawingRead, discarded, sizeof discarded, &read, nullptr) && read > 0) {
        }
    }).detach();

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE screenRead, screenWrite;
    if (!CreatePipe(&screenRead, &screenWrite, &inherited, 0)) return Fail("CreatePipe");
    SetHandleInformation(screenRead, HANDLE_FLAG_INHERIT, 0);
    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<char> list(listSize);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &listSize) ||
        !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console,
                                   nullptr, nullptr)) {
        return Fail("UpdateProcThreadAttribute");
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdOutput = screenWrite;
    startup.StartupInfo.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION inner{};
    std::wstring commandLine = CommandLine(innerArguments);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                        nullptr, &startup.StartupInfo, &inner)) {
        return Fail("CreateProcessW");
    }
    CloseHandle(screenWrite);
    std::string screen;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(screenRead, buffer, sizeof buffer, &read, nullptr) && read > 0) screen.append(buffer, read);
    WaitForSingleObject(inner.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(inner.hProcess, &status);
    ClosePseudoConsole(console);
    if (!WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), screen)) return Fail("writing the screen");
    return static_cast<int>(status);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    const bool inside = !arguments.empty() && arguments[0] == kInside;
    if (inside) arguments.erase(arguments.begin());
    const std::optional<Request> request = ParseRequest(arguments);
    if (!request) {
        std::fputs("usage: console_screen CODE_PAGE [--stdout FILE] [--argument-file FILE] PROGRAM [ARGUMENT...]\n",
                   stderr);
        return 2;
    }
    if (inside) return RunInside(*request);
    wchar_t self[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, self, MAX_PATH)) return Fail("GetModuleFileNameW");
    arguments.insert(arguments.begin(), {self, kInside});
    return RunInConsole(arguments);
}
