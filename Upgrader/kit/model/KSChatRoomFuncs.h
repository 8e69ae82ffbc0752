// The chat-room requests: creating and joining a room, and the requests on
// a room the client is in (CKSCR...), which carry the room key as their
// request parameter.
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"

#include <algorithm>
#include <vector>

// What the requests that create or join a room send first: the room, the
// own member, a text and a number.
template <class D, uint32_t Code, class Room> class KSChatRoomEntryFunc : public kit::Func<D, Code> {
public:
    // Each derived constructor sets only the room fields its request takes. The rest keep their
    // defaults but are still sent, because EntryFields lists the whole record.
    Room m_roomInfo;
    // No constructor in these requests sets m_member, so every request they build sends a default
    // member record.
    CKSChatRoomMemberInfo m_member;
    char m_szText[32] = {};
    // Sent as a u16 after the text.
    uint16_t m_wValue = 0;

protected:
    // Protected so that only the derived requests use it. The two Ex requests append their own
    // m_nValue after these four fields; the others send the four alone.
    static auto EntryFields() {
        using C = KSChatRoomEntryFunc;
        return kit::fields(kit::record(&C::m_roomInfo), kit::record(&C::m_member), kit::str(&C::m_szText),
                           kit::u16(&C::m_wValue));
    }
};

class CKSCreateChatRoomFunc final
    : public KSChatRoomEntryFunc<CKSCreateChatRoomFunc, 0xA006, CKSChatRoomInfo> {
public:
    static constexpr char kClassName[] = "CKSCreateChatRoomFunc";

    CKSCreateChatRoomFunc() = default;
    // Each fieldN argument goes to the room info member of the same number. m_nField3 is not set
    // and stays default.
    CKSCreateChatRoomFunc(uint32_t field1, uint32_t field2, const char* field4, const char* field5,
                          uint32_t field6, uint32_t field7, uint32_t field8, const char* field9,
                          const char* text, uint16_t value) {
        m_roomInfo.m_nField1 = field1;
        m_roomInfo.m_nField2 = field2;
        kit::CopyText(m_roomInfo.m_szField4, field4);
        kit::CopyText(m_roomInfo.m_szField5, field5);
        m_roomInfo.m_nField6 = field6;
        m_roomInfo.m_nField7 = field7;
        m_roomInfo.m_nField8 = field8;
        kit::CopyText(m_roomInfo.m_szField9, field9);
        kit::CopyText(m_szText, text);
        m_wValue = value;
    }

    static auto RequestFields() { return EntryFields(); }
    // The reply carries no data for this request.
    static auto ReplyFields() { return kit::fields(); }
};

class CKSJoinToChatRoomFunc final
    : public KSChatRoomEntryFunc<CKSJoinToChatRoomFunc, 0xA007, CKSChatRoomInfo> {
public:
    static constexpr char kClassName[] = "CKSJoinToChatRoomFunc";
    // Read back from the reply's two u32 fields, in this order.
    uint32_t m_nReply1 = 0;
    uint32_t m_nReply2 = 0;

    CKSJoinToChatRoomFunc() = default;
    // Sets only fields 2, 3 and 9 of the room, plus the text and the value.
    CKSJoinToChatRoomFunc(uint32_t field2, uint32_t field3, const char* field9, const char* text,
                          uint16_t value) {
        m_roomInfo.m_nField2 = field2;
        m_roomInfo.m_nField3 = field3;
        kit::CopyText(m_roomInfo.m_szField9, field9);
        kit::CopyText(m_szText, text);
        m_wValue = value;
    }

    static auto RequestFields() { return EntryFields(); }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSJoinToChatRoomFunc::m_nReply1),
                           kit::u32(&CKSJoinToChatRoomFunc::m_nReply2));
    }
};

class CKSCreateChatRoomExFunc final
    : public KSChatRoomEntryFunc<CKSCreateChatRoomExFunc, 0xA009, CKSChatRoomInfoEx> {
public:
    static constexpr char kClassName[] = "CKSCreateChatRoomExFunc";
    // A default-constructed request sends 1. The full constructor replaces it with requestValue,
    // which goes on the wire after the entry fields.
    uint32_t m_nValue = 1;

    CKSCreateChatRoomExFunc() = default;
    CKSCreateChatRoomExFunc(uint32_t field1, uint32_t roomKeyLow, uint32_t roomKeyHigh, const char* field5,
                            const char* field6, uint32_t field7, uint32_t field8, uint32_t field9,
                            const char* field10, const char* text, uint16_t value, uint32_t requestValue)
        : m_nValue(requestValue) {
        m_roomInfo.m_nField1 = field1;
        // The high half is widened before the shift so it lands in bits 32-63; shifting a 32-bit
        // value by 32 would be undefined. For example, low 0x5 and high 0x2 give
        // 0x0000000200000005.
        m_roomInfo.m_nRoomKey = static_cast<uint64_t>(roomKeyHigh) << 32 | roomKeyLow;
        kit::CopyText(m_roomInfo.m_szField5, field5);
        kit::CopyText(m_roomInfo.m_szField6, field6);
        m_roomInfo.m_nField7 = field7;
        m_roomInfo.m_nField8 = field8;
        m_roomInfo.m_nField9 = field9;
        kit::CopyText(m_roomInfo.m_szField10, field10);
        kit::CopyText(m_szText, text);
        m_wValue = value;
    }

    static auto RequestFields() {
        return kit::fields(EntryFields(), kit::u32(&CKSCreateChatRoomExFunc::m_nValue));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSJoinToChatRoomExFunc final
    : public KSChatRoomEntryFunc<CKSJoinToChatRoomExFunc, 0xA00A, CKSChatRoomInfoEx> {
public:
    static constexpr char kClassName[] = "CKSJoinToChatRoomExFunc";
    uint32_t m_nValue = 1;
    uint32_t m_nReply1 = 0;
    uint32_t m_nReply2 = 0;

    CKSJoinToChatRoomExFunc() = default;
    // The room key is rebuilt from its halves as in CKSCreateChatRoomExFunc. The argument order
    // differs from the order of the assignments, which is harmless because each assignment sets a
    // separate member.
    CKSJoinToChatRoomExFunc(uint32_t roomKeyLow, uint32_t roomKeyHigh, uint32_t field3, const char* field10,
                            const char* text, uint16_t value, uint32_t field9, uint32_t requestValue)
        : m_nValue(requestValue) {
        m_roomInfo.m_nRoomKey = static_cast<uint64_t>(roomKeyHigh) << 32 | roomKeyLow;
        m_roomInfo.m_nField3 = field3;
        kit::CopyText(m_roomInfo.m_szField10, field10);
        kit::CopyText(m_szText, text);
        m_wValue = value;
        m_roomInfo.m_nField9 = field9;
    }

    static auto RequestFields() {
        using C = CKSJoinToChatRoomExFunc;
        return kit::fields(EntryFields(), kit::u32(&C::m_nValue));
    }
    static auto ReplyFields() {
        using C = CKSJoinToChatRoomExFunc;
        return kit::fields(kit::u32(&C::m_nReply1), kit::u32(&C::m_nReply2));
    }
};

// Func(roomKey) carries the room key; the request body is just the two values.
class CKSCRRegisterCallbackFunc final : public kit::Func<CKSCRRegisterCallbackFunc, 0xB001> {
public:
    static constexpr char kClassName[] = "CKSCRRegisterCallbackFunc";
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;

    CKSCRRegisterCallbackFunc() = default;
    CKSCRRegisterCallbackFunc(uint32_t roomKey, uint32_t value1, uint32_t value2)
        : Func(roomKey), m_nValue1(value1), m_nValue2(value2) {}

    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSCRRegisterCallbackFunc::m_nValue1),
                           kit::u32(&CKSCRRegisterCallbackFunc::m_nValue2));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCRCloseFunc final : public kit::Func<CKSCRCloseFunc, 0xB002> {
public:
    static constexpr char kClassName[] = "CKSCRCloseFunc";

    CKSCRCloseFunc() = default;
    // Only the room key goes out, and nothing comes back.
    explicit CKSCRCloseFunc(uint32_t roomKey) : Func(roomKey) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCRGetRoomInfoFunc final : public kit::Func<CKSCRGetRoomInfoFunc, 0xB003> {
public:
    static constexpr char kClassName[] = "CKSCRGetRoomInfoFunc";
    // Filled from the reply record.
    CKSChatRoomInfo m_roomInfo;

    CKSCRGetRoomInfoFunc() = default;
    explicit CKSCRGetRoomInfoFunc(uint32_t roomKey) : Func(roomKey) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::record(&CKSCRGetRoomInfoFunc::m_roomInfo)); }
};

// Each optional field travels when its bit is set in the mask; the reader
// takes exactly the fields whose bits it read.
class CKSCRChangeRoomInfoFunc final : public kit::Func<CKSCRChangeRoomInfoFunc, 0xB004> {
public:
    static constexpr char kClassName[] = "CKSCRChangeRoomInfoFunc";
    // There is one bit per optional field, and the bits are independent. Any subset may be sent,
    // including none, which sends the mask alone.
    static constexpr uint32_t kHasText1024 = 0x1, kHasValue2 = 0x2, kHasValue4 = 0x4, kHasValue8 = 0x8,
                              kHasValue10 = 0x10, kHasText64 = 0x20;
    uint32_t m_nMask = 0;
    char m_szText1024[1024] = {};
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue4 = 0;
    uint32_t m_nValue8 = 0;
    uint64_t m_nValue10 = 0;
    char m_szText64[64] = {};

    CKSCRChangeRoomInfoFunc() = default;
    // Each non-null argument is taken and sets its bit; the 64-byte text
    // comes before the u64 here, after it on the wire.
    CKSCRChangeRoomInfoFunc(uint32_t roomKey, const char* text1024, const uint32_t* value2,
                            const uint32_t* value4, const uint32_t* value8, const char* text64,
                            const uint64_t* value10)
        : Func(roomKey) {
        // A null pointer leaves both the field and its bit clear. For example, passing only value2
        // and text64 gives mask 0x22, and the request carries the mask, m_nValue2 and then
        // m_szText64.
        if (text1024 != nullptr) {
            kit::CopyText(m_szText1024, text1024);
            m_nMask |= kHasText1024;
        }
        // Take deduces T from both the pointer and the member, so value10 must point to a uint64_t
        // and value2, value4 and value8 to uint32_t.
        Take(value2, m_nValue2, kHasValue2);
        Take(value4, m_nValue4, kHasValue4);
        Take(value8, m_nValue8, kHasValue8);
        if (text64 != nullptr) {
            kit::CopyText(m_szText64, text64);
            m_nMask |= kHasText64;
        }
        Take(value10, m_nValue10, kHasValue10);
    }

    static auto RequestFields() {
        using C = CKSCRChangeRoomInfoFunc;
        // The optional fields follow in ascending bit order, which puts m_nValue10 (0x10) before
        // m_szText64 (0x20).
        return kit::fields(kit::u32(&C::m_nMask),
                           kit::ifBits(&C::m_nMask, kHasText1024, kit::str(&C::m_szText1024)),
                           kit::ifBits(&C::m_nMask, kHasValue2, kit::u32(&C::m_nValue2)),
                           kit::ifBits(&C::m_nMask, kHasValue4, kit::u32(&C::m_nValue4)),
                           kit::ifBits(&C::m_nMask, kHasValue8, kit::u32(&C::m_nValue8)),
                           kit::ifBits(&C::m_nMask, kHasValue10, kit::u64(&C::m_nValue10)),
                           kit::ifBits(&C::m_nMask, kHasText64, kit::str(&C::m_szText64)));
    }
    static auto ReplyFields() { return kit::fields(); }

private:
    // Copies *value and sets the bit only when value is non-null. Otherwise the member and the
    // mask keep what they held.
    template <class T> void Take(const T* value, T& member, uint32_t bit) {
        if (value != nullptr) {
            member = *value;
            m_nMask |= bit;
        }
    }
};

class CKSCRChangeMyInfoFunc final : public kit::Func<CKSCRChangeMyInfoFunc, 0xB005> {
public:
    static constexpr char kClassName[] = "CKSCRChangeMyInfoFunc";
    CKSChatRoomMemberInfo m_member;

    CKSCRChangeMyInfoFunc() = default;
    // The member record is the whole request body.
    CKSCRChangeMyInfoFunc(uint32_t roomKey, const CKSChatRoomMemberInfo& member) : Func(roomKey) {
        m_member = member;
    }

    static auto RequestFields() { return kit::fields(kit::record(&CKSCRChangeMyInfoFunc::m_member)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCRGetMemberListFunc final : public kit::Func<CKSCRGetMemberListFunc, 0xB006> {
public:
    static constexpr char kClassName[] = "CKSCRGetMemberListFunc";
    std::vector<CKSChatRoomMemberInfo> m_members;

    CKSCRGetMemberListFunc() = default;
    explicit CKSCRGetMemberListFunc(uint32_t roomKey) : Func(roomKey) {}

    static auto RequestFields() { return kit::fields(); }
    // The reply list is written into m_members.
    static auto ReplyFields() { return kit::fields(kit::list(&CKSCRGetMemberListFunc::m_members)); }
};

class CKSCRInviteUserFunc final : public kit::Func<CKSCRInviteUserFunc, 0xB007> {
public:
    static constexpr char kClassName[] = "CKSCRInviteUserFunc";
    char m_szText1[1024] = {};
    char m_szText2[1024] = {};

    CKSCRInviteUserFunc() = default;
    // Both texts are sent as kit::str fields, text1 first.
    CKSCRInviteUserFunc(uint32_t roomKey, const char* text1, const char* text2) : Func(roomKey) {
        kit::CopyText(m_szText1, text1);
        kit::CopyText(m_szText2, text2);
    }

    static auto RequestFields() {
        return kit::fields(kit::str(&CKSCRInviteUserFunc::m_szText1),
                           kit::str(&CKSCRInviteUserFunc::m_szText2));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCRBanUserFunc final : public kit::Func<CKSCRBanUserFunc, 0xB008> {
public:
    static constexpr char kClassName[] = "CKSCRBanUserFunc";
    uint64_t m_nUserKey = 0;

    CKSCRBanUserFunc() = default;
    // Composes the 64-bit user key with the high half over the low half, as the Ex room requests
    // do.
    CKSCRBanUserFunc(uint32_t roomKey, uint32_t userKeyLow, uint32_t userKeyHigh)
        : Func(roomKey), m_nUserKey(static_cast<uint64_t>(userKeyHigh) << 32 | userKeyLow) {}

    static auto RequestFields() { return kit::fields(kit::u64(&CKSCRBanUserFunc::m_nUserKey)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCRSendChatMessageFunc final : public kit::Func<CKSCRSendChatMessageFunc, 0xB009> {
public:
    static constexpr char kClassName[] = "CKSCRSendChatMessageFunc";
    // Defaults to ten zeros and is sent as a fixed array before the message.
    uint64_t m_anValue[10] = {};
    CKSChatMessage m_message;

    CKSCRSendChatMessageFunc() = default;
    // A null `values` sends ten zeros.
    CKSCRSendChatMessageFunc(uint32_t roomKey, const uint64_t* values, const CKSChatMessage& message)
        : Func(roomKey) {
        // When values is non-null, exactly ten elements are read from it, so the caller must
        // supply at least ten.
        if (values != nullptr)
            std::copy(values, values + 10, m_anValue);
        m_message = message;
    }

    static auto RequestFields() {
        return kit::fields(kit::array(&CKSCRSendChatMessageFunc::m_anValue),
                           kit::record(&CKSCRSendChatMessageFunc::m_message));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCRGetMemberInfoFunc final : public kit::Func<CKSCRGetMemberInfoFunc, 0xB00A> {
public:
    static constexpr char kClassName[] = "CKSCRGetMemberInfoFunc";
    uint32_t m_nValue = 0;
    CKSChatRoomMemberInfo m_member;

    CKSCRGetMemberInfoFunc() = default;
    // m_nValue is the only request field besides the room key; the reply fills m_member.
    CKSCRGetMemberInfoFunc(uint32_t roomKey, uint32_t value) : Func(roomKey), m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u32(&CKSCRGetMemberInfoFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(kit::record(&CKSCRGetMemberInfoFunc::m_member)); }
};

class CKSCRGetRoomInfoExFunc final : public kit::Func<CKSCRGetRoomInfoExFunc, 0xB00B> {
public:
    static constexpr char kClassName[] = "CKSCRGetRoomInfoExFunc";
    // Same as CKSCRGetRoomInfoFunc, except the reply is the richer CKSChatRoomInfoEx.
    CKSChatRoomInfoEx m_roomInfo;

    CKSCRGetRoomInfoExFunc() = default;
    explicit CKSCRGetRoomInfoExFunc(uint32_t roomKey) : Func(roomKey) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::record(&CKSCRGetRoomInfoExFunc::m_roomInfo)); }
};
