// The start of the game engine: its command line, the launcher's own
// switches handed on to it, the process creation and, when no process can
// be created, the hand-over to the anti-cheat launcher.
#pragma once

#include <windows.h>

#include <string>

// The engine's program, in the install folder.
inline constexpr char kEngineExecutable[] = "Engine.exe";

// True for an authentication endpoint the engine may be given: a dotted IPv4
// text of at most 15 characters and a port from 0 to 65535. The text comes
// from the server's reply and goes into a command line.
bool IsValidEngineEndpoint(const char* ip, int port);

// The engine switches for the launcher switches of `commandLine`, split at
// blanks: "/KestrelPP:P" becomes " -Passport P" and replaces everything
// gathered before it; "/Server:S" (also what follows a passport switch in
// the same token) adds " -ServerCode S".
std::string TranslateSwitches(const char* commandLine);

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
