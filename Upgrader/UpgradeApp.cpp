/*
 * Runs the launcher's start-up in InitInstance: an optional single-instance check through two
 * global mutexes, install paths from the registry or the launcher's own location, firewall
 * entries, the client-state and HGX checks, sockets, then the splash and main window. Each failure
 * shows a message box and ends the program by returning FALSE.
 */
#include "Upgrader/UpgradeApp.h"

#include "Upgrader/DlgSplash.h"
#include "Upgrader/InstallRegistry.h"
#include "Upgrader/UpgradeDlg.h"
#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/client/KSLauncherCalls.h"
#include "Upgrader/res/resource.h"

#include <cstdio>
#include <cstring>
#include <string>

CUpgradeApp theApp;

namespace {

constexpr char kAlreadyRunning[] = "Iron Vale is already running, so shutting down the client.";
constexpr const char* kFirewallLists[] = {kFirewallDomainList, kFirewallStandardList};

void ShowStartupError(const char* text) {
    ::MessageBoxA(nullptr, text, "Error", MB_ICONERROR);
}

// Reads a registry text into `buffer`, always terminated. A value that fills
// the whole buffer without a terminator does not fit and counts as missing.
bool ReadRegistryText(HKEY key, const char* name, char (&buffer)[MAX_PATH]) {
    std::memset(buffer, 0, sizeof(buffer));
    DWORD size = sizeof(buffer);
    if (::RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return false;
    // A 260-byte value with no terminator fills the buffer exactly and is refused; one whose
    // terminator lands in the last byte passes.
    if (size >= sizeof(buffer) && buffer[sizeof(buffer) - 1] != '\0') {
        buffer[0] = '\0';
        return false;
    }
    buffer[sizeof(buffer) - 1] = '\0';
    return true;
}

} // namespace

CUpgradeApp::CUpgradeApp() = default;

CUpgradeApp::~CUpgradeApp() {
    if (m_hLauncherMutex != nullptr)
        ::ReleaseMutex(m_hLauncherMutex);
}

CString GetSettingsPath() {
    CString path;
    DWORD length = ::GetCurrentDirectoryA(0, nullptr);
    if (length == 0)
        return CString("\\Connect.cfg");
    // Sized to the directory, so a deep one does not overflow.
    std::string folder(length, '\0');
    length = ::GetCurrentDirectoryA(length, folder.data());
    // The first call returned the size with the terminator, the second returns the length without
    // it, which is smaller; if the directory grew in between, the folder is dropped and the path
    // becomes "\Connect.cfg", as when the first call fails.
    folder.resize(length < folder.size() ? length : 0);
    path.Format("%s\\Connect.cfg", folder.c_str());
    return path;
}

bool ReadMutexSetting() {
    // A missing file, section or key leaves the default 1, so the check stays on.
    return ::GetPrivateProfileIntA("MutexSetup", "MutexEnable", 1, GetSettingsPath()) != 0;
}

bool CUpgradeApp::AcquireInstanceMutexes() {
    // The probe mutex stays open for the life of the process, so it exists
    // while any launcher that got past this point runs.
    HANDLE probe = ::CreateMutexA(nullptr, TRUE, "Global\\IVL_GAME");
    if (probe == nullptr)
        return false;
    // Read before ReleaseMutex, which could change the last error; ownership is released at once
    // but the handle stays open.
    bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
    ::ReleaseMutex(probe);
    if (existed)
        return false;

    HANDLE launcher = ::CreateMutexA(nullptr, TRUE, "Global\\IVL_LAUNCHER");
    if (launcher == nullptr)
        return false;
    // A second launcher fails here; only the first keeps its handle, in m_hLauncherMutex, until
    // the destructor.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::ReleaseMutex(launcher);
        return false;
    }
    m_hLauncherMutex = launcher;
    return true;
}

bool CUpgradeApp::ReadInstallPaths() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstallKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        char text[MAX_PATH];
        if (ReadRegistryText(key, "Executable", text))
            m_strExecutablePath = text;
        if (ReadRegistryText(key, "RootPath", text))
            m_strRootPath = text;
        ::RegCloseKey(key);
        // Both values must be read for the registry to count; with only one, the fallback below
        // overwrites all three paths.
        if (!m_strRootPath.IsEmpty())
            m_strEnginePath.Format("%s\\Engine.exe", static_cast<const char*>(m_strRootPath));
        if (!m_strExecutablePath.IsEmpty() && !m_strEnginePath.IsEmpty())
            return true;
    }

    char module[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameA(nullptr, module, sizeof(module));
    // A length equal to the buffer size means the path was cut, so it is rejected.
    if (length == 0 || length >= sizeof(module))
        return false;
    m_strExecutablePath = module;
    int slash = m_strExecutablePath.ReverseFind('\\');
    // The root drops the trailing backslash: "C:\Games\Launcher.exe" gives "C:\Games" and engine
    // path "C:\Games\Engine.exe", which must exist on disk.
    m_strRootPath = slash >= 0 ? m_strExecutablePath.Left(slash) : m_strExecutablePath;
    m_strEnginePath.Format("%s\\Engine.exe", static_cast<const char*>(m_strRootPath));
    return ::GetFileAttributesA(m_strEnginePath) != INVALID_FILE_ATTRIBUTES;
}

void AuthorizeInFirewall(const char* path) {
    const char* slash = path ? std::strrchr(path, '\\') : nullptr;
    if (slash == nullptr)
        return;
    char entry[1024];
    // For "C:\Games\Engine.exe" the entry is "C:\Games\Engine.exe:*:Enabled:Engine.exe", stored
    // under the full path as the value name.
    std::snprintf(entry, sizeof(entry), "%s:*:Enabled:%s", path, slash + 1);
    for (const char* list : kFirewallLists) {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, list, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            continue;
        ::RegSetValueExA(key, path, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry),
                         static_cast<DWORD>(std::strlen(entry)));
        ::RegCloseKey(key);
    }
}

BOOL CUpgradeApp::InitInstance() {
    // The mutexes are taken only when Connect.cfg leaves the check on.
    if (ReadMutexSetting() && !AcquireInstanceMutexes()) {
        ShowStartupError(kAlreadyRunning);
        return FALSE;
    }
    if (!ReadInstallPaths()) {
        ShowStartupError("Could not find Ironvale Installation files");
        return FALSE;
    }
    AuthorizeInFirewall(m_strExecutablePath);
    AuthorizeInFirewall(m_strEnginePath);

    CKSClientState* client = CKSClientState::GetInstance();
    if (client == nullptr || client->SetPatchOption(0) == 0 || client->SetLocaleAndRegion(1024, 900) == 0) {
        ShowStartupError("Error to Initialize HGX");
        return FALSE;
    }
    if (IsHGXInstalled() == 0) {
        ShowStartupError("Error to find HGX Module");
        return FALSE;
    }

    if (!AfxSocketInit()) {
        AfxMessageBox(IDS_SOCKETS_INIT_FAILED, MB_OK);
        return FALSE;
    }
    AfxEnableControlContainer();

    CDlgSplash splash;
    // The main window opens unless the splash ends with IDCANCEL; it serves as m_pMainWnd only
    // while its modal loop runs.
    if (splash.DoModal() != IDCANCEL) {
        CUpgradeDlg dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
    }
    // FALSE leaves the framework without a message loop, so the program exits after the dialogs.
    return FALSE;
}
