// Runs the tool on Windows: CreateProcessW with a command line quoted as the
// C runtime splits it again, and both outputs read through pipes.
#include "tests/cli/tool_test.h"

#include "core/file_io.h"
#include "tests/support/windows_command_line.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwctype>
#include <stdexcept>
#include <thread>

namespace tavix::clitest {
namespace {

// A std::filesystem path from narrow text would not read it as UTF-8 here.
std::wstring Wide(const std::string& text) { return PathFromUtf8(text).wstring(); }

bool NamesTemporaryFolder(const wchar_t* variable) {
    std::wstring name;
    for (const wchar_t* at = variable; *at && *at != L'='; ++at) name += static_cast<wchar_t>(std::towupper(*at));
    return name == L"TMPDIR" || name == L"TMP" || name == L"TEMP";
}

// Ours, with the temporary folder replaced under each name Windows programs
// and the C runtime look it up by.
std::wstring ToolEnvironmentBlock(const std::string& temporaryFolder) {
    std::wstring block;
    wchar_t* const strings = GetEnvironmentStringsW();
    for (const wchar_t* variable = strings; *variable; variable += wcslen(variable) + 1) {
        if (!NamesTemporaryFolder(variable)) block.append(variable, wcslen(variable) + 1);
    }
    FreeEnvironmentStringsW(strings);
    for (const wchar_t* name : {L"TMPDIR=", L"TMP=", L"TEMP="}) block += name + Wide(temporaryFolder) + L'\0';
    return block + L'\0';
}

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE* Out() { return &handle_; }
    HANDLE Get() const { return handle_; }
    void Close() {
        if (handle_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_;
};

// The C runtime ends the tool's text lines the Windows way, with "\r\n";
// the tests compare them as lines.
void ReadAllLines(HANDLE pipe, std::string& sink) {
    char buffer[4096];
    DWORD got = 0;
    std::string text;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' || at + 1 >= text.size() || text[at + 1] != '\n') sink += text[at];
    }
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& arguments, const ToolEnvironment& environment) {
    // Windows has no per-process file size limit.
    if (environment.fileSizeLimit) throw std::runtime_error("no file size limit on Windows");
    // The language comes from the user's settings there, not from variables.
    if (!environment.variables.empty()) throw std::runtime_error("no variables for the tool on Windows");
    const std::filesystem::path tool =
        std::filesystem::path(environment.toolPath.empty() ? TAVIX_PIC_PATH : environment.toolPath).make_preferred();
    std::wstring commandLine = testing::QuotedArgument(tool.wstring());
    for (const std::string& argument : arguments) commandLine += L" " + testing::QuotedArgument(Wide(argument));
    std::wstring variables = ToolEnvironmentBlock(environment.temporaryFolder);

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle outRead, outWrite, errRead, errWrite, standardOutput;
    if (!CreatePipe(outRead.Out(), outWrite.Out(), &inherited, 0) ||
        !CreatePipe(errRead.Out(), errWrite.Out(), &inherited, 0)) {
        throw std::runtime_error("CreatePipe failed");
    }
    SetHandleInformation(outRead.Get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead.Get(), HANDLE_FLAG_INHERIT, 0);
    if (environment.standardOutput) {
        *standardOutput.Out() = CreateFileW(Wide(environment.standardOutput).c_str(), GENERIC_WRITE, 0, &inherited,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (standardOutput.Get() == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open the standard output");
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = environment.standardOutput ? standardOutput.Get() : outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION process{};
    const std::wstring workingFolder = Wide(environment.workingFolder);
    if (!CreateProcessW(tool.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                        variables.data(), workingFolder.c_str(), &startup, &process)) {
        throw std::runtime_error("CreateProcessW failed with error " + std::to_string(GetLastError()));
    }
    const Handle processHandle(process.hProcess);
    const Handle threadHandle(process.hThread);
    // Only the child holds the writing ends now, so the reads end with it.
    outWrite.Close();
    errWrite.Close();
    standardOutput.Close();

    ToolResult result;
    std::thread errors([&] { ReadAllLines(errRead.Get(), result.err); });
    ReadAllLines(outRead.Get(), result.out);
    errors.join();
    WaitForSingleObject(processHandle.Get(), INFINITE);
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(processHandle.Get(), &exitCode)) throw std::runtime_error("GetExitCodeProcess failed");
    result.exitStatus = static_cast<int>(exitCode);
    return result;
}

}  // namespace tavix::clitest
