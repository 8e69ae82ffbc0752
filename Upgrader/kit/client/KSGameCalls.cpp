#include "Upgrader/kit/client/KSGameCalls.h"

#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/model/KSGameLogFuncs.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"

#include <cstring>

namespace {

// Builds the request from the arguments and returns the bridge's result.
template <class Request, class... Args> uint32_t Run(Args&&... args) {
    Request request(std::forward<Args>(args)...);
    return KSCallRequest(request);
}

// Runs a request whose reply is one name and copies the text into the
// caller's buffer of `size` bytes when the call succeeded: 1, else 0 with the
// buffer untouched.
template <class Request, class... Args> uint32_t RunForText(char* buffer, size_t size, Args&&... args) {
    if (buffer == nullptr)
        return 0;
    Request request(std::forward<Args>(args)...);
    if (KSCallRequest(request) == 0)
        return 0;
    ksplat::BoundedCopy(buffer, size, request.m_szName);
    return 1;
}

// Appends `text` to the terminated contents of a buffer of `size` bytes.
void Append(char* buffer, size_t size, const char* text) {
    const size_t length = strnlen(buffer, size - 1);
    ksplat::BoundedCopy(buffer + length, size - length, text);
}

// The text after the URL's last "/" (a trail byte is never taken for one);
// the whole URL when it holds none.
const char* LastComponent(const char* url) {
    const char* last = url;
    for (const char* p = url; *p != '\0'; ++p) {
        if (ksplat::IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0')
            ++p;
        else if (*p == '/')
            last = p + 1;
    }
    return last;
}

char* PathOfKind(uint32_t kind, char* buffer) {
    if (buffer == nullptr)
        return nullptr;
    CKSGetPathFunc request(kind);
    if (KSCallRequest(request) == 0) {
        buffer[0] = '\0';
        return nullptr;
    }
    ksplat::BoundedCopy(buffer, KS_PATH_BUFFER, request.m_szPath);
    return buffer;
}

char* FolderOfPath2(char* buffer, const char* folder) {
    if (buffer == nullptr)
        return nullptr;
    GetPathKind2(buffer);
    Append(buffer, KS_PATH_BUFFER, folder);
    return buffer;
}

char* FileInFolder(char* folderPath, const char* url) {
    if (folderPath == nullptr)
        return nullptr;
    Append(folderPath, KS_PATH_BUFFER, "\\");
    Append(folderPath, KS_PATH_BUFFER, url != nullptr ? LastComponent(url) : "");
    return folderPath;
}

// Fills what every kind of URL request shares.
void SetUrlKind(CKSGetUrlExFunc& request, uint32_t kind, uint32_t byte1, uint32_t byte2, uint32_t byte3,
                uint32_t value6) {
    request.m_nKind = kind;
    request.m_nByte1 = byte1;
    request.m_nByte2 = byte2;
    request.m_nByte3 = byte3;
    request.m_nField6 = value6;
}

uint32_t RunUrl(CKSGetUrlExFunc& request, char* buffer) {
    if (KSCallRequest(request) == 0)
        return 0;
    ksplat::BoundedCopy(buffer, KS_URL_BUFFER, request.m_szUrl);
    return 1;
}

// Runs a list request: 1 with `out` replaced by the reply's list, else 0.
template <class Request, class List, class... Args>
uint32_t RunForList(List Request::*list, List& out, Args&&... args) {
    Request request(std::forward<Args>(args)...);
    if (KSCallRequest(request) == 0)
        return 0;
    out = request.*list;
    return 1;
}

} // namespace

uint32_t ExecutePatcher(const char* text1, const char* text2, const char* text3, uint32_t value4,
                        uint32_t value5) {
    return Run<CKSExecutePatcherFunc>(text1, text2, text3, value4, value5);
}

uint32_t ExecuteLauncher(uint32_t value1, uint32_t value2, const char* text3, uint32_t value4) {
    return Run<CKSExecuteLauncherFunc>(value1, value2, text3, value4);
}

uint32_t ExecuteHGXLauncher(uint32_t value1, uint32_t value2, const char* text3, uint32_t value4,
                            const char* text5) {
    return Run<CKSExecuteHGXLauncherFunc>(value1, value2, text3, value4, text5);
}

uint32_t ExecuteHGXInstaller(uint32_t value1, uint32_t value2, uint32_t value3, const char* text4,
                             const char* text5, const char* text6) {
    return Run<CKSExecuteHGXInstallerFunc>(value1, value2, value3, text4, text5, text6);
}

char* GetPath(char* buffer) {
    return PathOfKind(0, buffer);
}

char* GetPathKind2(char* buffer) {
    return PathOfKind(2, buffer);
}

char* GetBannerDirectory(char* buffer) {
    return FolderOfPath2(buffer, "\\Banner");
}

char* GetGameButtonDirectory(char* buffer) {
    return FolderOfPath2(buffer, "\\GameButton");
}

char* GetBannerFilePath(const char* url, char* buffer) {
    return FileInFolder(GetBannerDirectory(buffer), url);
}

char* GetGameButtonFilePath(const char* url, char* buffer) {
    return FileInFolder(GetGameButtonDirectory(buffer), url);
}

void CreateDirectoryPath(const char* path) {
    if (path == nullptr || strnlen(path, KS_PATH_BUFFER) >= KS_PATH_BUFFER)
        return;
    char work[KS_PATH_BUFFER] = {};
    for (size_t i = 0; path[i] != '\0'; ++i) {
        // The trail byte of a double-byte character is never a separator.
        if (ksplat::IsLeadByte(static_cast<unsigned char>(path[i])) && path[i + 1] != '\0') {
            work[i] = path[i];
            ++i;
        } else if (path[i] == '\\' && i > 0) {
            work[i] = '\0';
            ksplat::CreateDirectory(work);
        }
        work[i] = path[i];
    }
}

uint32_t GetUrlExKind1(uint32_t value, char* buffer, uint32_t value3, const char* text4, uint32_t byte1,
                       uint32_t byte2, uint32_t byte3, uint32_t value6) {
    if (buffer == nullptr)
        return 0;
    CKSGetUrlExFunc request;
    SetUrlKind(request, 1, byte1, byte2, byte3, value6);
    request.m_nKind1Value = value;
    request.m_nField3 = value3;
    kit::CopyText(request.m_szField4, text4);
    return RunUrl(request, buffer);
}

uint32_t GetUrlExKind2(uint32_t value, char* buffer, uint32_t byte1, uint32_t byte2, uint32_t byte3,
                       uint32_t value6) {
    if (buffer == nullptr)
        return 0;
    CKSGetUrlExFunc request;
    SetUrlKind(request, 2, byte1, byte2, byte3, value6);
    request.m_nKind2Value = value;
    return RunUrl(request, buffer);
}

uint32_t GetUrlExKind3(uint32_t low, uint32_t high, char* buffer, uint32_t byte1, uint32_t byte2,
                       uint32_t byte3, uint32_t value6) {
    if (buffer == nullptr)
        return 0;
    CKSGetUrlExFunc request;
    SetUrlKind(request, 3, byte1, byte2, byte3, value6);
    request.m_nKind3Value = (uint64_t{high} << 32) | low;
    return RunUrl(request, buffer);
}

uint32_t GetUrlExKind4(const char* text, char* buffer, uint32_t byte2, uint32_t byte3, uint32_t value6) {
    if (buffer == nullptr || text == nullptr)
        return 0;
    CKSGetUrlExFunc request;
    SetUrlKind(request, 4, 1, byte2, byte3, value6);
    kit::CopyText(request.m_szKind4Text, text);
    return RunUrl(request, buffer);
}

uint32_t GetGameFullName(uint32_t gameCode, char* buffer) {
    return RunForText<CKSGetGameFullNameFunc>(buffer, KS_GAME_NAME_BUFFER, gameCode);
}

uint32_t GetGameShortName(uint32_t gameCode, char* buffer) {
    return RunForText<CKSGetGameShortNameFunc>(buffer, KS_GAME_NAME_BUFFER, gameCode);
}

uint32_t GetGameFriendTitle(uint32_t gameCode, char* buffer) {
    return RunForText<CKSGetGameFriendTitleFunc>(buffer, KS_GAME_NAME_BUFFER, gameCode);
}

uint32_t GetGameServerName(uint32_t gameCode, uint32_t gameServerCode, char* buffer) {
    return RunForText<CKSGetGameServerNameFunc>(buffer, KS_GAME_NAME_BUFFER, gameCode, gameServerCode);
}

uint32_t GetGameList(CKSGameListData& out) {
    return RunForList(&CKSGetGameListFunc::m_gameList, out);
}

uint32_t GetGameServerList(uint32_t gameCode, std::vector<CKSGameServerCode>& out) {
    return RunForList(&CKSGetGameServerListFunc::m_servers, out, gameCode);
}

uint32_t GetSupportGameList(std::vector<CKSGameCode>& out) {
    return RunForList(&CKSGetSupportGameListFunc::m_games, out, 0u);
}

uint32_t GetGameToken(const char* text, uint32_t* value) {
    CKSGetGameTokenFunc request(text);
    if (KSCallRequest(request) != 0 && value != nullptr)
        *value = request.m_nValue;
    return request.m_nToken;
}

uint32_t GameLogInitialize(const char* text1, const char* text2, const char* text3) {
    return Run<CKSGameLogInitializeFunc>(text1, text2, text3);
}

uint32_t GameLogFinalize() {
    return Run<CKSGameLogFinalizeFunc>();
}

uint32_t GameLogWriteStageLog(uint32_t code, const char* text) {
    return Run<CKSGameLogWriteStageLogFunc>(code, text);
}

uint32_t GameLogWriteErrorLog(uint32_t code, const char* text) {
    return Run<CKSGameLogWriteErrorLogFunc>(code, text);
}

char* GameLogGetSessionID(char* buffer) {
    CKSGameLogGetSessionIDFunc request;
    if (KSCallRequest(request) != 0) {
        if (buffer != nullptr)
            ksplat::BoundedCopy(buffer, KS_SESSION_ID_BUFFER, request.m_szSessionId);
    } else if (buffer != nullptr) {
        buffer[0] = '\0';
    }
    return buffer;
}

uint32_t LogReportSync(uint32_t value) {
    return Run<CKSLogReportSyncFunc>(static_cast<uint16_t>(value));
}

uint32_t WriteToWiselog(const char* text) {
    return Run<CKSWriteToWiselogFunc>(text);
}
