/*
 * Builds and runs the launcher's skinned main window. OnInitDialog loads the background, places
 * the four picture buttons, opens the web page, subclasses the window with MainWindowProc and a
 * thread mouse hook, shapes the window from the background and loads the anti-cheat launcher. Each
 * message passes MainWindowProc first, which handles authentication frames and the connect
 * timeout, then the dialog's WindowProc, which paints, drags and dispatches buttons. g_pUpgradeDlg
 * links the two and is cleared by the destructor.
 */
#include "Upgrader/UpgradeDlg.h"

#include "Upgrader/UpgradeApp.h"
#include "Upgrader/WebSite.h"
#include "Upgrader/auth/Connection.h"
#include "Upgrader/res/resource.h"
#include "Upgrader/skin/RegionCreator.h"

#include <commctrl.h>

#include <memory>
#include <string>

CUpgradeDlg* g_pUpgradeDlg = nullptr;
// Saved by InstallWindowHooks; MainWindowProc passes to it every message it does not return from
// itself.
WNDPROC g_pfnOldMainWndProc = nullptr;
HHOOK g_hMouseHook = nullptr;

namespace {

// Handed with kKeyColour16 and the background picture to CRegionCreator; the region it returns
// becomes the window's shape.
constexpr COLORREF kKeyColour = RGB(255, 0, 255);
constexpr WORD kKeyColour16 = 0xF81F;

// The web page's place in the window.
constexpr RECT kWebPage = {10, 44, 10 + 710, 44 + 400};

// Code page 1252.
constexpr char kConnectDelayed[] = "A conex\xE3o com o servidor foi atrasada ou falhou. "
                                   "Por favor, tente novamente mais tarde.";
constexpr wchar_t kQuitQuestion[] = L"Voc\u00EA quer realmente sair do Iron Vale?";
constexpr wchar_t kQuitCaption[] = L"Confirma\u00E7\u00E3o de sa\u00EDda";

// kWebSiteHome followed by `page`; an empty page gives the home address itself.
std::string WebPage(const char* page) {
    return std::string(kWebSiteHome) + page;
}

} // namespace

// The background brush is made from m_crBackground, which is declared, and so initialised, before
// it; the hollow brush is a stock object and is never deleted.
CUpgradeDlg::CUpgradeDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      m_hBackgroundBrush(::CreateSolidBrush(m_crBackground)),
      m_hHollowBrush(static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH))) {}

// Clearing g_pUpgradeDlg first stops MainWindowProc from calling into a window being torn down.
CUpgradeDlg::~CUpgradeDlg() {
    g_pUpgradeDlg = nullptr;
    ReleaseAntiCheatLauncher();
    ::DeleteObject(m_hBackgroundBrush);
}

void CUpgradeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPLORER, m_webBrowser);
    DDX_Control(pDX, IDC_BTN_PLAY, m_btnPlay);
    DDX_Control(pDX, IDC_BTN_QUIT, m_btnQuit);
    DDX_Control(pDX, IDC_BTN_HOMEPAGE, m_btnHomePage);
    DDX_Control(pDX, IDC_BTN_CREATE_ACCOUNT, m_btnCreateAccount);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

BOOL CUpgradeDlg::OnInitDialog() {
    // Setup, including the base class's, runs only while m_bFirstShow is set; otherwise the call
    // returns at once.
    if (!m_bFirstShow)
        return TRUE;
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    m_nPcRoom = 0;
    m_hWndMain = m_hWnd;
    g_pUpgradeDlg = this;

    if (!m_bmpBackground.LoadBitmap(IDB_BG)) {
        AfxMessageBox("fail to loading IDB_BG image", MB_ICONERROR);
        return FALSE;
    }
    m_bmpBackground.GetBitmap(&m_bmBackground);

    std::string homePage = WebPage("");
    std::string accountPage = WebPage("/criar-conta");
    struct SkinButton {
        CButtonST& button;
        int normal, hover, pressed;
        const char* link;
        int x, y;
    };
    // The link pointers aim into homePage and accountPage, which live until the function ends;
    // Quit reuses its hover picture as the pressed one.
    const SkinButton buttons[] = {
        {m_btnQuit, IDB_QUIT_NORMAL, IDB_QUIT_HOVER, IDB_QUIT_HOVER, nullptr, 655, 0},
        {m_btnPlay, IDB_PLAY_NORMAL, IDB_PLAY_HOVER, IDB_PLAY_PRESSED, nullptr, 544, 447},
        {m_btnHomePage, IDB_HOMEPAGE_NORMAL, IDB_HOMEPAGE_HOVER, IDB_HOMEPAGE_PRESSED, homePage.c_str(), 8,
         456},
        {m_btnCreateAccount, IDB_ACCOUNT_NORMAL, IDB_ACCOUNT_HOVER, IDB_ACCOUNT_PRESSED, accountPage.c_str(),
         108, 456},
    };
    for (const SkinButton& skin : buttons) {
        skin.button.LoadStateBitmaps(skin.normal, skin.hover, skin.pressed, CButtonST::BTNST_NO_IMAGE);
        if (skin.link != nullptr)
            skin.button.SetLinkUrl(skin.link);
        PlaceSkinButton(skin.button, skin.x, skin.y);
    }

    VARIANT url;
    sys::VariantInit(&url);
    std::string picture = WebPage("/tempered.png");
    // Each byte is widened as it stands, so the address is taken as ASCII; VariantClear below
    // frees the BSTR.
    std::wstring widePicture(picture.begin(), picture.end());
    V_VT(&url) = VT_BSTR;
    V_BSTR(&url) = sys::SysAllocString(widePicture.c_str());
    m_webBrowser.Navigate2(&url, nullptr, nullptr, nullptr, nullptr);
    sys::VariantClear(&url);

    // From here on every message of the window passes MainWindowProc first.
    InstallWindowHooks();

    CRegionCreator regions;
    // SetWindowRgn hands the region to the system, so m_hWindowRegion must not be deleted; the
    // window first takes the background's size.
    m_hWindowRegion = regions.CreateRegionFromBitmap(m_bmpBackground, kKeyColour, kKeyColour16);
    SetWindowPos(nullptr, 0, 0, m_bmBackground.bmWidth, m_bmBackground.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
    ::SetWindowRgn(m_hWnd, m_hWindowRegion, TRUE);

    SetWindowText("Iron Vale");
    m_webBrowser.SetWindowPos(nullptr, kWebPage.left, kWebPage.top, kWebPage.right - kWebPage.left,
                              kWebPage.bottom - kWebPage.top, SWP_NOZORDER);
    CenterWindow();

    if (m_bmpLaunching.LoadBitmap(IDB_LAUNCHING))
        m_bmpLaunching.GetBitmap(&m_bmLaunching);
    // Range 0 to 100 for the anti-cheat percentage, starting at 0.
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    m_progress.SendMessage(PBM_SETPOS, 0);

    LoadAntiCheatLauncher();
    return TRUE;
}

void CUpgradeDlg::PlaceSkinButton(CButtonST& button, int x, int y) {
    // The size given here is replaced by SizeToImage; only the position stays.
    button.SetWindowPos(nullptr, x, y, 10, 10, SWP_NOZORDER | SWP_NOREDRAW);
    button.SetPressedShift(CButtonST::BTNST_PRESSED_NONE);
    button.SizeToImage();
    button.SetFlatBorder(FALSE);
}

void CUpgradeDlg::InstallWindowHooks() {
    if (!::IsWindow(m_hWnd))
        return;
    g_pfnOldMainWndProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    // SetWindowLongPtrA returns the previous procedure, nonzero on success; the mouse hook is
    // installed only when the swap worked, and only for this thread.
    if (g_pfnOldMainWndProc != nullptr &&
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindowProc)) != 0)
        g_hMouseHook = ::SetWindowsHookExA(WH_MOUSE, &MouseHookProc, nullptr, ::GetCurrentThreadId());
}

LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The system's code that called in cannot pass an exception through: a
    // message whose handling throws is dropped, and an authentication block
    // still held is freed (lParam is 0 once it has been). The anti-cheat
    // finish's handler owns its block from its first line.
    try {
        switch (message) {
        case WM_TIMER:
            // Only this timer shows the delay message, stops itself and ends the window with IDOK;
            // other timers pass on to the saved procedure.
            if (wParam == CONNECT_TIMEOUT_TIMER_ID) {
                ::MessageBoxA(hWnd, kConnectDelayed, "Iron Vale", MB_OK);
                ::KillTimer(hWnd, CONNECT_TIMEOUT_TIMER_ID);
                if (g_pUpgradeDlg != nullptr)
                    g_pUpgradeDlg->EndDialog(IDOK);
            }
            break;
        case WM_AUTH_FRAME:
            // The block is freed here; what follows gets no pointer to it.
            if (auto* frame = reinterpret_cast<char*>(lParam)) {
                auto msg = std::make_unique<CMsge>();
                bool read = msg->ReadFrame(frame, wParam);
                FreeAuthMessageBlock(lParam);
                // Zeroing lParam gives the saved procedure, and so the dialog's WindowProc that
                // frees auth blocks, 0 instead of the freed pointer; msg is owned by unique_ptr
                // and is freed even if the reply handler throws.
                lParam = 0;
                // Only the version check's reply is acted on; unreadable frames and other codes
                // are dropped.
                if (read && msg->GetCode() == AUTH_VERSION_CHECK_REPLY && g_pUpgradeDlg != nullptr)
                    g_pUpgradeDlg->OnVersionCheckReply(*msg);
            }
            break;
        case WM_AUTH_DISCONNECTED:
            // A disconnect only frees its block.
            FreeAuthMessageBlock(lParam);
            lParam = 0;
            break;
        case WM_ANTICHEAT_FINISHED:
            if (g_pUpgradeDlg != nullptr)
                g_pUpgradeDlg->OnAntiCheatFinished(wParam, lParam);
            lParam = 0; // freed by the handler
            break;
        default:
            break;
        }
    } catch (...) {
        if (IsAuthMessage(message))
            FreeAuthMessageBlock(lParam);
        return 0;
    }
    // Each message not returned from the catch reaches the saved procedure, with lParam zeroed
    // wherever a block was freed.
    return ::CallWindowProcA(g_pfnOldMainWndProc, hWnd, message, wParam, lParam);
}

LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    // Returning nonzero swallows right-button presses and releases in this thread; negative codes
    // must go to CallNextHookEx untouched.
    if (nCode >= 0 && (wParam == WM_RBUTTONDOWN || wParam == WM_RBUTTONUP))
        return 1;
    return ::CallNextHookEx(g_hMouseHook, nCode, wParam, lParam);
}

LRESULT CUpgradeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsAuthMessage(message)) {
        // The posts of this window's own connection: MainWindowProc has
        // taken the frames; the blocks left are freed.
        FreeAuthMessageBlock(lParam);
        return 0;
    }
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(m_hIcon);
    case WM_LBUTTONDOWN:
        OnLButtonDown(wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The default handling runs first so OnCtlColor can hand back its brush for controls it
        // does not recolour.
        auto base = reinterpret_cast<HBRUSH>(CDialog::WindowProc(message, wParam, lParam));
        return reinterpret_cast<LRESULT>(
            OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), base));
    }
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
            case IDC_BTN_PLAY:
                StartGame(theApp.m_strAuthServerIP, theApp.m_nAuthServerPort);
                return 0;
            case IDC_BTN_QUIT:
                OnQuitClicked();
                return 0;
            case IDC_BTN_HOMEPAGE:
            case IDC_BTN_CREATE_ACCOUNT:
                return 0; // the buttons open their links themselves
            default:
                break;
            }
        }
        break;
    case WM_NOTIFY: {
        auto header = reinterpret_cast<const NMHDR*>(lParam);
        // Returning 0 to NM_CUSTOMDRAW is CDRF_DODEFAULT: control 1002 draws itself without the
        // dialog's own handling.
        if (header != nullptr && header->idFrom == 1002 && header->code == static_cast<UINT>(NM_CUSTOMDRAW))
            return 0;
        break;
    }
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CUpgradeDlg::OnPaint() {
    CPaintDC dc(this);
    // Once m_bFirstShow is clear, the whole client area shows the launching picture stretched to
    // fit, followed by a short sleep on each paint.
    if (!m_bFirstShow) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        CDC picture;
        picture.CreateCompatibleDC(&dc);
        HGDIOBJ previous = picture.SelectObject(&m_bmpLaunching);
        ::StretchBlt(dc.m_hDC, 0, 0, client.right, client.bottom, picture.m_hDC, 0, 0, m_bmLaunching.bmWidth,
                     m_bmLaunching.bmHeight, SRCCOPY);
        picture.SelectObject(previous);
        ::Sleep(10);
        return;
    }

    // The whole picture is made in memory: background, then the buttons.
    int width = m_bmBackground.bmWidth;
    int height = m_bmBackground.bmHeight;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap canvas;
    canvas.CreateCompatibleBitmap(&dc, width, height);
    HGDIOBJ previousCanvas = memory.SelectObject(&canvas);
    CDC background;
    background.CreateCompatibleDC(&dc);
    HGDIOBJ previousBackground = background.SelectObject(&m_bmpBackground);
    memory.BitBlt(0, 0, width, height, &background, 0, 0, SRCCOPY);
    background.SelectObject(previousBackground);
    m_btnQuit.PaintToDC(&memory);
    m_btnPlay.PaintToDC(&memory);
    m_btnHomePage.PaintToDC(&memory);
    m_btnCreateAccount.PaintToDC(&memory);

    // Only the strips around the web page go to the window; the page paints
    // itself.
    RECT page{};
    if (m_webBrowser.m_hWnd != nullptr) {
        ::GetWindowRect(m_webBrowser.m_hWnd, &page);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&page), 2);
    }
    // With the page at (10, 44) to (720, 444) the strips are rows 0 to 44, columns 0 to 10 and
    // width-10 to width beside the page, and row 444 to the bottom; the right strip takes the left
    // margin's width. Without a browser window the rectangle stays zero, so the last strip covers
    // the whole window.
    int left = page.left, top = page.top, pageHeight = page.bottom - page.top;
    dc.BitBlt(0, 0, width, top, &memory, 0, 0, SRCCOPY);
    dc.BitBlt(0, top, left, pageHeight, &memory, 0, top, SRCCOPY);
    dc.BitBlt(width - left, top, left, pageHeight, &memory, width - left, top, SRCCOPY);
    dc.BitBlt(0, top + pageHeight, width, height - top - pageHeight, &memory, 0, top + pageHeight, SRCCOPY);
    memory.SelectObject(previousCanvas);
    // The browser is told to repaint itself, as the strips never cover it.
    if (m_webBrowser.m_hWnd != nullptr)
        ::InvalidateRect(m_webBrowser.m_hWnd, nullptr, TRUE);
}

void CUpgradeDlg::OnLButtonDown(WPARAM, LPARAM point) {
    // Default lets the dialog handle the press first; the posted caption hit is processed after
    // this handler returns and starts the system's move.
    Default();
    // Pressing the background drags the window.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, point);
}

void CUpgradeDlg::OnQuitClicked() {
    // Only Yes ends the window, with IDCANCEL; the box is owned by m_hWndMain.
    if (::MessageBoxW(m_hWndMain, kQuitQuestion, kQuitCaption, MB_YESNO) == IDYES)
        EndDialog(IDCANCEL);
}

HBRUSH CUpgradeDlg::OnCtlColor(HDC hDC, HWND hWndControl, HBRUSH hBaseBrush) {
    // Controls 1006 and 1008 get the text colour on the opaque background brush, 1003 and 1013
    // transparent text over the hollow brush, and all others the default brush.
    switch (::GetDlgCtrlID(hWndControl)) {
    case 1006:
    case 1008:
        ::SetTextColor(hDC, m_crText);
        ::SetBkColor(hDC, m_crBackground);
        return m_hBackgroundBrush;
    case 1003:
    case 1013:
        ::SetTextColor(hDC, m_crText2);
        ::SetBkMode(hDC, TRANSPARENT);
        return m_hHollowBrush;
    default:
        return hBaseBrush;
    }
}
