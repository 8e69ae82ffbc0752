// The conversions between the chat-room and the channel records, and the
// join of character names.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSChatRoomRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace kittest;

// Every field gets a distinct value so each conversion test can see which fields it carries, moves
// or drops. The room key and field 11 have different high and low words (0x22 over 5, 0x11 over
// 0x77), so a test can also tell which half survives.
CKSChatRoomInfoEx FilledRoom() {
    CKSChatRoomInfoEx room;
    room.m_nField1 = 1;
    room.m_nRoomKey = 0x0000002200000005;
    room.m_nField3 = 3;
    room.m_nGameCode = 0x0131;
    std::strcpy(room.m_szField5, "five");
    std::strcpy(room.m_szField6, "six");
    room.m_nField7 = 7;
    room.m_nField8 = 8;
    room.m_nField9 = 9;
    std::strcpy(room.m_szField10, "ten");
    room.m_nField11 = 0x0000001100000077;
    room.m_nField12 = 12;
    room.m_nField13 = 13;
    return room;
}

// A channel becomes a room info ex. The room key is rebuilt from the mapped game code and the
// channel's low key, fields 1 and 3 trade places, channel field 10 becomes the high word of field
// 11, and fields 14 and 15 become room fields 12 and 13.
TEST(KitChatRoomConversions, RoomKeyFromAChannel) {
    CKSClientChannelInfo channel;
    channel.m_nGameCode = 0x0131;
    channel.m_nRoomKeyLow = 5;
    channel.m_nField10 = 0x10;
    channel.m_nField1 = 0xA1;
    channel.m_nField3 = 0xA3;
    channel.m_nField14 = 14;
    channel.m_nField15 = 15;
    channel.m_strField7 = "seven";
    const CKSChatRoomInfoEx room(channel);
    // Shift binds tighter than OR, so this is (mapped code << 32) | 5: the mapped group fills the
    // high word and the low key fills the low word.
    EXPECT_EQ(room.m_nRoomKey, static_cast<uint64_t>(MapGameCode(0x0131)) << 32 | 5);
    EXPECT_NE(MapGameCode(0x0131), MapGameCode(0x0101));
    EXPECT_EQ(MapGameCode(0x0151), MapGameCode(0xDEAD)); // the ninth code has the default group
    // Channel field 1 (0xA1) lands in room field 3, and channel field 3 (0xA3) lands in room field
    // 1.
    EXPECT_EQ(room.m_nField1, 0xA3u);
    EXPECT_EQ(room.m_nField3, 0xA1u);
    EXPECT_EQ(room.m_nGameCode, 0x0131u);
    EXPECT_STREQ(room.m_szField10, "seven");
    // The high word 0x10 is channel field 10. The low word is 0x10000 here and in the round trip
    // below, whatever the input.
    EXPECT_EQ(room.m_nField11, 0x0000001000010000u);
    EXPECT_EQ(room.m_nField12, 14u);
    EXPECT_EQ(room.m_nField13, 15u);
    // This equals the first four bytes of a room info ex record in the wire-form test, read as a
    // little-endian word.
    EXPECT_EQ(room.HeaderWord(), 0x72650101u);

    // A negative field 12 fills the high word with ones, whatever the game.
    channel.m_nRoomKeyLow = 0x80000005;
    // 0x80000005 has bit 31 set, and the key's high word comes out as 0xFFFFFFFF instead of the
    // mapped code.
    EXPECT_EQ(CKSChatRoomInfoEx(channel).m_nRoomKey, 0xFFFFFFFF80000005u);

    // Assigned into an existing room info: field 7 and the texts stay.
    CKSChatRoomInfoEx target = FilledRoom();
    target.m_texts.resize(1);
    // Assignment from a channel writes only the fields the conversion fills. Field 7 and the text
    // list, which a channel lacks, keep their FilledRoom values.
    target = channel;
    EXPECT_EQ(target.m_nField7, 7u);
    EXPECT_EQ(target.m_texts.size(), 1u);
    EXPECT_EQ(target.m_nField1, 0xA3u);
}

// The key's high word 0x22 goes to channel field 5 and its low word to the low key. Field 11's
// high word goes to field 10, text field 5 to text field 13, field 12 to field 14, and room field
// 1 to channel field 3. The constructor leaves channel field 1 at 0.
TEST(KitChatRoomConversions, RoomToChannelAndBack) {
    const CKSChatRoomInfoEx room = FilledRoom();
    const CKSClientChannelInfo channel(room);
    EXPECT_EQ(channel.m_byVersion, 2);
    EXPECT_EQ(channel.m_nField5, 0x22u);
    EXPECT_EQ(channel.m_nRoomKeyLow, 5u);
    EXPECT_EQ(channel.m_nField10, 0x11u);
    EXPECT_STREQ(channel.m_strField13.GetString(), "five");
    EXPECT_EQ(channel.m_nField1, 0u);
    EXPECT_EQ(channel.m_nField14, 12u);

    // The trip back loses what the channel cannot hold. The key's high word becomes the mapped
    // code, fields 3 and 7 become 0, and field 11's low word becomes 0x10000. Everything else must
    // match byte for byte.
    const CKSChatRoomInfoEx back(channel);
    CKSChatRoomInfoEx expected = room;
    expected.m_nRoomKey = static_cast<uint64_t>(MapGameCode(0x0131)) << 32 | 5;
    expected.m_nField3 = 0;
    expected.m_nField7 = 0;
    expected.m_nField11 = 0x0000001100010000;
    EXPECT_EQ(Written(back), Written(expected));

    CKSClientChannelInfo assigned;
    assigned.m_nField1 = 0xA1;
    // Unlike the constructor, assignment leaves channel field 1 alone (0xA1 stays), while field 3
    // still takes room field 1.
    assigned = room;
    EXPECT_EQ(assigned.m_nField1, 0xA1u);
    EXPECT_EQ(assigned.m_nField3, 1u);
}

// Each text entry goes to slot level - 1. Level 2 names slot 1, and the second level-2 entry ("C")
// overwrites the first ("B"). Level 9 lies past the five slots and is dropped, and slots no entry
// names keep their old text.
TEST(KitChatRoomConversions, ReductionToTheRoomInfo) {
    CKSChatRoomInfoEx ex = FilledRoom();
    ex.m_texts.resize(3);
    ex.m_texts[0].m_byLevel = 2;
    std::strcpy(ex.m_texts[0].m_szText, "B");
    ex.m_texts[1].m_byLevel = 9;
    std::strcpy(ex.m_texts[1].m_szText, "X");
    ex.m_texts[2].m_byLevel = 2;
    std::strcpy(ex.m_texts[2].m_szText, "C");

    CKSChatRoomInfo info;
    for (int i = 0; i < 5; ++i)
        std::strcpy(info.m_aszText[i], "old");
    info = ex;
    EXPECT_STREQ(info.m_aszText[1], "C");
    for (int i : {0, 2, 3, 4})
        EXPECT_STREQ(info.m_aszText[i], "old");
    EXPECT_EQ(info.m_nField2, 5u);
    EXPECT_EQ(info.m_nGameCode, 0x0131u);
    // The reduced info's field 10 takes room field 11 (0x0000001100000077, low word first). Its
    // fields 11 and 12 take room fields 12 and 13 (0x0c and 0x0d).
    EXPECT_EQ(BodyHex(info),
              "01 00 00 00 05 00 00 00 03 00 00 00 10 66 00 69 00 76 00 65 00 0c 73 00 69 00 78 00 "
              "07 00 00 00 08 00 00 00 09 00 00 00 0c 74 00 65 00 6e 00 "
              "77 00 00 00 11 00 00 00 0c 00 00 00 0d 00 00 00 "
              "0c 6f 00 6c 00 64 00 04 43 00 0c 6f 00 6c 00 64 00 0c 6f 00 6c 00 64 00 0c 6f 00 6c "
              "00 64 00");
}

// Only part of the member reaches the channel form: the user key's high word 7 and fields 30 and
// 33 (0x1e and 0x21 in the bytes) are written next to the name.
TEST(KitChatRoomConversions, MembersBothWays) {
    CKSChatRoomMemberInfo member;
    member.m_nUserKey = 0x0000000700000042;
    std::strcpy(member.m_szName, "name");
    std::strcpy(member.m_szField28, "p");
    member.m_nField29 = 29;
    member.m_nField30 = 30;
    member.m_nField31 = 31;
    member.m_nField33 = 33;
    member.m_nField34 = 34;

    const CKSChannelMemberInfo channel(member);
    EXPECT_EQ(Hex(Written(channel)),
              "01 01 6d 68 16 00 00 00 07 00 00 00 1e 00 00 00 10 6e 00 61 00 6d 00 65 00 00 21 00 00 00");

    // Back as a room member, the key's low word becomes 0x10000 and field 29 takes the
    // constructor's second argument, 0x99. Fields 28, 31 and 34, absent from the channel form,
    // come back empty or 0.
    const CKSChatRoomMemberInfo back(channel, 0x99);
    EXPECT_EQ(back.m_byVersion, 3);
    EXPECT_EQ(back.m_nUserKey, 0x0000000700010000u);
    EXPECT_STREQ(back.m_szName, "name");
    EXPECT_STREQ(back.m_szField28, "");
    EXPECT_EQ(back.m_nField29, 0x99u);
    EXPECT_EQ(back.m_nField30, 30u);
    EXPECT_EQ(back.m_nField31, 0u);
    EXPECT_EQ(back.m_nField33, 33u);
    EXPECT_EQ(back.m_nField34, 0u);
}

CKSChannelMessage ChannelMessage(uint32_t kind, const char* name) {
    CKSChannelMessage message;
    message.m_nKind = kind;
    message.m_nField3 = 3;
    message.m_strName = name;
    message.m_nField9 = 9;
    return message;
}

CKSChatMessage ChatMessage(const char* name) {
    CKSChatMessage message;
    std::strcpy(message.m_szName, name);
    return message;
}

TEST(KitChatRoomConversions, MessagesAndTheirMarkers) {
    struct Case {
        uint32_t kind;
        const char* name;
        const char* chatName;
    } toChat[] = {
        {1, "who", "_NOTICE_"}, {2, "who", "_SYSTEM_"}, {0, "who", "who"}, {7, "_SYSTEM_", "_SYSTEM_"}};
    // Kinds 1 and 2 replace the name with a marker. Kind 0 and an unknown kind such as 7 keep the
    // name as given, so a name already equal to a marker passes through.
    for (const Case& c : toChat) {
        const CKSChatMessage chat(ChannelMessage(c.kind, c.name), 0x77);
        EXPECT_STREQ(chat.m_szName, c.chatName) << c.kind;
        EXPECT_EQ(chat.m_nField1, 0x77u);
        EXPECT_EQ(chat.m_nField2, 3u);
        EXPECT_EQ(chat.m_nField8, 9u);
    }

    // Only an exact, case-sensitive match names a kind.
    struct Back {
        const char* name;
        uint32_t kind;
    } toChannel[] = {{"_SYSTEM_", 2}, {"_NOTICE_", 1}, {"_OPEN_", 1},
                     {"_system_", 0}, {"_OPEN", 0},    {"who", 0}};
    // In this direction the name is kept as it is while its text picks the kind; both "_NOTICE_"
    // and "_OPEN_" give kind 1.
    for (const Back& c : toChannel) {
        const CKSChannelMessage channel(ChatMessage(c.name), 0x55);
        EXPECT_EQ(channel.m_nKind, c.kind) << c.name;
        EXPECT_STREQ(channel.m_strName.GetString(), c.name);
        EXPECT_EQ(channel.m_nField2, 0x55u);
    }

    // An opened line comes back as a notice.
    const CKSChannelMessage opened(ChatMessage("_OPEN_"), 0);
    // Kind 1 maps back to "_NOTICE_", so "_OPEN_" does not survive the round trip.
    EXPECT_STREQ(CKSChatMessage(opened, 0).m_szName, "_NOTICE_");

    // The channel's long text is cut to the chat line's 1023 bytes.
    CKSChannelMessage longText = ChannelMessage(0, "who");
    const std::string text(3000, 't');
    longText.m_strField7 = text.c_str();
    // Of the 3000 characters only the first 1023 reach the chat line, and converting the line back
    // keeps the same 1023.
    const CKSChatMessage cut(longText, 0);
    EXPECT_EQ(std::string(cut.m_szField7), text.substr(0, 1023));
    EXPECT_EQ(std::string(CKSChannelMessage(cut, 0).m_strField7.GetString()), text.substr(0, 1023));
}

// Names are joined with ';'. An empty name inside the list leaves an empty field ("A;;C"), but a
// leading one adds nothing ("B"). The call returns 0 for an empty list and for all-empty names. It
// also returns 0 when a piece does not fit with its terminator, leaving what it already wrote
// ("AB;"); "ABCD" needs 5 bytes against a size of 4, so nothing is written.
TEST(KitChatRoomConversions, JoinCharacterNames) {
    auto characters = [](std::initializer_list<const char*> names) {
        std::vector<CKSCharacter> out;
        for (const char* name : names)
            out.emplace_back(0, name, nullptr, 0);
        return out;
    };
    struct Case {
        std::vector<CKSCharacter> characters;
        uint32_t size;
        int result;
        const char* buffer;
    } cases[] = {
        {characters({"A", "", "C"}), 16, 1, "A;;C"}, {characters({"", "B"}), 16, 1, "B"},
        {characters({}), 16, 0, "untouched"},        {characters({"AB", "CD"}), 4, 0, "AB;"},
        {characters({"ABCD"}), 4, 0, "untouched"},   {characters({""}), 16, 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        // A known text shows whether a failing call wrote anything, and c.size may be below the
        // 16-byte array to force running out of room.
        std::strcpy(buffer, "untouched");
        EXPECT_EQ(JoinCharacterNames(c.characters, buffer, c.size), c.result) << c.buffer;
        EXPECT_STREQ(buffer, c.buffer);
    }
}

} // namespace
