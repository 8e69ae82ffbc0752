// The main window: a borderless window shaped by its skin picture, with the
// web page, the home-page, account, Quit and Play buttons. It is dragged by
// its background; right-clicks are swallowed; Enter, Esc and the close command
// do nothing, so only Quit and Play end it.
#pragma once

#include "Upgrader/AntiCheatLauncher.h"
#include "Upgrader/WebBrowser2.h"
#include "Upgrader/auth/ClientSock.h"
#include "Upgrader/skin/ButtonST.h"
#include "framework/Framework.h"

#include <cstdint>
#include <memory>
#include <string>

class CMsge;

class CUpgradeDlg : public CDialog {
public:
    enum { IDD = 102 };

    explicit CUpgradeDlg(CWnd* pParent = nullptr);
    ~CUpgradeDlg() override;

    // FALSE when the skin picture is missing (the window stays unskinned).
    BOOL OnInitDialog() override;

    // Play: starts the engine with the authentication endpoint, then ends
    // the window with IDOK (UpgradeDlgGame.cpp).
    void StartGame(const char* authServerIP, int authServerPort);

    // Asks the anti-cheat library to start `executable` with `arguments`,
    // then waits for its finish, showing its progress over the second
    // picture (UpgradeDlgGame.cpp). The game start's fallback.
    void LaunchThroughAntiCheat(const char* executable, const char* arguments);
    // What the anti-cheat library's callbacks report to this window.
    CAntiCheatReport& AntiCheatReport() { return m_antiCheatReport; }
    // WM_ANTICHEAT_FINISHED: the code, and the message block, which it frees.
    // A code other than 0 shows the message and ends the window with
    // IDCANCEL; 0 ends it with IDOK.
    void OnAntiCheatFinished(WPARAM wParam, LPARAM lParam);
    // The version check's reply, when a connection of this window gets one:
    // an acceptance changes nothing; the user limit is shown and ends the
    // window; otherwise patching is handed to the game manager, which ends
    // the window when it took it (UpgradeDlgPaths.cpp).
    void OnVersionCheckReply(CMsge& msg);

    // The window's own version check, which the launcher's road does not
    // use (UpgradeDlgPaths.cpp): RunVersionCheck, then StopStartupTimer.
    void CheckVersionOnTimer();
    void StopStartupTimer();
    // StartVersionCheck with a message it does not use; 0.
    int RunVersionCheck();
    // Connects this window's connection with Connect.cfg's settings and
    // sends the version check; a failed connect shows string 130 and ends
    // the window with IDOK.
    void StartVersionCheck(CMsge* unused);
    bool ReadConnectionSettings(char (&ip)[260], int* port, char (&version)[260]);
    // The install key's root path and the domain-profile firewall entries; a
    // registry failure shows string 108 and ends the window with IDCANCEL.
    // Also makes the socket client and sets the startup timer.
    void PrepareInstallation();
    // The launcher's folder, ending in a backslash.
    void GetModuleFolder(char (&folder)[1024]);
    // 1 when `pattern` matches a file, whose name (cut to 63 characters) goes
    // into m_szFileName; else 0.
    int FileExists(const char* pattern);
    // Shows the progress bar, once per process.
    void ShowProgressOnce(int unused);
    // Puts the window procedure that the hooks replaced back; the mouse hook
    // stays.
    void RestoreWindowProc();

    static constexpr UINT_PTR STARTUP_TIMER_ID = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Enter and Esc do nothing.
    void OnOK() override {}
    void OnCancel() override {}

    void OnPaint();
    void OnLButtonDown(WPARAM nFlags, LPARAM point);
    void OnQuitClicked();
    HBRUSH OnCtlColor(HDC hDC, HWND hWndControl, HBRUSH hBaseBrush);

private:
    // Moves `button` to (x, y), sized to its picture, without pressed shift
    // or flat border.
    void PlaceSkinButton(CButtonST& button, int x, int y);
    // Replaces the window procedure with MainWindowProc and installs the
    // thread's mouse hook; neither is ever removed.
    void InstallWindowHooks();

    // The anti-cheat launcher (UpgradeDlgGame.cpp). 1 loaded, 0 the library
    // refused its interface, -1 no library or no export.
    int LoadAntiCheatLauncher();
    // Until the library has finished, updates the progress every 100 ms
    // without handling messages; returns at once without a library.
    void WaitForAntiCheatLauncher();
    void UpdateAntiCheatProgress(int percent);
    void ReleaseAntiCheatLauncher();
    // Centres the progress bar in the window and shows it; the window paints
    // the second picture from now on.
    void ShowAntiCheatProgress();

    // Used only by the window's own version check.
    CAuthServer m_authServer;
    std::unique_ptr<CClientSock> m_pClientSock;
    char m_szRootPath[1024] = {};
    char m_szClientVersion[260] = {};
    char m_szFileName[64] = {};

    HICON m_hIcon;
    // The window handle, owner of the window's message boxes.
    HWND m_hWndMain = nullptr;
    int m_nPcRoom = 0;

    COLORREF m_crText = RGB(255, 255, 255);
    COLORREF m_crBackground = RGB(0x1F, 0x2F, 0x48);
    HBRUSH m_hBackgroundBrush;
    COLORREF m_crText2 = 0;
    HBRUSH m_hHollowBrush;

    CWebBrowser2 m_webBrowser;
    // Belongs to the window once set.
    HRGN m_hWindowRegion = nullptr;
    CBitmap m_bmpBackground;
    BITMAP m_bmBackground{};

    CButtonST m_btnQuit;
    CButtonST m_btnPlay;
    CButtonST m_btnHomePage;
    CButtonST m_btnCreateAccount;

    CAntiCheatLauncher m_antiCheat;
    CWnd m_progress;

    // The anti-cheat launcher as the window drives it.
    HMODULE m_hAntiCheatModule = nullptr;
    IGameLauncher* m_pGameLauncher = nullptr;
    CreateGameLauncherProc m_pfnCreateGameLauncher = nullptr;
    std::string m_strGameExe = "Engine.exe";
    std::string m_strGameArgs;
    BYTE m_bAntiCheatLoaded = 0;
    // Set once a start was requested: the library then stays loaded.
    BYTE m_bAntiCheatStarted = 0;

    // Shown over the whole window while the anti-cheat launcher works.
    CBitmap m_bmpLaunching;
    BITMAP m_bmLaunching{};
    // Written by the library's callbacks on a thread of its own.
    CAntiCheatReport m_antiCheatReport;
    BYTE m_bFirstShow = 1;
};

// The main window from its OnInitDialog to its destructor; null otherwise.
extern CUpgradeDlg* g_pUpgradeDlg;
extern WNDPROC g_pfnOldMainWndProc;
extern HHOOK g_hMouseHook;

// Never set by the launcher; handled for a connection that would.
inline constexpr UINT_PTR CONNECT_TIMEOUT_TIMER_ID = 10000;

LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);

// The anti-cheat library's callbacks, `user` being the main window; they run
// on a thread of the library's.
int32_t __stdcall OnGameLauncherProgress(int32_t percent, void* user);
void __stdcall OnGameLauncherFinished(int32_t code, const char* message, void* user);
