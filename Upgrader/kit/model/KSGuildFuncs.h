// The guild requests: the own guild list, watching a guild's presence, the
// guild chat and the guild mark file.
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"
#include "Upgrader/kit/model/KSGuildRecords.h"

#include <algorithm>
#include <iterator>

// Declares five guild requests. Each is a kit::Func whose template argument pairs the class with a
// numeric function code. Its static RequestFields and ReplyFields list, in wire order, the members
// sent and the members read back. Only the guild-list request reads anything back: its reply fills
// m_guilds with a CKSGuildListExInfo record. The other four send their fields and declare an empty
// reply. Constructors only copy caller values into members, so a default-constructed request sends
// its zero and empty defaults.
class CKSGetMyGuildListExFunc final : public kit::Func<CKSGetMyGuildListExFunc, 0x7003> {
public:
    static constexpr char kClassName[] = "CKSGetMyGuildListExFunc";
    CKSGuildListExInfo m_guilds;

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::record(&CKSGetMyGuildListExFunc::m_guilds)); }
};

class CKSMonitorGuildOnlineInfoFunc final : public kit::Func<CKSMonitorGuildOnlineInfoFunc, 0x7002> {
public:
    static constexpr char kClassName[] = "CKSMonitorGuildOnlineInfoFunc";
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0; // a byte on the wire
    uint32_t m_nField3 = 0;

    CKSMonitorGuildOnlineInfoFunc() = default;
    CKSMonitorGuildOnlineInfoFunc(uint32_t a, uint32_t b, uint32_t c = 0)
        : m_nField1(a), m_nField2(b), m_nField3(c) {}

    static auto RequestFields() {
        using C = CKSMonitorGuildOnlineInfoFunc;
        // The order of these entries is the wire order. m_nField2 is held in 32 bits but goes out
        // through kit::u8 between the two 32-bit fields, so reordering the entries changes the
        // message layout.
        return kit::fields(kit::u32(&C::m_nField1), kit::u8(&C::m_nField2), kit::u32(&C::m_nField3));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSMonitorGuildOnlineInfoExFunc final : public kit::Func<CKSMonitorGuildOnlineInfoExFunc, 0x7004> {
public:
    static constexpr char kClassName[] = "CKSMonitorGuildOnlineInfoExFunc";
    uint64_t m_nGuildKey = 0;
    uint32_t m_nField2 = 0; // a byte on the wire
    uint32_t m_nField3 = 0;
    uint32_t m_nField4 = 0;
    uint32_t m_nField5 = 0;

    CKSMonitorGuildOnlineInfoExFunc() = default;
    // The three-argument form leaves m_nField4 and m_nField5 at 0. Only the five-argument form
    // below sets all five members.
    CKSMonitorGuildOnlineInfoExFunc(uint64_t key, uint32_t b, uint32_t c = 0)
        : m_nGuildKey(key), m_nField2(b), m_nField3(c) {}
    CKSMonitorGuildOnlineInfoExFunc(uint64_t key, uint32_t b, uint32_t c, uint32_t d, uint32_t e)
        : m_nGuildKey(key), m_nField2(b), m_nField3(c), m_nField4(d), m_nField5(e) {}

    static auto RequestFields() {
        using C = CKSMonitorGuildOnlineInfoExFunc;
        // Unlike CKSMonitorGuildOnlineInfoFunc, the guild is named by the full 64-bit key rather
        // than a 32-bit value, and two more 32-bit values follow the byte.
        return kit::fields(kit::u64(&C::m_nGuildKey), kit::u8(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::u32(&C::m_nField4), kit::u32(&C::m_nField5));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSSendGuildChatMessageFunc final : public kit::Func<CKSSendGuildChatMessageFunc, 0x7005> {
public:
    static constexpr char kClassName[] = "CKSSendGuildChatMessageFunc";
    uint64_t m_nGuildKey = 0;
    uint64_t m_anValue[10] = {};
    uint8_t m_byValue = 0;
    CKSChatMessage m_message;

    CKSSendGuildChatMessageFunc() = default;
    // A null array leaves the ten values 0.
    CKSSendGuildChatMessageFunc(uint64_t key, uint8_t value, const uint64_t* values, CKSChatMessage message)
        : m_nGuildKey(key), m_byValue(value) {
        // Exactly std::size(m_anValue) values, that is 10, are read, so a non-null pointer must
        // point to at least ten 64-bit values.
        if (values != nullptr)
            std::copy_n(values, std::size(m_anValue), m_anValue);
        // m_message is assigned in the body rather than initialized, so CKSChatMessage is
        // default-constructed first and then assigned from the by-value parameter.
        m_message = message;
    }

    static auto RequestFields() {
        using C = CKSSendGuildChatMessageFunc;
        // The wire order is the 64-bit key, the ten 64-bit values, the single byte, then the chat
        // message record.
        return kit::fields(kit::u64(&C::m_nGuildKey), kit::array(&C::m_anValue), kit::u8(&C::m_byValue),
                           kit::record(&C::m_message));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSDownloadGuildMarkFileFunc final : public kit::Func<CKSDownloadGuildMarkFileFunc, 0x801D> {
public:
    static constexpr char kClassName[] = "CKSDownloadGuildMarkFileFunc";
    uint32_t m_nField1 = 0;
    uint64_t m_nField2 = 0;
    char m_szField3[256] = {};

    CKSDownloadGuildMarkFileFunc() = default;
    CKSDownloadGuildMarkFileFunc(uint32_t a, uint64_t value, const char* text)
        : m_nField1(a), m_nField2(value) {
        // m_szField3 starts zeroed by its initializer before kit::CopyText writes the caller's
        // text into the 256-byte buffer.
        kit::CopyText(m_szField3, text);
    }

    static auto RequestFields() {
        using C = CKSDownloadGuildMarkFileFunc;
        return kit::fields(kit::u32(&C::m_nField1), kit::u64(&C::m_nField2), kit::str(&C::m_szField3));
    }
    static auto ReplyFields() { return kit::fields(); }
};
