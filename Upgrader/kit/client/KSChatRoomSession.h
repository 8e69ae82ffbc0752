// A chat room the client is in, and the calls that create or join one.
#pragma once

#include "Upgrader/kit/model/KSChatRoomRecords.h"

#include <cstdint>
#include <vector>

// Runs the room-scoped requests with its room key as their session key.
// It holds no lock: callers that share one between threads guard it.
class CKSCRChatRoom {
public:
    CKSCRChatRoom() = default;
    virtual ~CKSCRChatRoom() = default;

    uint32_t GetRoomKey() const { return m_nRoomKey; }
    void SetSessionKey(uint32_t key) { m_nRoomKey = key; }

    // These return what the call gave.
    uint32_t RegisterCallback(uint32_t value1, uint32_t value2);
    uint32_t Close();
    // Each non-null argument is sent and marked as changed.
    uint32_t ChangeRoomInfo(const char* text, const uint32_t* value2, const uint32_t* value4,
                            const uint32_t* value8, const char* text64, const uint64_t* value10);
    uint32_t InviteUser(const char* text1, const char* text2);
    uint32_t BanUser(uint64_t userKey);
    // Null `values` sends ten zeros.
    uint32_t SendChatMessage(const uint64_t* values, const CKSChatMessage& message);

    // These return 1 and copy the reply out when the call gave nonzero,
    // else 0 with everything untouched.
    uint32_t GetMemberList(std::vector<CKSChatRoomMemberInfo>& out);
    uint32_t GetMemberInfo(CKSChatRoomMemberInfo& out);
    // Refreshes m_roomInfo, then copies it to `out`.
    uint32_t GetRoomInfoEx(CKSChatRoomInfoEx& out);

    uint32_t m_nRoomKey = 0;
    CKSChatRoomInfoEx m_roomInfo;
};

// Create or join a room; what the call gave. The join's reply values are
// not handed back.
uint32_t CreateChatRoomEx(uint32_t field1, uint32_t roomKeyLow, uint32_t roomKeyHigh, const char* field5,
                          const char* field6, uint32_t field7, uint32_t field8, uint32_t field9,
                          const char* field10, const char* text, uint16_t value, uint32_t requestValue);
uint32_t JoinToChatRoomEx(uint32_t roomKeyLow, uint32_t roomKeyHigh, uint32_t field3, const char* field10,
                          const char* text, uint16_t value, uint32_t field9, uint32_t requestValue);
