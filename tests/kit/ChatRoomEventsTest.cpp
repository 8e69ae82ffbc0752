// The chat-room and channel events: codes, names, default bodies, the key
// behind GetSessionKey, the event parameter of a received chat line and the
// member event's change kinds.
#include "tests/kit/ChatRoomWire.h"
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSChatRoomEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;
using namespace kittest::chatroom;

// Each event is default-constructed. Room events use codes 0x9001 to 0x9009 and channel events use
// 0xC001 to 0xC007.
TEST(KitChatRoomEvents, CodesNamesAndDefaults) {
    struct Case {
        std::unique_ptr<CKSEvent> e;
        uint32_t code;
        const char* name;
        std::string body; // the default body after the key
    } cases[] = {
        {std::make_unique<CKSCRChatRoomCreatedEvent>(), 0x9001, "CKSCRChatRoomCreatedEvent",
         kRoom + " " + kMember},
        {std::make_unique<CKSCRChatRoomEstablishedEvent>(), 0x9002, "CKSCRChatRoomEstablishedEvent",
         kRoom + " " + kMember},
        {std::make_unique<CKSCRChatRoomErrorEvent>(), 0x9003, "CKSCRChatRoomErrorEvent", Z(4)},
        {std::make_unique<CKSCRChatRoomMemberEvent>(), 0x9004, "CKSCRChatRoomMemberEvent",
         Z(8) + " " + kMember + " " + kMember},
        {std::make_unique<CKSCRChatRoomInfoEvent>(), 0x9005, "CKSCRChatRoomInfoEvent", kRoom + " " + kMember},
        {std::make_unique<CKSCRChatRoomMessageReceivedEvent>(), 0x9006, "CKSCRChatRoomMessageReceivedEvent",
         kChat + " 00 00"},
        {std::make_unique<CKSCRChatRoomCreatedExEvent>(), 0x9007, "CKSCRChatRoomCreatedExEvent",
         kRoomEx + " " + kMember},
        {std::make_unique<CKSCRChatRoomEstablishedExEvent>(), 0x9008, "CKSCRChatRoomEstablishedExEvent",
         kRoomEx + " " + kMember},
        {std::make_unique<CKSCRChatRoomInfoExEvent>(), 0x9009, "CKSCRChatRoomInfoExEvent",
         kRoomEx + " " + kMember},
        {std::make_unique<CKSChannelErrorEvent>(), 0xC001, "CKSChannelErrorEvent", Z(4)},
        {std::make_unique<CKSChannelCreatedEvent>(), 0xC002, "CKSChannelCreatedEvent",
         kClientChannel + " " + kChannelMember},
        {std::make_unique<CKSChannelEstablishedEvent>(), 0xC003, "CKSChannelEstablishedEvent",
         kClientChannel + " " + kChannelMember},
        {std::make_unique<CKSChannelInfoEvent>(), 0xC004, "CKSChannelInfoEvent",
         kClientChannel + " " + kChannelMember},
        {std::make_unique<CKSChannelMemberInfoEvent>(), 0xC005, "CKSChannelMemberInfoEvent",
         Z(4) + " " + kChannelMember},
        {std::make_unique<CKSChannelMemberInfoListEvent>(), 0xC006, "CKSChannelMemberInfoListEvent", Z(4)},
        {std::make_unique<CKSChannelMessageEvent>(), 0xC007, "CKSChannelMessageEvent", kChannelMessage},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.e->m_nCode, c.code) << c.name;
        EXPECT_STREQ(c.e->GetClassName(), c.name);
        // Every event class has the same header word, unlike the records, whose header words
        // differ by type.
        EXPECT_EQ(c.e->HeaderWord(), 0x656F0101u) << c.name;
        // The four zero bytes are the session key, written ahead of each default body.
        EXPECT_EQ(BodyHex(*c.e), "00 00 00 00 " + c.body) << c.name;
        EXPECT_EQ(c.e->GetSessionKey(), 0u) << c.name;
        EXPECT_EQ(c.e->GetEventParam(), 0u) << c.name;
    }
}

// Every one answers GetSessionKey with the key it was built with, as it
// also sends it first.
TEST(KitChatRoomEvents, KeyIsTheSessionKey) {
    // Default records are enough here, as only the key is checked.
    const CKSChatRoomInfo room;
    const CKSChatRoomInfoEx roomEx;
    const CKSChatRoomMemberInfo member;
    const CKSClientChannelInfo channel;
    const CKSChannelMemberInfo channelMember;
    std::unique_ptr<CKSEvent> events[] = {
        std::make_unique<CKSCRChatRoomCreatedEvent>(7),
        std::make_unique<CKSCRChatRoomCreatedEvent>(7, room, member),
        std::make_unique<CKSCRChatRoomEstablishedEvent>(7, room, member),
        std::make_unique<CKSCRChatRoomErrorEvent>(7, 3),
        std::make_unique<CKSCRChatRoomMemberEvent>(7),
        std::make_unique<CKSCRChatRoomInfoEvent>(7, room, member),
        std::make_unique<CKSCRChatRoomInfoEvent>(7, roomEx, member),
        std::make_unique<CKSCRChatRoomMessageReceivedEvent>(7, CKSChatMessage(), 1, 2),
        std::make_unique<CKSCRChatRoomCreatedExEvent>(7, roomEx, member),
        std::make_unique<CKSCRChatRoomEstablishedExEvent>(7),
        std::make_unique<CKSCRChatRoomInfoExEvent>(7, roomEx, member),
        std::make_unique<CKSChannelErrorEvent>(7, 3),
        std::make_unique<CKSChannelCreatedEvent>(7, channel, channelMember),
        std::make_unique<CKSChannelEstablishedEvent>(7, channel, channelMember),
        std::make_unique<CKSChannelInfoEvent>(7, channel, channelMember),
        std::make_unique<CKSChannelMemberInfoEvent>(7, 3, channelMember),
        std::make_unique<CKSChannelMemberInfoListEvent>(7, std::vector<CKSChannelMemberInfo>(2)),
        std::make_unique<CKSChannelMessageEvent>(7, CKSChannelMessage()),
    };
    for (const auto& e : events) {
        EXPECT_EQ(e->GetSessionKey(), 7u) << e->GetClassName();
        // The 11 characters are the four key bytes in hex with their three separating spaces.
        EXPECT_EQ(BodyHex(*e).substr(0, 11), "07 00 00 00") << e->GetClassName();
    }
    // The error code 3 follows the key as a second little-endian u32.
    EXPECT_EQ(BodyHex(CKSCRChatRoomErrorEvent(7, 3)), "07 00 00 00 03 00 00 00");
}

// The constructor's third argument 0x102 and the event parameter 0x1FF travel as single bytes, 02
// and ff, at the end of the record. In memory the parameter keeps all its bits.
TEST(KitChatRoomEvents, ReceivedChatLineKeepsItsParameterInTheLastByte) {
    CKSChatMessage chat;
    std::strcpy(chat.m_szName, "w");
    CKSCRChatRoomMessageReceivedEvent event(7, chat, 0x102, 0);
    event.SetEventParam(0x1FF);
    EXPECT_EQ(event.GetEventParam(), 0x1FFu);
    const Bytes written = Written(event);
    // The first 8 bytes are the record header word and length, so the key starts at offset 8.
    EXPECT_EQ(Hex(written.data() + written.size() - 2, 2), "02 ff");
    EXPECT_EQ(Hex(written.data() + 8, 4), "07 00 00 00");

    CKSCRChatRoomMessageReceivedEvent back;
    ASSERT_TRUE(ReadRecord(back, written));
    // Only the low byte came over the wire, so 0x1FF reads back as 0xFF and 0x102 as 2.
    EXPECT_EQ(back.GetEventParam(), 0xFFu);
    EXPECT_EQ(back.m_nValue, 2u);
    EXPECT_STREQ(back.m_message.m_szName, "w");
}

// The body holds the key, the change kind, the list count, the list, then two single member slots.
// The default kind is 6, a list gives kind 1 and two members give kind 5. The (kind, member) form
// takes its kind as given and leaves the second slot default.
TEST(KitChatRoomEvents, MemberEventChangeKinds) {
    CKSChatRoomMemberInfo first;
    std::strcpy(first.m_szField28, "f");
    CKSChatRoomMemberInfo second;
    std::strcpy(second.m_szField28, "s");
    // Field 28 differs so the two members' bytes can be told apart in the bodies below.
    const std::string f = Hex(Written(first)), s = Hex(Written(second));

    EXPECT_EQ(BodyHex(CKSCRChatRoomMemberEvent(7)),
              "07 00 00 00 06 00 00 00 00 00 00 00 " + kMember + " " + kMember);
    EXPECT_EQ(BodyHex(CKSCRChatRoomMemberEvent(7, {first, second})),
              "07 00 00 00 01 00 00 00 02 00 00 00 " + f + " " + s + " " + kMember + " " + kMember);
    EXPECT_EQ(BodyHex(CKSCRChatRoomMemberEvent(7, first, second)),
              "07 00 00 00 05 00 00 00 00 00 00 00 " + f + " " + s);
    EXPECT_EQ(BodyHex(CKSCRChatRoomMemberEvent(7, 3, second)),
              "07 00 00 00 03 00 00 00 00 00 00 00 " + s + " " + kMember);
}

// The info event stores the plain room info. Field 2 is the room key's low word 5, the level-3
// text lands in slot 2, and the header word is that of a plain room info record.
TEST(KitChatRoomEvents, InfoEventReducesTheRicherRoomInfo) {
    CKSChatRoomInfoEx roomEx;
    roomEx.m_nRoomKey = 0x0000000200000005;
    roomEx.m_texts.resize(1);
    roomEx.m_texts[0].m_byLevel = 3;
    std::strcpy(roomEx.m_texts[0].m_szText, "three");
    const CKSCRChatRoomInfoEvent event(7, roomEx, CKSChatRoomMemberInfo());
    EXPECT_EQ(event.m_info.m_nField2, 5u);
    EXPECT_STREQ(event.m_info.m_aszText[2], "three");
    EXPECT_EQ(event.m_info.HeaderWord(), 0x72690101u);
}

} // namespace
