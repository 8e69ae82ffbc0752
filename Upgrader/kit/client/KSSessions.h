// The client side of an open general session: its key, a cached copy of its
// description and the session-scoped calls; one subclass per session type.
// No object holds a lock: the calls are meant for one thread at a time.
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"
#include "Upgrader/kit/model/KSSessionRecords.h"
#include "Upgrader/kit/model/KSUserInfo.h"

#include <cstdint>
#include <utility>
#include <vector>

// Fields 8, 9 and 10 of a session's description.
struct KSSessionInfoBlock {
    uint64_t nField8;
    uint32_t nField9;
    uint32_t nField10;
};
static_assert(sizeof(KSSessionInfoBlock) == 16);

constexpr uint32_t KS_DOWNLOAD_DIR_SIZE = 260;

class CKSGSGeneralSession {
public:
    explicit CKSGSGeneralSession(uint32_t type) { m_sessionInfo.m_nType = type; }
    virtual ~CKSGSGeneralSession() = default;

    uint32_t GetSessionKey() const { return m_nSessionKey; }
    void SetSessionKey(uint32_t key) { m_nSessionKey = key; }
    uint32_t GetType() const { return m_sessionInfo.m_nType; }

    // These return what the call gave.
    uint32_t RegisterCallback(uint32_t value1, uint32_t value2);
    uint32_t WantClose();
    uint32_t InviteUser(uint64_t id, uint32_t value2, uint32_t value3);
    uint32_t InviteUserEx(uint64_t id, uint32_t value2, uint32_t value3, uint64_t value4);

    // With key 0 the cached description is cleared (its type too) and the
    // result is 1. Otherwise 1 and the cache refreshed when the call gave
    // nonzero, else 0 and the cache kept.
    uint32_t GetSessionInfo();
    // Each refreshes the cache as above, then reads the cache, so a failed
    // call gives what the cache held before.
    std::pair<uint32_t, uint32_t> GetSessionInfoPair();
    uint8_t GetSessionInfoByte();
    uint32_t GetSessionInfoLast();
    KSSessionInfoBlock GetSessionInfoBlock();

    // 1 and `out` replaced by the reply's list when the call gave nonzero,
    // else 0 and `out` untouched.
    uint32_t GetMemberList(std::vector<CKSSessionMemberInfo>& out);
    uint32_t GetInviteCandidateList(std::vector<CKSFriendInfo>& out);
    // The other party of a two-member session: the member whose key is not
    // the own user's (the first when neither is). Any other member count, a
    // failed call or no client state leave `out` default.
    CKSSessionMemberInfo& GetOtherMember(CKSSessionMemberInfo& out);

    // The session's display name, kept in m_szDisplayName and returned: the
    // own name (from the virtual-user list for a virtual user's session), or
    // the other party's name in a two-member session (the Korean word for
    // "none" for any other member count); with the flag, "name@game" when the
    // game's short name can be had, else the previous display name.
    const char* BuildMyDisplayName(uint32_t withGame);
    const char* BuildMemberDisplayName(uint32_t withGame);

    uint32_t m_nReserved = 0;
    // Used by the display-name builders.
    uint32_t m_bMyNameResolved = 0;
    char m_szDisplayName[256] = {};
    char m_szMyName[32] = {};
    char m_szOtherName[32] = {};
    uint32_t m_nSessionKey = 0;
    CKSSessionInfo m_sessionInfo;

private:
    uint32_t RefreshSessionInfo();
    void AppendGameName(const char* name);
};

class CKSCSChatSession : public CKSGSGeneralSession {
public:
    CKSCSChatSession() : CKSGSGeneralSession(1) {}

    uint32_t SendChatMessage(const CKSChatMessage& message);
};

class CKSFUSFileUploadSession : public CKSGSGeneralSession {
public:
    CKSFUSFileUploadSession() : CKSGSGeneralSession(2) {}

    // What the call gave.
    uint32_t SendFile(const char* path);
    // The transfer commands 1, 2 and 3 with their argument.
    uint32_t ControlUpload1(uint32_t argument);
    uint32_t ControlUpload2(uint32_t argument);
    uint32_t ControlUpload3(uint32_t argument);
    // As GetMemberList.
    uint32_t GetFileEvent(std::vector<CKSFileEvent>& out);
};

class CKSFDSFileDownloadSession : public CKSGSGeneralSession {
public:
    CKSFDSFileDownloadSession() : CKSGSGeneralSession(3) {}

    uint32_t ControlDownload1(uint32_t argument);
    uint32_t ControlDownload2(uint32_t argument);
    uint32_t ControlDownload3(uint32_t argument);
    uint32_t GetFileEvent(std::vector<CKSFileEvent>& out);
    // 1 and the reply's directory in `directory` (KS_DOWNLOAD_DIR_SIZE bytes,
    // always terminated) when the call gave nonzero, else 0 and the buffer
    // untouched.
    uint32_t GetDownloadDir(char* directory);
    uint32_t SetDownloadDir(const char* directory);
};

class CKSWSWBSession : public CKSGSGeneralSession {
public:
    CKSWSWBSession() : CKSGSGeneralSession(4) {}

    uint32_t SendWBMessage(uint32_t value, const void* data, uint32_t length);
    // The reply's key when the call gave nonzero, else 0.
    uint32_t GetAssocSerialKey();
};
