/*
 * Two standalone helpers: one walks a single process snapshot and ends each matching process in
 * turn, the other cuts a path at its last backslash.
 */
#include "Upgrader/ProcessHelpers.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cstring>

void TerminateProcessesByName(const char* executableName, bool includeSelf) {
    if (executableName == nullptr)
        return;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    const DWORD self = ::GetCurrentProcessId();
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry)) {
        if ((!includeSelf && entry.th32ProcessID == self) || ::_stricmp(entry.szExeFile, executableName) != 0)
            continue;
        HANDLE process = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, entry.th32ProcessID);
        if (process == nullptr)
            continue;
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process, &exitCode);
        // A running process reports STILL_ACTIVE here, which then becomes its exit code; the wait
        // runs only if termination succeeded and has no time limit.
        if (::TerminateProcess(process, exitCode))
            ::WaitForSingleObject(process, INFINITE);
        ::CloseHandle(process);
    }
    ::CloseHandle(snapshot);
}

bool SplitPath(const char* path, CString& folder, CString& fileName) {
    const char* slash = path != nullptr ? std::strrchr(path, '\\') : nullptr;
    if (slash == nullptr)
        return false;
    fileName = CString(slash + 1);
    // "C:\Games\Engine.exe" gives folder "C:\Games\" and file name "Engine.exe"; a path ending in
    // a backslash leaves the name empty.
    folder = CString(path, static_cast<int>(slash - path + 1));
    return true;
}
