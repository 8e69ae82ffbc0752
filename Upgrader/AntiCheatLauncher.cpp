/*
 * Finds, loads and releases the anti-cheat game launcher library, and drives the launcher object's
 * progress dialog. Load goes through LoadGameLauncher, which gets the library's full path from
 * GameLauncherLibraryPath, loads the library, looks up its export and asks for the interface,
 * writing each result straight into the object's members. Unload and the destructor undo these
 * through ReleaseGameLauncher. ShowProgress creates the dialog on its first call only. Wait
 * repeats ShowProgress with m_nProgress every 100 ms until m_bFinished becomes nonzero or
 * m_bLoaded is zero.
 */
#include "Upgrader/AntiCheatLauncher.h"

#include "Upgrader/EACPrgressDlg.h"
#include "framework/App.h"
#include "framework/Window.h"

#include <cstring>
#include <new>

namespace {

// Invalidates the application's main window, when there is one.
void InvalidateMainWindow() {
    CWinApp* app = AfxGetApp();
    // The handle is checked too, because a main window object may have no window behind it.
    if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr)
        ::InvalidateRect(app->m_pMainWnd->m_hWnd, nullptr, TRUE);
}

} // namespace

std::string GameLauncherLibraryPath(const char* installFolder) {
    if (installFolder == nullptr || *installFolder == '\0')
        return std::string();
    std::string path = installFolder;
    // A separator is added only when it is missing, so "C:\Game" and "C:\Game\" give the same
    // path.
    if (path.back() != '\\' && path.back() != '/')
        path += '\\';
    path += kGameLauncherLibrary;
    // A relative install folder is made absolute here, once.
    DWORD length = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    // When asked with no buffer, the call returns the size needed, terminator included.
    if (length == 0)
        return std::string();
    std::string full(length, '\0');
    length = ::GetFullPathNameA(path.c_str(), length, full.data(), nullptr);
    // On success the second call returns the length without the terminator, so a length not below
    // the buffer size means the path did not fit.
    if (length == 0 || length >= full.size())
        return std::string();
    full.resize(length);
    return full;
}

int LoadGameLauncher(const char* installFolder, HMODULE* module, CreateGameLauncherProc* create,
                     IGameLauncher** launcher) {
    std::string path = GameLauncherLibraryPath(installFolder);
    if (path.empty())
        return -1;
    // The library's own dependencies are looked up beside it.
    *module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (*module == nullptr)
        return -1;
    *create = reinterpret_cast<CreateGameLauncherProc>(
        reinterpret_cast<void (*)()>(::GetProcAddress(*module, kCreateGameLauncherExport)));
    // Members already written stay set on failure, so Unload still frees a module that loaded
    // without a usable export or interface.
    if (*create == nullptr)
        return -1;
    *launcher = (*create)(kGameLauncherInterfaceName);
    return *launcher == nullptr ? 0 : 1;
}

void ReleaseGameLauncher(HMODULE* module, IGameLauncher** launcher, bool keepModule) {
    if (*launcher != nullptr) {
        (*launcher)->Release();
        *launcher = nullptr;
    }
    if (*module != nullptr && !keepModule) {
        ::FreeLibrary(*module);
        *module = nullptr;
    }
}

char* NewFinishMessageBlock(const char* message) noexcept {
    // Made on the library's thread, where nothing may be thrown.
    char* block = new (std::nothrow) char[kFinishMessageSize]();
    // strnlen stops at 259 characters, so the last byte keeps the zero from the value-initialised
    // array.
    if (block != nullptr && message != nullptr)
        std::memcpy(block, message, ::strnlen(message, kFinishMessageSize - 1));
    return block;
}

CAntiCheatLauncher::CAntiCheatLauncher() = default;

CAntiCheatLauncher::~CAntiCheatLauncher() {
    delete m_pProgressDlg;
    m_pProgressDlg = nullptr;
    Unload();
}

int CAntiCheatLauncher::Load(const char* installFolder) {
    int result = LoadGameLauncher(installFolder, &m_hModule, &m_pfnCreateGameLauncher, &m_pGameLauncher);
    // Only a full load marks the object loaded, and Wait polls only while it is marked.
    if (result == 1)
        m_bLoaded = 1;
    return result;
}

void CAntiCheatLauncher::Unload() {
    ReleaseGameLauncher(&m_hModule, &m_pGameLauncher);
}

void CAntiCheatLauncher::SetGame(const char* executable, const char* arguments) {
    if (executable == nullptr || arguments == nullptr)
        return;
    m_strGameExe = executable;
    m_strGameArgs = arguments;
}

void CAntiCheatLauncher::ShowProgress(int percent) {
    if (m_bShowDialog) {
        auto* dialog = new EACPrgressDlg;
        if (dialog->Create(EACPrgressDlg::IDD, nullptr)) {
            m_pProgressDlg = dialog;
            dialog->CenterWindow();
            dialog->ShowWindow(SW_SHOW);
            ::InvalidateRect(dialog->m_hWnd, nullptr, TRUE);
            InvalidateMainWindow();
        } else {
            delete dialog;
        }
        // This is cleared whether or not Create succeeded, so a failed dialog is not retried and
        // later calls show nothing.
        m_bShowDialog = 0;
    }
    if (m_pProgressDlg != nullptr) {
        m_pProgressDlg->SetProgress(percent);
        ::InvalidateRect(m_pProgressDlg->m_hWnd, nullptr, TRUE);
        InvalidateMainWindow();
    }
}

void CAntiCheatLauncher::HideProgress() {
    if (m_pProgressDlg != nullptr)
        m_pProgressDlg->ShowWindow(SW_HIDE);
}

void CAntiCheatLauncher::Wait() {
    if (m_bFinished)
        return;
    while (m_bLoaded && !m_bFinished) {
        ShowProgress(m_nProgress);
        ::Sleep(100);
    }
}
