// The launcher's application object and its start-up.
#pragma once

#include "framework/Framework.h"

class CUpgradeApp : public CWinApp {
public:
    CUpgradeApp();
    ~CUpgradeApp() override;

    // The whole start-up: single instance, install paths, firewall, sockets,
    // control hosting, then the splash and the main window. Always FALSE:
    // the program ends when it returns.
    BOOL InitInstance() override;

    // Fills the executable, root and engine paths from the registry or, when
    // it has no complete install, from the launcher's own location; false
    // when no usable install is found.
    bool ReadInstallPaths();

    CString m_strExecutablePath;
    CString m_strEnginePath;
    CString m_strAuthServerIP;
    CString m_strClientVersion;
    CString m_strRootPath;
    int m_nAuthServerPort = 0;
    HANDLE m_hLauncherMutex = nullptr;

private:
    bool AcquireInstanceMutexes();
};

extern CUpgradeApp theApp;

// The settings file: Connect.cfg in the current directory.
CString GetSettingsPath();

// True unless Connect.cfg sets MutexSetup/MutexEnable to 0.
bool ReadMutexSetting();

// Lists `path` as an authorised application in both firewall profiles;
// failures are ignored.
void AuthorizeInFirewall(const char* path);
