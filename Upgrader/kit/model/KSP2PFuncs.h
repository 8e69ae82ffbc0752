// Peer-to-peer messaging: the message record and the requests that log in to
// the P2P service, send a message, send data to several peers and log out.
//
// Unlike the rest of the kit, a peer id goes on the wire high word first,
// and a data block carries its length twice: as a u32, then as the count of
// the counted bytes.
#pragma once

#include "Upgrader/kit/core/KSFields.h"

#include <algorithm>
#include <cstring>

// The most data a block holds, and the most targets of a multi-send.
constexpr uint32_t KS_P2P_DATA_MAX = 0x1000;
constexpr uint32_t KS_P2P_TARGET_MAX = 32;

// A target of a multi-send.
struct KSP2PPeerId {
    uint64_t nId = 0;

    static auto Fields() { return kit::fields(kit::u64highFirst(&KSP2PPeerId::nId)); }
};

// Data between two peers. Its copies take at most 4096 bytes of data.
class CKSP2PMessage final : public kit::Record<CKSP2PMessage, 0x726D> { // "rm"
public:
    uint64_t m_nFirstId = 0;
    uint64_t m_nSecondId = 0;
    uint32_t m_nLength = 0;
    uint8_t m_abData[KS_P2P_DATA_MAX] = {};

    CKSP2PMessage() = default;
    // A null id gives 0; null data gives an empty message.
    CKSP2PMessage(const uint64_t* firstId, const uint64_t* secondId, const void* data, uint32_t length)
        : m_nFirstId(firstId != nullptr ? *firstId : 0), m_nSecondId(secondId != nullptr ? *secondId : 0) {
        if (data != nullptr)
            CopyData(data, length);
    }
    CKSP2PMessage(const CKSP2PMessage& source)
        : Record(source), m_nFirstId(source.m_nFirstId), m_nSecondId(source.m_nSecondId) {
        CopyData(source.m_abData, source.m_nLength);
    }
    // Memberwise; this record's header stays.
    CKSP2PMessage& operator=(const CKSP2PMessage& source) {
        if (this != &source) {
            m_nFirstId = source.m_nFirstId;
            m_nSecondId = source.m_nSecondId;
            CopyData(source.m_abData, source.m_nLength);
        }
        return *this;
    }

    static auto Fields() {
        using C = CKSP2PMessage;
        return kit::fields(kit::u64highFirst(&C::m_nFirstId), kit::u64highFirst(&C::m_nSecondId),
                           kit::sizedBytes(&C::m_abData, &C::m_nLength));
    }

private:
    void CopyData(const void* data, uint32_t length) {
        m_nLength = std::min(length, KS_P2P_DATA_MAX);
        if (m_nLength != 0)
            std::memcpy(m_abData, data, m_nLength);
    }
};

class CKSP2PLoginFunc final : public kit::Func<CKSP2PLoginFunc, 0x3001> {
public:
    static constexpr char kClassName[] = "CKSP2PLoginFunc";
    CKSFixedString<1024> m_strLogin;
    uint32_t m_nReply = 0xFFFFFFFF; // until a reply arrives

    CKSP2PLoginFunc() = default;
    explicit CKSP2PLoginFunc(const char* login) { m_strLogin = login; }
    explicit CKSP2PLoginFunc(uint32_t reply) : m_nReply(reply) {}

    static auto RequestFields() { return kit::fields(kit::fixed(&CKSP2PLoginFunc::m_strLogin)); }
    static auto ReplyFields() { return kit::fields(kit::u32(&CKSP2PLoginFunc::m_nReply)); }
};

// A message to a peer, within a session (its key the request parameter) or
// not.
class CKSP2PSendDataFunc final : public kit::Func<CKSP2PSendDataFunc, 0x3002> {
public:
    static constexpr char kClassName[] = "CKSP2PSendDataFunc";
    CKSP2PMessage m_message;
    uint32_t m_bInSession = 0;
    uint32_t m_nValue = 0;
    uint32_t m_nReply1 = 0xFFFFFFFF; // until a reply arrives
    uint32_t m_nReply2 = 0;

    CKSP2PSendDataFunc() = default;
    CKSP2PSendDataFunc(const CKSP2PMessage& message, uint32_t value) : m_message(message), m_nValue(value) {}
    CKSP2PSendDataFunc(uint32_t key, const CKSP2PMessage& message, uint32_t value)
        : Func(key), m_message(message), m_bInSession(1), m_nValue(value) {}
    explicit CKSP2PSendDataFunc(uint32_t reply) : m_nReply1(reply) {}

    static auto RequestFields() {
        using C = CKSP2PSendDataFunc;
        return kit::fields(kit::record(&C::m_message), kit::u32(&C::m_bInSession), kit::u32(&C::m_nValue));
    }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSP2PSendDataFunc::m_nReply1),
                           kit::u32(&CKSP2PSendDataFunc::m_nReply2));
    }
};

class CKSP2PLogoutFunc final : public kit::Func<CKSP2PLogoutFunc, 0x3003> {
public:
    static constexpr char kClassName[] = "CKSP2PLogoutFunc";
    uint32_t m_nReply = 0xFFFFFFFF; // until a reply arrives

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::u32(&CKSP2PLogoutFunc::m_nReply)); }
};

// Data from one peer to at most 32 others.
class CKSP2PMultiSendDataFunc final : public kit::Func<CKSP2PMultiSendDataFunc, 0x3004> {
public:
    static constexpr char kClassName[] = "CKSP2PMultiSendDataFunc";
    uint64_t m_nId = 0;
    uint32_t m_nTargetCount = 0;
    KSP2PPeerId m_aTargets[KS_P2P_TARGET_MAX] = {};
    uint32_t m_nLength = 0;
    uint8_t m_abData[KS_P2P_DATA_MAX] = {};
    uint32_t m_nValue = 0;
    uint32_t m_nReply1 = 0xFFFFFFFF; // until a reply arrives
    uint32_t m_nReply2 = 0;

    CKSP2PMultiSendDataFunc() = default;
    // A null id gives 0; null targets or data give none.
    CKSP2PMultiSendDataFunc(const uint64_t* id, const uint64_t* targets, uint32_t count, const void* data,
                            uint32_t length, uint32_t value)
        : m_nId(id != nullptr ? *id : 0), m_nValue(value) {
        if (targets != nullptr) {
            m_nTargetCount = std::min(count, KS_P2P_TARGET_MAX);
            for (uint32_t i = 0; i < m_nTargetCount; ++i)
                m_aTargets[i].nId = targets[i];
        }
        if (data != nullptr) {
            m_nLength = std::min(length, KS_P2P_DATA_MAX);
            std::memcpy(m_abData, data, m_nLength);
        }
    }

    static auto RequestFields() {
        using C = CKSP2PMultiSendDataFunc;
        return kit::fields(kit::u64highFirst(&C::m_nId),
                           kit::countedArray(&C::m_aTargets, &C::m_nTargetCount),
                           kit::sizedBytes(&C::m_abData, &C::m_nLength), kit::u32(&C::m_nValue));
    }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSP2PMultiSendDataFunc::m_nReply1),
                           kit::u32(&CKSP2PMultiSendDataFunc::m_nReply2));
    }
};
