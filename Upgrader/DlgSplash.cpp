#include "Upgrader/DlgSplash.h"

#include "Upgrader/UpgradeApp.h"
#include "Upgrader/WebSite.h"
#include "Upgrader/res/resource.h"

#include <cstdio>
#include <cstring>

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

bool ReadConnectionSettings(char (&ip)[kSettingSize], int* port, char (&version)[kSettingSize]) {
    CString path = GetSettingsPath();
    ::GetPrivateProfileStringA("ConnectionSetup", "UpdateSvrIP", kDefaultServerIP, ip, sizeof(ip), path);
    *port = static_cast<int>(
        ::GetPrivateProfileIntA("ConnectionSetup", "UpdateSvrPort", kDefaultServerPort, path));
    ::GetPrivateProfileStringA("ConnectionSetup", "ClientVersion", kDefaultClientVersion, version,
                               sizeof(version), path);
    return true;
}

CDlgSplash::CDlgSplash(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgSplash::~CDlgSplash() = default;

void CDlgSplash::DoDataExchange(CDataExchange*) {}

BOOL CDlgSplash::OnInitDialog() {
    if (!m_bmpBackground.LoadBitmap(IDB_SPLASH)) {
        AfxMessageBox("fail to loading IDB_BG image", MB_ICONERROR);
        return FALSE;
    }
    m_bmpBackground.GetBitmap(&m_bmInfo);
    SetWindowPos(nullptr, 0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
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
    return FALSE;
}

void CDlgSplash::StartVersionCheck() {
    DeleteLeftoverFiles();

    char ip[kSettingSize];
    int port = kDefaultServerPort;
    char version[kSettingSize];
    std::strcpy(ip, kDefaultServerIP);
    std::strcpy(version, kDefaultClientVersion);
    // The engine gets the built-in version whatever Connect.cfg says; the
    // configured one goes only to the version check.
    theApp.m_strClientVersion = kDefaultClientVersion;
    ReadConnectionSettings(ip, &port, version);

    EndDialog(IDOK);
}

void CDlgSplash::ShowConnectFailure(int result, int error) {
    CString format;
    format.LoadString(IDS_CANNOT_CONNECT);
    char text[kSettingSize] = {};
    std::snprintf(text, sizeof(text), format, kWebSiteHome, result, error);
    MessageBox(text, "Error", MB_ICONERROR);
}
