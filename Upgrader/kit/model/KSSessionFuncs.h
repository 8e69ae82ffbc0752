// The requests that act on an open general session (its session key first):
// callbacks, closing, its description and members, the serving process,
// invitations; and the chat session's message.
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"
#include "Upgrader/kit/model/KSSessionRecords.h"

#include <vector>

class CKSGSRegisterCallbackFunc final : public kit::Func<CKSGSRegisterCallbackFunc, 0xC001> {
public:
    static constexpr char kClassName[] = "CKSGSRegisterCallbackFunc";
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;

    CKSGSRegisterCallbackFunc() = default;
    // The key goes to the Func base, while RequestFields lists only the two values.
    CKSGSRegisterCallbackFunc(uint32_t key, uint32_t value1, uint32_t value2)
        : Func(key), m_nValue1(value1), m_nValue2(value2) {}

    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSGSRegisterCallbackFunc::m_nValue1),
                           kit::u32(&CKSGSRegisterCallbackFunc::m_nValue2));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// Its byte travels on both sides: after the session key and after the
// result.
class CKSGSWantCloseFunc final : public kit::Func<CKSGSWantCloseFunc, 0xC002> {
public:
    static constexpr char kClassName[] = "CKSGSWantCloseFunc";
    uint32_t m_nValue = 0; // a byte on the wire

    CKSGSWantCloseFunc() = default;
    CKSGSWantCloseFunc(uint32_t key, uint32_t value) : Func(key), m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u8(&CKSGSWantCloseFunc::m_nValue)); }
    // The reply reuses the request's list, so the byte it brings overwrites m_nValue. After the
    // reply, m_nValue holds the returned byte, not the one sent.
    static auto ReplyFields() { return RequestFields(); }
};

class CKSGSGetSessionInfoFunc final : public kit::Func<CKSGSGetSessionInfoFunc, 0xC003> {
public:
    static constexpr char kClassName[] = "CKSGSGetSessionInfoFunc";
    CKSSessionInfo m_info;
    std::vector<CKSSessionMemberInfo> m_members;

    CKSGSGetSessionInfoFunc() = default;
    // Only the key is given. The reply fills the description record and then the member list.
    explicit CKSGSGetSessionInfoFunc(uint32_t key) : Func(key) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() {
        return kit::fields(kit::record(&CKSGSGetSessionInfoFunc::m_info),
                           kit::list(&CKSGSGetSessionInfoFunc::m_members));
    }
};

class CKSGSSetServingProcessIDFunc final : public kit::Func<CKSGSSetServingProcessIDFunc, 0xC004> {
public:
    static constexpr char kClassName[] = "CKSGSSetServingProcessIDFunc";
    uint32_t m_nProcessId = 0;

    CKSGSSetServingProcessIDFunc() = default;
    // The key goes to the base, and the process id is the single request field.
    CKSGSSetServingProcessIDFunc(uint32_t key, uint32_t processId) : Func(key), m_nProcessId(processId) {}

    static auto RequestFields() { return kit::fields(kit::u32(&CKSGSSetServingProcessIDFunc::m_nProcessId)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSGSGetMemberListFunc final : public kit::Func<CKSGSGetMemberListFunc, 0xC005> {
public:
    static constexpr char kClassName[] = "CKSGSGetMemberListFunc";
    std::vector<CKSSessionMemberInfo> m_members;

    CKSGSGetMemberListFunc() = default;
    // Only the key is given, and the reply fills m_members.
    explicit CKSGSGetMemberListFunc(uint32_t key) : Func(key) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::list(&CKSGSGetMemberListFunc::m_members)); }
};

class CKSGSInviteUserFunc final : public kit::Func<CKSGSInviteUserFunc, 0xC006> {
public:
    static constexpr char kClassName[] = "CKSGSInviteUserFunc";
    uint64_t m_nId = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;

    CKSGSInviteUserFunc() = default;
    CKSGSInviteUserFunc(uint32_t key, uint64_t id, uint32_t value2, uint32_t value3)
        : Func(key), m_nId(id), m_nValue2(value2), m_nValue3(value3) {}

    // The id goes out through kit::u64, followed by two u32 values. CKSGSInviteUserExFunc adds a
    // fourth value after these.
    static auto RequestFields() {
        using C = CKSGSInviteUserFunc;
        return kit::fields(kit::u64(&C::m_nId), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSGSGetInviteCandidateListFunc final : public kit::Func<CKSGSGetInviteCandidateListFunc, 0xC007> {
public:
    static constexpr char kClassName[] = "CKSGSGetInviteCandidateListFunc";
    std::vector<CKSFriendInfo> m_candidates;

    CKSGSGetInviteCandidateListFunc() = default;
    // Only the key is given, and the reply's CKSFriendInfo records fill m_candidates.
    explicit CKSGSGetInviteCandidateListFunc(uint32_t key) : Func(key) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() {
        return kit::fields(kit::list(&CKSGSGetInviteCandidateListFunc::m_candidates));
    }
};

// The second 64-bit value travels as two u32, low word first.
class CKSGSInviteUserExFunc final : public kit::Func<CKSGSInviteUserExFunc, 0xC008> {
public:
    static constexpr char kClassName[] = "CKSGSInviteUserExFunc";
    uint64_t m_nId = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;
    uint64_t m_nValue4 = 0;

    CKSGSInviteUserExFunc() = default;
    CKSGSInviteUserExFunc(uint32_t key, uint64_t id, uint32_t value2, uint32_t value3, uint64_t value4)
        : Func(key), m_nId(id), m_nValue2(value2), m_nValue3(value3), m_nValue4(value4) {}

    static auto RequestFields() {
        using C = CKSGSInviteUserExFunc;
        // m_nId goes through kit::u64 and m_nValue4 through kit::u64words. The two 64-bit members
        // are therefore written differently even though both are uint64_t.
        return kit::fields(kit::u64(&C::m_nId), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3),
                           kit::u64words(&C::m_nValue4));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCSSendChatMessageFunc final : public kit::Func<CKSCSSendChatMessageFunc, 0xC101> {
public:
    static constexpr char kClassName[] = "CKSCSSendChatMessageFunc";
    CKSChatMessage m_message;

    CKSCSSendChatMessageFunc() = default;
    // The base takes the key first, then the message record is assigned in the body. The reply
    // carries no fields.
    CKSCSSendChatMessageFunc(uint32_t key, const CKSChatMessage& message) : Func(key) { m_message = message; }

    static auto RequestFields() { return kit::fields(kit::record(&CKSCSSendChatMessageFunc::m_message)); }
    static auto ReplyFields() { return kit::fields(); }
};
