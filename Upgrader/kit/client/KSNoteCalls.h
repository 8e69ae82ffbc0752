// The client calls about notes, reports, notifications, restricted words,
// refresh messages, news and guilds. Each runs one request through the
// bridge; a refused or failed call gives 0 (or an empty result).
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"
#include "Upgrader/kit/model/KSGuildRecords.h"
#include "Upgrader/kit/model/KSNoteRecords.h"

#include <cstdint>
#include <vector>

uint32_t CheckNews(uint32_t a, uint32_t b, uint32_t c);
uint32_t RequestNews();
uint32_t ProcessNoteMode0(uint32_t value);
uint32_t ProcessNoteMode1(uint32_t value);
uint32_t ProcessNoteMode2(uint32_t value);
// A nonzero c sends c and d as the note's character code and value; a zero c
// sends neither.
uint32_t SendNoteMsg(uint32_t a, uint32_t b, uint32_t last, const char* nameList, const char* text2048,
                     const char* text256a, const char* text256b, uint32_t c, uint32_t d);
uint32_t SendNoteExMsg(uint32_t value, const char* text);
uint32_t SendAccuseNoteMsg(uint32_t a, const char* text, uint32_t b);
// Sends nothing and returns 0 when the last text is null or empty.
uint32_t SendReportMsg(uint32_t a, uint32_t b, const char* text32, const char* text4000,
                       const char* text20000, uint32_t c, uint32_t d, const char* text32b);
uint32_t CustomNotify(const CKSCustomNotifyData& data);
uint32_t CustomNotifyValues(uint32_t a, const char* text, uint32_t b);
uint32_t SendRefreshMessage(uint32_t value);
uint32_t DownloadGuildMarkFile(uint32_t a, uint64_t value, const char* text);
uint32_t MonitorGuildOnlineInfoEx(const KSGuildKeyTriple& key, uint32_t a, uint32_t b);
uint32_t MonitorGuildOnlineInfoExValues(uint64_t key, uint32_t b);
uint32_t SendGuildChatMessage(uint64_t key, CKSChatMessage message);

// The reply's notes; empty when the call failed.
std::vector<CKSNoteInfo> GetNoteBox(uint32_t a, uint32_t b);
// out takes the reply's notes only when the call succeeded.
uint32_t GetNoteBox2(uint32_t a, uint32_t b, std::vector<CKSNoteInfo2>& out);
// The reply's guild list; empty when the call failed.
CKSGuildListExInfo GetMyGuildListEx();
// The reply value, or 0 for a null text or a failed call.
uint32_t RestrictedWords(const char* text);
// 1 when the platform filtered text: the filtered text is copied back into
// text (size characters with the terminator, cut when longer); else 0 and
// text is untouched.
uint32_t FilterRestrictedWords(char* text, uint32_t size);
