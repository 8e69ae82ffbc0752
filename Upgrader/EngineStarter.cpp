#include "Upgrader/EngineStarter.h"

#include "Upgrader/kit/client/KSClientState.h"

#include <direct.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kCommandHead[] = "-windowtitle \"Ironvale\" -rez Engine.REZ -rez Game";
constexpr size_t kArgumentsSize = 1024;
constexpr size_t kCommandSize = 4096;

// The player's user id as the kit knows it: empty until the kit has fetched
// the player's own information, which the launcher's road never does.
std::string MyUserId() {
    CKSClientState* state = CKSClientState::GetInstance();
    return state != nullptr ? std::string(state->GetMyUserId()) : std::string();
}

void CloseAndClear(HANDLE& handle) {
    if (handle != nullptr) {
        ::CloseHandle(handle);
        handle = nullptr;
    }
}

} // namespace

bool IsValidEngineEndpoint(const char* ip, int port) {
    if (ip == nullptr || port < 0 || port > 65535)
        return false;
    size_t length = ::strnlen(ip, 16);
    if (length == 0 || length > 15)
        return false;
    int groups = 0;
    for (const char* at = ip;; ++at) {
        int value = 0;
        int digits = 0;
        for (; *at >= '0' && *at <= '9'; ++at, ++digits)
            value = value * 10 + (*at - '0');
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        ++groups;
        if (*at == '\0')
            return groups == 4;
        if (*at != '.' || groups == 4)
            return false;
    }
}

CEngineStarter::CEngineStarter(HandOver handOver) : m_pfnHandOver(handOver) {}

CEngineStarter::~CEngineStarter() {
    CloseHandles();
}

void CEngineStarter::CloseHandles() {
    CloseAndClear(m_hMapping);
    CloseAndClear(m_hAckEvent);
    CloseAndClear(m_hReqEvent);
}

bool CEngineStarter::BuildEngineArguments(const char* ip, int port, const char* rootPath, int pcRoom,
                                          const std::string& clientVersion) {
    if (!IsValidEngineEndpoint(ip, port))
        return false;
    std::string userId = MyUserId();
    char arguments[kArgumentsSize] = {};
    std::snprintf(arguments, sizeof(arguments), " -authip %s -authport %d -pcroom %d -Ver %s -UserId %s", ip,
                  port, pcRoom, clientVersion.c_str(), userId.c_str());
    if (!StartEngine(arguments, rootPath)) {
        CloseHandles();
        return false;
    }
    return true;
}

std::string CEngineStarter::TranslateLauncherSwitches() {
    return TranslateSwitches(::GetCommandLineA());
}

bool CEngineStarter::StartEngine(const char* arguments, const char* rootPath) {
    std::string command = kCommandHead;
    command += arguments ? arguments : "";
    command += TranslateLauncherSwitches();
    // Taken as it is, never as a format: a percent sign reaches the engine.
    char commandText[kCommandSize] = {};
    std::memcpy(commandText, command.data(), std::min(command.size(), sizeof(commandText) - 1));

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    ::GetStartupInfoA(&startup);

    // The engine of the install folder, by its full path: the bare name
    // would be looked up through the launcher's own folder and the search
    // path first.
    const char* directory = nullptr;
    std::string application;
    if (rootPath != nullptr && *rootPath != '\0') {
        ::_chdir(rootPath); // a failure is ignored: the engine still gets the folder
        directory = rootPath;
        application = std::string(rootPath) + "\\" + kEngineExecutable;
    }

    for (int attempt = 0; attempt < 2; ++attempt) {
        char commandLine[kCommandSize] = {};
        if (attempt == 0)
            std::snprintf(commandLine, sizeof(commandLine), "\"%s\" %s", kEngineExecutable, commandText);
        else
            std::snprintf(commandLine, sizeof(commandLine), "%s %s", kEngineExecutable, commandText);
        PROCESS_INFORMATION process{};
        if (::CreateProcessA(application.empty() ? nullptr : application.c_str(), commandLine, nullptr,
                             nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP, nullptr,
                             directory, &startup, &process)) {
            // The launcher never waits for the game.
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
            return true;
        }
    }
    if (m_pfnHandOver != nullptr)
        m_pfnHandOver(kEngineExecutable, commandText);
    return true;
}
