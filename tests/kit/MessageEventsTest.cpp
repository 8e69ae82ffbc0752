// The message, notification, note and guild events: codes, names, default
// bodies and what their constructors hold.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSMessageEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;

// Gives n zero bytes as hex in the same blank-separated form that BodyHex returns, so an expected
// body can be put together from hex pieces and zero runs.
std::string Z(size_t n) {
    return Hex(Zeros(n));
}

// CheckEventDefaults compares each default-constructed event's code, class name, the 0x656F0101
// header word shared by all events, and its body, and expects a session key and event parameter of
// 0.
TEST(KitMessageEvents, CodesNamesAndDefaults) {
    // The default body of both message events is one nested record whose length field, 05, counts
    // exactly the five zero bytes that follow it.
    const std::string message = "01 01 64 6d 05 00 00 00 " + Z(5);
    // Two nested records placed back to back. The outer length 0x2e = 46 covers its own 24 zero
    // bytes plus the whole inner record, which is 8 header bytes and 14 body bytes: 24 + 8 + 14 =
    // 46.
    const std::string note2 = "01 01 32 6e 2e 00 00 00 " + Z(24) + " 01 01 72 63 0a 00 00 00 " + Z(14);
    // The length field 0x31 = 49 matches the 49 zero bytes after it.
    const std::string notify = "01 01 6e 63 31 00 00 00 " + Z(49);
    // Each row holds an event, its expected code, its class name and its expected body. The rows
    // own their events through unique_ptr, and the array is handed to the check as a span.
    EventDefaults cases[] = {
        {std::make_unique<CKSRefreshEvent>(), 0x1003, "CKSRefreshEvent", Z(4)},
        {std::make_unique<CKSSpecialEvent>(), 0x1004, "CKSSpecialEvent", Z(5)},
        {std::make_unique<CKSServerMessageEvent>(), 0x1006, "CKSServerMessageEvent", message},
        {std::make_unique<CKSCustomMessageEvent>(), 0x1007, "CKSCustomMessageEvent", message},
        {std::make_unique<CKSNoteInstantMsgEvent>(), 0x1008, "CKSNoteInstantMsgEvent",
         "01 01 69 6e 64 01 00 00 " + Z(34) + " 01 02 69 61 3a 01 00 00 " + Z(314)},
        {std::make_unique<CKSRefreshMessageEvent>(), 0x1009, "CKSRefreshMessageEvent", "01 00 00 00"},
        {std::make_unique<CKSGuildOnlineInfoEvent>(), 0x100D, "CKSGuildOnlineInfoEvent",
         "01 01 6f 67 13 00 00 00 " + Z(19)},
        {std::make_unique<CKSNotifyEvent>(), 0x1011, "CKSNotifyEvent", Z(30)},
        {std::make_unique<CKSGuildOnlineInfoExEvent>(), 0x1012, "CKSGuildOnlineInfoExEvent",
         "01 01 65 6f 1b 00 00 00 " + Z(27)},
        {std::make_unique<CKSGuildChatMessageEvent>(), 0x1013, "CKSGuildChatMessageEvent",
         Z(17) + " 01 01 6d 63 1d 00 00 00 " + Z(8) + " 01 01 69 61 05 00 00 00 " + Z(13)},
        {std::make_unique<CKSCustomNotifyEvent>(), 0x1014, "CKSCustomNotifyEvent", notify},
        {std::make_unique<CKSNoteInfoEvent>(), 0x1016, "CKSNoteInfoEvent", note2},
        {std::make_unique<CKSAttendanceEventEvent>(), 0xB001, "CKSAttendanceEventEvent", Z(8)},
    };
    CheckEventDefaults(cases);
}

// Each constructor's arguments must appear in the body in order. A null text is written as a
// single zero byte, while "s" takes three bytes.
TEST(KitMessageEvents, ConstructorsHoldTheirValues) {
    struct Case {
        std::unique_ptr<CKSEvent> e;
        std::string body;
    } cases[] = {
        {std::make_unique<CKSRefreshEvent>(1), "01 00 00 00"},
        {std::make_unique<CKSRefreshMessageEvent>(0), "00 00 00 00"},
        {std::make_unique<CKSSpecialEvent>(2, "s"), "02 00 00 00 04 73 00"},
        {std::make_unique<CKSSpecialEvent>(2, nullptr), "02 00 00 00 00"},
        {std::make_unique<CKSServerMessageEvent>(CKSMessageData(3, "m")),
         "01 01 64 6d 07 00 00 00 03 00 00 00 04 6d 00"},
        {std::make_unique<CKSCustomMessageEvent>(CKSMessageData(4, nullptr)),
         "01 01 64 6d 05 00 00 00 04 00 00 00 00"},
        {std::make_unique<CKSAttendanceEventEvent>(5, 6), "05 00 00 00 06 00 00 00"},
        // The third value goes as its low byte.
        {std::make_unique<CKSGuildChatMessageEvent>(0x0000000200000001, 3, 256, CKSChatMessage()),
         "01 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00 00 01 01 6d 63 1d 00 00 00 " + Z(8) +
             " 01 01 69 61 05 00 00 00 " + Z(13)},
    };
    // Streaming the class name labels a failing row.
    for (Case& c : cases)
        EXPECT_EQ(BodyHex(*c.e), c.body) << c.e->GetClassName();

    const std::string t300(300, 's');
    // A 300-character text is stored cut to 255 characters, so the constructor's copy stays inside
    // m_szText.
    EXPECT_EQ(std::strlen(CKSSpecialEvent(1, t300.c_str()).m_szText), 255u);

    CKSNoteInfo note;
    // All eight time fields are set, so a copy that dropped any of them, milliseconds included,
    // would show up.
    note.m_time = {2026, 12, 5, 11, 16, 7, 38, 999};
    std::strcpy(note.m_szNameList, "n");
    const CKSNoteInstantMsgEvent instant(note);
    EXPECT_EQ(instant.m_note.m_time.wMilliseconds, 999);
    // The instant-message event's body is exactly the written note record, with nothing added
    // around it.
    EXPECT_EQ(BodyHex(instant), Hex(Written(note)));

    CKSNoteInfo2 listed;
    // Two characters whose names are "p" and "q" are flattened below into the single name list
    // "p;q".
    listed.m_characterList = {CKSCharacter(1, "p", nullptr, 0), CKSCharacter(1, "q", nullptr, 0)};
    listed.m_nField5 = 5;
    const CKSNoteInstantMsgEvent flattened(listed);
    EXPECT_STREQ(flattened.m_note.m_szNameList, "p;q");
    // When the event is built from a CKSNoteInfo2, its m_nField5 ends up in the flat note's
    // m_nField6.
    EXPECT_EQ(flattened.m_note.m_nField6, 5u);

    // Converting a note whose name list is "n" is expected to give one character entry, which the
    // size check further down asserts.
    CKSNoteInfo2 note2(note);
    // The day of week is set only after the conversion, and the event must keep that value as set.
    note2.m_time.wDayOfWeek = 4;
    const CKSNoteInfoEvent info(note2);
    EXPECT_EQ(info.m_note.m_time.wDayOfWeek, 4);
    ASSERT_EQ(info.m_note.m_characterList.size(), 1u);
    EXPECT_EQ(BodyHex(info), Hex(Written(note2)));

    CKSCustomNotifyData data;
    data.m_nField12 = 12;
    // The custom notification event's body is exactly the written data record.
    EXPECT_EQ(BodyHex(CKSCustomNotifyEvent(data)), Hex(Written(data)));
}

TEST(KitMessageEvents, GuildPresence) {
    const KSGuildMemberEntry members[] = {{5, 1, "m"}};
    // A summary and a one-member list build the extended guild record. The plain guild event below
    // takes its fields from this record.
    CKSGuildOnlineInfoEx ex(KSGuildSummary{3, 9, 2, 7}, members);
    std::strcpy(ex.m_szGuildName, "g");

    const CKSGuildOnlineInfoEvent plain(ex);
    EXPECT_EQ(plain.m_info.m_nField1, 7u);
    EXPECT_EQ(plain.m_info.m_nField3, 1u);
    EXPECT_STREQ(plain.m_info.m_szGuildName, "g");
    ASSERT_EQ(plain.m_info.m_memberList.size(), 1u);
    // The plain record built from the extended one carries its own header word, 0x676F0101, and
    // not the extended one's.
    EXPECT_EQ(plain.m_info.HeaderWord(), 0x676F0101u);

    const CKSGuildOnlineInfoEvent same(plain.m_info);
    // Building from the plain record and building from the extended record must write the same
    // body.
    EXPECT_EQ(BodyHex(same), BodyHex(plain));

    const CKSGuildOnlineInfoExEvent withKey(ex);
    EXPECT_EQ(withKey.m_info.m_nKeyExtra, 9u);
    // The extended event keeps the key's extra word 9 and writes the extended record unchanged.
    EXPECT_EQ(BodyHex(withKey), Hex(Written(ex)));
}

} // namespace
