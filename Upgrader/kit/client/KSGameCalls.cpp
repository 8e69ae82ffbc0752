/*
 * Game-facing wrappers that build a platform request, run it and return its result or copy its
 * reply text into a caller buffer, mostly through the kit helpers. The path helpers work in caller
 * buffers of KS_PATH_BUFFER bytes: they take the kind-2 path, then append a subfolder, then a
 * backslash and the last component of a URL, each with a bounded append. CreateDirectoryPath walks
 * a path and creates the directory ending at each backslash. The four GetUrlEx variants fill one
 * request type, whose kind decides which value field is set.
 */
#include "Upgrader/kit/client/KSGameCalls.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSGameLogFuncs.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"

#include <cstring>

namespace {

// Appends `text` to the terminated contents of a buffer of `size` bytes.
void Append(char* buffer, size_t size, const char* text) {
    // strnlen stops at size - 1, so an unterminated buffer counts as full and leaves only its last
    // byte. For size 8 holding "abc", the copy starts at offset 3 and is given 5 bytes. size must
    // be at least 1.
    const size_t length = strnlen(buffer, size - 1);
    ksplat::BoundedCopy(buffer + length, size - length, text);
}

// The text after the URL's last "/" (a trail byte is never taken for one);
// the whole URL when it holds none.
const char* LastComponent(const char* url) {
    // A lead byte followed by a non-null byte makes the loop skip the pair. For "a/b/c.png" the
    // result is "c.png"; for "a/" it is the empty string.
    const char* last = url;
    for (const char* p = url; *p != '\0'; ++p) {
        if (ksplat::IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0')
            ++p;
        else if (*p == '/')
            last = p + 1;
    }
    return last;
}

char* FolderOfPath2(char* buffer, const char* folder) {
    if (buffer == nullptr)
        return nullptr;
    GetPathKind2(buffer);
    Append(buffer, KS_PATH_BUFFER, folder);
    return buffer;
}

// A null folder passes through, so a failed directory lookup gives null. A null url appends only
// the backslash; "img/top.png" appends "\top.png".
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

} // namespace

uint32_t ExecutePatcher(const char* text1, const char* text2, const char* text3, uint32_t value4,
                        uint32_t value5) {
    return kit::RunCall<CKSExecutePatcherFunc>(text1, text2, text3, value4, value5);
}

uint32_t ExecuteLauncher(uint32_t value1, uint32_t value2, const char* text3, uint32_t value4) {
    return kit::RunCall<CKSExecuteLauncherFunc>(value1, value2, text3, value4);
}

uint32_t ExecuteHGXLauncher(uint32_t value1, uint32_t value2, const char* text3, uint32_t value4,
                            const char* text5) {
    return kit::RunCall<CKSExecuteHGXLauncherFunc>(value1, value2, text3, value4, text5);
}

uint32_t ExecuteHGXInstaller(uint32_t value1, uint32_t value2, uint32_t value3, const char* text4,
                             const char* text5, const char* text6) {
    return kit::RunCall<CKSExecuteHGXInstallerFunc>(value1, value2, value3, text4, text5, text6);
}

char* GetPath(char* buffer) {
    return kit::TextOrNull(&CKSGetPathFunc::m_szPath, buffer, KS_PATH_BUFFER, 0u);
}

char* GetPathKind2(char* buffer) {
    return kit::TextOrNull(&CKSGetPathFunc::m_szPath, buffer, KS_PATH_BUFFER, 2u);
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

// Paths of KS_PATH_BUFFER bytes or more are ignored, so the zeroed work buffer of the same size
// always keeps a terminator after the copied prefix.
void CreateDirectoryPath(const char* path) {
    if (path == nullptr || strnlen(path, KS_PATH_BUFFER) >= KS_PATH_BUFFER)
        return;
    char work[KS_PATH_BUFFER] = {};
    for (size_t i = 0; path[i] != '\0'; ++i) {
        // The trail byte of a double-byte character is never a separator.
        if (ksplat::IsLeadByte(static_cast<unsigned char>(path[i])) && path[i + 1] != '\0') {
            // The lead byte is copied here; the trail byte is copied by the shared assignment
            // below, once i steps onto it.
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
    return kit::CopyReplyText(request, &CKSGetUrlExFunc::m_szUrl, buffer, KS_URL_BUFFER,
                              kit::OnFailure::KeepBuffer);
}

uint32_t GetUrlExKind2(uint32_t value, char* buffer, uint32_t byte1, uint32_t byte2, uint32_t byte3,
                       uint32_t value6) {
    if (buffer == nullptr)
        return 0;
    CKSGetUrlExFunc request;
    SetUrlKind(request, 2, byte1, byte2, byte3, value6);
    request.m_nKind2Value = value;
    return kit::CopyReplyText(request, &CKSGetUrlExFunc::m_szUrl, buffer, KS_URL_BUFFER,
                              kit::OnFailure::KeepBuffer);
}

uint32_t GetUrlExKind3(uint32_t low, uint32_t high, char* buffer, uint32_t byte1, uint32_t byte2,
                       uint32_t byte3, uint32_t value6) {
    if (buffer == nullptr)
        return 0;
    CKSGetUrlExFunc request;
    SetUrlKind(request, 3, byte1, byte2, byte3, value6);
    // Joins the two halves into one 64-bit value: high 0x1 and low 0x2 give 0x0000000100000002.
    request.m_nKind3Value = (uint64_t{high} << 32) | low;
    return kit::CopyReplyText(request, &CKSGetUrlExFunc::m_szUrl, buffer, KS_URL_BUFFER,
                              kit::OnFailure::KeepBuffer);
}

uint32_t GetUrlExKind4(const char* text, char* buffer, uint32_t byte2, uint32_t byte3, uint32_t value6) {
    if (buffer == nullptr || text == nullptr)
        return 0;
    CKSGetUrlExFunc request;
    // Kind 4 always sends 1 as the first byte; the other kinds take it from the caller.
    SetUrlKind(request, 4, 1, byte2, byte3, value6);
    kit::CopyText(request.m_szKind4Text, text);
    return kit::CopyReplyText(request, &CKSGetUrlExFunc::m_szUrl, buffer, KS_URL_BUFFER,
                              kit::OnFailure::KeepBuffer);
}

uint32_t GetGameFullName(uint32_t gameCode, char* buffer) {
    return kit::FetchText(&CKSGetGameFullNameFunc::m_szName, buffer, KS_GAME_NAME_BUFFER, gameCode);
}

uint32_t GetGameShortName(uint32_t gameCode, char* buffer) {
    return kit::FetchText(&CKSGetGameShortNameFunc::m_szName, buffer, KS_GAME_NAME_BUFFER, gameCode);
}

uint32_t GetGameFriendTitle(uint32_t gameCode, char* buffer) {
    return kit::FetchText(&CKSGetGameFriendTitleFunc::m_szName, buffer, KS_GAME_NAME_BUFFER, gameCode);
}

uint32_t GetGameServerName(uint32_t gameCode, uint32_t gameServerCode, char* buffer) {
    return kit::FetchText(&CKSGetGameServerNameFunc::m_szName, buffer, KS_GAME_NAME_BUFFER, gameCode,
                          gameServerCode);
}

uint32_t GetGameList(CKSGameListData& out) {
    return kit::FetchReply(&CKSGetGameListFunc::m_gameList, out);
}

uint32_t GetGameServerList(uint32_t gameCode, std::vector<CKSGameServerCode>& out) {
    return kit::FetchReply(&CKSGetGameServerListFunc::m_servers, out, gameCode);
}

uint32_t GetSupportGameList(std::vector<CKSGameCode>& out) {
    return kit::FetchReply(&CKSGetSupportGameListFunc::m_games, out, 0u);
}

// The token is returned whatever the call's result; value is written only when the call returns
// nonzero and value is non-null.
uint32_t GetGameToken(const char* text, uint32_t* value) {
    CKSGetGameTokenFunc request(text);
    if (KSCallRequest(request) != 0 && value != nullptr)
        *value = request.m_nValue;
    return request.m_nToken;
}

uint32_t GameLogInitialize(const char* text1, const char* text2, const char* text3) {
    return kit::RunCall<CKSGameLogInitializeFunc>(text1, text2, text3);
}

uint32_t GameLogFinalize() {
    return kit::RunCall<CKSGameLogFinalizeFunc>();
}

uint32_t GameLogWriteStageLog(uint32_t code, const char* text) {
    return kit::RunCall<CKSGameLogWriteStageLogFunc>(code, text);
}

uint32_t GameLogWriteErrorLog(uint32_t code, const char* text) {
    return kit::RunCall<CKSGameLogWriteErrorLogFunc>(code, text);
}

// The buffer is returned as given, so the return value does not show whether the call succeeded.
char* GameLogGetSessionID(char* buffer) {
    CKSGameLogGetSessionIDFunc request;
    kit::CopyReplyText(request, &CKSGameLogGetSessionIDFunc::m_szSessionId, buffer, KS_SESSION_ID_BUFFER,
                       kit::OnFailure::EmptyBuffer);
    return buffer;
}

uint32_t LogReportSync(uint32_t value) {
    // The value is narrowed to 16 bits, so 0x12345 is sent as 0x2345.
    return kit::RunCall<CKSLogReportSyncFunc>(static_cast<uint16_t>(value));
}

uint32_t WriteToWiselog(const char* text) {
    return kit::RunCall<CKSWriteToWiselogFunc>(text);
}
