// The anti-cheat product's game launcher library, as the launcher calls it:
// its file under the install folder, its one export and the interface that
// export hands out. The library itself is not ours.
#pragma once

#include <cstdint>

// Under the install folder.
inline constexpr char kGameLauncherLibrary[] = "easyanticheat\\EasyAntiCheat_x86.dll";
inline constexpr char kCreateGameLauncherExport[] = "CreateGameLauncher";
inline constexpr char kGameLauncherInterfaceName[] = "GameLauncherInterfaceV003";

// Progress of the start in percent; the launcher's callback returns 0.
using GameLauncherProgressProc = int32_t(__stdcall*)(int32_t percent, void* user);
// The end of the start: code 0 means the game was started, any other code is
// a failure described by `message`.
using GameLauncherFinishedProc = void(__stdcall*)(int32_t code, const char* message, void* user);

// The launcher interface (called as member functions, the interface as this).
class IGameLauncher {
public:
    // Ends the interface; it must not be used afterwards.
    virtual void Release() = 0;
    // Starts `executable` with `arguments`, reporting through the callbacks
    // from a thread of the library's choosing; the result is not used.
    virtual int32_t StartGame(const char* executable, const char* arguments,
                              GameLauncherProgressProc progress, GameLauncherFinishedProc finished,
                              void* user) = 0;

protected:
    ~IGameLauncher() = default;
};

// The export: the interface of that name, or null when it is refused.
using CreateGameLauncherProc = IGameLauncher*(__stdcall*)(const char* interfaceName);
