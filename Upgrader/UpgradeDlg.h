// The main window: a borderless window shaped by its skin picture, with the
// web page, the home-page, account, Quit and Play buttons. It is dragged by
// its background; right-clicks are swallowed; Enter, Esc and the close command
// do nothing, so only Quit and Play end it.
#pragma once

#include "Upgrader/WebBrowser2.h"
#include "Upgrader/skin/ButtonST.h"
#include "framework/Framework.h"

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

    // Starts the game with the authentication endpoint.
    void StartGame(const char* authServerIP, int authServerPort);
    // The anti-cheat launcher, the fallback of the game start.
    bool LoadAntiCheatLauncher();
    void ReleaseAntiCheatLauncher();
    void OnAntiCheatFinished(WPARAM wParam, LPARAM lParam);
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

    CWnd m_progress;

    // Shown over the whole window while the anti-cheat launcher works.
    CBitmap m_bmpLaunching;
    BITMAP m_bmLaunching{};
    BYTE m_bFirstShow = 1;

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
};

// The main window from its OnInitDialog to its destructor; null otherwise.
extern CUpgradeDlg* g_pUpgradeDlg;
extern WNDPROC g_pfnOldMainWndProc;
extern HHOOK g_hMouseHook;

// Never set by the launcher; handled for a connection that would.
inline constexpr UINT_PTR CONNECT_TIMEOUT_TIMER_ID = 10000;
// Posted by the anti-cheat launcher's finish callback.
inline constexpr UINT WM_ANTICHEAT_FINISHED = 0xB100;

LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
