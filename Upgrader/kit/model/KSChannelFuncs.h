// The channel requests: creating and joining a channel, and the requests on
// a channel the client is in (CKSCH...), which carry the channel key as
// their request parameter.
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"

#include <vector>

// Both field lists are empty, so no member of this class goes on the wire.
class CKSCreateChannelFunc final : public kit::Func<CKSCreateChannelFunc, 0xA010> {
public:
    static constexpr char kClassName[] = "CKSCreateChannelFunc";
    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSJoinChannelFunc final : public kit::Func<CKSJoinChannelFunc, 0xA011> {
public:
    static constexpr char kClassName[] = "CKSJoinChannelFunc";
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    CKSFixedString<1024> m_strText1;
    CKSFixedString<256> m_strText2;
    uint16_t m_wValue = 0;
    CKSClientChannelInfo m_channelInfo;
    CKSChannelMemberInfo m_member;
    // Defaults to 1 when the caller does not set it.
    uint32_t m_nFlag = 1; // a byte on the wire
    uint32_t m_nReply1 = 0;
    uint32_t m_nReply2 = 0;

    // The request side sends both counters, both texts, the u16, the two records and the flag.
    static auto RequestFields() {
        using C = CKSJoinChannelFunc;
        return kit::fields(kit::u32(&C::m_nValue1), kit::u32(&C::m_nValue2), kit::fixed(&C::m_strText1),
                           kit::fixed(&C::m_strText2), kit::u16(&C::m_wValue), kit::record(&C::m_channelInfo),
                           kit::record(&C::m_member), kit::u8(&C::m_nFlag));
    }
    // The reply side brings back only the two reply words; the request members stay as the caller
    // set them.
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSJoinChannelFunc::m_nReply1),
                           kit::u32(&CKSJoinChannelFunc::m_nReply2));
    }
};

// Both field lists are empty: the channel key given to the base is the whole of this request.
class CKSCHCloseFunc final : public kit::Func<CKSCHCloseFunc, 0xD001> {
public:
    static constexpr char kClassName[] = "CKSCHCloseFunc";

    CKSCHCloseFunc() = default;
    explicit CKSCHCloseFunc(uint32_t channelKey) : Func(channelKey) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(); }
};

// The request sends nothing beyond the channel key; the reply fills m_channelInfo as a nested
// record.
class CKSCHGetChannelInfoFunc final : public kit::Func<CKSCHGetChannelInfoFunc, 0xD002> {
public:
    static constexpr char kClassName[] = "CKSCHGetChannelInfoFunc";
    CKSClientChannelInfo m_channelInfo;

    CKSCHGetChannelInfoFunc() = default;
    explicit CKSCHGetChannelInfoFunc(uint32_t channelKey) : Func(channelKey) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::record(&CKSCHGetChannelInfoFunc::m_channelInfo)); }
};

// The constructor keeps its own copy of the channel info, which becomes the request record; the
// reply has no fields, so only the result comes back.
class CKSCHChangeChannelInfoFunc final : public kit::Func<CKSCHChangeChannelInfoFunc, 0xD003> {
public:
    static constexpr char kClassName[] = "CKSCHChangeChannelInfoFunc";
    CKSClientChannelInfo m_channelInfo;

    CKSCHChangeChannelInfoFunc() = default;
    CKSCHChangeChannelInfoFunc(uint32_t channelKey, const CKSClientChannelInfo& channelInfo)
        : Func(channelKey), m_channelInfo(channelInfo) {}

    static auto RequestFields() {
        return kit::fields(kit::record(&CKSCHChangeChannelInfoFunc::m_channelInfo));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// The reply brings back a list of member records. A list whose elements the frame's read budget
// cannot pay for leaves the frame over budget, and Call then returns 0.
class CKSCHGetMemberInfoListFunc final : public kit::Func<CKSCHGetMemberInfoListFunc, 0xD004> {
public:
    static constexpr char kClassName[] = "CKSCHGetMemberInfoListFunc";
    std::vector<CKSChannelMemberInfo> m_members;

    CKSCHGetMemberInfoListFunc() = default;
    explicit CKSCHGetMemberInfoListFunc(uint32_t channelKey) : Func(channelKey) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::list(&CKSCHGetMemberInfoListFunc::m_members)); }
};

class CKSCHChangeMyInfoFunc final : public kit::Func<CKSCHChangeMyInfoFunc, 0xD005> {
public:
    static constexpr char kClassName[] = "CKSCHChangeMyInfoFunc";
    CKSChannelMemberInfo m_member;

    CKSCHChangeMyInfoFunc() = default;
    // This constructor leaves m_member default-constructed, so that is what the request sends.
    explicit CKSCHChangeMyInfoFunc(uint32_t channelKey) : Func(channelKey) {}
    CKSCHChangeMyInfoFunc(uint32_t channelKey, const CKSChannelMemberInfo& member)
        : Func(channelKey), m_member(member) {}

    static auto RequestFields() { return kit::fields(kit::record(&CKSCHChangeMyInfoFunc::m_member)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCHInviteUserFunc final : public kit::Func<CKSCHInviteUserFunc, 0xD006> {
public:
    static constexpr char kClassName[] = "CKSCHInviteUserFunc";
    CKSFixedString<1024> m_strText1;
    CKSFixedString<2048> m_strText2;

    CKSCHInviteUserFunc() = default;
    // A null text leaves its string empty.
    CKSCHInviteUserFunc(uint32_t channelKey, const char* text1, const char* text2) : Func(channelKey) {
        m_strText1 = text1;
        m_strText2 = text2;
    }

    // The two fixed-size texts go out in the order listed here.
    static auto RequestFields() {
        return kit::fields(kit::fixed(&CKSCHInviteUserFunc::m_strText1),
                           kit::fixed(&CKSCHInviteUserFunc::m_strText2));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCHBanUserFunc final : public kit::Func<CKSCHBanUserFunc, 0xD007> {
public:
    static constexpr char kClassName[] = "CKSCHBanUserFunc";
    uint32_t m_nValue = 0;

    CKSCHBanUserFunc() = default;
    CKSCHBanUserFunc(uint32_t channelKey, uint32_t value) : Func(channelKey), m_nValue(value) {}

    // The single u32 value is the only field of the request; the reply has none.
    static auto RequestFields() { return kit::fields(kit::u32(&CKSCHBanUserFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCHSendChannelMessageFunc final : public kit::Func<CKSCHSendChannelMessageFunc, 0xD008> {
public:
    static constexpr char kClassName[] = "CKSCHSendChannelMessageFunc";
    CKSChannelMessage m_message;

    CKSCHSendChannelMessageFunc() = default;
    explicit CKSCHSendChannelMessageFunc(uint32_t channelKey) : Func(channelKey) {}
    // The message is copied into the object and goes out as the request's one record.
    CKSCHSendChannelMessageFunc(uint32_t channelKey, const CKSChannelMessage& message)
        : Func(channelKey), m_message(message) {}

    static auto RequestFields() { return kit::fields(kit::record(&CKSCHSendChannelMessageFunc::m_message)); }
    static auto ReplyFields() { return kit::fields(); }
};
