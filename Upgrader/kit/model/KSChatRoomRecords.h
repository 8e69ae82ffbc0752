// The chat-room and channel records. The chat-room family (room info, its
// richer successor, members, the member list and a chat line) keeps its
// texts in char arrays; the channel family (channel info with the client's
// subclass, members, the member list and a channel message) keeps them in
// fixed strings and assigns member by member, without the wire copy. The
// two families describe the same things and convert into each other.
#pragma once

#include "Upgrader/kit/model/KSFriendRecords.h"
#include "Upgrader/kit/model/KSGuildRecords.h"
#include "Upgrader/kit/model/KSUserInfo.h"

#include <vector>

class CKSChatRoomInfoEx;
class CKSChannelMemberInfo;
class CKSChannelMessage;
class CKSClientChannelInfo;

class CKSChatMessage final : public kit::Record<CKSChatMessage, 0x636D> { // "cm"
public:
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    CKSAvatarItemInfo m_avatar;
    char m_szName[64] = {}; // a name, or one of the markers "_NOTICE_" and "_SYSTEM_"
    char m_szField5[256] = {};
    char m_szField6[256] = {};
    char m_szField7[1024] = {};
    uint32_t m_nField8 = 0;

    CKSChatMessage() = default;
    // A channel message as a chat line: a notice or a system message is
    // named by its marker; `value` becomes field 1.
    CKSChatMessage(const CKSChannelMessage& message, uint32_t value);

    static auto Fields() {
        using C = CKSChatMessage;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::record(&C::m_avatar),
                           kit::str(&C::m_szName), kit::str(&C::m_szField5), kit::str(&C::m_szField6),
                           kit::str(&C::m_szField7), kit::u32(&C::m_nField8));
    }
};

class CKSChatRoomInfo final : public kit::Record<CKSChatRoomInfo, 0x7269> { // "ri"
public:
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    uint32_t m_nGameCode = 0; // never travels
    char m_szField4[64] = {};
    char m_szField5[1024] = {};
    uint32_t m_nField6 = 0;
    uint32_t m_nField7 = 0;
    uint32_t m_nField8 = 0;
    char m_szField9[64] = {};
    uint64_t m_nField10 = 0;
    char m_aszText[5][64] = {}; // the numbered texts 1 to 5
    uint32_t m_nField11 = 0;    // fields 11 and 12 travel before the numbered texts
    uint32_t m_nField12 = 0;

    // The reduction of the richer room info: its texts' indices 1 to 5 name
    // the numbered texts; a text no element names keeps its value. The
    // header stays.
    CKSChatRoomInfo& operator=(const CKSChatRoomInfoEx& source);

    static auto Fields() {
        using C = CKSChatRoomInfo;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::str(&C::m_szField4), kit::str(&C::m_szField5), kit::u32(&C::m_nField6),
                           kit::u32(&C::m_nField7), kit::u32(&C::m_nField8), kit::str(&C::m_szField9),
                           kit::u64(&C::m_nField10), kit::u32(&C::m_nField11), kit::u32(&C::m_nField12),
                           kit::strArray(&C::m_aszText));
    }
};

class CKSChatRoomInfoEx final : public kit::Record<CKSChatRoomInfoEx, 0x7265> { // "re"
public:
    uint32_t m_nField1 = 0;
    uint64_t m_nRoomKey = 0;
    uint32_t m_nField3 = 0;
    uint32_t m_nGameCode = 0;
    char m_szField5[64] = {};
    char m_szField6[1024] = {};
    uint32_t m_nField7 = 0;
    uint32_t m_nField8 = 0;
    uint32_t m_nField9 = 0;
    char m_szField10[64] = {};
    uint64_t m_nField11 = 0;
    std::vector<CKSGuildMemberLevelInfo> m_texts; // u8 index and text: the room info's numbered texts
    uint32_t m_nField12 = 0;                      // fields 12 and 13 travel before the list
    uint32_t m_nField13 = 0;

    CKSChatRoomInfoEx() = default;
    // FillChatRoomInfoEx into a fresh room info, or into this one (its field
    // 7, texts and header stay).
    explicit CKSChatRoomInfoEx(const CKSClientChannelInfo& channel);
    CKSChatRoomInfoEx& operator=(const CKSClientChannelInfo& channel);

    static auto Fields() {
        using C = CKSChatRoomInfoEx;
        return kit::fields(kit::u32(&C::m_nField1), kit::u64(&C::m_nRoomKey), kit::u32(&C::m_nField3),
                           kit::u32(&C::m_nGameCode), kit::str(&C::m_szField5), kit::str(&C::m_szField6),
                           kit::u32(&C::m_nField7), kit::u32(&C::m_nField8), kit::u32(&C::m_nField9),
                           kit::str(&C::m_szField10), kit::u64(&C::m_nField11), kit::u32(&C::m_nField12),
                           kit::u32(&C::m_nField13), kit::list(&C::m_texts));
    }
};

// A room member: a full user record (without its own last block) and seven
// fields of its own.
class CKSChatRoomMemberInfo final : public kit::Extends<CKSChatRoomMemberInfo, CKSRealUserInfo> {
public:
    char m_szField28[32] = {};
    uint32_t m_nField29 = 0;
    uint32_t m_nField30 = 0;
    uint32_t m_nField31 = 0;
    char m_szField32[64] = {};
    uint32_t m_nField33 = 0;
    uint32_t m_nField34 = 0;

    CKSChatRoomMemberInfo() = default;
    // A channel member as a room member; `value` becomes field 29.
    CKSChatRoomMemberInfo(const CKSChannelMemberInfo& member, uint32_t value);

    static auto Fields() {
        using C = CKSChatRoomMemberInfo;
        return kit::fields(kit::str(&C::m_szField28), kit::u32(&C::m_nField29), kit::u32(&C::m_nField30),
                           kit::u32(&C::m_nField31), kit::str(&C::m_szField32), kit::u32(&C::m_nField33),
                           kit::u32(&C::m_nField34));
    }
};

class CKSChatRoomMemberList final : public kit::Record<CKSChatRoomMemberList, 0x6D61> { // "ma"
public:
    std::vector<CKSChatRoomMemberInfo> m_members;

    static auto Fields() { return kit::fields(kit::list(&CKSChatRoomMemberList::m_members)); }
};

class CKSChannelInfo : public kit::Record<CKSChannelInfo, 0x6869> { // "hi"
public:
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    uint32_t m_nGameCode = 0;
    uint32_t m_nField5 = 0;
    CKSFixedString<1024> m_strField6;
    CKSFixedString<64> m_strField7;
    uint32_t m_nField8 = 0;
    uint32_t m_nField9 = 0;
    uint32_t m_nField10 = 0;
    uint32_t m_nField11 = 0;
    uint32_t m_nRoomKeyLow = 0;
    CKSFixedString<64> m_strField13;

    CKSChannelInfo() = default;
    CKSChannelInfo(const CKSChannelInfo&) = default;
    // Member by member; the header stays.
    CKSChannelInfo& operator=(const CKSChannelInfo& source) {
        m_nField1 = source.m_nField1;
        m_nField2 = source.m_nField2;
        m_nField3 = source.m_nField3;
        m_nGameCode = source.m_nGameCode;
        m_nField5 = source.m_nField5;
        m_strField6 = source.m_strField6;
        m_strField7 = source.m_strField7;
        m_nField8 = source.m_nField8;
        m_nField9 = source.m_nField9;
        m_nField10 = source.m_nField10;
        m_nField11 = source.m_nField11;
        m_nRoomKeyLow = source.m_nRoomKeyLow;
        m_strField13 = source.m_strField13;
        return *this;
    }

    static auto Fields() {
        using C = CKSChannelInfo;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::u32(&C::m_nGameCode), kit::u32(&C::m_nField5), kit::fixed(&C::m_strField6),
                           kit::fixed(&C::m_strField7), kit::u32(&C::m_nField8), kit::u32(&C::m_nField9),
                           kit::u32(&C::m_nField10), kit::u32(&C::m_nField11), kit::u32(&C::m_nRoomKeyLow),
                           kit::fixed(&C::m_strField13));
    }
};

class CKSClientChannelInfo final : public kit::Extends<CKSClientChannelInfo, CKSChannelInfo> {
public:
    uint32_t m_nField14 = 4;
    uint32_t m_nField15 = 0;

    CKSClientChannelInfo() = default;
    CKSClientChannelInfo(const CKSClientChannelInfo&) = default;
    // The channel part of a channel info, with this class's own defaults.
    explicit CKSClientChannelInfo(const CKSChannelInfo& channel) { CKSChannelInfo::operator=(channel); }
    // FillClientChannelInfo into a fresh channel info, or into this one.
    explicit CKSClientChannelInfo(const CKSChatRoomInfoEx& room);
    CKSClientChannelInfo& operator=(const CKSChatRoomInfoEx& room);

    // Member by member; the header stays. From a channel info: its part only.
    CKSClientChannelInfo& operator=(const CKSClientChannelInfo& source) {
        CKSChannelInfo::operator=(source);
        m_nField14 = source.m_nField14;
        m_nField15 = source.m_nField15;
        return *this;
    }
    CKSClientChannelInfo& operator=(const CKSChannelInfo& source) {
        CKSChannelInfo::operator=(source);
        return *this;
    }

    static auto Fields() {
        return kit::fields(kit::u32(&CKSClientChannelInfo::m_nField14),
                           kit::u32(&CKSClientChannelInfo::m_nField15));
    }
};

class CKSChannelMemberInfo final : public kit::Record<CKSChannelMemberInfo, 0x686D> { // "hm"
public:
    uint32_t m_nUserKeyHigh = 0;
    uint32_t m_nField2 = 0;
    CKSFixedString<32> m_strName;
    CKSFixedString<1024> m_strField4;
    uint32_t m_nField5 = 0;

    CKSChannelMemberInfo() = default;
    CKSChannelMemberInfo(const CKSChannelMemberInfo&) = default;
    explicit CKSChannelMemberInfo(const CKSChatRoomMemberInfo& member);
    // Member by member; the header stays.
    CKSChannelMemberInfo& operator=(const CKSChannelMemberInfo& source) {
        m_nUserKeyHigh = source.m_nUserKeyHigh;
        m_nField2 = source.m_nField2;
        m_strName = source.m_strName;
        m_strField4 = source.m_strField4;
        m_nField5 = source.m_nField5;
        return *this;
    }

    static auto Fields() {
        using C = CKSChannelMemberInfo;
        return kit::fields(kit::u32(&C::m_nUserKeyHigh), kit::u32(&C::m_nField2), kit::fixed(&C::m_strName),
                           kit::fixed(&C::m_strField4), kit::u32(&C::m_nField5));
    }
};

class CKSChannelMemberInfoList final : public kit::Record<CKSChannelMemberInfoList, 0x686C> { // "hl"
public:
    std::vector<CKSChannelMemberInfo> m_members;

    CKSChannelMemberInfoList() = default;
    explicit CKSChannelMemberInfoList(const std::vector<CKSChannelMemberInfo>& members)
        : m_members(members) {}

    static auto Fields() { return kit::fields(kit::list(&CKSChannelMemberInfoList::m_members)); }
};

class CKSChannelMessage final : public kit::Record<CKSChannelMessage, 0x6873> { // "hs"
public:
    static constexpr uint32_t kNotice = 1, kSystem = 2;
    uint32_t m_nKind = 0; // kNotice, kSystem or 0
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    CKSFixedString<32> m_strName;
    uint32_t m_nField5 = 0;
    uint32_t m_nField6 = 0;
    CKSFixedString<4096> m_strField7;
    CKSFixedString<1024> m_strField8;
    uint32_t m_nField9 = 0;

    CKSChannelMessage() = default;
    CKSChannelMessage(const CKSChannelMessage&) = default;
    // A chat line as a channel message: its marker names the kind; `value`
    // becomes field 2.
    CKSChannelMessage(const CKSChatMessage& message, uint32_t value);
    // Member by member; the header stays.
    CKSChannelMessage& operator=(const CKSChannelMessage& source) {
        m_nKind = source.m_nKind;
        m_nField2 = source.m_nField2;
        m_nField3 = source.m_nField3;
        m_strName = source.m_strName;
        m_nField5 = source.m_nField5;
        m_nField6 = source.m_nField6;
        m_strField7 = source.m_strField7;
        m_strField8 = source.m_strField8;
        m_nField9 = source.m_nField9;
        return *this;
    }

    static auto Fields() {
        using C = CKSChannelMessage;
        return kit::fields(kit::u32(&C::m_nKind), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::fixed(&C::m_strName), kit::u32(&C::m_nField5), kit::u32(&C::m_nField6),
                           kit::fixed(&C::m_strField7), kit::fixed(&C::m_strField8), kit::u32(&C::m_nField9));
    }
};

// The room info from a channel info: the room key is the channel's group
// (MapGameCode of its game code) over its field 12, sign-extended.
void FillChatRoomInfoEx(const CKSClientChannelInfo& source, CKSChatRoomInfoEx& target);
// The channel info from a room info; its fields 1, 2 and 11 stay.
void FillClientChannelInfo(const CKSChatRoomInfoEx& source, CKSClientChannelInfo& target);
// The chat group of one of the platform's games: the high word of its room
// keys.
uint32_t MapGameCode(uint32_t gameCode);

// Joins the characters' names (their field 4) into `buffer` with ';'
// between two names, while each piece fits with its terminator; the first
// piece goes at the buffer's start. 1 when anything was appended; 0 when
// nothing was or a piece did not fit (what was joined before it stays).
int JoinCharacterNames(const std::vector<CKSCharacter>& characters, char* buffer, uint32_t size);
