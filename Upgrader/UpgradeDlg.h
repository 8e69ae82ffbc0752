// The main window: a borderless window shaped by its skin picture, with the
// web page, the home-page, account, Quit and Play buttons. It is dragged by
// its background; right-clicks are swallowed; Enter, Esc and the close command
// do nothing, so only Quit and Play end it.
#pragma once

#include "Upgrader/AntiCheatLauncher.h"
#include "Upgrader/WebBrowser2.h"
#include "Upgrader/skin/ButtonST.h"
#include "framework/Framework.h"

#include <atomic>
#include <cstdint>
#include <string>

class CMsge;

class CUpgradeDlg : public CDialog {
public:
    enum { IDD = 102 };

    explicit CUpgradeDlg(CWnd* pParent = nullptr);
    ~CUpgradeDlg() override;

    // FALSE when the skin picture is missing (the window stays unskinned).
    BOOL OnInitDialog() override;

    // Moves `button` to (x, y), sized to its picture, without pressed shift
    // or flat border.
    void PlaceSkinButton(CButtonST& button, int x, int y);
    // Replaces the window procedure with MainWindowProc and installs the
    // thread's mouse hook; neither is ever removed.
    void InstallWindowHooks();

    // Play: starts the engine with the authentication endpoint, then ends
    // the window with IDOK (UpgradeDlgGame.cpp).
    void StartGame(const char* authServerIP, int authServerPort);

    // The anti-cheat launcher, the fallback of the game start
    // (UpgradeDlgGame.cpp). 1 loaded, 0 the library refused its interface,
    // -1 no library or no export.
    int LoadAntiCheatLauncher();
    // Asks the library to start `executable` with `arguments`, then waits
    // for its finish, showing its progress over the second picture.
    void LaunchThroughAntiCheat(const char* executable, const char* arguments);
    // Until the library has finished, updates the progress every 100 ms
    // without handling messages; returns at once without a library.
    void WaitForAntiCheatLauncher();
    void UpdateAntiCheatProgress(int percent);
    // WM_ANTICHEAT_FINISHED: the code, and the message block, which it frees.
    // A code other than 0 shows the message and ends the window with
    // IDCANCEL; 0 ends it with IDOK.
    void OnAntiCheatFinished(WPARAM wParam, LPARAM lParam);
    void ReleaseAntiCheatLauncher();
    // The version check's reply, when a connection of this window gets one.
    void OnVersionCheckReply(CMsge& msg);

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
    std::atomic<BYTE> m_bAntiCheatFinished{0};
    BYTE m_bFirstShow = 1;
    std::atomic<int32_t> m_nAntiCheatProgress{0};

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
    // Centres the progress bar in the window and shows it; the window paints
    // the second picture from now on.
    void ShowAntiCheatProgress();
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
