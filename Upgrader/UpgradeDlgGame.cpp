// The main window's game start and its anti-cheat fallback.
#include "Upgrader/UpgradeDlg.h"

#include "Upgrader/AntiCheatLauncher.h"
#include "Upgrader/EngineStarter.h"
#include "Upgrader/UpgradeApp.h"
#include "Upgrader/auth/AuthText.h"

#include <commctrl.h>

#include <memory>

namespace {

// Both process creations failed: the main window's anti-cheat launcher
// starts the engine.
void HandOverToMainWindow(const char* executable, const char* command) {
    if (g_pUpgradeDlg != nullptr)
        g_pUpgradeDlg->LaunchThroughAntiCheat(executable, command);
}

} // namespace

// Called by the library, from a thread of its choosing.
int32_t __stdcall OnGameLauncherProgress(int32_t percent, void* user) {
    PrintTrace("[OnGameLauncherProgress] %i\n", percent);
    static_cast<CUpgradeDlg*>(user)->AntiCheatReport().SetProgress(percent);
    return 0;
}

// Called by the library, from a thread of its choosing. Nothing here throws:
// the library could not pass an exception through, and the main window waits
// until SetFinished.
void __stdcall OnGameLauncherFinished(int32_t code, const char* message, void* user) {
    // Only the bounded copy of the library's text is read; out of memory
    // there is none, and the window shows an empty message.
    char* block = NewFinishMessageBlock(message);
    PrintTrace("[OnGameLauncherFinished] (%i) %s\n", code, block != nullptr ? block : "");
    CUpgradeDlg* window = g_pUpgradeDlg;
    if (window == nullptr || window->m_hWnd == nullptr ||
        !::PostMessageA(window->m_hWnd, WM_ANTICHEAT_FINISHED, static_cast<WPARAM>(code),
                        reinterpret_cast<LPARAM>(block)))
        delete[] block;
    static_cast<CUpgradeDlg*>(user)->AntiCheatReport().SetFinished();
}

void CUpgradeDlg::StartGame(const char* ip, int port) {
    CEngineStarter starter(HandOverToMainWindow);
    starter.BuildEngineArguments(ip, port, theApp.m_strRootPath, m_nPcRoom,
                                 std::string(static_cast<const char*>(theApp.m_strClientVersion)));
    EndDialog(IDOK);
    // The finish the anti-cheat library posted is handled while the window
    // still exists: a failure shows its message and ends with IDCANCEL.
    MSG message;
    while (::PeekMessageA(&message, m_hWnd, WM_ANTICHEAT_FINISHED, WM_ANTICHEAT_FINISHED, PM_REMOVE))
        ::DispatchMessageA(&message);
    starter.CloseHandles();
}

int CUpgradeDlg::LoadAntiCheatLauncher() {
    int result = LoadGameLauncher(theApp.m_strRootPath, &m_hAntiCheatModule, &m_pfnCreateGameLauncher,
                                  &m_pGameLauncher);
    if (result == 1)
        m_bAntiCheatLoaded = 1;
    return result;
}

void CUpgradeDlg::LaunchThroughAntiCheat(const char* executable, const char* arguments) {
    if (executable == nullptr || arguments == nullptr)
        return;
    m_strGameExe = executable;
    m_strGameArgs = arguments;
    m_webBrowser.SetVisible(FALSE);
    if (m_pGameLauncher != nullptr && m_bAntiCheatLoaded) {
        m_bAntiCheatStarted = 1;
        m_pGameLauncher->StartGame(m_strGameExe.c_str(), m_strGameArgs.c_str(), OnGameLauncherProgress,
                                   OnGameLauncherFinished, this);
    }
    WaitForAntiCheatLauncher();
}

void CUpgradeDlg::ShowAntiCheatProgress() {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT bar{};
    ::GetWindowRect(m_progress.m_hWnd, &bar);
    int width = bar.right - bar.left;
    int height = bar.bottom - bar.top;
    m_progress.SetWindowPos(nullptr, (client.right - width) / 2, (client.bottom - height) / 2, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_progress.ShowWindow(SW_SHOW);
    m_bFirstShow = 0;
}

void CUpgradeDlg::WaitForAntiCheatLauncher() {
    if (m_antiCheatReport.IsFinished())
        return;
    if (m_bFirstShow) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ShowAntiCheatProgress();
    }
    // No messages are handled meanwhile: the window is repainted by the
    // update only.
    while (m_bAntiCheatLoaded && !m_antiCheatReport.IsFinished()) {
        UpdateAntiCheatProgress(m_antiCheatReport.Progress());
        ::Sleep(100);
    }
}

void CUpgradeDlg::UpdateAntiCheatProgress(int percent) {
    UpdateWindow();
    if (m_bFirstShow)
        ShowAntiCheatProgress();
    m_progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(percent));
}

void CUpgradeDlg::OnAntiCheatFinished(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<char[]> message(reinterpret_cast<char*>(lParam));
    if (static_cast<int32_t>(wParam) != 0) {
        // No caption of its own: the system's.
        if (::MessageBoxA(m_hWnd, message ? message.get() : "", nullptr, MB_OK) == IDOK)
            EndDialog(IDCANCEL);
    } else {
        EndDialog(IDOK);
    }
    m_progress.SendMessage(PBM_SETPOS, 0);
    m_progress.ShowWindow(SW_HIDE);
}

void CUpgradeDlg::ReleaseAntiCheatLauncher() {
    // Once a start was requested a thread of the library may still be
    // running: the library then stays loaded until the process ends.
    ReleaseGameLauncher(&m_hAntiCheatModule, &m_pGameLauncher, m_bAntiCheatStarted != 0);
}
