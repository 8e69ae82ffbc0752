// Event reception against the kscogame stand-in: the frame read into the
// event, the client state booked, the handler of the event's class called,
// and the library's frame given back exactly once whatever happened.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/client/KSEventHandler.h"
#include "Upgrader/kit/model/KSAccountEvents.h"
#include "Upgrader/kit/model/KSMessageEvents.h"
#include "standins/kscogame/StandinControl.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace kittest;

// What a handler saw when it ran.
struct Seen {
    // Name of the override that ran, as KS_SLOT turns the method name into text; tests compare it
    // with the handler strings in kSlots.
    std::string slot;
    // The event's m_nCode as the handler received it, after OnEventReceived or DispatchEvent had
    // set up the event.
    uint32_t code;
    // Session key read from the event while the handler runs. It shows whether the frame's record
    // was read into the event (7) or whether the event kept its defaults (0).
    uint32_t sessionKey;
    // Copy of m_bHandled taken inside the handler. It is 0 here even though the event reads 1
    // after DispatchEvent returns, which shows the mark is set only after the slot returns.
    uint32_t handled;
    // Size of the client-state singleton's guild list at handler time. It shows that an event's
    // booking (clearing or updating the list) happened before the handler was called.
    size_t guilds;
    // Own user id from the client state at handler time. It is filled when a queued 0x2001 reply
    // was applied before the slot ran, and empty after the state was forgotten.
    std::string userId;
};

// Defines an override that forwards to Record, passing the method's own name as a string through
// #name. The recorded slot text therefore cannot drift from the overridden method. The macro is
// undefined after the class.
#define KS_SLOT(name)                                                                                        \
    void name(CKSEvent* e) override {                                                                        \
        Record(#name, e);                                                                                    \
    }

// Overrides every slot that kSlots lists and appends one Seen per call. A test can then tell which
// method ran, how often, and what event and client state it saw.
class RecordingHandler : public CKSEventHandler {
public:
    // Grows in call order. Tests either clear it before each dispatch or read back() for the
    // latest call.
    std::vector<Seen> seen;

    // Takes its snapshot from the CKSClientState singleton, the same instance the fixture resets
    // and the event reception books into. The values are what the client state held while the
    // handler ran.
    void Record(const char* slot, CKSEvent* e) {
        CKSClientState* state = CKSClientState::GetInstance();
        seen.push_back({slot, e->m_nCode, e->GetSessionKey(), e->m_bHandled, state->m_guildOnlineList.size(),
                        state->GetMyUserId()});
    }

    // One override per kSlots entry. If a slot were missing here, the base class method would run
    // instead, nothing would be recorded, and the ASSERT on seen.size() would stop the dispatch
    // test.
    KS_SLOT(OnMessengerReply)
    KS_SLOT(OnAuthConnectionClosed)
    KS_SLOT(OnAuthSecondaryConnectionClosed)
    KS_SLOT(OnMsgConnectionClosed)
    KS_SLOT(OnRefresh)
    KS_SLOT(OnSpecial)
    KS_SLOT(OnRequestNewFriend)
    KS_SLOT(OnServerMessage)
    KS_SLOT(OnCustomMessage)
    KS_SLOT(OnNoteInstantMsg)
    KS_SLOT(OnRefreshMessage)
    KS_SLOT(OnFindUserReply)
    KS_SLOT(OnInviteVirtualUser)
    KS_SLOT(OnUserInfo)
    KS_SLOT(OnGuildOnlineInfoEx)
    KS_SLOT(OnGuildChatMessage)
    KS_SLOT(OnFriendInfoChanged)
    KS_SLOT(OnNotify)
    KS_SLOT(OnCustomNotify)
    KS_SLOT(OnNoteInfo)
    KS_SLOT(OnAttendanceEvent)
    KS_SLOT(OnLogReportSync)
    KS_SLOT(OnCRChatRoomCreatedEx)
    KS_SLOT(OnCRChatRoomEstablishedEx)
    KS_SLOT(OnCRChatRoomError)
    KS_SLOT(OnCRChatRoomMember)
    KS_SLOT(OnCRChatRoomInfoEx)
    KS_SLOT(OnCRChatRoomMessageReceived)
    KS_SLOT(OnGSSessionCreated)
    KS_SLOT(OnGSSessionEstablished)
    KS_SLOT(OnGSSessionFailed)
    KS_SLOT(OnGSSessionClosed)
    KS_SLOT(OnGSSessionInfoChanged)
    KS_SLOT(OnGSNewMemberJoined)
    KS_SLOT(OnGSMemberLeaved)
    KS_SLOT(OnGSMemberInfoChanged)
    KS_SLOT(OnCSChatMessageReceived)
    KS_SLOT(OnFUSFileUploadEventReceived)
    KS_SLOT(OnFDSFileDownloadEventReceived)
    KS_SLOT(OnWSWhiteBoardMsgReceived)
    KS_SLOT(OnWSWhiteBoardAckReceived)
    KS_SLOT(OnP2PLoginReply)
    KS_SLOT(OnP2PSendDataReply)
    KS_SLOT(OnP2PMessage)
    KS_SLOT(OnP2PConnectionClosed)
};

#undef KS_SLOT

// Pairs an event code with the name of the handler that DispatchEvent should call for it.
struct Slot {
    uint32_t code;
    const char* handler;
};

// Every code that DispatchEvent must route to a slot. Other codes must return 0 and stay
// unhandled, even codes the factory makes classes for, such as 0x100D or 0x9001. 0x1018 is listed
// here although CreateEventByCode makes nothing for it, so only a hand-made event reaches that
// slot.
constexpr Slot kSlots[] = {
    {0x1001, "OnMessengerReply"},
    {0x1017, "OnAuthConnectionClosed"},
    {0x1018, "OnAuthSecondaryConnectionClosed"},
    {0x1002, "OnMsgConnectionClosed"},
    {0x1003, "OnRefresh"},
    {0x1004, "OnSpecial"},
    {0x1005, "OnRequestNewFriend"},
    {0x1006, "OnServerMessage"},
    {0x1007, "OnCustomMessage"},
    {0x1008, "OnNoteInstantMsg"},
    {0x1009, "OnRefreshMessage"},
    {0x100A, "OnFindUserReply"},
    {0x100B, "OnInviteVirtualUser"},
    {0x100C, "OnUserInfo"},
    {0x1012, "OnGuildOnlineInfoEx"},
    {0x1013, "OnGuildChatMessage"},
    {0x1010, "OnFriendInfoChanged"},
    {0x1011, "OnNotify"},
    {0x1014, "OnCustomNotify"},
    {0x1016, "OnNoteInfo"},
    {0xB001, "OnAttendanceEvent"},
    {0xD001, "OnLogReportSync"},
    {0x9007, "OnCRChatRoomCreatedEx"},
    {0x9008, "OnCRChatRoomEstablishedEx"},
    {0x9003, "OnCRChatRoomError"},
    {0x9004, "OnCRChatRoomMember"},
    {0x9009, "OnCRChatRoomInfoEx"},
    {0x9006, "OnCRChatRoomMessageReceived"},
    {0xA001, "OnGSSessionCreated"},
    {0xA002, "OnGSSessionEstablished"},
    {0xA003, "OnGSSessionFailed"},
    {0xA004, "OnGSSessionClosed"},
    {0xA005, "OnGSSessionInfoChanged"},
    {0xA006, "OnGSNewMemberJoined"},
    {0xA007, "OnGSMemberLeaved"},
    {0xA008, "OnGSMemberInfoChanged"},
    {0xA101, "OnCSChatMessageReceived"},
    {0xA201, "OnFUSFileUploadEventReceived"},
    {0xA301, "OnFDSFileDownloadEventReceived"},
    {0xA401, "OnWSWhiteBoardMsgReceived"},
    {0xA402, "OnWSWhiteBoardAckReceived"},
    {0xE001, "OnP2PLoginReply"},
    {0xE002, "OnP2PSendDataReply"},
    {0xE003, "OnP2PMessage"},
    {0xE004, "OnP2PConnectionClosed"},
};

// Resets the KSStandin state and the client-state singleton both before and after each test, so
// calls, buffers and bookings from one test cannot leak into the next.
class KitEventHandler : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting first means InfoRequests and the buffer counters checked in TearDown reflect
        // only this test.
        KSStandin_Reset();
        CKSClientState::GetInstance()->ResetMyInfo();
    }
    void TearDown() override {
        // Every frame handed to OnEventReceived must have gone back exactly once. There must be no
        // bad frees and no buffer still alive, whatever path the event took.
        EXPECT_EQ(KSStandin_BadFrees(), 0u);
        EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
        // Reset again after the checks so the next test starts clean even if it skips SetUp's
        // order.
        KSStandin_Reset();
        CKSClientState::GetInstance()->ResetMyInfo();
    }

    // A frame of the library's own around the event's record.
    static uint8_t* FrameOf(const CKSEvent& event) {
        // Serializes the event with Written, then copies the record into a frame from
        // KSStandin_AllocateFrame, so OnEventReceived receives a buffer that the counters track
        // and expect to be freed.
        const Bytes record = Written(event);
        return KSStandin_AllocateFrame(record.data(), static_cast<uint32_t>(record.size()));
    }

    // Makes the next own-information request answer with user id `id`.
    static void QueueMyInfo(const char* id) {
        // The reply carries a serialized CKSRealUserInfo whose only set field is the user id.
        // Because of strcpy, id must fit m_szUserId.
        CKSRealUserInfo info;
        std::strcpy(info.m_szUserId, id);
        // The record is followed by 8+8+4+4+1 = 25 zero bytes that complete the queued reply
        // block.
        const Bytes block = Concat({Written(info), Zeros(8 + 8 + 4 + 4 + 1)});
        // Queued under code 0x2001, the request code that InfoRequests counts and that the factory
        // maps to CKSGetMyInfoFunc. Only the next such request receives it.
        KSStandin_QueueResult(0x2001, 1, KSSTANDIN_PLACE_OFFERED, 1, block.data(),
                              static_cast<uint32_t>(block.size()), KSSTANDIN_LENGTH_AUTO);
    }

    // Builds a guild entry that FindGuildOnlineInfo(low, 9, ...) locates. value ends up in
    // m_nField2, as the presence test reads it back.
    static CKSGuildOnlineInfoEx Guild(uint32_t low, uint32_t value = 1) {
        return CKSGuildOnlineInfoEx(KSGuildSummary{value, 0, 9, static_cast<int32_t>(low)}, {});
    }
    // Books the guild straight into the singleton without any event, to set up a list that later
    // events clear or update.
    static void AddGuild(uint32_t low) { CKSClientState::GetInstance()->UpdateGuildOnlineInfo(Guild(low)); }

    // Reads the recorded calls from index 0 until KSStandin_GetCall returns false, and counts
    // those with code 0x2001. Each one is a request for the own information.
    static uint32_t InfoRequests() {
        uint32_t n = 0;
        KSStandinCall call;
        for (uint32_t i = 0; KSStandin_GetCall(i, &call); ++i)
            n += call.code == 0x2001;
        return n;
    }

    // A fresh handler per test, because gtest builds a new fixture for each test, so seen starts
    // empty.
    RecordingHandler m_handler;
};

// DispatchEvent returns 1 for each listed code and calls exactly one slot, the listed one. The
// event is marked handled only after that slot has run.
TEST_F(KitEventHandler, DispatchCallsTheSlotOfEachCodeAndMarksTheEvent) {
    for (const Slot& s : kSlots) {
        m_handler.seen.clear();
        CKSEvent event(s.code, KS_FORMAT_INLINE, 0, 0);
        EXPECT_EQ(m_handler.DispatchEvent(&event), 1);
        ASSERT_EQ(m_handler.seen.size(), 1u) << std::hex << s.code;
        EXPECT_EQ(m_handler.seen[0].slot, s.handler);
        EXPECT_EQ(m_handler.seen[0].handled, 0u); // set after the handler ran
        EXPECT_EQ(event.m_bHandled, 1u);
    }
}

// Codes that have no slot, including 0 and factory codes such as 0xC001, return 0, call nothing
// and keep m_bHandled at 0.
TEST_F(KitEventHandler, DispatchLeavesEventsWithoutASlotUnhandled) {
    for (uint32_t code : {0x100Du, 0x1015u, 0x9001u, 0xA403u, 0xC001u, 0xC007u, 0u}) {
        CKSEvent event(code, KS_FORMAT_INLINE, 0, 0);
        EXPECT_EQ(m_handler.DispatchEvent(&event), 0);
        EXPECT_EQ(event.m_bHandled, 0u);
    }
    EXPECT_TRUE(m_handler.seen.empty());
}

// Reply 7 read back as the session key proves the record inside the frame was decoded before
// dispatch. TearDown then confirms the frame was freed.
TEST_F(KitEventHandler, ReceivedEventIsReadDispatchedAndFreed) {
    uint8_t* frame = FrameOf(CKSMessengerReplyEvent(7));
    EXPECT_EQ(m_handler.OnEventReceived(0x1001, frame), 1);
    ASSERT_EQ(m_handler.seen.size(), 1u);
    EXPECT_EQ(m_handler.seen[0].slot, "OnMessengerReply");
    EXPECT_EQ(m_handler.seen[0].sessionKey, 7u);
    EXPECT_EQ(InfoRequests(), 0u); // only replies 0 and 1 ask for the own information
}

TEST_F(KitEventHandler, FrameIsFreedOnceWhenNothingIsMadeOrRead) {
    // No event is made for 0x1018 (although it has a slot) nor for an unknown code.
    for (uint32_t code : {0x1018u, 0x1015u, 0x7777u}) {
        // OnEventReceived returns 1 even when no event is made, and the frame is freed at once
        // rather than leaked.
        EXPECT_EQ(m_handler.OnEventReceived(code, FrameOf(CKSMessengerReplyEvent(7))), 1);
        EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
    }
    EXPECT_TRUE(m_handler.seen.empty());

    // Frames that cannot be read: the event keeps its defaults and is still
    // dispatched (with reply 0 the own information is asked for).
    const Bytes garbage = FromHex("00112233445566778899aabbccddeeff");
    // A frame that starts with the magic but whose next dword claims far more bytes than the 16
    // actually supplied.
    const Bytes huge = Concat({Dword(KS_FRAME_MAGIC), Dword(0xFFFFFFF0), Dword(0), Dword(0)});
    // A well-formed frame whose record carries a tag other than the one the event reads.
    const Bytes wrongTag = MakeFrame(Record(0x666F, Dword(7)));
    for (const Bytes* raw : {&garbage, &huge, &wrongTag}) {
        m_handler.seen.clear();
        // KSStandin_AllocateBytes hands over exactly these bytes, with no frame built around them,
        // yet they are still counted and must be freed.
        uint8_t* frame = KSStandin_AllocateBytes(raw->data(), static_cast<uint32_t>(raw->size()));
        EXPECT_EQ(m_handler.OnEventReceived(0x1001, frame), 1);
        ASSERT_EQ(m_handler.seen.size(), 1u);
        // The event keeps its default session key 0, since nothing was read into it.
        EXPECT_EQ(m_handler.seen[0].sessionKey, 0u);
        EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
    }
    // One request per unreadable frame: each of the three events kept reply 0, which asks for the
    // own information.
    EXPECT_EQ(InfoRequests(), 3u);
}

// Each handler call sees the client state already updated by its own event, as the snapshot in
// Seen shows.
TEST_F(KitEventHandler, ClientStateIsBookedBeforeTheHandlerRuns) {
    // A messenger login reply of 1 fetches the own information.
    QueueMyInfo("abc");
    // userId "abc" in the snapshot shows the 0x2001 reply was applied before OnMessengerReply ran.
    m_handler.OnEventReceived(0x1001, FrameOf(CKSMessengerReplyEvent(1)));
    EXPECT_EQ(m_handler.seen.back().userId, "abc");

    // Losing the messenger connection drops the guild list and fetches the
    // own information again.
    AddGuild(1);
    AddGuild(2);
    QueueMyInfo("def");
    // Two guilds were booked just before, so guilds == 0 shows the list was cleared ahead of the
    // handler.
    m_handler.OnEventReceived(0x1002, FrameOf(CKSMsgConnectionClosedEvent(0)));
    EXPECT_EQ(m_handler.seen.back().slot, "OnMsgConnectionClosed");
    EXPECT_EQ(m_handler.seen.back().guilds, 0u);
    EXPECT_EQ(m_handler.seen.back().userId, "def");

    // Losing the authentication connection forgets both.
    AddGuild(3);
    // No info reply is queued and none is requested. The empty user id shows the own information
    // was forgotten, not fetched again.
    m_handler.OnEventReceived(0x1017, FrameOf(CKSAuthConnectionClosedEvent(1)));
    EXPECT_EQ(m_handler.seen.back().slot, "OnAuthConnectionClosed");
    EXPECT_EQ(m_handler.seen.back().guilds, 0u);
    EXPECT_EQ(m_handler.seen.back().userId, "");
    // Two requests in total: the messenger reply of 1 and the messenger connection loss. The
    // authentication close adds none.
    EXPECT_EQ(InfoRequests(), 2u);
}

TEST_F(KitEventHandler, GuildPresenceReplacesItsEntryOrAppendsOne) {
    CKSClientState* state = CKSClientState::GetInstance();
    AddGuild(1);
    AddGuild(2);
    // Guild(2, 0x55) has the same key as the entry added second. The list stays at two entries,
    // and index 1 gets the new value in place.
    m_handler.OnEventReceived(0x1012, FrameOf(CKSGuildOnlineInfoExEvent(Guild(2, 0x55))));
    ASSERT_EQ(state->m_guildOnlineList.size(), 2u);
    EXPECT_EQ(state->m_guildOnlineList[1].m_nField2, 0x55u);
    EXPECT_EQ(m_handler.seen.back().slot, "OnGuildOnlineInfoEx");
    EXPECT_EQ(m_handler.seen.back().guilds, 2u);

    // Key 3 is not in the list yet, so the entry is appended as the third.
    m_handler.OnEventReceived(0x1012, FrameOf(CKSGuildOnlineInfoExEvent(Guild(3, 0x66))));
    ASSERT_EQ(state->m_guildOnlineList.size(), 3u);
    CKSGuildOnlineInfoEx found;
    EXPECT_TRUE(state->FindGuildOnlineInfo(3, 9, found));
    EXPECT_EQ(found.m_nField2, 0x66u);
}

// A refresh with 0 makes no request. A refresh with 1 makes exactly one, and its answer is booked
// before OnRefresh runs.
TEST_F(KitEventHandler, RefreshOfOneFetchesTheOwnInformation) {
    m_handler.OnEventReceived(0x1003, FrameOf(CKSRefreshEvent(0)));
    EXPECT_EQ(InfoRequests(), 0u);
    QueueMyInfo("abc");
    m_handler.OnEventReceived(0x1003, FrameOf(CKSRefreshEvent(1)));
    EXPECT_EQ(InfoRequests(), 1u);
    EXPECT_EQ(m_handler.seen.back().slot, "OnRefresh");
    EXPECT_EQ(m_handler.seen.back().userId, "abc");
}

// A client's handler that throws: nothing leaves OnEventReceived into the
// library, the frame goes back once, and the booking the event made stays.
class ThrowingHandler final : public CKSEventHandler {
public:
    // Three kinds of throw are used: std::bad_alloc, std::runtime_error and an int that is no
    // std::exception at all. For every call to return 1, containment has to catch all of them.
    void OnGuildOnlineInfoEx(CKSEvent*) override { throw std::bad_alloc(); }
    void OnRefresh(CKSEvent*) override { throw std::runtime_error("handler"); }
    void OnNotify(CKSEvent*) override { throw 7; }
};

// Each event's booking and freeing still happen even though its handler throws.
TEST_F(KitEventHandler, HandlerThatThrowsIsContained) {
    ThrowingHandler handler;
    // Each call returns 1, so no exception reaches the caller.
    EXPECT_EQ(handler.OnEventReceived(0x1012, FrameOf(CKSGuildOnlineInfoExEvent(Guild(4)))), 1);
    EXPECT_EQ(handler.OnEventReceived(0x1003, FrameOf(CKSRefreshEvent(0))), 1);
    EXPECT_EQ(handler.OnEventReceived(0x1011, FrameOf(CKSNotifyEvent())), 1);
    // All three frames were freed despite the throws.
    EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
    CKSGuildOnlineInfoEx found;
    // Guild 4 was booked before its handler threw, and that booking stays in the client state.
    EXPECT_TRUE(CKSClientState::GetInstance()->FindGuildOnlineInfo(4, 9, found));
}

} // namespace
