// Stand-in for the game engine Engine.exe: records how it was started.
//
// Environment:
//   IV_ENGINE_LOG=<path>      a Windows path (Z:\... reaches the Linux files;
//                             a path starting with '/' is taken as Z:) to
//                             which it appends two lines: its command line
//                             as it received it, and its working directory.
//   IV_ENGINE_HOLD_MS=<ms>    it stays that long before it ends, then
//                             appends the line "ended" (default 0: it ends
//                             at once without that line).
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string Environment(const char* name) {
    char value[4096] = {};
    DWORD length = ::GetEnvironmentVariableA(name, value, sizeof(value));
    return length > 0 && length < sizeof(value) ? std::string(value, length) : std::string();
}

void Append(const std::string& path, const std::string& text) {
    std::string file = !path.empty() && path[0] == '/' ? "Z:" + path : path;
    HANDLE log = ::CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(log);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string log = Environment("IV_ENGINE_LOG");
    DWORD length = ::GetCurrentDirectoryA(0, nullptr);
    std::string directory(length, '\0');
    length = ::GetCurrentDirectoryA(length, directory.data());
    directory.resize(length < directory.size() ? length : 0);
    if (!log.empty())
        Append(log, std::string(::GetCommandLineA()) + "\n" + directory + "\n");

    unsigned long hold = std::strtoul(Environment("IV_ENGINE_HOLD_MS").c_str(), nullptr, 10);
    if (hold > 0) {
        ::Sleep(hold);
        if (!log.empty())
            Append(log, "ended\n");
    }
    return 0;
}
