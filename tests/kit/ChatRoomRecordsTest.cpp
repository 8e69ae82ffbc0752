// The chat-room and channel records: their wire forms typed by hand, the
// fields that travel out of declaration order or not at all, the room
// member's depth, and the channel family's member-by-member assignments.
#include "tests/kit/ChatRoomWire.h"
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSChatRoomRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;
using kittest::chatroom::Z;

// Each record is a 4-byte header word, whose second byte is the version, then a little-endian body
// length, then the default body. For the chat message, length 0x1d = 29 counts 8 + 8 + 5 + 4 + 4
// bytes; the middle 8 + 5 is a nested record with its own header and length 5.
TEST(KitChatRoomRecords, DefaultWireForms) {
    const std::string channel = Z(20) + " 00 00 " + Z(20) + " 00";
    struct Case {
        std::unique_ptr<CKSSerializable> record;
        std::string written;
    } cases[] = {
        {std::make_unique<CKSChatMessage>(),
         "01 01 6d 63 1d 00 00 00 " + Z(8) + " 01 01 69 61 05 00 00 00 " + Z(5) + " 00 00 00 00 " + Z(4)},
        {std::make_unique<CKSChatRoomInfo>(),
         "01 01 69 72 30 00 00 00 " + Z(12) + " 00 00 " + Z(12) + " 00 " + Z(16) + " 00 00 00 00 00"},
        {std::make_unique<CKSChatRoomInfoEx>(),
         "01 01 65 72 37 00 00 00 " + Z(20) + " 00 00 " + Z(12) + " 00 " + Z(20)},
        {std::make_unique<CKSChatRoomMemberList>(), "01 01 61 6d 04 00 00 00 00 00 00 00"},
        {std::make_unique<CKSChannelInfo>(), "01 01 69 68 2b 00 00 00 " + channel},
        {std::make_unique<CKSClientChannelInfo>(),
         "01 02 69 68 33 00 00 00 " + channel + " 04 00 00 00 00 00 00 00"},
        {std::make_unique<CKSChannelMemberInfo>(), "01 01 6d 68 0e 00 00 00 " + Z(8) + " 00 00 " + Z(4)},
        {std::make_unique<CKSChannelMemberInfoList>(), "01 01 6c 68 04 00 00 00 00 00 00 00"},
        {std::make_unique<CKSChannelMessage>(),
         "01 01 73 68 1b 00 00 00 " + Z(12) + " 00 " + Z(8) + " 00 00 " + Z(4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Written(*c.record)), c.written);
}

// Fields 11 and 12 travel between field 10 and the numbered texts; the
// game code never travels, and only the room info's own assignment copies
// it.
TEST(KitChatRoomRecords, RoomInfoWireOrder) {
    CKSChatRoomInfo info;
    info.m_nField1 = 1;
    info.m_nField2 = 2;
    info.m_nField3 = 3;
    info.m_nGameCode = 0x99;
    std::strcpy(info.m_szField4, "a");
    std::strcpy(info.m_szField5, "b");
    info.m_nField6 = 6;
    info.m_nField7 = 7;
    info.m_nField8 = 8;
    std::strcpy(info.m_szField9, "c");
    info.m_nField10 = 0x0000000B0000000A;
    info.m_nField11 = 0x11;
    info.m_nField12 = 0x12;
    std::strcpy(info.m_aszText[0], "t");
    std::strcpy(info.m_aszText[4], "v");
    // The length 0x3a is 58 body bytes. Field 10, 0x0000000B0000000A, goes low word first. Fields
    // 11 and 12 follow it, ahead of the five text slots, of which only the first and last hold
    // text.
    const Bytes record = FromHex("01 01 69 72 3a 00 00 00 "
                                 "01 00 00 00 02 00 00 00 03 00 00 00 04 61 00 04 62 00 "
                                 "06 00 00 00 07 00 00 00 08 00 00 00 04 63 00 0a 00 00 00 0b 00 00 00 "
                                 "11 00 00 00 12 00 00 00 "
                                 "04 74 00 00 00 00 04 76 00");
    EXPECT_EQ(Written(info), record);

    CKSChatRoomInfo back;
    ASSERT_TRUE(ReadRecord(back, record));
    EXPECT_EQ(back.m_nField11, 0x11u);
    EXPECT_STREQ(back.m_aszText[4], "v");
    // The game code is not in the record, so reading leaves it at 0.
    EXPECT_EQ(back.m_nGameCode, 0u);

    CKSChatRoomInfo assigned;
    assigned = info;
    // The class's own assignment copies the game code.
    EXPECT_EQ(assigned.m_nGameCode, 0x99u);
    CKSChatRoomInfo throughTheWire;
    // The cast picks the base class's assignment, which copies through the wire form. The game
    // code therefore stays 0 while every written byte still matches.
    static_cast<CKSSerializable&>(throughTheWire) = info;
    EXPECT_EQ(throughTheWire.m_nGameCode, 0u);
    EXPECT_EQ(Written(throughTheWire), record);
}

TEST(KitChatRoomRecords, RoomInfoExSendsFieldsTwelveAndThirteenBeforeItsList) {
    CKSChatRoomInfoEx info;
    info.m_nRoomKey = 0x0000000200000001;
    info.m_nField12 = 0x12;
    info.m_nField13 = 0x13;
    info.m_texts.resize(1);
    info.m_texts[0].m_byLevel = 3;
    std::strcpy(info.m_texts[0].m_szText, "x");
    const std::string body = BodyHex(info);
    // 35 characters are 12 bytes: field 1 (0), then the room key low word first (1, 2).
    EXPECT_EQ(body.substr(0, 35), "00 00 00 00 01 00 00 00 02 00 00 00");
    // The last 24 bytes (71 characters) are fields 12 and 13, the list count 1, and the one text
    // entry as a nested record of length 4.
    EXPECT_EQ(body.substr(body.size() - 71),
              "12 00 00 00 13 00 00 00 01 00 00 00 01 01 65 6d 04 00 00 00 03 04 78 00");
}

// A room member is a full user record one level down: the user record's
// last block (fields 26 and 27) is neither sent nor read.
TEST(KitChatRoomRecords, RoomMemberSkipsTheUserRecordsLastBlock) {
    CKSChatRoomMemberInfo member;
    EXPECT_EQ(member.m_byVersion, 3);
    std::strcpy(member.m_szUserId, "u");
    member.m_nField25 = 0x25;
    member.m_byField26 = 0x1a;
    std::strcpy(member.m_szField27, "z");
    std::strcpy(member.m_szField28, "p");
    member.m_nField29 = 0x29;
    member.m_nField30 = 0x30;
    member.m_nField31 = 0x31;
    std::strcpy(member.m_szField32, "q");
    member.m_nField33 = 0x33;
    member.m_nField34 = 0x34;
    const Bytes written = Written(member);
    // The header's second byte is the version 3 and its length is 0x199, that is 409 body bytes.
    // The 11 bytes are this header plus the short user id text.
    EXPECT_EQ(Hex(written.data(), 11), "01 03 69 75 99 01 00 00 04 75 00");
    // The tail runs from field 25 straight into fields 28 to 34; no bytes of fields 26 and 27 lie
    // between.
    EXPECT_EQ(Hex(written.data() + written.size() - 30, 30),
              "00 00 00 25 04 70 00 29 00 00 00 30 00 00 00 31 00 00 00 04 71 00 33 00 00 00 34 00 00 00");

    CKSChatRoomMemberInfo back;
    ASSERT_TRUE(ReadRecord(back, written));
    // Field 26 is not on the wire, so it reads back as 0.
    EXPECT_EQ(back.m_byField26, 0);
    EXPECT_STREQ(back.m_szField32, "q");
    EXPECT_EQ(back.m_nField34, 0x34u);
    // The copy constructor keeps field 26 in memory, yet the copy writes the same bytes, since the
    // writer leaves that field out.
    const CKSChatRoomMemberInfo copy(member);
    EXPECT_EQ(copy.m_byVersion, 3);
    EXPECT_EQ(copy.m_byField26, 0x1a);
    EXPECT_EQ(Written(copy), written);
}

// Fills the channel part and the client-only fields 14 and 15, so a test can see whether those two
// reach another record.
CKSClientChannelInfo FilledClientChannel() {
    CKSClientChannelInfo client;
    client.m_nField1 = 1;
    client.m_nGameCode = 0x131;
    client.m_strField6 = "six";
    client.m_strField13 = "13";
    client.m_nRoomKeyLow = 12;
    client.m_nField14 = 9;
    client.m_nField15 = 8;
    return client;
}

// The channel records assign member by member and keep their own header;
// a client channel info made or assigned from a channel info takes its
// channel part only.
TEST(KitChatRoomRecords, ChannelInfoAssignmentsAndTheClientConstructor) {
    const CKSClientChannelInfo client = FilledClientChannel();
    // The channel body holds the game code 0x131 (31 01 00 00) and the low room key 12 (0c 00 00
    // 00), unlike the room info, whose game code stays off the wire.
    const std::string channelBody = "01 00 00 00 00 00 00 00 00 00 00 00 31 01 00 00 00 00 00 00 "
                                    "0c 73 00 69 00 78 00 00 " +
                                    Z(16) + " 0c 00 00 00 08 31 00 33 00";

    CKSChannelInfo plain;
    // Assigning a client channel info to a channel info keeps version 1 and takes only the channel
    // part: 0x35 = 53 body bytes.
    plain = client;
    EXPECT_EQ(plain.m_byVersion, 1);
    EXPECT_EQ(Hex(Written(plain)), "01 01 69 68 35 00 00 00 " + channelBody);

    const CKSClientChannelInfo fromPlain(plain);
    EXPECT_EQ(fromPlain.m_byVersion, 2);
    // The client form's 8-byte tail (0x3d = 61 = 53 + 8) is the default one, as a channel info has
    // no fields 14 and 15 to give.
    EXPECT_EQ(Hex(Written(fromPlain)), "01 02 69 68 3d 00 00 00 " + channelBody + " 04 00 00 00 00 00 00 00");
    // A client passed as its channel base builds the same record as plain does, so its fields 14
    // and 15 (9 and 8) are dropped.
    const CKSClientChannelInfo fromSliced(static_cast<const CKSChannelInfo&>(client));
    EXPECT_EQ(fromSliced.m_byVersion, 2);
    EXPECT_EQ(Written(fromSliced), Written(fromPlain));

    CKSClientChannelInfo target;
    target.m_nField14 = 7;
    target = plain;
    // Assigning from a channel info leaves client field 14 at 7 while still taking the channel
    // texts.
    EXPECT_EQ(target.m_nField14, 7u);
    EXPECT_STREQ(target.m_strField6.GetString(), "six");
    target = client;
    // Assigning from a full client info also copies the client-only tail and keeps version 2.
    EXPECT_EQ(Written(target), Written(client));
    EXPECT_EQ(target.m_byVersion, 2);
    const CKSClientChannelInfo copy(client);
    EXPECT_EQ(Written(copy), Written(client));

    // The copies hold texts of their own.
    plain.m_strField6 = "changed";
    // Changing plain's text afterwards must not reach target.
    EXPECT_STREQ(target.m_strField6.GetString(), "six");
}

TEST(KitChatRoomRecords, ChannelMembersAndMessagesAssignMemberByMember) {
    CKSChannelMemberInfo member;
    member.m_nUserKeyHigh = 5;
    member.m_strName = "n";
    member.m_nField5 = 6;
    CKSChannelMemberInfo assigned;
    assigned = member;
    // The body is 0x10 = 16 bytes: the key's high word 5, a zero word, the short name text, one
    // byte, and field 5 as 6.
    EXPECT_EQ(Hex(Written(assigned)),
              "01 01 6d 68 10 00 00 00 05 00 00 00 00 00 00 00 04 6e 00 00 06 00 00 00");

    const CKSChannelMemberInfoList list({member, member});
    ASSERT_EQ(list.m_members.size(), 2u);
    // The list constructor copies both members, and the second one writes the same bytes as its
    // source.
    EXPECT_EQ(Written(list.m_members[1]), Written(member));

    CKSChannelMessage message;
    message.m_nKind = CKSChannelMessage::kSystem;
    message.m_strName = "who";
    const std::string long7(5000, 'm');
    message.m_strField7 = long7.c_str();
    message.m_nField9 = 9;
    CKSChannelMessage copy(message);
    // The copy constructor cuts field 7 from 5000 characters to 4095.
    EXPECT_EQ(std::strlen(copy.m_strField7.GetString()), 4095u);
    CKSChannelMessage other;
    other = message;
    EXPECT_EQ(Written(other), Written(message));
    // The copy, once written, equals the 5000-character original, so the writer also sends at most
    // 4095 characters of field 7.
    EXPECT_EQ(Written(copy), Written(message));
}

} // namespace
