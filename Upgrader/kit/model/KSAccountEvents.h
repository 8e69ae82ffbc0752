// The events that report the outcome of a messenger login and the loss of
// the messenger or authentication connections: one number each.
#pragma once

#include "Upgrader/kit/core/KSFields.h"

template <class D, uint32_t Code, uint32_t Default = 0> class KSOneValueEvent : public kit::Event<D, Code> {
public:
    uint32_t m_nValue = Default;

    KSOneValueEvent() = default;
    explicit KSOneValueEvent(uint32_t value) : m_nValue(value) {}

    static auto Fields() { return kit::fields(kit::u32(&KSOneValueEvent::m_nValue)); }
};

// The messenger login's reply code, which is also the event's session key.
class CKSMessengerReplyEvent final : public KSOneValueEvent<CKSMessengerReplyEvent, 0x1001> {
public:
    static constexpr char kClassName[] = "CKSMessengerReplyEvent";
    static constexpr auto kSessionKey = &CKSMessengerReplyEvent::m_nValue;
    using KSOneValueEvent::KSOneValueEvent;
};

class CKSMsgConnectionClosedEvent final : public KSOneValueEvent<CKSMsgConnectionClosedEvent, 0x1002> {
public:
    static constexpr char kClassName[] = "CKSMsgConnectionClosedEvent";
    using KSOneValueEvent::KSOneValueEvent;
};

class CKSAuthConnectionClosedEvent final : public KSOneValueEvent<CKSAuthConnectionClosedEvent, 0x1017, 1> {
public:
    static constexpr char kClassName[] = "CKSAuthConnectionClosedEvent";
    using KSOneValueEvent::KSOneValueEvent;
};

class CKSAuthSecondaryConnectionClosedEvent final
    : public KSOneValueEvent<CKSAuthSecondaryConnectionClosedEvent, 0x1018, 1> {
public:
    static constexpr char kClassName[] = "CKSAuthSecondaryConnectionClosedEvent";
    using KSOneValueEvent::KSOneValueEvent;
};
