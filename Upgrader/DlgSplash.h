// The splash window: a picture, and on its first timer tick the clean-up of
// left-over files and the version check.
#pragma once

#include "framework/Framework.h"

#include "Upgrader/auth/AuthServer.h"

#include <cstdint>

// The version check runs once per process.
extern bool g_bVersionCheckStarted;
inline constexpr UINT_PTR SPLASH_TIMER_ID = 181818;

// The code that names Iron Vale to the platform's game manager.
inline constexpr uint32_t kGamePlatformCode = 0x00000131;

class CDlgSplash : public CDialog {
public:
    enum { IDD = 193 };

    explicit CDlgSplash(CWnd* pParent = nullptr);
    ~CDlgSplash() override;

    static const CRuntimeClass classCDlgSplash;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCDlgSplash; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Deletes the left-over files, reads the connection settings, connects
    // and sends the version check.
    void StartVersionCheck();
    // Acts on a received version-check reply: accepted, refused for the user
    // limit, or patching handed to the game manager. A reply too short for
    // its fixed fields is ignored.
    void OnVersionCheckReply(CMsge& msg);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();

private:
    // String 130 with the web site, the connect result and the socket error.
    void ShowConnectFailure(int result, int error);

    CBitmap m_bmpBackground;
    BITMAP m_bmInfo{};
    CAuthServer m_authServer;
};

// Deletes the left-over files of earlier runs from the current directory.
void DeleteLeftoverFiles();
void DeleteLogFiles();
void DeleteAksFiles();
void DeleteDServerFiles();
void DeleteServerFiles();
