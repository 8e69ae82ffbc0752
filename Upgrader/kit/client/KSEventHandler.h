// The base of a client's event handler. The platform library delivers each
// event as its code and a frame of its own; OnEventReceived reads the frame
// into a new event object, keeps the client state up to date, hands the
// object to DispatchEvent and gives the frame back to the library.
//
// DispatchEvent calls the handler operation of the event's class and marks
// the event handled; every handler does nothing here, and a client overrides
// the ones it needs. Events of a class without a handler are read and
// dropped.
#pragma once

#include "Upgrader/kit/core/KSSerializable.h"

// The largest event frame read, head and trailer included; a frame whose
// length field claims more is not read (the event keeps its defaults).
constexpr uint32_t KS_EVENT_FRAME_MAX = 0x100000;

class CKSEventHandler {
public:
    CKSEventHandler() = default;
    virtual ~CKSEventHandler() = default;

    // Reads, books, dispatches and frees one event. The frame belongs to the
    // library and goes back to it exactly once, also for a code no event is
    // made for. Returns the library's result for that (0 for a null frame,
    // which is not given back).
    int OnEventReceived(uint32_t code, uint8_t* frame);

    // Calls the handler of the event's class, then sets its handled flag.
    // Returns 1 when a handler ran, else 0 (the flag stays as it was).
    virtual int DispatchEvent(CKSEvent* event);

    virtual void OnMessengerReply(CKSEvent* event);
    virtual void OnAuthConnectionClosed(CKSEvent* event);
    virtual void OnAuthSecondaryConnectionClosed(CKSEvent* event);
    virtual void OnMsgConnectionClosed(CKSEvent* event);
    virtual void OnRefresh(CKSEvent* event);
    virtual void OnSpecial(CKSEvent* event);
    virtual void OnRequestNewFriend(CKSEvent* event);
    virtual void OnServerMessage(CKSEvent* event);
    virtual void OnCustomMessage(CKSEvent* event);
    virtual void OnNoteInstantMsg(CKSEvent* event);
    virtual void OnRefreshMessage(CKSEvent* event);
    virtual void OnFindUserReply(CKSEvent* event);
    virtual void OnInviteVirtualUser(CKSEvent* event);
    virtual void OnUserInfo(CKSEvent* event);
    virtual void OnGuildOnlineInfoEx(CKSEvent* event);
    virtual void OnGuildChatMessage(CKSEvent* event);
    virtual void OnFriendInfoChanged(CKSEvent* event);
    virtual void OnNotify(CKSEvent* event);
    virtual void OnCustomNotify(CKSEvent* event);
    virtual void OnNoteInfo(CKSEvent* event);
    virtual void OnAttendanceEvent(CKSEvent* event);
    virtual void OnLogReportSync(CKSEvent* event);
    virtual void OnCRChatRoomCreatedEx(CKSEvent* event);
    virtual void OnCRChatRoomEstablishedEx(CKSEvent* event);
    virtual void OnCRChatRoomError(CKSEvent* event);
    virtual void OnCRChatRoomMember(CKSEvent* event);
    virtual void OnCRChatRoomInfoEx(CKSEvent* event);
    virtual void OnCRChatRoomMessageReceived(CKSEvent* event);
    virtual void OnGSSessionCreated(CKSEvent* event);
    virtual void OnGSSessionEstablished(CKSEvent* event);
    virtual void OnGSSessionFailed(CKSEvent* event);
    virtual void OnGSSessionClosed(CKSEvent* event);
    virtual void OnGSSessionInfoChanged(CKSEvent* event);
    virtual void OnGSNewMemberJoined(CKSEvent* event);
    virtual void OnGSMemberLeaved(CKSEvent* event);
    virtual void OnGSMemberInfoChanged(CKSEvent* event);
    virtual void OnCSChatMessageReceived(CKSEvent* event);
    virtual void OnFUSFileUploadEventReceived(CKSEvent* event);
    virtual void OnFDSFileDownloadEventReceived(CKSEvent* event);
    virtual void OnWSWhiteBoardMsgReceived(CKSEvent* event);
    virtual void OnWSWhiteBoardAckReceived(CKSEvent* event);
    virtual void OnP2PLoginReply(CKSEvent* event);
    virtual void OnP2PSendDataReply(CKSEvent* event);
    virtual void OnP2PMessage(CKSEvent* event);
    virtual void OnP2PConnectionClosed(CKSEvent* event);
};
