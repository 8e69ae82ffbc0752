/*
 * Turns each note, news, report, notification, guild and restricted-word call into one request
 * object run through the kit helpers. Most functions only pick the request type and the order of
 * its constructor arguments. A few guard their input first, choose between two request shapes, or
 * copy a reply field back to the caller. No state is kept between calls.
 */
#include "Upgrader/kit/client/KSNoteCalls.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSGuildFuncs.h"
#include "Upgrader/kit/model/KSNoteFuncs.h"
#include "Upgrader/kit/model/KSReportFuncs.h"

uint32_t CheckNews(uint32_t a, uint32_t b, uint32_t c) {
    return kit::RunCall<CKSCheckNewsFunc>(a, b, c);
}

uint32_t RequestNews() {
    return kit::RunCall<CKSRequestNewsFunc>();
}

// The three ProcessNote wrappers differ only in the mode sent first: 0, 1 or 2.
uint32_t ProcessNoteMode0(uint32_t value) {
    return kit::RunCall<CKSProcessNoteFunc>(0u, value);
}

uint32_t ProcessNoteMode1(uint32_t value) {
    return kit::RunCall<CKSProcessNoteFunc>(1u, value);
}

uint32_t ProcessNoteMode2(uint32_t value) {
    return kit::RunCall<CKSProcessNoteFunc>(2u, value);
}

uint32_t SendNoteMsg(uint32_t a, uint32_t b, uint32_t last, const char* nameList, const char* text2048,
                     const char* text256a, const char* text256b, uint32_t c, uint32_t d) {
    // The request's argument order differs from the function's: c and d go right after a and b,
    // and `last` goes at the end in both shapes.
    if (c != 0)
        return kit::RunCall<CKSSendNoteMsgFunc>(a, b, c, d, nameList, text2048, text256a, text256b, last);
    return kit::RunCall<CKSSendNoteMsgFunc>(a, b, nameList, text2048, text256a, text256b, last);
}

uint32_t SendNoteExMsg(uint32_t value, const char* text) {
    return kit::RunCall<CKSSendNoteExMsgFunc>(value, text);
}

uint32_t SendAccuseNoteMsg(uint32_t a, const char* text, uint32_t b) {
    return kit::RunCall<CKSSendAccuseNoteMsgFunc>(a, text, b);
}

uint32_t SendReportMsg(uint32_t a, uint32_t b, const char* text32, const char* text4000,
                       const char* text20000, uint32_t c, uint32_t d, const char* text32b) {
    // Only the last text is checked; the other texts are passed on as given, null or not.
    if (text32b == nullptr || *text32b == '\0')
        return 0;
    return kit::RunCall<CKSSendReportMsgFunc>(a, b, text32, text4000, text20000, c, d, text32b);
}

uint32_t CustomNotify(const CKSCustomNotifyData& data) {
    return kit::RunCall<CKSCustomNotifyFunc>(data);
}

uint32_t CustomNotifyValues(uint32_t a, const char* text, uint32_t b) {
    return kit::RunCall<CKSCustomNotifyFunc>(a, text, b);
}

uint32_t SendRefreshMessage(uint32_t value) {
    return kit::RunCall<CKSSendRefreshMessageFunc>(value);
}

uint32_t DownloadGuildMarkFile(uint32_t a, uint64_t value, const char* text) {
    return kit::RunCall<CKSDownloadGuildMarkFileFunc>(a, value, text);
}

uint32_t MonitorGuildOnlineInfoEx(const KSGuildKeyTriple& key, uint32_t a, uint32_t b) {
    // The key's high and low halves are joined into one 64-bit key, with the low half passed as
    // signed. b goes before a, and the extra value follows a fixed 0.
    return kit::RunCall<CKSMonitorGuildOnlineInfoExFunc>(KSJoinKey(key.nHigh, static_cast<int32_t>(key.nLow)),
                                                         b, 0u, key.nExtra, a);
}

uint32_t MonitorGuildOnlineInfoExValues(uint64_t key, uint32_t b) {
    // Same request as above, with its third, fourth and fifth values all 0.
    return kit::RunCall<CKSMonitorGuildOnlineInfoExFunc>(key, b, 0u, 0u, 0u);
}

uint32_t SendGuildChatMessage(uint64_t key, CKSChatMessage message) {
    // The request is filled field by field and run through KSCallRequest; the message, taken by
    // value, is assigned into it.
    CKSSendGuildChatMessageFunc request;
    request.m_nGuildKey = key;
    request.m_message = message;
    return KSCallRequest(request);
}

std::vector<CKSNoteInfo> GetNoteBox(uint32_t a, uint32_t b) {
    return kit::ReplyAfterCall(&CKSGetNoteBoxFunc::m_noteList, a, b);
}

uint32_t GetNoteBox2(uint32_t a, uint32_t b, std::vector<CKSNoteInfo2>& out) {
    // The lambda replaces the whole list at once; a fixed 0 is sent as the request's third value.
    const auto take = [&](const CKSGetNoteBox2Func& reply) { out = reply.m_noteList; };
    return kit::RunAndTake<CKSGetNoteBox2Func>(take, a, b, 0u);
}

CKSGuildListExInfo GetMyGuildListEx() {
    return kit::ReplyAfterCall(&CKSGetMyGuildListExFunc::m_guilds);
}

uint32_t RestrictedWords(const char* text) {
    if (text == nullptr)
        return 0;
    // Sends 1, 0 and the text, and gives the reply's m_nReply value.
    return kit::RunCallFor(&CKSRestrictedWordsFunc::m_nReply, 1u, 0u, text);
}

uint32_t FilterRestrictedWords(char* text, uint32_t size) {
    if (text == nullptr)
        return 0;
    CKSRestrictedWordsFunc request(CKSRestrictedWordsFunc::kModeFilter, 0, text);
    // A call that succeeds with a zero reply also counts as not filtered, so text is overwritten
    // only when both are nonzero.
    if (KSCallRequest(request) == 0 || request.m_nReply == 0)
        return 0;
    // The filtered text is held in the request until this copy, so size must be the real capacity
    // of text.
    ksplat::BoundedCopy(text, size, request.m_text.GetString());
    return 1;
}
