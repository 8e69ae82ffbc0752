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

// Every event code that has a handler, with its handler, in code order. This
// one list declares the handlers below and makes the dispatch table.
#define KS_EVENT_HANDLERS(X)                                                                                 \
    X(0x1001, OnMessengerReply)                                                                              \
    X(0x1002, OnMsgConnectionClosed)                                                                         \
    X(0x1003, OnRefresh)                                                                                     \
    X(0x1004, OnSpecial)                                                                                     \
    X(0x1005, OnRequestNewFriend)                                                                            \
    X(0x1006, OnServerMessage)                                                                               \
    X(0x1007, OnCustomMessage)                                                                               \
    X(0x1008, OnNoteInstantMsg)                                                                              \
    X(0x1009, OnRefreshMessage)                                                                              \
    X(0x100A, OnFindUserReply)                                                                               \
    X(0x100B, OnInviteVirtualUser)                                                                           \
    X(0x100C, OnUserInfo)                                                                                    \
    X(0x1010, OnFriendInfoChanged)                                                                           \
    X(0x1011, OnNotify)                                                                                      \
    X(0x1012, OnGuildOnlineInfoEx)                                                                           \
    X(0x1013, OnGuildChatMessage)                                                                            \
    X(0x1014, OnCustomNotify)                                                                                \
    X(0x1016, OnNoteInfo)                                                                                    \
    X(0x1017, OnAuthConnectionClosed)                                                                        \
    X(0x1018, OnAuthSecondaryConnectionClosed)                                                               \
    X(0x9003, OnCRChatRoomError)                                                                             \
    X(0x9004, OnCRChatRoomMember)                                                                            \
    X(0x9006, OnCRChatRoomMessageReceived)                                                                   \
    X(0x9007, OnCRChatRoomCreatedEx)                                                                         \
    X(0x9008, OnCRChatRoomEstablishedEx)                                                                     \
    X(0x9009, OnCRChatRoomInfoEx)                                                                            \
    X(0xA001, OnGSSessionCreated)                                                                            \
    X(0xA002, OnGSSessionEstablished)                                                                        \
    X(0xA003, OnGSSessionFailed)                                                                             \
    X(0xA004, OnGSSessionClosed)                                                                             \
    X(0xA005, OnGSSessionInfoChanged)                                                                        \
    X(0xA006, OnGSNewMemberJoined)                                                                           \
    X(0xA007, OnGSMemberLeaved)                                                                              \
    X(0xA008, OnGSMemberInfoChanged)                                                                         \
    X(0xA101, OnCSChatMessageReceived)                                                                       \
    X(0xA201, OnFUSFileUploadEventReceived)                                                                  \
    X(0xA301, OnFDSFileDownloadEventReceived)                                                                \
    X(0xA401, OnWSWhiteBoardMsgReceived)                                                                     \
    X(0xA402, OnWSWhiteBoardAckReceived)                                                                     \
    X(0xB001, OnAttendanceEvent)                                                                             \
    X(0xD001, OnLogReportSync)                                                                               \
    X(0xE001, OnP2PLoginReply)                                                                               \
    X(0xE002, OnP2PSendDataReply)                                                                            \
    X(0xE003, OnP2PMessage)                                                                                  \
    X(0xE004, OnP2PConnectionClosed)

// The largest event frame read, head and trailer included; a frame whose
// length field claims more is not read (the event keeps its defaults).
constexpr uint32_t KS_EVENT_FRAME_MAX = 0x100000;

class CKSEventHandler {
public:
    CKSEventHandler() = default;
    virtual ~CKSEventHandler() = default;

    // Reads, books, dispatches and frees one event. An event whose frame
    // cannot be read (not a kit frame, another record, over its read budget,
    // out of memory) keeps its default values and is booked and dispatched
    // as such. An event is dropped when it cannot be made, or when booking
    // or dispatching it throws (out of memory, or a handler threw); nothing
    // thrown leaves. The frame belongs to the library and goes back to it
    // exactly once, also for a code no event is made for and for a dropped
    // event. Returns the library's result for that (0 for a null frame,
    // which is not given back).
    int OnEventReceived(uint32_t code, uint8_t* frame) noexcept;

    // Calls the handler of the event's class, then sets its handled flag.
    // Returns 1 when a handler ran, else 0 (the flag stays as it was).
    virtual int DispatchEvent(CKSEvent* event);

#define KS_DECLARE_EVENT_HANDLER(code, name)                                                                 \
    virtual void name(CKSEvent*) {}
    KS_EVENT_HANDLERS(KS_DECLARE_EVENT_HANDLER)
#undef KS_DECLARE_EVENT_HANDLER
};
