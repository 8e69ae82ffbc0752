#include "Upgrader/DlgSplash.h"

#include "Upgrader/ConnectionSettings.h"
#include "Upgrader/UpgradeApp.h"
#include "Upgrader/kit/client/KSLauncherCalls.h"
#include "Upgrader/res/resource.h"

#include <string>

bool g_bVersionCheckStarted = false;

namespace {

void DeleteMatchingFiles(const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        ::DeleteFileA(found.cFileName);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

} // namespace

void DeleteLogFiles() {
    DeleteMatchingFiles(".\\*.log");
}
void DeleteAksFiles() {
    DeleteMatchingFiles(".\\*.aks");
}
void DeleteDServerFiles() {
    DeleteMatchingFiles(".\\DServer.*");
}
void DeleteServerFiles() {
    DeleteMatchingFiles(".\\server.*");
}

void DeleteLeftoverFiles() {
    DeleteLogFiles();
    DeleteAksFiles();
    DeleteDServerFiles();
    DeleteServerFiles();
}

const CRuntimeClass CDlgSplash::classCDlgSplash = {"CDlgSplash", sizeof(CDlgSplash), nullptr,
                                                   &CWnd::classCWnd};

CDlgSplash::CDlgSplash(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgSplash::~CDlgSplash() = default;

void CDlgSplash::DoDataExchange(CDataExchange*) {}

BOOL CDlgSplash::OnInitDialog() {
    if (!m_bmpBackground.LoadBitmap(IDB_SPLASH)) {
        AfxMessageBox("fail to loading IDB_BG image", MB_ICONERROR);
        return FALSE;
    }
    m_bmpBackground.GetBitmap(&m_bmInfo);
    // The splash is still hidden: it is activated when it is shown, after
    // the timer is set, so what activation costs (Wine's input method starts
    // COM then) runs while the timer waits.
    SetWindowPos(nullptr, 0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowText("Ironvale");
    CenterWindow();
    UpdateWindow();
    SetTimer(SPLASH_TIMER_ID, 100, nullptr);
    return TRUE;
}

LRESULT CDlgSplash::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        OnPaint();
        return 0;
    }
    // Posted messages that reach the window itself came through another
    // loop (a message box's): their blocks are freed, nothing more.
    if (IsAuthMessage(message)) {
        FreeAuthMessageBlock(lParam);
        return 0;
    }
    if (message == WM_DESTROY) {
        // Posts still queued for the window would go with it, blocks and all.
        MSG pending;
        while (::PeekMessageA(&pending, m_hWnd, WM_AUTH_FRAME, WM_AUTH_SEND_ERROR, PM_REMOVE))
            if (IsAuthMessage(pending.message))
                FreeAuthMessageBlock(pending.lParam);
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgSplash::OnPaint() {
    CPaintDC dc(this);
    CDC image;
    image.CreateCompatibleDC(&dc);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, m_bmInfo.bmWidth, m_bmInfo.bmHeight);
    HGDIOBJ oldImage = image.SelectObject(&buffer);

    CDC picture;
    picture.CreateCompatibleDC(&dc);
    HGDIOBJ oldPicture = picture.SelectObject(&m_bmpBackground);
    image.BitBlt(0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight, &picture, 0, 0, SRCCOPY);
    picture.SelectObject(oldPicture);

    dc.BitBlt(0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight, &image, 0, 0, SRCCOPY);
    image.SelectObject(oldImage);
}

BOOL CDlgSplash::PreTranslateMessage(MSG* pMsg) {
    // Nothing else is pre-translated: the dialog keys do nothing here.
    if (pMsg->message == WM_TIMER) {
        if (pMsg->wParam != SPLASH_TIMER_ID)
            return FALSE;
        KillTimer(SPLASH_TIMER_ID);
        if (!g_bVersionCheckStarted) {
            g_bVersionCheckStarted = true;
            StartVersionCheck();
        }
        return TRUE;
    }
    if (pMsg->message == WM_AUTH_FRAME) {
        CMsge msg;
        msg.ReadFrame(reinterpret_cast<const void*>(pMsg->lParam), static_cast<size_t>(pMsg->wParam));
        FreeAuthMessageBlock(pMsg->lParam);
        if (msg.GetCode() == AUTH_VERSION_CHECK_REPLY)
            OnVersionCheckReply(msg);
        return TRUE;
    }
    // A disconnection before the reply leaves the splash waiting; the texts
    // of the other posts are not shown.
    if (IsAuthMessage(pMsg->message)) {
        FreeAuthMessageBlock(pMsg->lParam);
        return TRUE;
    }
    return FALSE;
}

void CDlgSplash::StartVersionCheck() {
    DeleteLeftoverFiles();

    char ip[kSettingSize];
    int port = kDefaultServerPort;
    char version[kSettingSize];
    // The engine gets the built-in version whatever Connect.cfg says; the
    // configured one goes only to the version check.
    theApp.m_strClientVersion = kDefaultClientVersion;
    ReadConnectionSettings(ip, &port, version);

    const int32_t result = m_authServer.ConnectAndStart(m_hWnd, ip, port);
    if (result < 0) {
        ShowConnectFailure(result, m_authServer.m_nLastError);
        m_authServer.Stop();
        EndDialog(IDCANCEL);
        return;
    }
    m_authServer.SendVersionCheck(ToWideString(version, 0).c_str());
}

void CDlgSplash::OnVersionCheckReply(CMsge& msg) {
    VersionCheckReply reply;
    if (!ReadVersionCheckReply(msg, &reply))
        return;
    if (reply.nAllow != 0) {
        theApp.m_strAuthServerIP = ToAnsiString(reply.authIP.c_str(), 0).c_str();
        theApp.m_nAuthServerPort = reply.nAuthPort;
        EndDialog(IDOK);
        return;
    }
    if (reply.nErrorCode == ERROR_USER_LIMIT) {
        MessageBox("ERROR CODE : ERROR_USER_LIMIT");
        EndDialog(IDCANCEL);
        return;
    }
    const std::string patchArg = ToAnsiString(reply.patchArg.c_str(), 0);
    if (ExecuteHGXPatcher(kGamePlatformCode, patchArg.c_str(), theApp.m_strRootPath, ::GetCommandLineA(), 1,
                          0, 0, nullptr, 0) == 0)
        MessageBox("Could not find HGX Module", "Error", MB_ICONERROR);
    EndDialog(IDCANCEL);
}

void CDlgSplash::ShowConnectFailure(int result, int error) {
    MessageBox(ConnectFailureText(result, error), "Error", MB_ICONERROR);
}
