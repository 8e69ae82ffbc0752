/*
 * A chat room object runs each room-scoped request through the shared call shapes, passing its
 * m_nRoomKey as the request's first argument so the request applies to that room. The free create
 * and join functions take a room key as two 32-bit words and need no room object. Only
 * GetRoomInfoEx keeps anything from a reply in the object.
 */
#include "Upgrader/kit/client/KSChatRoomSession.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSChatRoomFuncs.h"

uint32_t CKSCRChatRoom::RegisterCallback(uint32_t value1, uint32_t value2) {
    return kit::RunCall<CKSCRRegisterCallbackFunc>(m_nRoomKey, value1, value2);
}

uint32_t CKSCRChatRoom::Close() {
    return kit::RunCall<CKSCRCloseFunc>(m_nRoomKey);
}

uint32_t CKSCRChatRoom::ChangeRoomInfo(const char* text, const uint32_t* value2, const uint32_t* value4,
                                       const uint32_t* value8, const char* text64, const uint64_t* value10) {
    return kit::RunCall<CKSCRChangeRoomInfoFunc>(m_nRoomKey, text, value2, value4, value8, text64, value10);
}

uint32_t CKSCRChatRoom::InviteUser(const char* text1, const char* text2) {
    return kit::RunCall<CKSCRInviteUserFunc>(m_nRoomKey, text1, text2);
}

uint32_t CKSCRChatRoom::BanUser(uint64_t userKey) {
    // The 64-bit user key is sent as its low word then its high word; for example
    // 0x0000000500000007 goes as 7, then 5.
    return kit::RunCall<CKSCRBanUserFunc>(m_nRoomKey, static_cast<uint32_t>(userKey),
                                          static_cast<uint32_t>(userKey >> 32));
}

uint32_t CKSCRChatRoom::SendChatMessage(const uint64_t* values, const CKSChatMessage& message) {
    return kit::RunCall<CKSCRSendChatMessageFunc>(m_nRoomKey, values, message);
}

uint32_t CKSCRChatRoom::GetMemberList(std::vector<CKSChatRoomMemberInfo>& out) {
    return kit::FetchReply(&CKSCRGetMemberListFunc::m_members, out, m_nRoomKey);
}

uint32_t CKSCRChatRoom::GetMemberInfo(CKSChatRoomMemberInfo& out) {
    return kit::FetchReply(&CKSCRGetMemberInfoFunc::m_member, out, m_nRoomKey, 2u);
}

uint32_t CKSCRChatRoom::GetRoomInfoEx(CKSChatRoomInfoEx& out) {
    // The reply lands in m_roomInfo first, so a failed call leaves both m_roomInfo and `out` as
    // they were, and a successful one leaves them holding the same copy.
    if (kit::FetchReply(&CKSCRGetRoomInfoExFunc::m_roomInfo, m_roomInfo, m_nRoomKey) == 0)
        return 0;
    out = m_roomInfo;
    return 1;
}

uint32_t CreateChatRoomEx(uint32_t field1, uint32_t roomKeyLow, uint32_t roomKeyHigh, const char* field5,
                          const char* field6, uint32_t field7, uint32_t field8, uint32_t field9,
                          const char* field10, const char* text, uint16_t value, uint32_t requestValue) {
    // The room key arrives already split into its low and high words; every argument is forwarded
    // to the request in the order given.
    return kit::RunCall<CKSCreateChatRoomExFunc>(field1, roomKeyLow, roomKeyHigh, field5, field6, field7,
                                                 field8, field9, field10, text, value, requestValue);
}

uint32_t JoinToChatRoomEx(uint32_t roomKeyLow, uint32_t roomKeyHigh, uint32_t field3, const char* field10,
                          const char* text, uint16_t value, uint32_t field9, uint32_t requestValue) {
    return kit::RunCall<CKSJoinToChatRoomExFunc>(roomKeyLow, roomKeyHigh, field3, field10, text, value,
                                                 field9, requestValue);
}
