// The events of general sessions, chat sessions, file transfers and
// whiteboards (each with its session key first, behind GetSessionKey), and
// of the P2P service.
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"
#include "Upgrader/kit/model/KSP2PFuncs.h"
#include "Upgrader/kit/model/KSSessionRecords.h"

#include <algorithm>
#include <cstring>
#include <vector>

// A session-scoped event: its first field is the session key. `A` is the
// event base's third constructor argument.
template <class D, uint32_t Code, uint32_t A = 0> class KSSessionKeyedEvent : public kit::Event<D, Code> {
public:
    // Each Fields() below lists this key as its first entry.
    uint32_t m_nSessionKey = 0;
    // One member pointer shared by every event built on this base.
    static constexpr auto kSessionKey = &KSSessionKeyedEvent::m_nSessionKey;

    // Both constructors pass A to kit::Event. A defaults to 0, and only CKSGSSessionCreatedEvent
    // and CKSGSSessionEstablishedEvent pass 1.
    KSSessionKeyedEvent() : kit::Event<D, Code>(A) {}
    explicit KSSessionKeyedEvent(uint32_t key) : kit::Event<D, Code>(A), m_nSessionKey(key) {}
};

// The session's description, its members and a byte kept behind the event
// parameter.
template <class D, uint32_t Code, uint32_t A>
class KSSessionMembersEvent : public KSSessionKeyedEvent<D, Code, A> {
public:
    CKSSessionInfo m_info;
    std::vector<CKSSessionMemberInfo> m_members;
    uint32_t m_nEventParam = 0; // a byte on the wire
    // Names the event-parameter member the same way kSessionKey names the key.
    static constexpr auto kEventParam = &KSSessionMembersEvent::m_nEventParam;

    KSSessionMembersEvent() = default;
    KSSessionMembersEvent(uint32_t key, const CKSSessionInfo& info,
                          const std::vector<CKSSessionMemberInfo>& members, uint32_t eventParam)
        : KSSessionKeyedEvent<D, Code, A>(key), m_members(members), m_nEventParam(eventParam) {
        m_info = info;
    }

    // Fields go out in this order: key, description record, member list, then the event parameter
    // as one byte.
    static auto Fields() {
        using C = KSSessionMembersEvent;
        return kit::fields(kit::u32(&C::m_nSessionKey), kit::record(&C::m_info), kit::list(&C::m_members),
                           kit::u8(&C::m_nEventParam));
    }
};

// The session was created: a second byte follows the event parameter.
class CKSGSSessionCreatedEvent final : public KSSessionKeyedEvent<CKSGSSessionCreatedEvent, 0xA001, 1> {
public:
    // Not built on KSSessionMembersEvent because of the trailing m_nValue byte. It repeats that
    // template's members and its kEventParam name so both kinds of event expose the parameter
    // alike.
    static constexpr char kClassName[] = "CKSGSSessionCreatedEvent";
    CKSSessionInfo m_info;
    std::vector<CKSSessionMemberInfo> m_members;
    uint32_t m_nEventParam = 0; // a byte on the wire
    uint32_t m_nValue = 0;      // a byte on the wire
    static constexpr auto kEventParam = &CKSGSSessionCreatedEvent::m_nEventParam;

    CKSGSSessionCreatedEvent() = default;
    // value defaults to 0, so the four-argument form sends a zero as the last byte.
    CKSGSSessionCreatedEvent(uint32_t key, const CKSSessionInfo& info,
                             const std::vector<CKSSessionMemberInfo>& members, uint32_t eventParam,
                             uint32_t value = 0)
        : KSSessionKeyedEvent(key), m_members(members), m_nEventParam(eventParam), m_nValue(value) {
        m_info = info;
    }

    static auto Fields() {
        using C = CKSGSSessionCreatedEvent;
        return kit::fields(kit::u32(&C::m_nSessionKey), kit::record(&C::m_info), kit::list(&C::m_members),
                           kit::u8(&C::m_nEventParam), kit::u8(&C::m_nValue));
    }
};

// Same fields as KSSessionMembersEvent, with 1 passed to the event base. The using declaration
// inherits both constructors.
class CKSGSSessionEstablishedEvent final
    : public KSSessionMembersEvent<CKSGSSessionEstablishedEvent, 0xA002, 1> {
public:
    static constexpr char kClassName[] = "CKSGSSessionEstablishedEvent";
    using KSSessionMembersEvent::KSSessionMembersEvent;
};

// Same layout as the established event, but it passes 0 to the event base.
class CKSGSSessionInfoEvent final : public KSSessionMembersEvent<CKSGSSessionInfoEvent, 0xA009, 0> {
public:
    static constexpr char kClassName[] = "CKSGSSessionInfoEvent";
    using KSSessionMembersEvent::KSSessionMembersEvent;
};

// The session's description alone.
template <class D, uint32_t Code> class KSSessionInfoEvent : public KSSessionKeyedEvent<D, Code> {
public:
    CKSSessionInfo m_info;

    KSSessionInfoEvent() = default;
    KSSessionInfoEvent(uint32_t key, const CKSSessionInfo& info) : KSSessionKeyedEvent<D, Code>(key) {
        m_info = info;
    }

    // Fields are the key, then the description. The failed, closed and info-changed events share
    // this layout and differ only by code.
    static auto Fields() {
        return kit::fields(kit::u32(&KSSessionInfoEvent::m_nSessionKey),
                           kit::record(&KSSessionInfoEvent::m_info));
    }
};

// Uses the base's constructors unchanged.
class CKSGSSessionFailedEvent final : public KSSessionInfoEvent<CKSGSSessionFailedEvent, 0xA003> {
public:
    static constexpr char kClassName[] = "CKSGSSessionFailedEvent";
    using KSSessionInfoEvent::KSSessionInfoEvent;
};

class CKSGSSessionClosedEvent final : public KSSessionInfoEvent<CKSGSSessionClosedEvent, 0xA004> {
public:
    static constexpr char kClassName[] = "CKSGSSessionClosedEvent";
    using KSSessionInfoEvent::KSSessionInfoEvent;
};

class CKSGSSessionInfoChangedEvent final : public KSSessionInfoEvent<CKSGSSessionInfoChangedEvent, 0xA005> {
public:
    static constexpr char kClassName[] = "CKSGSSessionInfoChangedEvent";
    using KSSessionInfoEvent::KSSessionInfoEvent;
};

// One member of the session.
template <class D, uint32_t Code> class KSSessionMemberEvent : public KSSessionKeyedEvent<D, Code> {
public:
    CKSSessionMemberInfo m_member;

    KSSessionMemberEvent() = default;
    KSSessionMemberEvent(uint32_t key, const CKSSessionMemberInfo& member)
        : KSSessionKeyedEvent<D, Code>(key) {
        m_member = member;
    }

    // Fields are the key, then one member record. The joined and left events differ only by code.
    static auto Fields() {
        return kit::fields(kit::u32(&KSSessionMemberEvent::m_nSessionKey),
                           kit::record(&KSSessionMemberEvent::m_member));
    }
};

class CKSGSNewMemberJoinedEvent final : public KSSessionMemberEvent<CKSGSNewMemberJoinedEvent, 0xA006> {
public:
    static constexpr char kClassName[] = "CKSGSNewMemberJoinedEvent";
    using KSSessionMemberEvent::KSSessionMemberEvent;
};

class CKSGSMemberLeavedEvent final : public KSSessionMemberEvent<CKSGSMemberLeavedEvent, 0xA007> {
public:
    static constexpr char kClassName[] = "CKSGSMemberLeavedEvent";
    using KSSessionMemberEvent::KSSessionMemberEvent;
};

// Two members, in the constructor's order.
class CKSGSMemberInfoChangedEvent final : public KSSessionKeyedEvent<CKSGSMemberInfoChangedEvent, 0xA008> {
public:
    static constexpr char kClassName[] = "CKSGSMemberInfoChangedEvent";
    CKSSessionMemberInfo m_member1;
    CKSSessionMemberInfo m_member2;

    CKSGSMemberInfoChangedEvent() = default;
    CKSGSMemberInfoChangedEvent(uint32_t key, const CKSSessionMemberInfo& member1,
                                const CKSSessionMemberInfo& member2)
        : KSSessionKeyedEvent(key) {
        m_member1 = member1;
        m_member2 = member2;
    }

    static auto Fields() {
        using C = CKSGSMemberInfoChangedEvent;
        return kit::fields(kit::u32(&C::m_nSessionKey), kit::record(&C::m_member1),
                           kit::record(&C::m_member2));
    }
};

// Carries the description, then two 32-byte texts and a number.
class CKSGSInviteRejectedEvent final : public KSSessionKeyedEvent<CKSGSInviteRejectedEvent, 0xA00A> {
public:
    static constexpr char kClassName[] = "CKSGSInviteRejectedEvent";
    CKSSessionInfo m_info;
    char m_szText1[32] = {};
    char m_szText2[32] = {};
    uint32_t m_nValue = 0;

    CKSGSInviteRejectedEvent() = default;
    CKSGSInviteRejectedEvent(uint32_t key, const CKSSessionInfo& info, const char* text1, const char* text2,
                             uint32_t value)
        : KSSessionKeyedEvent(key), m_nValue(value) {
        m_info = info;
        kit::CopyText(m_szText1, text1);
        kit::CopyText(m_szText2, text2);
    }

    static auto Fields() {
        using C = CKSGSInviteRejectedEvent;
        // Fields go out as key, description, first text, second text, then the number.
        return kit::fields(kit::u32(&C::m_nSessionKey), kit::record(&C::m_info), kit::str(&C::m_szText1),
                           kit::str(&C::m_szText2), kit::u32(&C::m_nValue));
    }
};

// A chat session's message, and a byte kept behind the event parameter.
class CKSCSChatMessageReceivedEvent final
    : public KSSessionKeyedEvent<CKSCSChatMessageReceivedEvent, 0xA101> {
public:
    static constexpr char kClassName[] = "CKSCSChatMessageReceivedEvent";
    CKSChatMessage m_message;
    uint32_t m_nEventParam = 0; // a byte on the wire
    static constexpr auto kEventParam = &CKSCSChatMessageReceivedEvent::m_nEventParam;

    CKSCSChatMessageReceivedEvent() = default;
    CKSCSChatMessageReceivedEvent(uint32_t key, const CKSChatMessage& message, uint32_t eventParam)
        : KSSessionKeyedEvent(key), m_nEventParam(eventParam) {
        m_message = message;
    }

    static auto Fields() {
        using C = CKSCSChatMessageReceivedEvent;
        // Fields go out as key, message record, then the event parameter as one byte.
        return kit::fields(kit::u32(&C::m_nSessionKey), kit::record(&C::m_message),
                           kit::u8(&C::m_nEventParam));
    }
};

// One number after the session key.
template <class D, uint32_t Code> class KSSessionValueEvent : public KSSessionKeyedEvent<D, Code> {
public:
    uint32_t m_nValue = 0;

    KSSessionValueEvent() = default;
    KSSessionValueEvent(uint32_t key, uint32_t value) : KSSessionKeyedEvent<D, Code>(key), m_nValue(value) {}

    // Fields are the key, then one u32. The multi-chat created, whiteboard ack and serial-key
    // events all share this layout.
    static auto Fields() {
        return kit::fields(kit::u32(&KSSessionValueEvent::m_nSessionKey),
                           kit::u32(&KSSessionValueEvent::m_nValue));
    }
};

class CKSCSMultiChatCreatedEvent final : public KSSessionValueEvent<CKSCSMultiChatCreatedEvent, 0xA102> {
public:
    static constexpr char kClassName[] = "CKSCSMultiChatCreatedEvent";
    using KSSessionValueEvent::KSSessionValueEvent;
};

// A file transfer's event log.
template <class D, uint32_t Code> class KSFileEventsEvent : public KSSessionKeyedEvent<D, Code> {
public:
    std::vector<CKSFileEvent> m_events;

    KSFileEventsEvent() = default;
    KSFileEventsEvent(uint32_t key, const std::vector<CKSFileEvent>& events)
        : KSSessionKeyedEvent<D, Code>(key), m_events(events) {}

    // Fields are the key, then a list of CKSFileEvent records. The upload and download events
    // differ only by code.
    static auto Fields() {
        return kit::fields(kit::u32(&KSFileEventsEvent::m_nSessionKey),
                           kit::list(&KSFileEventsEvent::m_events));
    }
};

class CKSFUSFileUploadEventReceivedEvent final
    : public KSFileEventsEvent<CKSFUSFileUploadEventReceivedEvent, 0xA201> {
public:
    static constexpr char kClassName[] = "CKSFUSFileUploadEventReceivedEvent";
    using KSFileEventsEvent::KSFileEventsEvent;
};

class CKSFDSFileDownloadEventReceivedEvent final
    : public KSFileEventsEvent<CKSFDSFileDownloadEventReceivedEvent, 0xA301> {
public:
    static constexpr char kClassName[] = "CKSFDSFileDownloadEventReceivedEvent";
    using KSFileEventsEvent::KSFileEventsEvent;
};

// A whiteboard message: counted bytes alone, cut to 32768; its length does
// not travel by itself.
class CKSWSWhiteBoardMsgReceivedEvent final
    : public KSSessionKeyedEvent<CKSWSWhiteBoardMsgReceivedEvent, 0xA401> {
public:
    static constexpr char kClassName[] = "CKSWSWhiteBoardMsgReceivedEvent";
    uint8_t m_abMessage[KS_WB_MESSAGE_MAX] = {};
    uint32_t m_nLength = 0;

    CKSWSWhiteBoardMsgReceivedEvent() = default;
    // A null message gives an empty one.
    CKSWSWhiteBoardMsgReceivedEvent(uint32_t key, const void* data, uint32_t length)
        : KSSessionKeyedEvent(key) {
        if (data != nullptr) {
            // With KS_WB_MESSAGE_MAX at 32768, a length of 40000 records 32768 and copies only the
            // first 32768 bytes.
            m_nLength = std::min(length, KS_WB_MESSAGE_MAX);
            // The copy uses the clipped length, so it stays within m_abMessage.
            std::memcpy(m_abMessage, data, m_nLength);
        }
    }

    static auto Fields() {
        using C = CKSWSWhiteBoardMsgReceivedEvent;
        // kit::bytes pairs the buffer with m_nLength, which is how the count comes along.
        return kit::fields(kit::u32(&C::m_nSessionKey), kit::bytes(&C::m_abMessage, &C::m_nLength));
    }
};

class CKSWSWhiteBoardAckReceivedEvent final
    : public KSSessionValueEvent<CKSWSWhiteBoardAckReceivedEvent, 0xA402> {
public:
    static constexpr char kClassName[] = "CKSWSWhiteBoardAckReceivedEvent";
    using KSSessionValueEvent::KSSessionValueEvent;
};

class CKSWSAssocSerialKeyEvent final : public KSSessionValueEvent<CKSWSAssocSerialKeyEvent, 0xA403> {
public:
    static constexpr char kClassName[] = "CKSWSAssocSerialKeyEvent";
    using KSSessionValueEvent::KSSessionValueEvent;
};

// ---------------------------------------------------------------- P2P events (no session key)

// A number and the own peer id, high word first.
class CKSP2PLoginReplyEvent final : public kit::Event<CKSP2PLoginReplyEvent, 0xE001> {
public:
    // The P2P events derive from kit::Event directly and call its default constructor. No session
    // key is involved.
    static constexpr char kClassName[] = "CKSP2PLoginReplyEvent";
    uint32_t m_nValue = 0;
    uint64_t m_nPeerId = 0;

    CKSP2PLoginReplyEvent() = default;
    // Leaves the peer id at 0, the same result as passing a null pointer to the two-argument form.
    explicit CKSP2PLoginReplyEvent(uint32_t value) : m_nValue(value) {}
    // A null id gives 0.
    CKSP2PLoginReplyEvent(uint32_t value, const uint64_t* peerId)
        : m_nValue(value), m_nPeerId(peerId != nullptr ? *peerId : 0) {}

    static auto Fields() {
        // Compare kit::u64words in CKSGSInviteUserExFunc, which puts the low word first.
        return kit::fields(kit::u32(&CKSP2PLoginReplyEvent::m_nValue),
                           kit::u64highFirst(&CKSP2PLoginReplyEvent::m_nPeerId));
    }
};

class CKSP2PSendDataReplyEvent final : public kit::Event<CKSP2PSendDataReplyEvent, 0xE002> {
public:
    static constexpr char kClassName[] = "CKSP2PSendDataReplyEvent";
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;

    CKSP2PSendDataReplyEvent() = default;
    // Two u32 values, in constructor order.
    CKSP2PSendDataReplyEvent(uint32_t value1, uint32_t value2) : m_nValue1(value1), m_nValue2(value2) {}

    static auto Fields() {
        return kit::fields(kit::u32(&CKSP2PSendDataReplyEvent::m_nValue1),
                           kit::u32(&CKSP2PSendDataReplyEvent::m_nValue2));
    }
};

class CKSP2PMessageEvent final : public kit::Event<CKSP2PMessageEvent, 0xE003> {
public:
    static constexpr char kClassName[] = "CKSP2PMessageEvent";
    CKSP2PMessage m_message;

    CKSP2PMessageEvent() = default;
    // The ids, data and length go straight to CKSP2PMessage's constructor. The event adds no
    // handling of its own.
    CKSP2PMessageEvent(const uint64_t* firstId, const uint64_t* secondId, const void* data, uint32_t length)
        : m_message(firstId, secondId, data, length) {}
    explicit CKSP2PMessageEvent(const CKSP2PMessage& message) : m_message(message) {}

    // The whole message travels as one record.
    static auto Fields() { return kit::fields(kit::record(&CKSP2PMessageEvent::m_message)); }
};

class CKSP2PConnectionClosedEvent final : public kit::Event<CKSP2PConnectionClosedEvent, 0xE004> {
public:
    static constexpr char kClassName[] = "CKSP2PConnectionClosedEvent";
    uint32_t m_nValue = 0;

    CKSP2PConnectionClosedEvent() = default;
    // One u32 is the only field.
    explicit CKSP2PConnectionClosedEvent(uint32_t value) : m_nValue(value) {}

    static auto Fields() { return kit::fields(kit::u32(&CKSP2PConnectionClosedEvent::m_nValue)); }
};
