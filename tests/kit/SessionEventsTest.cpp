// The session, file, whiteboard and P2P events: codes, names, default
// bodies, session keys, event parameters and what their constructors copy.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSSessionEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kittest;

std::string Z(size_t n) {
    return Hex(Zeros(n));
}

// Each row is checked against the event's code, its class name, the header word all events share,
// the base's third argument and the body a default-constructed event writes.
TEST(KitSessionEvents, CodesNamesAndDefaults) {
    // These are the serialized default records, so an expected body can be written as the embedded
    // records joined together instead of spelled out byte by byte.
    const std::string info = Hex(Written(CKSSessionInfo()));
    const std::string member = Hex(Written(CKSSessionMemberInfo()));
    // Each row owns its event through a unique_ptr to CKSEvent, which lets events of different
    // types sit in one array.
    struct Case {
        std::unique_ptr<CKSEvent> e;
        uint32_t code;
        const char* name;
        std::string body;
        uint32_t a; // the event base's third argument
    } cases[] = {
        {std::make_unique<CKSGSSessionCreatedEvent>(), 0xA001, "CKSGSSessionCreatedEvent",
         Z(4) + " " + info + " " + Z(4) + " 00 00", 1},
        {std::make_unique<CKSGSSessionEstablishedEvent>(), 0xA002, "CKSGSSessionEstablishedEvent",
         Z(4) + " " + info + " " + Z(4) + " 00", 1},
        {std::make_unique<CKSGSSessionFailedEvent>(), 0xA003, "CKSGSSessionFailedEvent", Z(4) + " " + info,
         0},
        {std::make_unique<CKSGSSessionClosedEvent>(), 0xA004, "CKSGSSessionClosedEvent", Z(4) + " " + info,
         0},
        {std::make_unique<CKSGSSessionInfoChangedEvent>(), 0xA005, "CKSGSSessionInfoChangedEvent",
         Z(4) + " " + info, 0},
        {std::make_unique<CKSGSNewMemberJoinedEvent>(), 0xA006, "CKSGSNewMemberJoinedEvent",
         Z(4) + " " + member, 0},
        {std::make_unique<CKSGSMemberLeavedEvent>(), 0xA007, "CKSGSMemberLeavedEvent", Z(4) + " " + member,
         0},
        {std::make_unique<CKSGSMemberInfoChangedEvent>(), 0xA008, "CKSGSMemberInfoChangedEvent",
         Z(4) + " " + member + " " + member, 0},
        {std::make_unique<CKSGSSessionInfoEvent>(), 0xA009, "CKSGSSessionInfoEvent",
         Z(4) + " " + info + " " + Z(4) + " 00", 0},
        {std::make_unique<CKSGSInviteRejectedEvent>(), 0xA00A, "CKSGSInviteRejectedEvent",
         Z(4) + " " + info + " 00 00 " + Z(4), 0},
        {std::make_unique<CKSCSChatMessageReceivedEvent>(), 0xA101, "CKSCSChatMessageReceivedEvent",
         Z(4) + " " + Hex(Written(CKSChatMessage())) + " 00", 0},
        {std::make_unique<CKSCSMultiChatCreatedEvent>(), 0xA102, "CKSCSMultiChatCreatedEvent", Z(8), 0},
        {std::make_unique<CKSFUSFileUploadEventReceivedEvent>(), 0xA201, "CKSFUSFileUploadEventReceivedEvent",
         Z(8), 0},
        {std::make_unique<CKSFDSFileDownloadEventReceivedEvent>(), 0xA301,
         "CKSFDSFileDownloadEventReceivedEvent", Z(8), 0},
        {std::make_unique<CKSWSWhiteBoardMsgReceivedEvent>(), 0xA401, "CKSWSWhiteBoardMsgReceivedEvent",
         Z(4) + " 00", 0},
        {std::make_unique<CKSWSWhiteBoardAckReceivedEvent>(), 0xA402, "CKSWSWhiteBoardAckReceivedEvent", Z(8),
         0},
        {std::make_unique<CKSWSAssocSerialKeyEvent>(), 0xA403, "CKSWSAssocSerialKeyEvent", Z(8), 0},
        {std::make_unique<CKSP2PLoginReplyEvent>(), 0xE001, "CKSP2PLoginReplyEvent", Z(12), 0},
        {std::make_unique<CKSP2PSendDataReplyEvent>(), 0xE002, "CKSP2PSendDataReplyEvent", Z(8), 0},
        {std::make_unique<CKSP2PMessageEvent>(), 0xE003, "CKSP2PMessageEvent",
         "01 01 6d 72 15 00 00 00 " + Z(21), 0},
        {std::make_unique<CKSP2PConnectionClosedEvent>(), 0xE004, "CKSP2PConnectionClosedEvent", Z(4), 0},
    };
    // The class name is streamed into each failure message so a failing row can be told apart from
    // the others.
    for (Case& c : cases) {
        EXPECT_EQ(c.e->m_nCode, c.code) << c.name;
        // Comparing GetClassName with the literal also confirms that the virtual name matches the
        // type that was constructed.
        EXPECT_STREQ(c.e->GetClassName(), c.name);
        // The header word is the same for every event, whatever its code.
        EXPECT_EQ(c.e->HeaderWord(), 0x656F0101u) << c.name;
        // Only the session-created and session-established rows expect 1 here; every other row
        // expects 0.
        EXPECT_EQ(c.e->m_dwReserved2, c.a) << c.name;
        // BodyHex leaves out the record header. Each default body starts with a zeroed four-byte
        // session key, except the P2P message, whose body is a whole embedded record.
        EXPECT_EQ(BodyHex(*c.e), c.body) << c.name;
    }
}

// The session-scoped events hand out their first field; the P2P events
// never do.
TEST(KitSessionEvents, SessionKeys) {
    // Default inputs are enough here, because the only thing checked is the key 7 that each
    // constructor takes first.
    const CKSSessionInfo info;
    const CKSSessionMemberInfo member;
    const std::vector<CKSSessionMemberInfo> members;
    std::unique_ptr<CKSEvent> keyed[] = {
        std::make_unique<CKSGSSessionCreatedEvent>(7, info, members, 0),
        std::make_unique<CKSGSSessionEstablishedEvent>(7, info, members, 0),
        std::make_unique<CKSGSSessionFailedEvent>(7, info),
        std::make_unique<CKSGSSessionClosedEvent>(7, info),
        std::make_unique<CKSGSSessionInfoChangedEvent>(7, info),
        std::make_unique<CKSGSNewMemberJoinedEvent>(7, member),
        std::make_unique<CKSGSMemberLeavedEvent>(7, member),
        std::make_unique<CKSGSMemberInfoChangedEvent>(7, member, member),
        std::make_unique<CKSGSSessionInfoEvent>(7, info, members, 0),
        std::make_unique<CKSGSInviteRejectedEvent>(7, info, "a", "b", 0),
        std::make_unique<CKSCSChatMessageReceivedEvent>(7, CKSChatMessage(), 0),
        std::make_unique<CKSCSMultiChatCreatedEvent>(7, 1),
        std::make_unique<CKSFUSFileUploadEventReceivedEvent>(7, std::vector<CKSFileEvent>()),
        std::make_unique<CKSFDSFileDownloadEventReceivedEvent>(7, std::vector<CKSFileEvent>()),
        std::make_unique<CKSWSWhiteBoardMsgReceivedEvent>(7, "m", 1),
        std::make_unique<CKSWSWhiteBoardAckReceivedEvent>(7, 1),
        std::make_unique<CKSWSAssocSerialKeyEvent>(7, 1),
    };
    // GetSessionKey must return 7, and the body must open with 7 as a little-endian u32. substr(0,
    // 11) covers exactly those four bytes and the three spaces between them.
    for (const auto& e : keyed) {
        EXPECT_EQ(e->GetSessionKey(), 7u) << e->GetClassName();
        EXPECT_EQ(BodyHex(*e).substr(0, 11), "07 00 00 00") << e->GetClassName();
    }
    // The P2P constructors that take a peer id take it through a pointer.
    const uint64_t id = 7;
    // All four P2P constructors are given a 7 somewhere, yet GetSessionKey still has to report 0
    // for each of them.
    std::unique_ptr<CKSEvent> p2p[] = {
        std::make_unique<CKSP2PLoginReplyEvent>(7, &id),
        std::make_unique<CKSP2PSendDataReplyEvent>(7, 7),
        std::make_unique<CKSP2PMessageEvent>(&id, &id, "m", 1),
        std::make_unique<CKSP2PConnectionClosedEvent>(7),
    };
    for (const auto& e : p2p)
        EXPECT_EQ(e->GetSessionKey(), 0u) << e->GetClassName();
}

// Only some events store an event parameter among their trailing bytes. GetEventParam and
// SetEventParam reach that field, and the other events keep the base behaviour.
TEST(KitSessionEvents, EventParameterIsTheFirstTrailingByte) {
    CKSSessionInfo info;
    info.m_nType = 2;
    const std::vector<CKSSessionMemberInfo> none;
    // With no members, the body after the info record is a four-byte zero count and then two
    // trailing bytes: the parameter 7 and then 00.
    CKSGSSessionCreatedEvent created(5, info, none, 7);
    EXPECT_EQ(BodyHex(created), "05 00 00 00 " + Hex(Written(info)) + " 00 00 00 00 07 00");
    EXPECT_EQ(created.GetEventParam(), 7u);
    created.SetEventParam(9);
    // m_nValue stays 0 after SetEventParam, which shows that the two trailing bytes are separate
    // fields.
    EXPECT_EQ(created.m_nValue, 0u);
    EXPECT_EQ(BodyHex(created), "05 00 00 00 " + Hex(Written(info)) + " 00 00 00 00 09 00");
    // The fifth constructor argument fills the second trailing byte. Taking the last five hex
    // characters yields "07 08".
    const CKSGSSessionCreatedEvent both(5, info, none, 7, 8);
    EXPECT_EQ(BodyHex(both).substr(BodyHex(both).size() - 5), "07 08");

    CKSSessionMemberInfo member;
    member.m_nUserKey = 3;
    // 0x1AB does not fit in a byte. GetEventParam still returns the whole value from memory, but a
    // round trip keeps only 0xAB.
    CKSGSSessionEstablishedEvent established(5, info, {member}, 0x1AB);
    EXPECT_EQ(established.GetEventParam(), 0x1ABu);
    CKSGSSessionEstablishedEvent back;
    // The same read also restores the single member and the info's type, so the parameter byte
    // does not shift the fields around it.
    ASSERT_TRUE(ReadRecord(back, Written(established)));
    EXPECT_EQ(back.GetEventParam(), 0xABu); // one byte travelled
    ASSERT_EQ(back.m_members.size(), 1u);
    EXPECT_EQ(back.m_members[0].m_nUserKey, 3u);
    EXPECT_EQ(back.m_info.m_nType, 2u);

    CKSGSSessionInfoEvent infoEvent;
    infoEvent.SetEventParam(4);
    // For CKSGSSessionInfoEvent, setting the parameter writes m_nEventParam.
    EXPECT_EQ(infoEvent.m_nEventParam, 4u);

    CKSChatMessage message;
    // The message gets non-default content so that the body comparison shows the message was
    // copied in.
    std::strcpy(message.m_szField7, "hello");
    // For a chat message event, the parameter is the single byte after the message: 06, then 10
    // after the set call.
    CKSCSChatMessageReceivedEvent chat(5, message, 6);
    EXPECT_EQ(BodyHex(chat), "05 00 00 00 " + Hex(Written(message)) + " 06");
    chat.SetEventParam(0x10);
    EXPECT_EQ(chat.GetEventParam(), 0x10u);
    EXPECT_EQ(BodyHex(chat), "05 00 00 00 " + Hex(Written(message)) + " 10");

    // The others keep the base's: 0, and setting changes nothing.
    CKSGSSessionFailedEvent failed(5, info);
    // The body is captured before the set call, so comparing it afterwards shows the call changed
    // nothing on the wire.
    const std::string body = BodyHex(failed);
    failed.SetEventParam(4);
    EXPECT_EQ(failed.GetEventParam(), 0u);
    EXPECT_EQ(BodyHex(failed), body);
}

TEST(KitSessionEvents, ConstructorsCopyAndCut) {
    CKSSessionMemberInfo first, second;
    first.m_nUserKey = 1;
    second.m_nUserKey = 2;
    // The two members are written after the key in the order they were passed, each as a complete
    // record.
    const CKSGSMemberInfoChangedEvent changed(5, first, second);
    EXPECT_EQ(BodyHex(changed), "05 00 00 00 " + Hex(Written(first)) + " " + Hex(Written(second)));

    // Forty characters is longer than the 31 that the rejection texts keep.
    const std::string t40(40, 'r');
    CKSSessionInfo info;
    info.m_nField2 = 2;
    // A nullptr second text becomes an empty string, and the info record is copied with its fields
    // intact.
    const CKSGSInviteRejectedEvent rejected(5, info, t40.c_str(), nullptr, 9);
    EXPECT_EQ(std::strlen(rejected.m_szText1), 31u);
    EXPECT_STREQ(rejected.m_szText2, "");
    EXPECT_EQ(rejected.m_info.m_nField2, 2u);
    // The copied info keeps the version 1 of a CKSSessionInfo record.
    EXPECT_EQ(rejected.m_info.m_byVersion, 1);

    CKSFileEvent fileEvent;
    fileEvent.m_nField1 = 4;
    // The upload body is the key, a u32 count (2 here) and then each file event record in turn.
    const CKSFUSFileUploadEventReceivedEvent upload(5, {fileEvent, fileEvent});
    EXPECT_EQ(BodyHex(upload),
              "05 00 00 00 02 00 00 00 " + Hex(Written(fileEvent)) + " " + Hex(Written(fileEvent)));

    // A whiteboard message: counted bytes only, cut to 32768.
    const CKSWSWhiteBoardMsgReceivedEvent small(5, "abc", 3);
    // After the key come one length byte and the three counted bytes "abc". No terminator is
    // written.
    EXPECT_EQ(BodyHex(small), "05 00 00 00 0c 61 62 63");
    // 40000 bytes is more than the 32768 that a whiteboard message keeps.
    const std::vector<uint8_t> big(40000, 0x42);
    auto cut = std::make_unique<CKSWSWhiteBoardMsgReceivedEvent>(5, big.data(), 40000);
    EXPECT_EQ(cut->m_nLength, 32768u);
    auto back = std::make_unique<CKSWSWhiteBoardMsgReceivedEvent>();
    // The cut message survives a round trip at full length, and its last kept byte (index 32767)
    // is still 0x42.
    ASSERT_TRUE(ReadRecord(*back, Written(*cut)));
    EXPECT_EQ(back->m_nLength, 32768u);
    EXPECT_EQ(back->m_abMessage[32767], 0x42);
    // A null buffer gives a length of 0 even when a nonzero length is passed.
    EXPECT_EQ(CKSWSWhiteBoardMsgReceivedEvent(5, nullptr, 3).m_nLength, 0u);
}

TEST(KitSessionEvents, P2PEvents) {
    const uint64_t id = 0x0000000100000002;
    // This body writes the 64-bit peer id high word first: 0x0000000100000002 becomes 01 and then
    // 02, which is the reverse of the low-first order the session requests use.
    EXPECT_EQ(BodyHex(CKSP2PLoginReplyEvent(9, &id)), "09 00 00 00 01 00 00 00 02 00 00 00");
    // Leaving the id out gives a zero peer id in the same eight bytes.
    EXPECT_EQ(BodyHex(CKSP2PLoginReplyEvent(9)), "09 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(BodyHex(CKSP2PSendDataReplyEvent(1, 2)), "01 00 00 00 02 00 00 00");
    EXPECT_EQ(BodyHex(CKSP2PConnectionClosedEvent(3)), "03 00 00 00");

    // The event's body must equal a CKSP2PMessage record built from the same arguments.
    // Constructing the event from such a message must give the same whole record.
    const auto built = std::make_unique<CKSP2PMessageEvent>(&id, &id, "xy", 2);
    const CKSP2PMessage message(&id, &id, "xy", 2);
    EXPECT_EQ(BodyHex(*built), Hex(Written(message)));
    const auto copied = std::make_unique<CKSP2PMessageEvent>(message);
    EXPECT_EQ(Written(*copied), Written(*built));

    CKSP2PLoginReplyEvent back;
    // Reading the record back rebuilds the original 64-bit id from its two words.
    ASSERT_TRUE(ReadRecord(back, Written(CKSP2PLoginReplyEvent(9, &id))));
    EXPECT_EQ(back.m_nPeerId, id);
}

} // namespace
