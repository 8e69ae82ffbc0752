// The guild records: a guild and the guild list, a member, a member level,
// and the two online-presence records of a guild.
#pragma once

#include "Upgrader/kit/core/KSTypes.h"
#include "Upgrader/kit/model/KSUserInfo.h"

#include <span>
#include <vector>

// The key triple by which guild entries are compared.
struct KSGuildKeyTriple {
    uint32_t nExtra = 0;
    uint32_t nHigh = 0;
    uint32_t nLow = 0;
    bool operator==(const KSGuildKeyTriple&) const = default;
};

// What a caller knows of a guild member, and of a guild with its members.
struct KSGuildMemberEntry {
    uint32_t nNumber = 0;
    uint32_t nValue = 0;
    const char* pszName = nullptr;
};

struct KSGuildSummary {
    uint32_t nValue = 0;
    uint32_t nKeyExtra = 0;
    uint32_t nKeyHigh = 0;
    int32_t nKeyLow = 0;
};

class CKSGuildInfoEx final : public kit::Record<CKSGuildInfoEx, 0x6765> { // "ge"
public:
    uint64_t m_nGuildKey = 0;
    char m_szField2[64] = {};
    char m_szField3[32] = {};
    uint32_t m_nField4 = 0;
    char m_szField5[256] = {};
    uint32_t m_nField6 = 0;
    uint32_t m_nField7 = 0;
    uint32_t m_nField8 = 0; // fields 8 and 9: a byte each on the wire
    uint32_t m_nField9 = 0;

    KSGuildKeyTriple GetKey() const { return {m_nField4, KSKeyHigh(m_nGuildKey), KSKeyLow(m_nGuildKey)}; }

    static auto Fields() {
        using C = CKSGuildInfoEx;
        return kit::fields(kit::u64(&C::m_nGuildKey), kit::str(&C::m_szField2), kit::str(&C::m_szField3),
                           kit::u32(&C::m_nField4), kit::str(&C::m_szField5), kit::u32(&C::m_nField6),
                           kit::u32(&C::m_nField7), kit::u8(&C::m_nField8), kit::u8(&C::m_nField9));
    }
};

class CKSGuildListExInfo final : public kit::Record<CKSGuildListExInfo, 0x656C> { // "el"
public:
    std::vector<CKSGuildInfoEx> m_guildList;

    static auto Fields() { return kit::fields(kit::list(&CKSGuildListExInfo::m_guildList)); }
};

class CKSGuildMemberInfo final : public kit::Record<CKSGuildMemberInfo, 0x676D> { // "gm"
public:
    uint64_t m_nMemberId = 0;
    char m_szField2[32] = {};
    char m_szMemberName[32] = {};
    CKSAvatarItemInfo m_avatar;
    uint32_t m_nField5 = 0; // a byte on the wire
    uint8_t m_byField6 = 0;
    uint32_t m_nField7 = 0;
    uint32_t m_nField8 = 1;

    CKSGuildMemberInfo() = default;
    // The entry's number is the id's high word; its low word is 0x00010000.
    explicit CKSGuildMemberInfo(const KSGuildMemberEntry& entry)
        : m_nMemberId(static_cast<uint64_t>(entry.nNumber) << 32 | 0x00010000u), m_nField8(entry.nValue) {
        kit::CopyText(m_szMemberName, entry.pszName);
    }

    static auto Fields() {
        using C = CKSGuildMemberInfo;
        return kit::fields(kit::u64(&C::m_nMemberId), kit::str(&C::m_szField2), kit::str(&C::m_szMemberName),
                           kit::record(&C::m_avatar), kit::u8(&C::m_nField5), kit::u8(&C::m_byField6),
                           kit::u32(&C::m_nField7), kit::u32(&C::m_nField8));
    }
};

class CKSGuildMemberLevelInfo final : public kit::Record<CKSGuildMemberLevelInfo, 0x6D65> { // "me"
public:
    uint8_t m_byLevel = 0;
    char m_szText[64] = {};

    static auto Fields() {
        return kit::fields(kit::u8(&CKSGuildMemberLevelInfo::m_byLevel),
                           kit::str(&CKSGuildMemberLevelInfo::m_szText));
    }
};

class CKSGuildOnlineInfoEx;

// A guild's presence without the 64-bit key: field 1 is the key's low word.
class CKSGuildOnlineInfo final : public kit::Record<CKSGuildOnlineInfo, 0x676F> { // "go"
public:
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    char m_szGuildName[32] = {};
    uint16_t m_wField5 = 0;
    std::vector<CKSGuildMemberInfo> m_memberList;

    // Takes the other record's data (the key's low word as field 1); this
    // record's header stays.
    CKSGuildOnlineInfo& operator=(const CKSGuildOnlineInfoEx& source);

    static auto Fields() {
        using C = CKSGuildOnlineInfo;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::str(&C::m_szGuildName), kit::u16(&C::m_wField5),
                           kit::listFresh(&C::m_memberList));
    }
};

class CKSGuildOnlineInfoEx final : public kit::Record<CKSGuildOnlineInfoEx, 0x6F65> { // "oe"
public:
    uint64_t m_nGuildKey = 0;
    uint32_t m_nField2 = 0;
    uint32_t m_nMemberCount = 0;
    char m_szGuildName[32] = {};
    uint16_t m_wField5 = 0;
    std::vector<CKSGuildMemberInfo> m_memberList;
    uint32_t m_nKeyExtra = 0;

    CKSGuildOnlineInfoEx() = default;
    // A guild and its members as a caller knows them.
    CKSGuildOnlineInfoEx(const KSGuildSummary& guild, std::span<const KSGuildMemberEntry> members)
        : m_nGuildKey(KSJoinKey(guild.nKeyHigh, guild.nKeyLow)), m_nField2(guild.nValue),
          m_nMemberCount(static_cast<uint32_t>(members.size())), m_nKeyExtra(guild.nKeyExtra) {
        m_memberList.reserve(members.size());
        for (const KSGuildMemberEntry& member : members)
            m_memberList.emplace_back(member);
    }
    // The record without the key: its field 1 becomes the key's low word.
    explicit CKSGuildOnlineInfoEx(const CKSGuildOnlineInfo& source)
        : m_nGuildKey(source.m_nField1), m_nField2(source.m_nField2), m_nMemberCount(source.m_nField3),
          m_wField5(source.m_wField5), m_memberList(source.m_memberList) {
        kit::CopyText(m_szGuildName, source.m_szGuildName);
    }

    KSGuildKeyTriple GetKey() const { return {m_nKeyExtra, KSKeyHigh(m_nGuildKey), KSKeyLow(m_nGuildKey)}; }

    static auto Fields() {
        using C = CKSGuildOnlineInfoEx;
        return kit::fields(kit::u64(&C::m_nGuildKey), kit::u32(&C::m_nField2), kit::u32(&C::m_nMemberCount),
                           kit::str(&C::m_szGuildName), kit::u16(&C::m_wField5),
                           kit::listFresh(&C::m_memberList), kit::u32(&C::m_nKeyExtra));
    }
};

inline CKSGuildOnlineInfo& CKSGuildOnlineInfo::operator=(const CKSGuildOnlineInfoEx& source) {
    m_nField1 = KSKeyLow(source.m_nGuildKey);
    m_nField2 = source.m_nField2;
    m_nField3 = source.m_nMemberCount;
    kit::CopyText(m_szGuildName, source.m_szGuildName);
    m_wField5 = source.m_wField5;
    m_memberList = source.m_memberList;
    return *this;
}
