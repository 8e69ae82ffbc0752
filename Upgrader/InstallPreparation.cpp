/*
 * Makes sure the install key exists and holds a root path, taking the launcher's folder when none
 * is stored, then lists the launcher and engine in two firewall domain-profile lists. The caller's
 * buffer is filled first and gets its backslash before AuthorizePrograms uses it as each program's
 * path prefix; firewall failures never change the result.
 */
#include "Upgrader/InstallPreparation.h"

#include "Upgrader/InstallRegistry.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDomainLists[] = {kFirewallDomainList, kFirewallCurrentDomainList};
constexpr const char* kAuthorizedPrograms[] = {"Ironvale.exe", "Engine.exe"};
constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE; // 0x2001F

bool SetText(HKEY key, const char* name, const char* text) {
    return ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                            static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

// Reads a text value into `buffer` of `size` bytes, terminated; false when
// it is missing or does not fit.
bool ReadText(HKEY key, const char* name, char* buffer, DWORD size) {
    std::memset(buffer, 0, size);
    // The query is offered one byte less than the buffer, so the zeroed last byte terminates even
    // a value stored without a terminator.
    DWORD length = size - 1;
    return ::RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &length) ==
           ERROR_SUCCESS;
}

// Asks only for the size: an empty string is stored as its 1-byte terminator and so counts, like a
// missing value, as absent.
bool HasText(HKEY key, const char* name) {
    DWORD size = 0;
    return ::RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 1;
}

// Adds the missing entries to one list; false when the list does not open.
bool AuthorizePrograms(HKEY root, const char* list, const char* rootPath) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, list, 0, kReadWrite, &key) != ERROR_SUCCESS)
        return false;
    for (const char* program : kAuthorizedPrograms) {
        // With rootPath "C:\Games\" the value "C:\Games\Engine.exe" gets
        // "C:\Games\Engine.exe:*:Enabled:Engine.exe"; entries already present are kept as they
        // are.
        std::string path = std::string(rootPath) + program;
        if (!HasText(key, path.c_str()))
            SetText(key, path.c_str(), (path + ":*:Enabled:" + program).c_str());
    }
    ::RegCloseKey(key);
    return true;
}

} // namespace

// _splitpath keeps the directory's trailing backslash: "C:\Games\Ironvale.exe" gives "C:" and
// "\Games\", joined to "C:\Games\".
void GetModuleFolder(char (&folder)[kRootPathSize]) {
    char module[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, module, sizeof(module) - 1);
    char drive[_MAX_DRIVE] = {};
    char directory[_MAX_DIR] = {};
    ::_splitpath(module, drive, directory, nullptr, nullptr);
    std::memset(folder, 0, sizeof(folder));
    std::strncat(folder, drive, sizeof(folder) - 1);
    std::strncat(folder, directory, sizeof(folder) - 1 - std::strlen(folder));
}

InstallPreparation PrepareInstallRegistry(HKEY root, char (&rootPath)[kRootPathSize]) {
    std::memset(rootPath, 0, sizeof(rootPath));
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, kInstallKey, 0, kReadWrite, &key) != ERROR_SUCCESS &&
        ::RegCreateKeyExA(root, kInstallKey, 0, nullptr, 0, kReadWrite, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
        return InstallPreparation::RegistryMissing;

    InstallPreparation result = InstallPreparation::Ready;
    // One byte stays free for the closing backslash.
    if (!ReadText(key, "RootPath", rootPath, sizeof(rootPath) - 1) || rootPath[0] == '\0') {
        GetModuleFolder(rootPath);
        if (!SetText(key, "RootPath", rootPath))
            result = InstallPreparation::RootPathNotWritten;
    }
    ::RegCloseKey(key);

    size_t length = std::strlen(rootPath);
    // Appends only when missing and only while a terminator still fits; the read above left at
    // least two zero bytes at the end, so a stored path always has room.
    if (length > 0 && rootPath[length - 1] != '\\' && length + 1 < sizeof(rootPath))
        rootPath[length] = '\\';

    for (const char* list : kDomainLists)
        AuthorizePrograms(root, list, rootPath);
    return result;
}
