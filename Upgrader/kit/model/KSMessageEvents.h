// The message, notification, note and guild events: refresh signals, server
// and custom messages, notifications, notes, guild presence, guild chat and
// attendance.
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"
#include "Upgrader/kit/model/KSGuildRecords.h"
#include "Upgrader/kit/model/KSNoteRecords.h"

// A refresh signal: one value, which starts at Default.
template <class D, uint32_t Code, uint32_t Default> class KSRefreshValueEvent : public kit::Event<D, Code> {
public:
    // Declares the message, note, notification and guild events that the reception path reads.
    // Each is a kit::Event keyed by a numeric code, whose static Fields gives its wire layout. Two
    // templates cover repeated shapes: KSRefreshValueEvent for one-value refresh signals and
    // KSMessageEvent for server and custom messages. Most events wrap a single record, and their
    // constructors copy a caller's record into it. The note and guild-presence events also accept
    // the other form of their record and convert it on the way in.
    uint32_t m_nValue = Default;

    KSRefreshValueEvent() = default;
    // The explicit constructor replaces the Default start value. For example, CKSRefreshEvent(1)
    // carries 1 rather than its default 0.
    explicit KSRefreshValueEvent(uint32_t value) : m_nValue(value) {}

    static auto Fields() { return kit::fields(kit::u32(&KSRefreshValueEvent::m_nValue)); }
};

// A value of 1 makes the reception path refresh the own user's information.
class CKSRefreshEvent final : public KSRefreshValueEvent<CKSRefreshEvent, 0x1003, 0> {
public:
    static constexpr char kClassName[] = "CKSRefreshEvent";
    using KSRefreshValueEvent::KSRefreshValueEvent;
};

class CKSSpecialEvent final : public kit::Event<CKSSpecialEvent, 0x1004> {
public:
    static constexpr char kClassName[] = "CKSSpecialEvent";
    uint32_t m_nValue = 0;
    char m_szText[256] = {};

    CKSSpecialEvent() = default;
    // The number is stored as given; the text goes through kit::CopyText into the 256-byte buffer.
    CKSSpecialEvent(uint32_t value, const char* text) : m_nValue(value) { kit::CopyText(m_szText, text); }

    static auto Fields() {
        return kit::fields(kit::u32(&CKSSpecialEvent::m_nValue), kit::str(&CKSSpecialEvent::m_szText));
    }
};

// A message from the server or a custom one.
template <class D, uint32_t Code> class KSMessageEvent : public kit::Event<D, Code> {
public:
    CKSMessageData m_message;

    KSMessageEvent() = default;
    // m_message is assigned in the body, so CKSMessageData is default-constructed first and then
    // copied into.
    explicit KSMessageEvent(const CKSMessageData& message) { m_message = message; }

    static auto Fields() { return kit::fields(kit::record(&KSMessageEvent::m_message)); }
};

class CKSServerMessageEvent final : public KSMessageEvent<CKSServerMessageEvent, 0x1006> {
public:
    static constexpr char kClassName[] = "CKSServerMessageEvent";
    using KSMessageEvent::KSMessageEvent;
};

class CKSCustomMessageEvent final : public KSMessageEvent<CKSCustomMessageEvent, 0x1007> {
public:
    static constexpr char kClassName[] = "CKSCustomMessageEvent";
    using KSMessageEvent::KSMessageEvent;
};

class CKSNoteInstantMsgEvent final : public kit::Event<CKSNoteInstantMsgEvent, 0x1008> {
public:
    static constexpr char kClassName[] = "CKSNoteInstantMsgEvent";
    CKSNoteInfo m_note;

    CKSNoteInstantMsgEvent() = default;
    explicit CKSNoteInstantMsgEvent(const CKSNoteInfo& note) { m_note = note; }
    // The character form, flattened first.
    explicit CKSNoteInstantMsgEvent(const CKSNoteInfo2& note) { m_note = CKSNoteInfo(note); }

    static auto Fields() { return kit::fields(kit::record(&CKSNoteInstantMsgEvent::m_note)); }
};

// Unlike CKSRefreshEvent, which defaults to 0, this signal carries 1 when default-constructed.
class CKSRefreshMessageEvent final : public KSRefreshValueEvent<CKSRefreshMessageEvent, 0x1009, 1> {
public:
    static constexpr char kClassName[] = "CKSRefreshMessageEvent";
    using KSRefreshValueEvent::KSRefreshValueEvent;
};

// Read, but no handler receives it.
class CKSGuildOnlineInfoEvent final : public kit::Event<CKSGuildOnlineInfoEvent, 0x100D> {
public:
    static constexpr char kClassName[] = "CKSGuildOnlineInfoEvent";
    CKSGuildOnlineInfo m_info;

    CKSGuildOnlineInfoEvent() = default;
    // A plain copy of the keyless record. The Ex constructor instead goes through
    // CKSGuildOnlineInfo::operator=, which keeps only the key's low word and drops m_nKeyExtra.
    explicit CKSGuildOnlineInfoEvent(const CKSGuildOnlineInfo& info) { m_info = info; }
    // The key's low word becomes the record's field 1.
    explicit CKSGuildOnlineInfoEvent(const CKSGuildOnlineInfoEx& info) { m_info = info; }

    static auto Fields() { return kit::fields(kit::record(&CKSGuildOnlineInfoEvent::m_info)); }
};

class CKSNotifyEvent final : public kit::Event<CKSNotifyEvent, 0x1011> {
public:
    static constexpr char kClassName[] = "CKSNotifyEvent";
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    uint64_t m_nField4 = 0;
    uint64_t m_nField5 = 0;
    char m_szField6[1024] = {};
    char m_szField7[1024] = {};

    // No constructor is declared, so a new event is all zeros and empty strings until its fields
    // are read. The wire order is three 32-bit values, two 64-bit values, then the two 1024-byte
    // texts.
    static auto Fields() {
        using C = CKSNotifyEvent;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::u64(&C::m_nField4), kit::u64(&C::m_nField5), kit::str(&C::m_szField6),
                           kit::str(&C::m_szField7));
    }
};

// The reception path books its record into the client state's guild
// presence list.
class CKSGuildOnlineInfoExEvent final : public kit::Event<CKSGuildOnlineInfoExEvent, 0x1012> {
public:
    static constexpr char kClassName[] = "CKSGuildOnlineInfoExEvent";
    // Keeps the full 64-bit key and m_nKeyExtra, so GetKey on this record yields the whole
    // comparison triple. The keyless record in CKSGuildOnlineInfoEvent has no GetKey.
    CKSGuildOnlineInfoEx m_info;

    CKSGuildOnlineInfoExEvent() = default;
    explicit CKSGuildOnlineInfoExEvent(const CKSGuildOnlineInfoEx& info) { m_info = info; }

    static auto Fields() { return kit::fields(kit::record(&CKSGuildOnlineInfoExEvent::m_info)); }
};

class CKSGuildChatMessageEvent final : public kit::Event<CKSGuildChatMessageEvent, 0x1013> {
public:
    static constexpr char kClassName[] = "CKSGuildChatMessageEvent";
    uint64_t m_nField1 = 0;
    uint64_t m_nField2 = 0;
    uint32_t m_nField3 = 0; // a byte on the wire
    CKSChatMessage m_message;

    CKSGuildChatMessageEvent() = default;
    // The two 64-bit values and the number come from the initializers. The chat record is assigned
    // afterwards from the by-value parameter.
    CKSGuildChatMessageEvent(uint64_t a, uint64_t b, uint32_t c, CKSChatMessage message)
        : m_nField1(a), m_nField2(b), m_nField3(c) {
        m_message = message;
    }

    static auto Fields() {
        using C = CKSGuildChatMessageEvent;
        // The wire order is two 64-bit values, m_nField3 as a byte, then the chat record. Unlike
        // CKSSendGuildChatMessageFunc, there is no ten-value array.
        return kit::fields(kit::u64(&C::m_nField1), kit::u64(&C::m_nField2), kit::u8(&C::m_nField3),
                           kit::record(&C::m_message));
    }
};

class CKSCustomNotifyEvent final : public kit::Event<CKSCustomNotifyEvent, 0x1014> {
public:
    static constexpr char kClassName[] = "CKSCustomNotifyEvent";
    CKSCustomNotifyData m_data;

    CKSCustomNotifyEvent() = default;
    // The caller's CKSCustomNotifyData is assigned after m_data has been default-constructed.
    explicit CKSCustomNotifyEvent(const CKSCustomNotifyData& data) { m_data = data; }

    static auto Fields() { return kit::fields(kit::record(&CKSCustomNotifyEvent::m_data)); }
};

class CKSNoteInfoEvent final : public kit::Event<CKSNoteInfoEvent, 0x1016> {
public:
    static constexpr char kClassName[] = "CKSNoteInfoEvent";
    CKSNoteInfo2 m_note;

    CKSNoteInfoEvent() = default;
    // This event keeps the CKSNoteInfo2 form as it is, whereas CKSNoteInstantMsgEvent converts
    // that form to CKSNoteInfo.
    explicit CKSNoteInfoEvent(const CKSNoteInfo2& note) { m_note = note; }

    static auto Fields() { return kit::fields(kit::record(&CKSNoteInfoEvent::m_note)); }
};

class CKSAttendanceEventEvent final : public kit::Event<CKSAttendanceEventEvent, 0xB001> {
public:
    static constexpr char kClassName[] = "CKSAttendanceEventEvent";
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;

    CKSAttendanceEventEvent() = default;
    // Both values are stored as given, and Fields sends them in the same order as the constructor
    // parameters.
    CKSAttendanceEventEvent(uint32_t a, uint32_t b) : m_nField1(a), m_nField2(b) {}

    static auto Fields() {
        return kit::fields(kit::u32(&CKSAttendanceEventEvent::m_nField1),
                           kit::u32(&CKSAttendanceEventEvent::m_nField2));
    }
};
