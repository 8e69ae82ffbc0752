// The chat-room (0x9001-0x9009) and channel (0xC001-0xC007) events. Each
// opens with the key of its room or channel, which is its session key.
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"

#include <vector>

// An event whose first field is the key of the room or channel it is about.
template <class D, uint32_t Code> class KSKeyedEvent : public kit::Event<D, Code> {
public:
    uint32_t m_nKey = 0;
    // Points at m_nKey, so code given only the event type can find the session key. Every event
    // here lists m_nKey first in its Fields(), so the key also opens each event on the wire.
    static constexpr auto kSessionKey = &KSKeyedEvent::m_nKey;

    KSKeyedEvent() = default;
    // Derived events pass their room or channel key up through this constructor. The default
    // constructor leaves the key at zero.
    explicit KSKeyedEvent(uint32_t key) : m_nKey(key) {}
};

// The key, a description of the room or channel, and the own member.
template <class D, uint32_t Code, class Info, class Member>
class KSRoomStateEvent : public KSKeyedEvent<D, Code> {
public:
    Info m_info;
    Member m_member;

    KSRoomStateEvent() = default;
    explicit KSRoomStateEvent(uint32_t key) : KSKeyedEvent<D, Code>(key) {}
    KSRoomStateEvent(uint32_t key, const Info& info, const Member& member)
        : KSKeyedEvent<D, Code>(key), m_info(info), m_member(member) {}

    // Wire order is the key as a u32, then the Info record, then the Member record. The event
    // classes built on this template add no serialized fields of their own.
    static auto Fields() {
        using C = KSRoomStateEvent;
        return kit::fields(kit::u32(&C::m_nKey), kit::record(&C::m_info), kit::record(&C::m_member));
    }
};

// The key and a value.
template <class D, uint32_t Code> class KSKeyedErrorEvent : public KSKeyedEvent<D, Code> {
public:
    // The second and last field on the wire, after the key.
    uint32_t m_nValue = 0;

    KSKeyedErrorEvent() = default;
    KSKeyedErrorEvent(uint32_t key, uint32_t value) : KSKeyedEvent<D, Code>(key), m_nValue(value) {}

    static auto Fields() {
        using C = KSKeyedErrorEvent;
        return kit::fields(kit::u32(&C::m_nKey), kit::u32(&C::m_nValue));
    }
};

// These are the three pairings in use: basic room info, the richer CKSChatRoomInfoEx, and channel
// info with channel members. Each names the Info and Member records that Fields() serializes.
template <class D, uint32_t Code>
using KSChatRoomStateEvent = KSRoomStateEvent<D, Code, CKSChatRoomInfo, CKSChatRoomMemberInfo>;
template <class D, uint32_t Code>
using KSChatRoomStateExEvent = KSRoomStateEvent<D, Code, CKSChatRoomInfoEx, CKSChatRoomMemberInfo>;
template <class D, uint32_t Code>
using KSChannelStateEvent = KSRoomStateEvent<D, Code, CKSClientChannelInfo, CKSChannelMemberInfo>;

// ---------------------------------------------------------------- chat rooms

class CKSCRChatRoomCreatedEvent final : public KSChatRoomStateEvent<CKSCRChatRoomCreatedEvent, 0x9001> {
public:
    // Holds the class name as text; every event and request class in these headers carries one
    // matching its own name.
    static constexpr char kClassName[] = "CKSCRChatRoomCreatedEvent";
    using KSRoomStateEvent::KSRoomStateEvent;
};

class CKSCRChatRoomEstablishedEvent final
    : public KSChatRoomStateEvent<CKSCRChatRoomEstablishedEvent, 0x9002> {
public:
    static constexpr char kClassName[] = "CKSCRChatRoomEstablishedEvent";
    using KSRoomStateEvent::KSRoomStateEvent;
};

class CKSCRChatRoomErrorEvent final : public KSKeyedErrorEvent<CKSCRChatRoomErrorEvent, 0x9003> {
public:
    static constexpr char kClassName[] = "CKSCRChatRoomErrorEvent";
    using KSKeyedErrorEvent::KSKeyedErrorEvent;
};

// A change of the room's members; each constructor sets its change kind.
class CKSCRChatRoomMemberEvent final : public KSKeyedEvent<CKSCRChatRoomMemberEvent, 0x9004> {
public:
    static constexpr char kClassName[] = "CKSCRChatRoomMemberEvent";
    // Only the constructors set this. It is 6 for a key alone, 1 for a member list, 5 for a pair
    // of members, or whatever the caller passes with a single member; the default constructor
    // leaves 0.
    uint32_t m_nChange = 0;
    std::vector<CKSChatRoomMemberInfo> m_members;
    // m_first and m_second are both serialized for every change kind. A constructor that does not
    // set one leaves it default-constructed, so the member-list form sends two default members
    // after its list.
    CKSChatRoomMemberInfo m_first;
    CKSChatRoomMemberInfo m_second;

    CKSCRChatRoomMemberEvent() = default;
    // With only a key, the list is empty and both members stay default.
    explicit CKSCRChatRoomMemberEvent(uint32_t roomKey) : KSKeyedEvent(roomKey), m_nChange(6) {}
    CKSCRChatRoomMemberEvent(uint32_t roomKey, const std::vector<CKSChatRoomMemberInfo>& members)
        : KSKeyedEvent(roomKey), m_nChange(1), m_members(members) {}
    // The list stays empty; the two members fill m_first and m_second in argument order.
    CKSCRChatRoomMemberEvent(uint32_t roomKey, const CKSChatRoomMemberInfo& first,
                             const CKSChatRoomMemberInfo& second)
        : KSKeyedEvent(roomKey), m_nChange(5) {
        m_first = first;
        m_second = second;
    }
    // Only m_first is set; m_second stays default whatever change is passed.
    CKSCRChatRoomMemberEvent(uint32_t roomKey, uint32_t change, const CKSChatRoomMemberInfo& member)
        : KSKeyedEvent(roomKey), m_nChange(change) {
        m_first = member;
    }

    static auto Fields() {
        using C = CKSCRChatRoomMemberEvent;
        // All five fields travel every time in this order, whatever m_nChange says, so the layout
        // does not vary with the change kind.
        return kit::fields(kit::u32(&C::m_nKey), kit::u32(&C::m_nChange), kit::list(&C::m_members),
                           kit::record(&C::m_first), kit::record(&C::m_second));
    }
};

class CKSCRChatRoomInfoEvent final : public KSChatRoomStateEvent<CKSCRChatRoomInfoEvent, 0x9005> {
public:
    static constexpr char kClassName[] = "CKSCRChatRoomInfoEvent";
    using KSRoomStateEvent::KSRoomStateEvent;
    // The richer room info reduced to this event's room info.
    CKSCRChatRoomInfoEvent(uint32_t roomKey, const CKSChatRoomInfoEx& info,
                           const CKSChatRoomMemberInfo& member)
        : KSRoomStateEvent(roomKey) {
        // This assignment goes through CKSChatRoomInfo::operator=(const CKSChatRoomInfoEx&), which
        // puts KSKeyLow of the 64-bit room key in m_nField2 and keeps only the texts at levels 1
        // to 5.
        m_info = info;
        m_member = member;
    }
};

// The second trailing byte is the event parameter.
class CKSCRChatRoomMessageReceivedEvent final
    : public KSKeyedEvent<CKSCRChatRoomMessageReceivedEvent, 0x9006> {
public:
    static constexpr char kClassName[] = "CKSCRChatRoomMessageReceivedEvent";
    CKSChatMessage m_message;
    uint32_t m_nValue = 0; // fields 3 and 4: a byte each on the wire
    uint32_t m_nEventParam = 0;
    // Names m_nEventParam for outside use, in the same way kSessionKey names the key.
    static constexpr auto kEventParam = &CKSCRChatRoomMessageReceivedEvent::m_nEventParam;

    CKSCRChatRoomMessageReceivedEvent() = default;
    CKSCRChatRoomMessageReceivedEvent(uint32_t roomKey, const CKSChatMessage& message, uint32_t value,
                                      uint32_t eventParam)
        : KSKeyedEvent(roomKey), m_message(message), m_nValue(value), m_nEventParam(eventParam) {}

    static auto Fields() {
        using C = CKSCRChatRoomMessageReceivedEvent;
        return kit::fields(kit::u32(&C::m_nKey), kit::record(&C::m_message), kit::u8(&C::m_nValue),
                           kit::u8(&C::m_nEventParam));
    }
};

// The Ex events differ from 0x9001, 0x9002 and 0x9005 only in carrying CKSChatRoomInfoEx as their
// Info.
class CKSCRChatRoomCreatedExEvent final : public KSChatRoomStateExEvent<CKSCRChatRoomCreatedExEvent, 0x9007> {
public:
    static constexpr char kClassName[] = "CKSCRChatRoomCreatedExEvent";
    using KSRoomStateEvent::KSRoomStateEvent;
};

class CKSCRChatRoomEstablishedExEvent final
    : public KSChatRoomStateExEvent<CKSCRChatRoomEstablishedExEvent, 0x9008> {
public:
    static constexpr char kClassName[] = "CKSCRChatRoomEstablishedExEvent";
    using KSRoomStateEvent::KSRoomStateEvent;
};

class CKSCRChatRoomInfoExEvent final : public KSChatRoomStateExEvent<CKSCRChatRoomInfoExEvent, 0x9009> {
public:
    static constexpr char kClassName[] = "CKSCRChatRoomInfoExEvent";
    using KSRoomStateEvent::KSRoomStateEvent;
};

// ---------------------------------------------------------------- channels

class CKSChannelErrorEvent final : public KSKeyedErrorEvent<CKSChannelErrorEvent, 0xC001> {
public:
    static constexpr char kClassName[] = "CKSChannelErrorEvent";
    using KSKeyedErrorEvent::KSKeyedErrorEvent;
};

// Unlike the chat-room state events, the channel state events declare their constructors instead
// of inheriting them. So there is no key-only form: an event is either default or complete.
class CKSChannelCreatedEvent final : public KSChannelStateEvent<CKSChannelCreatedEvent, 0xC002> {
public:
    static constexpr char kClassName[] = "CKSChannelCreatedEvent";
    CKSChannelCreatedEvent() = default;
    CKSChannelCreatedEvent(uint32_t channelKey, const CKSClientChannelInfo& info,
                           const CKSChannelMemberInfo& member)
        : KSRoomStateEvent(channelKey, info, member) {}
};

class CKSChannelEstablishedEvent final : public KSChannelStateEvent<CKSChannelEstablishedEvent, 0xC003> {
public:
    static constexpr char kClassName[] = "CKSChannelEstablishedEvent";
    CKSChannelEstablishedEvent() = default;
    CKSChannelEstablishedEvent(uint32_t channelKey, const CKSClientChannelInfo& info,
                               const CKSChannelMemberInfo& member)
        : KSRoomStateEvent(channelKey, info, member) {}
};

class CKSChannelInfoEvent final : public KSChannelStateEvent<CKSChannelInfoEvent, 0xC004> {
public:
    static constexpr char kClassName[] = "CKSChannelInfoEvent";
    CKSChannelInfoEvent() = default;
    CKSChannelInfoEvent(uint32_t channelKey, const CKSClientChannelInfo& info,
                        const CKSChannelMemberInfo& member)
        : KSRoomStateEvent(channelKey, info, member) {}
};

// Wire order is key, then m_nValue, then the member record.
class CKSChannelMemberInfoEvent final : public KSKeyedEvent<CKSChannelMemberInfoEvent, 0xC005> {
public:
    static constexpr char kClassName[] = "CKSChannelMemberInfoEvent";
    uint32_t m_nValue = 0;
    CKSChannelMemberInfo m_member;

    CKSChannelMemberInfoEvent() = default;
    CKSChannelMemberInfoEvent(uint32_t channelKey, uint32_t value, const CKSChannelMemberInfo& member)
        : KSKeyedEvent(channelKey), m_nValue(value), m_member(member) {}

    static auto Fields() {
        using C = CKSChannelMemberInfoEvent;
        return kit::fields(kit::u32(&C::m_nKey), kit::u32(&C::m_nValue), kit::record(&C::m_member));
    }
};

// Sends the key and then the whole member list as a single kit::list field.
class CKSChannelMemberInfoListEvent final : public KSKeyedEvent<CKSChannelMemberInfoListEvent, 0xC006> {
public:
    static constexpr char kClassName[] = "CKSChannelMemberInfoListEvent";
    std::vector<CKSChannelMemberInfo> m_members;

    CKSChannelMemberInfoListEvent() = default;
    CKSChannelMemberInfoListEvent(uint32_t channelKey, const std::vector<CKSChannelMemberInfo>& members)
        : KSKeyedEvent(channelKey), m_members(members) {}

    static auto Fields() {
        using C = CKSChannelMemberInfoListEvent;
        return kit::fields(kit::u32(&C::m_nKey), kit::list(&C::m_members));
    }
};

// CKSChannelMessage converts to and from CKSChatMessage through the constructors in the records
// source, with the message kind mapped to marker names.
class CKSChannelMessageEvent final : public KSKeyedEvent<CKSChannelMessageEvent, 0xC007> {
public:
    static constexpr char kClassName[] = "CKSChannelMessageEvent";
    CKSChannelMessage m_message;

    CKSChannelMessageEvent() = default;
    CKSChannelMessageEvent(uint32_t channelKey, const CKSChannelMessage& message)
        : KSKeyedEvent(channelKey), m_message(message) {}

    static auto Fields() {
        using C = CKSChannelMessageEvent;
        return kit::fields(kit::u32(&C::m_nKey), kit::record(&C::m_message));
    }
};
