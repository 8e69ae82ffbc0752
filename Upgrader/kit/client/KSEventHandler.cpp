#include "Upgrader/kit/client/KSEventHandler.h"

#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/client/KSFactory.h"
#include "Upgrader/kit/core/KSCOApi.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/core/KSStream.h"
#include "Upgrader/kit/model/KSAccountEvents.h"
#include "Upgrader/kit/model/KSMessageEvents.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

struct HandlerSlot {
    uint32_t code;
    void (CKSEventHandler::*handler)(CKSEvent*);
};

// Each event code with a handler, and its handler.
constexpr std::array<HandlerSlot, 45> kSlots{{
    {0x1001, &CKSEventHandler::OnMessengerReply},
    {0x1002, &CKSEventHandler::OnMsgConnectionClosed},
    {0x1003, &CKSEventHandler::OnRefresh},
    {0x1004, &CKSEventHandler::OnSpecial},
    {0x1005, &CKSEventHandler::OnRequestNewFriend},
    {0x1006, &CKSEventHandler::OnServerMessage},
    {0x1007, &CKSEventHandler::OnCustomMessage},
    {0x1008, &CKSEventHandler::OnNoteInstantMsg},
    {0x1009, &CKSEventHandler::OnRefreshMessage},
    {0x100A, &CKSEventHandler::OnFindUserReply},
    {0x100B, &CKSEventHandler::OnInviteVirtualUser},
    {0x100C, &CKSEventHandler::OnUserInfo},
    {0x1010, &CKSEventHandler::OnFriendInfoChanged},
    {0x1011, &CKSEventHandler::OnNotify},
    {0x1012, &CKSEventHandler::OnGuildOnlineInfoEx},
    {0x1013, &CKSEventHandler::OnGuildChatMessage},
    {0x1014, &CKSEventHandler::OnCustomNotify},
    {0x1016, &CKSEventHandler::OnNoteInfo},
    {0x1017, &CKSEventHandler::OnAuthConnectionClosed},
    {0x1018, &CKSEventHandler::OnAuthSecondaryConnectionClosed},
    {0x9003, &CKSEventHandler::OnCRChatRoomError},
    {0x9004, &CKSEventHandler::OnCRChatRoomMember},
    {0x9006, &CKSEventHandler::OnCRChatRoomMessageReceived},
    {0x9007, &CKSEventHandler::OnCRChatRoomCreatedEx},
    {0x9008, &CKSEventHandler::OnCRChatRoomEstablishedEx},
    {0x9009, &CKSEventHandler::OnCRChatRoomInfoEx},
    {0xA001, &CKSEventHandler::OnGSSessionCreated},
    {0xA002, &CKSEventHandler::OnGSSessionEstablished},
    {0xA003, &CKSEventHandler::OnGSSessionFailed},
    {0xA004, &CKSEventHandler::OnGSSessionClosed},
    {0xA005, &CKSEventHandler::OnGSSessionInfoChanged},
    {0xA006, &CKSEventHandler::OnGSNewMemberJoined},
    {0xA007, &CKSEventHandler::OnGSMemberLeaved},
    {0xA008, &CKSEventHandler::OnGSMemberInfoChanged},
    {0xA101, &CKSEventHandler::OnCSChatMessageReceived},
    {0xA201, &CKSEventHandler::OnFUSFileUploadEventReceived},
    {0xA301, &CKSEventHandler::OnFDSFileDownloadEventReceived},
    {0xA401, &CKSEventHandler::OnWSWhiteBoardMsgReceived},
    {0xA402, &CKSEventHandler::OnWSWhiteBoardAckReceived},
    {0xB001, &CKSEventHandler::OnAttendanceEvent},
    {0xD001, &CKSEventHandler::OnLogReportSync},
    {0xE001, &CKSEventHandler::OnP2PLoginReply},
    {0xE002, &CKSEventHandler::OnP2PSendDataReply},
    {0xE003, &CKSEventHandler::OnP2PMessage},
    {0xE004, &CKSEventHandler::OnP2PConnectionClosed},
}};
static_assert(std::ranges::is_sorted(kSlots, {}, &HandlerSlot::code));

// How many bytes the frame at `frame` spans. The library hands the frame
// without its size, so the frame's head is taken as there (8 bytes) and its
// length field bounds the rest: the head, that many payload bytes and the
// trailer. 0 when the head is not a kit frame's or claims more than
// KS_EVENT_FRAME_MAX.
uint32_t EventFrameSize(const uint8_t* frame) {
    uint32_t magic = 0;
    uint32_t length = 0;
    std::memcpy(&magic, frame, 4);
    std::memcpy(&length, frame + 4, 4);
    if (magic != KS_FRAME_MAGIC || length > KS_EVENT_FRAME_MAX - KS_FRAME_OVERHEAD)
        return 0;
    return length + KS_FRAME_OVERHEAD;
}

void ReadEvent(CKSEvent& event, const uint8_t* frame) {
    if (frame == nullptr)
        return;
    const uint32_t size = EventFrameSize(frame);
    if (size == 0)
        return;
    CKSSimpleStream stream;
    if (stream.Attach(frame, size, 1))
        event.Deserialize(stream);
    stream.Release();
}

// What the client state keeps of the event.
void Book(CKSEvent& event) {
    CKSClientState* state = CKSClientState::GetInstance();
    if (state == nullptr)
        return;
    switch (event.m_nCode) {
    case CKSMessengerReplyEvent::kCode: {
        const uint32_t reply = static_cast<CKSMessengerReplyEvent&>(event).m_nValue;
        if (reply == 0 || reply == 1)
            state->GetMyInfo();
        break;
    }
    case CKSRefreshEvent::kCode:
        if (static_cast<CKSRefreshEvent&>(event).m_nValue == 1)
            state->GetMyInfo();
        break;
    case CKSGuildOnlineInfoExEvent::kCode:
        state->UpdateGuildOnlineInfo(static_cast<CKSGuildOnlineInfoExEvent&>(event).m_info);
        break;
    case CKSMsgConnectionClosedEvent::kCode:
        state->ClearGuildOnlineList();
        state->GetMyInfo();
        break;
    case CKSAuthConnectionClosedEvent::kCode:
        state->ResetMyInfo();
        break;
    default:
        break;
    }
}

} // namespace

int CKSEventHandler::OnEventReceived(uint32_t code, uint8_t* frame) {
    if (std::unique_ptr<CKSEvent> event{CreateEventByCode(code)}) {
        ReadEvent(*event, frame);
        Book(*event);
        DispatchEvent(event.get());
    }
    if (frame == nullptr)
        return 0;
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    return caller != nullptr ? caller->MemoryFree(frame) : KSCO_MemoryFree(frame);
}

int CKSEventHandler::DispatchEvent(CKSEvent* event) {
    if (event == nullptr)
        return 0;
    auto it = std::ranges::lower_bound(kSlots, event->m_nCode, {}, &HandlerSlot::code);
    if (it == kSlots.end() || it->code != event->m_nCode)
        return 0;
    (this->*(it->handler))(event);
    event->m_bHandled = 1;
    return 1;
}

void CKSEventHandler::OnMessengerReply(CKSEvent*) {}
void CKSEventHandler::OnAuthConnectionClosed(CKSEvent*) {}
void CKSEventHandler::OnAuthSecondaryConnectionClosed(CKSEvent*) {}
void CKSEventHandler::OnMsgConnectionClosed(CKSEvent*) {}
void CKSEventHandler::OnRefresh(CKSEvent*) {}
void CKSEventHandler::OnSpecial(CKSEvent*) {}
void CKSEventHandler::OnRequestNewFriend(CKSEvent*) {}
void CKSEventHandler::OnServerMessage(CKSEvent*) {}
void CKSEventHandler::OnCustomMessage(CKSEvent*) {}
void CKSEventHandler::OnNoteInstantMsg(CKSEvent*) {}
void CKSEventHandler::OnRefreshMessage(CKSEvent*) {}
void CKSEventHandler::OnFindUserReply(CKSEvent*) {}
void CKSEventHandler::OnInviteVirtualUser(CKSEvent*) {}
void CKSEventHandler::OnUserInfo(CKSEvent*) {}
void CKSEventHandler::OnGuildOnlineInfoEx(CKSEvent*) {}
void CKSEventHandler::OnGuildChatMessage(CKSEvent*) {}
void CKSEventHandler::OnFriendInfoChanged(CKSEvent*) {}
void CKSEventHandler::OnNotify(CKSEvent*) {}
void CKSEventHandler::OnCustomNotify(CKSEvent*) {}
void CKSEventHandler::OnNoteInfo(CKSEvent*) {}
void CKSEventHandler::OnAttendanceEvent(CKSEvent*) {}
void CKSEventHandler::OnLogReportSync(CKSEvent*) {}
void CKSEventHandler::OnCRChatRoomCreatedEx(CKSEvent*) {}
void CKSEventHandler::OnCRChatRoomEstablishedEx(CKSEvent*) {}
void CKSEventHandler::OnCRChatRoomError(CKSEvent*) {}
void CKSEventHandler::OnCRChatRoomMember(CKSEvent*) {}
void CKSEventHandler::OnCRChatRoomInfoEx(CKSEvent*) {}
void CKSEventHandler::OnCRChatRoomMessageReceived(CKSEvent*) {}
void CKSEventHandler::OnGSSessionCreated(CKSEvent*) {}
void CKSEventHandler::OnGSSessionEstablished(CKSEvent*) {}
void CKSEventHandler::OnGSSessionFailed(CKSEvent*) {}
void CKSEventHandler::OnGSSessionClosed(CKSEvent*) {}
void CKSEventHandler::OnGSSessionInfoChanged(CKSEvent*) {}
void CKSEventHandler::OnGSNewMemberJoined(CKSEvent*) {}
void CKSEventHandler::OnGSMemberLeaved(CKSEvent*) {}
void CKSEventHandler::OnGSMemberInfoChanged(CKSEvent*) {}
void CKSEventHandler::OnCSChatMessageReceived(CKSEvent*) {}
void CKSEventHandler::OnFUSFileUploadEventReceived(CKSEvent*) {}
void CKSEventHandler::OnFDSFileDownloadEventReceived(CKSEvent*) {}
void CKSEventHandler::OnWSWhiteBoardMsgReceived(CKSEvent*) {}
void CKSEventHandler::OnWSWhiteBoardAckReceived(CKSEvent*) {}
void CKSEventHandler::OnP2PLoginReply(CKSEvent*) {}
void CKSEventHandler::OnP2PSendDataReply(CKSEvent*) {}
void CKSEventHandler::OnP2PMessage(CKSEvent*) {}
void CKSEventHandler::OnP2PConnectionClosed(CKSEvent*) {}
