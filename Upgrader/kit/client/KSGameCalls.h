// The client calls about platform programs, platform paths and the files
// kept under them, URLs, games, game tokens, the game log, log reports and
// the Wiselog service. Each runs one request through the bridge; a refused or
// failed call gives 0 (or null, or an emptied buffer, as each says).
#pragma once

#include "Upgrader/kit/model/KSGameRecords.h"

#include <cstdint>
#include <vector>

// Sizes of the callers' buffers.
constexpr uint32_t KS_PATH_BUFFER = 260;
constexpr uint32_t KS_URL_BUFFER = 1024;
constexpr uint32_t KS_GAME_NAME_BUFFER = 128;
constexpr uint32_t KS_SESSION_ID_BUFFER = 32;

uint32_t ExecutePatcher(const char* text1, const char* text2, const char* text3, uint32_t value4,
                        uint32_t value5);
uint32_t ExecuteLauncher(uint32_t value1, uint32_t value2, const char* text3, uint32_t value4);
uint32_t ExecuteHGXLauncher(uint32_t value1, uint32_t value2, const char* text3, uint32_t value4,
                            const char* text5);
uint32_t ExecuteHGXInstaller(uint32_t value1, uint32_t value2, uint32_t value3, const char* text4,
                             const char* text5, const char* text6);

// The platform path of kind 0 or 2 in a buffer of KS_PATH_BUFFER bytes: the
// buffer, or null with the buffer emptied when the request failed.
char* GetPath(char* buffer);
char* GetPathKind2(char* buffer);
// The kind-2 path followed by "\Banner" or "\GameButton" (the folder name
// alone when the path request failed); the buffer.
char* GetBannerDirectory(char* buffer);
char* GetGameButtonDirectory(char* buffer);
// The folder above, "\", then the URL's last component; the buffer.
char* GetBannerFilePath(const char* url, char* buffer);
char* GetGameButtonFilePath(const char* url, char* buffer);
// Creates every folder of `path` that ends before a backslash, shortest
// first (the last component of a path without a final backslash is not
// created). A path of KS_PATH_BUFFER characters or more creates nothing.
void CreateDirectoryPath(const char* path);

// The URL of one kind in a buffer of KS_URL_BUFFER bytes: 1, or 0 with the
// buffer untouched.
uint32_t GetUrlExKind1(uint32_t value, char* buffer, uint32_t value3, const char* text4, uint32_t byte1,
                       uint32_t byte2, uint32_t byte3, uint32_t value6);
uint32_t GetUrlExKind2(uint32_t value, char* buffer, uint32_t byte1, uint32_t byte2, uint32_t byte3,
                       uint32_t value6);
uint32_t GetUrlExKind3(uint32_t low, uint32_t high, char* buffer, uint32_t byte1, uint32_t byte2,
                       uint32_t byte3, uint32_t value6);
uint32_t GetUrlExKind4(const char* text, char* buffer, uint32_t byte2, uint32_t byte3, uint32_t value6);

// A game's names in a buffer of KS_GAME_NAME_BUFFER bytes: 1, or 0 with the
// buffer untouched.
uint32_t GetGameFullName(uint32_t gameCode, char* buffer);
uint32_t GetGameShortName(uint32_t gameCode, char* buffer);
uint32_t GetGameFriendTitle(uint32_t gameCode, char* buffer);
uint32_t GetGameServerName(uint32_t gameCode, uint32_t gameServerCode, char* buffer);

// 1 with the output replaced by the reply's list, or 0 with it untouched.
uint32_t GetGameList(CKSGameListData& out);
uint32_t GetGameServerList(uint32_t gameCode, std::vector<CKSGameServerCode>& out);
uint32_t GetSupportGameList(std::vector<CKSGameCode>& out);
// The reply's token (0 when no reply was read); *value takes the reply's
// second value when the call succeeded.
uint32_t GetGameToken(const char* text, uint32_t* value);

uint32_t GameLogInitialize(const char* text1, const char* text2, const char* text3);
uint32_t GameLogFinalize();
uint32_t GameLogWriteStageLog(uint32_t code, const char* text);
uint32_t GameLogWriteErrorLog(uint32_t code, const char* text);
// The session identifier in a buffer of KS_SESSION_ID_BUFFER bytes (emptied
// when the call failed); the buffer.
char* GameLogGetSessionID(char* buffer);
uint32_t LogReportSync(uint32_t value);
uint32_t WriteToWiselog(const char* text);
