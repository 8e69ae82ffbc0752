// The main window's paths that the launcher's road does not take: its own
// version check and the installation preparation, with a few small helpers.
#include "Upgrader/UpgradeDlg.h"

#include "Upgrader/ConnectionSettings.h"
#include "Upgrader/InstallPreparation.h"
#include "Upgrader/kit/client/KSLauncherCalls.h"
#include "Upgrader/res/resource.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The platform code that the window's own reply handler names the game by.
constexpr uint32_t kSecondGamePlatformCode = 0x00000132;

} // namespace

// Runs one version check, then kills the startup timer that PrepareInstallation set to fire every
// 10 ms, so the check is not started again on the next tick.
void CUpgradeDlg::CheckVersionOnTimer() {
    RunVersionCheck();
    StopStartupTimer();
}

void CUpgradeDlg::StopStartupTimer() {
    KillTimer(STARTUP_TIMER_ID);
}

// The CMsge made here is only handed to StartVersionCheck, which ignores it, and it is freed on
// return; the result is always 0.
int CUpgradeDlg::RunVersionCheck() {
    auto msg = std::make_unique<CMsge>();
    StartVersionCheck(msg.get());
    return 0;
}

// The scope operator sends the call to the free function of the same name; unqualified, it would
// resolve to this member and call itself.
bool CUpgradeDlg::ReadConnectionSettings(char (&ip)[260], int* port, char (&version)[260]) {
    return ::ReadConnectionSettings(ip, port, version);
}

// The port is preset to kDefaultServerPort before the settings reader gets its address.
void CUpgradeDlg::StartVersionCheck(CMsge*) {
    char ip[kSettingSize];
    int port = kDefaultServerPort;
    ReadConnectionSettings(ip, &port, m_szClientVersion);

    // A negative result means no connection: the message is built from that result and the
    // connection's last error, the connection is stopped and the window ends with IDOK.
    const int32_t result = m_authServer.ConnectAndStart(m_hWndMain, ip, port);
    if (result < 0) {
        AfxMessageBox(ConnectFailureText(result, m_authServer.m_nLastError), MB_OK);
        m_authServer.Stop();
        EndDialog(IDOK);
        return;
    }
    // The version goes out as wide text; the answer comes back later through OnVersionCheckReply.
    m_authServer.SendVersionCheck(ToWideString(m_szClientVersion, 0).c_str());
}

// Only a reply that reads correctly and has nAllow equal to 0 is acted on; any other reply returns
// without a change.
void CUpgradeDlg::OnVersionCheckReply(CMsge& msg) {
    VersionCheckReply reply;
    if (!ReadVersionCheckReply(msg, &reply) || reply.nAllow != 0)
        return;
    if (reply.nErrorCode == ERROR_USER_LIMIT) {
        MessageBox("ERROR CODE : ERROR_USER_LIMIT");
        EndDialog(IDOK);
        return;
    }
    // The patch argument is narrowed and handed to the patcher with the root path and this
    // process's command line; a nonzero result closes the window, while 0 leaves it open.
    const std::string patchArg = ToAnsiString(reply.patchArg.c_str(), 0);
    if (ExecuteHGXPatcher(kSecondGamePlatformCode, patchArg.c_str(), m_szRootPath, ::GetCommandLineA(), 1, 0,
                          0, nullptr, 0) != 0)
        EndDialog(IDOK);
}

void CUpgradeDlg::PrepareInstallation() {
    m_pClientSock = std::make_unique<CClientSock>(this);
    std::memset(m_szRootPath, 0, sizeof(m_szRootPath));
    std::memset(m_szClientVersion, 0, sizeof(m_szClientVersion));
    std::memset(m_szFileName, 0, sizeof(m_szFileName));

    // On any result other than Ready the window is ended with IDCANCEL, and the timer below is
    // still set in both cases.
    if (PrepareInstallRegistry(HKEY_LOCAL_MACHINE, m_szRootPath) != InstallPreparation::Ready) {
        AfxMessageBox(IDS_INCORRECT_REGISTRY, MB_OK);
        EndDialog(IDCANCEL);
    }
    // Nothing reacts to this timer on the launcher's road.
    SetTimer(STARTUP_TIMER_ID, 10, nullptr);
}

// Forwards to the free function of the same name, qualified so that it does not call this member.
void CUpgradeDlg::GetModuleFolder(char (&folder)[1024]) {
    ::GetModuleFolder(folder);
}

// The pattern may hold wildcards; only the first match's name is kept. With no match the function
// returns 0 and m_szFileName keeps its earlier contents.
int CUpgradeDlg::FileExists(const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    std::memset(m_szFileName, 0, sizeof(m_szFileName));
    std::snprintf(m_szFileName, sizeof(m_szFileName), "%s", found.cFileName); // cut to 63 characters
    ::FindClose(search);
    return 1;
}

// The static flag is shared by every instance and is never reset, so the bar is shown at most once
// per process; the int argument is unused.
void CUpgradeDlg::ShowProgressOnce(int) {
    static bool shown = false;
    if (!shown) {
        shown = true;
        m_progress.ShowWindow(SW_SHOWNORMAL);
    }
}

// Puts back the saved window procedure; both values are then cleared, so a second call returns
// early and does nothing.
void CUpgradeDlg::RestoreWindowProc() {
    if (g_pfnOldMainWndProc == nullptr || m_hWndMain == nullptr)
        return;
    ::SetWindowLongPtrA(m_hWndMain, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnOldMainWndProc));
    g_pfnOldMainWndProc = nullptr;
    m_hWndMain = nullptr;
}
