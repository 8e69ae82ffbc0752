// The chat-room and channel requests: codes, names, defaults, the blocks
// their constructors build, the room key as request parameter, the change
// mask, the join replies and the copies that keep whole characters.
#include "tests/kit/ChatRoomWire.h"
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSChannelFuncs.h"
#include "Upgrader/kit/model/KSChatRoomFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;
using namespace kittest::chatroom;

// Each entry gives the code, the class name and the default blocks of the two sides. Entry
// requests use 0xA006 to 0xA011, room requests 0xB001 to 0xB00B and channel requests 0xD001 to
// 0xD008.
TEST(KitChatRoomFuncs, CodesNamesAndDefaults) {
    FuncDefaults cases[] = {
        {std::make_unique<CKSCreateChatRoomFunc>(), 0xA006, "CKSCreateChatRoomFunc",
         kRoom + " " + kMember + " 00 00 00", ""},
        {std::make_unique<CKSJoinToChatRoomFunc>(), 0xA007, "CKSJoinToChatRoomFunc",
         kRoom + " " + kMember + " 00 00 00", Z(8)},
        {std::make_unique<CKSCreateChatRoomExFunc>(), 0xA009, "CKSCreateChatRoomExFunc",
         kRoomEx + " " + kMember + " 00 00 00 01 00 00 00", ""},
        {std::make_unique<CKSJoinToChatRoomExFunc>(), 0xA00A, "CKSJoinToChatRoomExFunc",
         kRoomEx + " " + kMember + " 00 00 00 01 00 00 00", Z(8)},
        {std::make_unique<CKSCRRegisterCallbackFunc>(), 0xB001, "CKSCRRegisterCallbackFunc", Z(8), ""},
        {std::make_unique<CKSCRCloseFunc>(), 0xB002, "CKSCRCloseFunc", "", ""},
        {std::make_unique<CKSCRGetRoomInfoFunc>(), 0xB003, "CKSCRGetRoomInfoFunc", "", kRoom},
        {std::make_unique<CKSCRChangeRoomInfoFunc>(), 0xB004, "CKSCRChangeRoomInfoFunc", Z(4), ""},
        {std::make_unique<CKSCRChangeMyInfoFunc>(), 0xB005, "CKSCRChangeMyInfoFunc", kMember, ""},
        {std::make_unique<CKSCRGetMemberListFunc>(), 0xB006, "CKSCRGetMemberListFunc", "", Z(4)},
        {std::make_unique<CKSCRInviteUserFunc>(), 0xB007, "CKSCRInviteUserFunc", Z(2), ""},
        {std::make_unique<CKSCRBanUserFunc>(), 0xB008, "CKSCRBanUserFunc", Z(8), ""},
        {std::make_unique<CKSCRSendChatMessageFunc>(), 0xB009, "CKSCRSendChatMessageFunc",
         Z(80) + " " + kChat, ""},
        {std::make_unique<CKSCRGetMemberInfoFunc>(), 0xB00A, "CKSCRGetMemberInfoFunc", Z(4), kMember},
        {std::make_unique<CKSCRGetRoomInfoExFunc>(), 0xB00B, "CKSCRGetRoomInfoExFunc", "", kRoomEx},
        {std::make_unique<CKSCreateChannelFunc>(), 0xA010, "CKSCreateChannelFunc", "", ""},
        {std::make_unique<CKSJoinChannelFunc>(), 0xA011, "CKSJoinChannelFunc",
         Z(8) + " 00 00 00 00 " + kClientChannel + " " + kChannelMember + " 01", Z(8)},
        {std::make_unique<CKSCHCloseFunc>(), 0xD001, "CKSCHCloseFunc", "", ""},
        {std::make_unique<CKSCHGetChannelInfoFunc>(), 0xD002, "CKSCHGetChannelInfoFunc", "", kClientChannel},
        {std::make_unique<CKSCHChangeChannelInfoFunc>(), 0xD003, "CKSCHChangeChannelInfoFunc", kClientChannel,
         ""},
        {std::make_unique<CKSCHGetMemberInfoListFunc>(), 0xD004, "CKSCHGetMemberInfoListFunc", "", Z(4)},
        {std::make_unique<CKSCHChangeMyInfoFunc>(), 0xD005, "CKSCHChangeMyInfoFunc", kChannelMember, ""},
        {std::make_unique<CKSCHInviteUserFunc>(), 0xD006, "CKSCHInviteUserFunc", Z(2), ""},
        {std::make_unique<CKSCHBanUserFunc>(), 0xD007, "CKSCHBanUserFunc", Z(4), ""},
        {std::make_unique<CKSCHSendChannelMessageFunc>(), 0xD008, "CKSCHSendChannelMessageFunc",
         kChannelMessage, ""},
    };
    // Default construction leaves the request parameter 0; only the constructors that take a key
    // set it, as the next test shows.
    for (FuncDefaults& c : cases)
        EXPECT_EQ(c.f->m_nParam, 0u) << c.name;
    CheckFuncDefaults(cases);
}

// The requests on a room or channel carry its key as the request
// parameter; their blocks hold the other arguments.
TEST(KitChatRoomFuncs, ScopedConstructors) {
    // Ten 64-bit values fill the chat request's 80-byte block. The last has different halves, so
    // its hex shows the low word 0x0A before the high word 0x0B.
    const uint64_t values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0000000B0000000A};
    CKSChatMessage chat;
    chat.m_nField8 = 8;
    CKSChatRoomMemberInfo member;
    std::strcpy(member.m_szField28, "m");
    CKSChannelMemberInfo channelMember;
    channelMember.m_nField5 = 5;
    CKSChannelMessage message;
    message.m_nKind = 2;
    CKSClientChannelInfo channel;
    channel.m_nField15 = 15;
    const std::string t3000(3000, 'i');
    struct Case {
        std::unique_ptr<CKSFunc> f;
        std::string request;
    } cases[] = {
        {std::make_unique<CKSCRRegisterCallbackFunc>(7, 1, 2), "01 00 00 00 02 00 00 00"},
        {std::make_unique<CKSCRCloseFunc>(7), ""},
        {std::make_unique<CKSCRGetRoomInfoFunc>(7), ""},
        {std::make_unique<CKSCRChangeMyInfoFunc>(7, member), Hex(Written(member))},
        {std::make_unique<CKSCRGetMemberListFunc>(7), ""},
        {std::make_unique<CKSCRInviteUserFunc>(7, "a", nullptr), "04 61 00 00"},
        {std::make_unique<CKSCRBanUserFunc>(7, 0x10000, 7), "00 00 01 00 07 00 00 00"},
        {std::make_unique<CKSCRSendChatMessageFunc>(7, values, chat),
         "01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 04 00 00 00 00 00 00 00 "
         "05 00 00 00 00 00 00 00 06 00 00 00 00 00 00 00 07 00 00 00 00 00 00 00 08 00 00 00 00 00 00 00 "
         "09 00 00 00 00 00 00 00 0a 00 00 00 0b 00 00 00 " +
             Hex(Written(chat))},
        {std::make_unique<CKSCRSendChatMessageFunc>(7, nullptr, chat), Z(80) + " " + Hex(Written(chat))},
        {std::make_unique<CKSCRGetMemberInfoFunc>(7, 2), "02 00 00 00"},
        {std::make_unique<CKSCRGetRoomInfoExFunc>(7), ""},
        {std::make_unique<CKSCHCloseFunc>(7), ""},
        {std::make_unique<CKSCHGetChannelInfoFunc>(7), ""},
        {std::make_unique<CKSCHChangeChannelInfoFunc>(7, channel), Hex(Written(channel))},
        {std::make_unique<CKSCHGetMemberInfoListFunc>(7), ""},
        {std::make_unique<CKSCHChangeMyInfoFunc>(7), kChannelMember},
        {std::make_unique<CKSCHChangeMyInfoFunc>(7, channelMember), Hex(Written(channelMember))},
        {std::make_unique<CKSCHInviteUserFunc>(7, nullptr, "b"), "00 04 62 00"},
        {std::make_unique<CKSCHBanUserFunc>(7, 9), "09 00 00 00"},
        {std::make_unique<CKSCHSendChannelMessageFunc>(7), kChannelMessage},
        {std::make_unique<CKSCHSendChannelMessageFunc>(7, message), Hex(Written(message))},
    };
    // Each request must report key 7 as its parameter and write only its other arguments on the
    // request side. Those built from the key alone write an empty block. For example, ban (7,
    // 0x10000, 7) writes 0x10000 then 7, and a null value array writes 80 zero bytes.
    for (Case& c : cases) {
        EXPECT_EQ(c.f->m_nParam, 7u) << c.f->GetClassName();
        EXPECT_EQ(SideHex(*c.f, 1), c.request) << c.f->GetClassName();
    }

    // A null text is stored as empty. A 3000-character text is cut to 2047 characters in the
    // channel invite but to 1023 in the room invite.
    const CKSCHInviteUserFunc invite(7, nullptr, t3000.c_str());
    EXPECT_STREQ(invite.m_strText1.GetString(), "");
    EXPECT_EQ(std::string(invite.m_strText2.GetString()), t3000.substr(0, 2047));
    const CKSCRInviteUserFunc roomInvite(7, t3000.c_str(), nullptr);
    EXPECT_EQ(std::string(roomInvite.m_szText1), t3000.substr(0, 1023));
}

// The constructor sets one mask bit per non-null argument: 0x01, 0x02, 0x04 and 0x08 for the first
// four, and 0x30 for the last two together. All six give 0x3f, and the block is the mask followed
// only by the chosen values.
TEST(KitChatRoomFuncs, ChangeMaskSelectsTheFields) {
    const uint32_t v2 = 2, v4 = 4, v8 = 8;
    const uint64_t v10 = 0x0000000200000001;
    struct Case {
        CKSCRChangeRoomInfoFunc f;
        std::string request;
    } cases[] = {
        {{7, nullptr, nullptr, nullptr, nullptr, "t", &v10}, "30 00 00 00 01 00 00 00 02 00 00 00 04 74 00"},
        {{7, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, "00 00 00 00"},
        {{7, "x", &v2, &v4, &v8, "t", &v10},
         "3f 00 00 00 04 78 00 02 00 00 00 04 00 00 00 08 00 00 00 01 00 00 00 02 00 00 00 04 74 00"},
        {{7, nullptr, nullptr, &v4, nullptr, nullptr, nullptr}, "04 00 00 00 04 00 00 00"},
    };
    for (Case& c : cases) {
        EXPECT_EQ(SideHex(c.f, 1), c.request);
        // The reader takes exactly the fields whose bits it read.
        CKSCRChangeRoomInfoFunc back;
        // The flag is set before decoding so that back reads the same side the request block above
        // was checked on.
        back.m_bRequest = 1;
        AttachedStream a(Written(c.f));
        CKSSerializableDecoder decoder(&a.stream, back);
        ASSERT_TRUE(decoder.m_bOk);
        EXPECT_TRUE(back.DeserializeFields(decoder, a.stream));
        // The decoder must stop exactly at the record's end. A reader that took fields for clear
        // bits, or skipped set ones, would leave the position short of or past start + length.
        EXPECT_EQ(a.stream.m_nPosition, decoder.m_nStart + decoder.m_nLength);
        // Rewriting must give the original bytes, so no field is gained or lost on the way
        // through.
        EXPECT_EQ(Written(back), Written(c.f));
    }

    // Bits above 0x20 select nothing and travel unchanged.
    CKSCRChangeRoomInfoFunc high;
    // Bits 0x40 and 0x80 are written but select no field. Value 2 is not sent, because bit 0x02 is
    // clear and the mask alone decides what travels.
    high.m_nMask = 0xC0;
    high.m_nValue2 = 2;
    EXPECT_EQ(SideHex(high, 1), "c0 00 00 00");
}

// Entry requests carry no key yet, so their parameter stays 0. Their arguments fill the room info
// block, the request's own text and trailing values.
TEST(KitChatRoomFuncs, EntryConstructors) {
    const CKSCreateChatRoomFunc create(1, 2, "a", "b", 6, 7, 8, "c", "pw", 0x0102);
    EXPECT_EQ(create.m_nParam, 0u);
    // The room info starts with 1 and 2, then field 3 at 0, the two texts, 6, 7, 8 and a last
    // text; the rest is default.
    EXPECT_EQ(BodyHex(create.m_roomInfo),
              "01 00 00 00 02 00 00 00 00 00 00 00 04 61 00 04 62 00 06 00 00 00 07 00 00 00 "
              "08 00 00 00 04 63 00 " +
                  Z(21));
    // The password argument goes into the request's own text, not into the room info.
    EXPECT_STREQ(create.m_szText, "pw");
    EXPECT_EQ(create.m_wValue, 0x0102);

    const CKSJoinToChatRoomFunc join(2, 3, "c", nullptr, 5);
    EXPECT_EQ(BodyHex(join.m_roomInfo),
              "00 00 00 00 02 00 00 00 03 00 00 00 00 00 " + Z(12) + " 04 63 00 " + Z(21));
    // A null password is stored as empty.
    EXPECT_STREQ(join.m_szText, "");
    EXPECT_EQ(join.m_wValue, 5);

    const CKSCreateChatRoomExFunc createEx(1, 5, 0x22, "e", "f", 7, 8, 9, "g", "pw", 3, 4);
    // The Ex form takes the room key as two words, low 5 then high 0x22, written as the 64-bit key
    // 0x0000002200000005.
    EXPECT_EQ(BodyHex(createEx.m_roomInfo),
              "01 00 00 00 05 00 00 00 22 00 00 00 00 00 00 00 00 00 00 00 04 65 00 04 66 "
              "00 07 00 00 00 08 00 00 00 09 00 00 00 04 67 00 " +
                  Z(20));
    EXPECT_EQ(createEx.m_wValue, 3);
    EXPECT_EQ(createEx.m_nValue, 4u);

    const CKSJoinToChatRoomExFunc joinEx(5, 0x22, 3, "g", "pw", 6, 9, 4);
    // The third argument 3 becomes field 3 right after the key, and 9 is the number written just
    // before the last text.
    EXPECT_EQ(BodyHex(joinEx.m_roomInfo),
              "00 00 00 00 05 00 00 00 22 00 00 00 03 00 00 00 00 00 00 00 00 00 " + Z(8) +
                  " 09 00 00 00 04 67 00 " + Z(20));
    EXPECT_EQ(joinEx.m_wValue, 6);
    EXPECT_EQ(joinEx.m_nValue, 4u);
    // The reply value stays 0 until a reply is read.
    EXPECT_EQ(joinEx.m_nReply2, 0u);
    EXPECT_EQ(joinEx.m_nParam, 0u);
}

// The request's own u32 (default 1) and the two reply values are different
// members.
TEST(KitChatRoomFuncs, JoinRepliesAreMembersOfTheirOwn) {
    CKSJoinToChatRoomExFunc join;
    // The reply holds three u32s: the result 1 and the two reply values 5 and 6.
    ASSERT_TRUE(ReadRecord(join, Record(KS_TAG_FUNC, FromHex("01 00 00 00 05 00 00 00 06 00 00 00"))));
    EXPECT_EQ(join.m_nResult, 1u);
    EXPECT_EQ(join.m_nReply1, 5u);
    EXPECT_EQ(join.m_nReply2, 6u);
    // The request's own value keeps its default 1, since the reply is read only into the reply
    // members.
    EXPECT_EQ(join.m_nValue, 1u);

    CKSJoinChannelFunc channel;
    ASSERT_TRUE(ReadRecord(channel, Record(KS_TAG_FUNC, FromHex("01 00 00 00 05 00 00 00 06 00 00 00"))));
    EXPECT_EQ(channel.m_nReply2, 6u);
    // Likewise the channel join's flag keeps its default 1 while its second reply value takes 6.
    EXPECT_EQ(channel.m_nFlag, 1u);

    // A member list in the reply.
    CKSCHGetMemberInfoListFunc list(7);
    // After the result 1 comes the member count 2, then that many channel member records.
    const Bytes reply = FromHex(("01 00 00 00 02 00 00 00 " + kChannelMember + " " + kChannelMember).c_str());
    ASSERT_TRUE(ReadRecord(list, Record(KS_TAG_FUNC, reply)));
    EXPECT_EQ(list.m_members.size(), 2u);
}

// A request copied through its wire form on the request side keeps its
// nested records.
TEST(KitChatRoomFuncs, WireCopyKeepsTheRequestBlock) {
    CKSChannelMemberInfo member;
    member.m_strName = "n";
    member.m_nField5 = 5;
    CKSCHChangeMyInfoFunc source(7, member);
    source.m_bRequest = 1;
    CKSCHChangeMyInfoFunc target;
    // Both objects are marked as requests so the copy passes through the request block, which
    // holds the nested member.
    target.m_bRequest = 1;
    // The cast picks the base class's assignment rather than the derived one; the checks show the
    // nested member's text and number still arrive.
    static_cast<CKSSerializable&>(target) = source;
    EXPECT_STREQ(target.m_member.m_strName.GetString(), "n");
    EXPECT_EQ(target.m_member.m_nField5, 5u);
}

// The constructors' copies keep at most capacity - 1 bytes of whole
// characters: a double-byte character that would end exactly at the last
// byte is left out whole.
TEST(KitChatRoomFuncs, TextCopiesNeverSplitADoubleByteCharacter) {
    char dbcs[2];
    char16_t unit = 0;
    // FindDoubleByte fills a two-byte character of the current ANSI code page; without one, the
    // test has nothing to check.
    if (!testsupport::FindDoubleByte(dbcs, &unit))
        GTEST_SKIP() << "the ANSI code page has no double-byte characters";
    // 29 single bytes plus the 2-byte character make 31 bytes, which fit with the terminator, so
    // only the trailing 'z' is dropped. This is consistent with a 32-byte text field.
    const std::string text = std::string(29, 'a') + std::string(dbcs, 2) + "z";
    const CKSJoinToChatRoomFunc join(0, 0, nullptr, text.c_str(), 0);
    EXPECT_EQ(std::string(join.m_szText), std::string(29, 'a') + std::string(dbcs, 2));
    const std::string longer = std::string(30, 'a') + std::string(dbcs, 2);
    // Here the character would take bytes 31 and 32, leaving no room for the terminator. It is
    // dropped whole rather than keeping its lead byte alone, so 30 bytes remain.
    const CKSJoinToChatRoomFunc cut(0, 0, nullptr, longer.c_str(), 0);
    EXPECT_EQ(std::string(cut.m_szText), std::string(30, 'a'));
}

} // namespace
