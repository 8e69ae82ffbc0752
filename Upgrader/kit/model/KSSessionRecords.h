// The records of the session domain: a general session's description, one
// session member and a member list, a session-request data block, one entry
// of a file transfer's event log and one file path.
#pragma once

#include "Upgrader/kit/model/KSUserInfo.h"

#include <vector>

// The largest whiteboard message.
constexpr uint32_t KS_WB_MESSAGE_MAX = 0x8000;

// Twelve fields. The two u64 values go whole, not split into words.
class CKSSessionInfo final : public kit::Record<CKSSessionInfo, 0x7369> { // "si"
public:
    uint32_t m_nType = 0; // 1 chat, 2 file upload, 3 file download, 4 whiteboard
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    uint32_t m_nField4 = 0; // a byte on the wire
    uint32_t m_nField5 = 0;
    uint32_t m_nField6 = 0;
    uint64_t m_nField7 = 0;
    uint64_t m_nField8 = 0;
    uint32_t m_nField9 = 0;
    uint32_t m_nField10 = 0;
    uint32_t m_nField11 = 0;
    uint32_t m_nField12 = 0;

    // Wire order follows member order, with field 4 narrowed to a byte.
    static auto Fields() {
        using C = CKSSessionInfo;
        return kit::fields(kit::u32(&C::m_nType), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::u8(&C::m_nField4), kit::u32(&C::m_nField5), kit::u32(&C::m_nField6),
                           kit::u64(&C::m_nField7), kit::u64(&C::m_nField8), kit::u32(&C::m_nField9),
                           kit::u32(&C::m_nField10), kit::u32(&C::m_nField11), kit::u32(&C::m_nField12));
    }
};

class CKSSessionMemberInfo final : public kit::Record<CKSSessionMemberInfo, 0x736D> { // "sm"
public:
    uint64_t m_nUserKey = 0;
    char m_szField2[32] = {};
    char m_szField3[64] = {};
    uint32_t m_nField4 = 0;
    uint32_t m_nField5 = 0;
    char m_szField6[32] = {};
    uint32_t m_nField7 = 0;
    // Written through kit::record. CKSAvatarFullInfo::Fields lists only constants, so its wire
    // form is fixed zeros whatever this member holds.
    CKSAvatarFullInfo m_avatar;

    static auto Fields() {
        using C = CKSSessionMemberInfo;
        return kit::fields(kit::u64(&C::m_nUserKey), kit::str(&C::m_szField2), kit::str(&C::m_szField3),
                           kit::u32(&C::m_nField4), kit::u32(&C::m_nField5), kit::str(&C::m_szField6),
                           kit::u32(&C::m_nField7), kit::record(&C::m_avatar));
    }
};

class CKSSessionMemberList final : public kit::Record<CKSSessionMemberList, 0x6D6C> { // "ml"
public:
    // Each entry goes out as a full CKSSessionMemberInfo record through kit::list.
    std::vector<CKSSessionMemberInfo> m_members;

    static auto Fields() { return kit::fields(kit::list(&CKSSessionMemberList::m_members)); }
};

class CKSRequestSessionData final : public kit::Record<CKSRequestSessionData, 0x7273> { // "rs"
public:
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    char m_szField3[32] = {};
    char m_szField4[32] = {};

    static auto Fields() {
        using C = CKSRequestSessionData;
        // Two u32 followed by two 32-byte strings, in member order.
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::str(&C::m_szField3),
                           kit::str(&C::m_szField4));
    }
};

class CKSFileEvent final : public kit::Record<CKSFileEvent, 0x6665> { // "fe"
public:
    uint32_t m_nField1 = 0;
    // A 256-byte text sent through kit::str between the first and third numbers.
    char m_szField2[256] = {};
    uint32_t m_nField3 = 0;
    uint32_t m_nField4 = 0;
    uint32_t m_nField5 = 0;
    uint32_t m_nField6 = 0; // a byte on the wire

    static auto Fields() {
        using C = CKSFileEvent;
        return kit::fields(kit::u32(&C::m_nField1), kit::str(&C::m_szField2), kit::u32(&C::m_nField3),
                           kit::u32(&C::m_nField4), kit::u32(&C::m_nField5), kit::u8(&C::m_nField6));
    }
};

class CKSFilePath final : public kit::Record<CKSFilePath, 0x6670> { // "fp"
public:
    // 260 bytes. Used by the file-upload parameter blocks and by CKSRequestSessionToOtherFunc.
    char m_szPath[260] = {};

    static auto Fields() { return kit::fields(kit::str(&CKSFilePath::m_szPath)); }
};
