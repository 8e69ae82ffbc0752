/*
 * Holds the process's single application object and the helpers that read it. The constructor
 * registers the object, and AfxWinMain fills in the instance, command line and show state, takes
 * the title from the module file name when none was given, then runs InitInstance and
 * ExitInstance. Message boxes use that title as their caption.
 */
#include "framework/App.h"

namespace {
CWinApp* g_pApp = nullptr;
}

CWinApp::CWinApp(const char* lpszAppName) : m_strAppName(lpszAppName) {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    // Cleared only when this object is the registered one, so destroying an older object leaves a
    // newer one in place.
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

HINSTANCE AfxGetResourceHandle() {
    return ::GetModuleHandleA(nullptr);
}

const char* AfxGetAppName() {
    return g_pApp ? g_pApp->m_pszAppName : "";
}

int AfxMessageBox(const char* lpszText, UINT nType, UINT) {
    // An icon is added only when nType carries none; other box kinds stay as given.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ::MessageBoxA(::GetActiveWindow(), lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}

BOOL AfxSocketInit(WSADATA* lpwsaData) {
    // WSAStartup runs at most once per process; later calls return TRUE straight away.
    static bool started = false;
    WSADATA data{};
    if (!started) {
        if (::WSAStartup(MAKEWORD(1, 1), &data) != 0)
            return FALSE;
        started = true;
    }
    if (lpwsaData != nullptr)
        *lpwsaData = data;
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    // The last resort: what was thrown and not handled on the way (from the
    // modal loop's PreTranslateMessage, say) ends the program with exit code
    // 1 instead of reaching the C runtime.
    try {
        app->m_hInstance = hInstance;
        app->m_lpCmdLine = lpCmdLine;
        app->m_nCmdShow = nCmdShow;
        if (app->m_strAppName.IsEmpty()) {
            char path[MAX_PATH] = {};
            ::GetModuleFileNameA(hInstance, path, sizeof(path) - 1);
            CString name(path);
            // For C:\Games\Up.exe the text after the last backslash is Up.exe, its last dot is at
            // 2, and the title becomes Up; a name with no dot, or only a leading one, is kept
            // whole.
            name = name.Mid(name.ReverseFind('\\') + 1);
            int dot = name.ReverseFind('.');
            app->m_strAppName = dot > 0 ? name.Left(dot) : name;
        }
        app->m_pszAppName = app->m_strAppName;
        app->InitInstance();
        return app->ExitInstance();
    } catch (...) {
        return 1;
    }
}
