// The kit's process-wide client object: the own user's information as the
// platform last gave it, the online presence of the watched guilds, the
// start-up option calls and a few client calls.
//
// Its lock guards the cache and the guild list. It is held only while they
// are copied or walked, never across a call into the platform library.
#pragma once

#include "Upgrader/kit/model/KSFriendRecords.h"
#include "Upgrader/kit/model/KSGuildRecords.h"
#include "Upgrader/kit/model/KSUserInfo.h"
#include "Upgrader/kit/platform/Platform.h"

#include <vector>

class CKSClientState {
public:
    // The process-wide instance, created on first use (without a lock) and
    // never destroyed. Null when it cannot be had; a later call tries again.
    static CKSClientState* GetInstance();

    CKSClientState() = default;
    CKSClientState(const CKSClientState&) = delete;
    CKSClientState& operator=(const CKSClientState&) = delete;

    // The library options through the bridge; 0 when there is no bridge.
    int SetPatchOption(int value);
    int SetUseFriendModuleOption(int value);
    // The library option, then, only when it succeeded, the locale request
    // with the same two values; the request's result.
    int SetLocaleAndRegion(int locale, int region);
    // The library's locale, then, only when it succeeded, the locale request
    // with region 0; the request's result.
    int SetLocale(int locale);

    // Asks the platform for the own user's information and caches it when
    // the request succeeded; returns a copy of the cache either way.
    CKSRealUserInfo GetMyInfo();
    // Back to the default information; the guild list emptied.
    void ResetMyInfo();

    void ClearGuildOnlineList();
    // The entry for `info`'s guild key takes `info`'s data, or a copy of it is
    // appended when the key is new. When memory runs out (std::bad_alloc) the
    // list stays as it was.
    void UpdateGuildOnlineInfo(const CKSGuildOnlineInfoEx& info);
    // The first entry whose guild key has these words, copied to `out`;
    // 0 (and `out` unchanged) when there is none.
    BOOL FindGuildOnlineInfo(uint32_t keyLow, uint32_t keyHigh, CKSGuildOnlineInfoEx& out);
    // The first entry with this key triple, copied to `out`.
    BOOL FindGuildOnlineInfoByKey(const KSGuildKeyTriple& key, CKSGuildOnlineInfoEx& out);

    // The own user's virtual users: 1 and `out` replaced by the reply's
    // list when the request succeeded, else 0 and `out` unchanged.
    int GetMyVirtualUserList(std::vector<CKSVirtualUserInfo>& out, uint32_t value);

    // The cached information, read without the lock; the texts are
    // addresses inside the cache.
    const char* GetMyUserId() const { return m_myInfo.m_szUserId; }
    uint64_t GetMyUserKey() const { return m_myInfo.m_nUserKey; }
    uint32_t GetMyUserKeyHigh() const { return static_cast<uint32_t>(m_myInfo.m_nUserKey >> 32); }
    const char* GetMyInfoField4() const { return m_myInfo.m_szField4; }
    uint32_t GetMyInfoField5() const { return m_myInfo.m_nField5; }
    uint32_t GetMyInfoField6() const { return m_myInfo.m_nField6; }
    uint32_t GetMyInfoField7() const { return m_myInfo.m_nField7; }
    const char* GetMyInfoField9() const { return m_myInfo.m_szField9; }
    const char* GetMyInfoText() const { return m_myInfo.m_szName; }
    uint32_t GetMyInfoField11() const { return m_myInfo.m_nField11; }
    uint32_t GetMyInfoField12() const { return m_myInfo.m_nField12; }
    uint32_t GetMyInfoField13() const { return m_myInfo.m_nField13; }
    uint32_t GetMyInfoField14() const { return m_myInfo.m_nField14; }
    const char* GetMyInfoField15() const { return m_myInfo.m_szField15; }
    uint32_t GetMyInfoField16() const { return m_myInfo.m_nField16; }
    const char* GetMyInfoField17() const { return m_myInfo.m_szField17; }
    KSDateTime GetMyDateTimeGroup(KSDateTime& out) const {
        out = m_myInfo.m_date;
        return out;
    }

    ksplat::Lock m_cs;
    CKSRealUserInfo m_myInfo;
    std::vector<CKSGuildOnlineInfoEx> m_guildOnlineList;
};
