// CWinApp: the application object. The program defines one static object of
// a class derived from CWinApp; the framework's WinMain calls its
// InitInstance, in which the whole program runs (its dialogs run their own
// modal loops), then ExitInstance, whose result is the exit code.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "framework/Strings.h"

class CWnd;

class CWinApp {
public:
    // Without a name the application's title is the program's file name
    // without its extension.
    explicit CWinApp(const char* lpszAppName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    const char* m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    const char* m_pszAppName = "";

private:
    friend int AfxWinMain(HINSTANCE, LPSTR, int);
    CString m_strAppName;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetResourceHandle();
// The application's title, used as the caption of the framework's message
// boxes.
const char* AfxGetAppName();

// A message box with the application's title as caption, owned by the active
// window. Without an icon in `nType`, MB_OK and MB_OKCANCEL boxes get the
// exclamation icon and the yes/no kinds the question icon.
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with a string-table entry as the text.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// Initialises Windows Sockets 1.1 once for the process.
BOOL AfxSocketInit(WSADATA* lpwsaData = nullptr);

// Runs the application object; ExitInstance's result, or 1 without an
// application object or when something thrown reached it.
int AfxWinMain(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow);
