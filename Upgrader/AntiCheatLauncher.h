// The anti-cheat product's game launcher: loading its library from the
// install folder, its finish message for the main window, and
// CAntiCheatLauncher, a launcher object with a progress dialog of its own.
#pragma once

#include "Upgrader/GameLauncherApi.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

class EACPrgressDlg;

// Posted to the main window when the library reports the finish: wParam the
// code, lParam the message block (NewFinishMessageBlock; null when it could
// not be made), which the window frees.
inline constexpr UINT WM_ANTICHEAT_FINISHED = 0xB100;
inline constexpr size_t kFinishMessageSize = 260;

// The library's full path under `installFolder`; empty without a folder.
std::string GameLauncherLibraryPath(const char* installFolder);

// Loads the library by its full path under `installFolder` (never through
// the current directory or the search path), finds its export and asks for
// the launcher interface. 1 loaded; 0 the interface was refused; -1 no
// library or no export. What was found is stored even on failure.
int LoadGameLauncher(const char* installFolder, HMODULE* module, CreateGameLauncherProc* create,
                     IGameLauncher** launcher);

// Releases the interface (its first operation) and unloads the library,
// clearing each; with `keepModule` the library stays loaded, for when a
// start was requested and a thread of it may still be running.
void ReleaseGameLauncher(HMODULE* module, IGameLauncher** launcher, bool keepModule = false);

// A zeroed kFinishMessageSize-byte block from new[] with at most
// kFinishMessageSize - 1 characters of `message` (none for null); null when
// out of memory.
char* NewFinishMessageBlock(const char* message) noexcept;

// What the library's callbacks report from a thread of the library's: the
// last progress and whether the library has finished. The window that
// started the game polls it.
class CAntiCheatReport {
public:
    void SetProgress(int32_t percent) { m_nProgress = percent; }
    void SetFinished() { m_bFinished = 1; }
    int32_t Progress() const { return m_nProgress; }
    bool IsFinished() const { return m_bFinished != 0; }

private:
    std::atomic<int32_t> m_nProgress{0};
    std::atomic<unsigned char> m_bFinished{0};
};

class CAntiCheatLauncher {
public:
    CAntiCheatLauncher();
    CAntiCheatLauncher(const CAntiCheatLauncher&) = delete;
    CAntiCheatLauncher& operator=(const CAntiCheatLauncher&) = delete;
    ~CAntiCheatLauncher();

    // LoadGameLauncher from `installFolder` into the object's members.
    int Load(const char* installFolder);
    void Unload();
    // Stores the game to start when both texts are given.
    void SetGame(const char* executable, const char* arguments);
    // Creates the progress dialog on first use, then shows `percent` in it.
    void ShowProgress(int percent);
    void HideProgress();
    // Until finished, while loaded: shows the progress every 100 ms.
    void Wait();

    HMODULE m_hModule = nullptr;
    IGameLauncher* m_pGameLauncher = nullptr;
    CreateGameLauncherProc m_pfnCreateGameLauncher = nullptr;
    std::string m_strGameExe = "Engine.exe";
    std::string m_strGameArgs;
    unsigned char m_bLoaded = 0;
    unsigned char m_bFinished = 0;
    unsigned char m_bShowDialog = 1;
    int m_nProgress = 0;
    EACPrgressDlg* m_pProgressDlg = nullptr;
};
