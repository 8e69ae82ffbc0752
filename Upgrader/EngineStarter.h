// The start of the game engine: its command line, the launcher's own
// switches handed on to it, the process creation and, when no process can
// be created, the hand-over to the anti-cheat launcher.
#pragma once

#include "Upgrader/LauncherSwitches.h"

#include <windows.h>

#include <cstdint>
#include <string>

// The engine's program, in the install folder.
inline constexpr char kEngineExecutable[] = "Engine.exe";

// True for an authentication endpoint the engine may be given: a dotted IPv4
// text of at most 15 characters and a port from 0 to 65535. The text comes
// from the server's reply and goes into a command line.
bool IsValidEngineEndpoint(const char* ip, int port);

// The block handed to the game through shared memory. Its content is the
// caller's; the hand-off copies it as it stands.
struct LAUNCHER_START_RECORD {
    uint8_t abData[536];
};
static_assert(sizeof(LAUNCHER_START_RECORD) == 536);

// The hand-off's objects are named this prefix and a number from 0 to 99;
// the events add "Req" and "Ack".
inline constexpr char kStartRecordPrefix[] = "From_Ironvale_Launcher";
// How long the hand-off waits for the game's acknowledgement.
inline constexpr DWORD kStartRecordAckTimeout = 300000;

class CEngineStarter {
public:
    // Takes over when no engine process can be created: the engine's name
    // and its command (without the name).
    using HandOver = void (*)(const char* executable, const char* command);

    explicit CEngineStarter(HandOver handOver = nullptr);
    CEngineStarter(const CEngineStarter&) = delete;
    CEngineStarter& operator=(const CEngineStarter&) = delete;
    ~CEngineStarter();

    // Formats the engine arguments (endpoint, pc-room value, client version,
    // the player's user id) and starts the engine in `rootPath`. False when
    // nothing was started: the endpoint is missing or not valid.
    bool BuildEngineArguments(const char* ip, int port, const char* rootPath, int pcRoom,
                              const std::string& clientVersion);
    // Starts the engine with the fixed head, `arguments` and the translated
    // switches, in `rootPath` (made the launcher's current directory too)
    // when it is not empty; hands over when both process creations fail.
    // The launcher does not wait for the engine. Always true.
    bool StartEngine(const char* arguments, const char* rootPath);
    // TranslateSwitches of the launcher's own command line.
    std::string TranslateLauncherSwitches();
    // Closes whichever handles are set and clears them.
    void CloseHandles();

    // The shared-memory hand-off, in this order. The names: the prefix and
    // rand() % 100, the events with "Req" and "Ack" after it.
    void MakeObjectNames();
    // Creates both events (manual reset, not signalled) under the names;
    // false when either cannot be made or its name was already taken.
    bool CreateEvents();
    // Copies `record` into a new mapping under the mapping name, signals
    // "Req" and waits for "Ack". True, with the mapping closed, when the
    // game acknowledged in time; otherwise every handle is closed. A mapping
    // name already taken is refused.
    bool SendStartRecord(const LAUNCHER_START_RECORD* record, DWORD ackTimeoutMs = kStartRecordAckTimeout);

    // The shared-memory hand-off's objects; none on the launcher's road.
    HANDLE m_hMapping = nullptr;
    HANDLE m_hAckEvent = nullptr;
    HANDLE m_hReqEvent = nullptr;
    char m_szMappingName[256] = {};
    char m_szReqEventName[256] = {};
    char m_szAckEventName[256] = {};

private:
    HandOver m_pfnHandOver;
};
