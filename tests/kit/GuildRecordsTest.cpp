// The guild records: wire forms, the sign-extended keys and their triples,
// the constructors from caller entries, the move and the conversions.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSGuildRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace kittest;

// The expected form of a default-constructed member. It is also the first list element in the last
// test, where its final dword 1 must not carry into the next element.
const char* const kDefaultMember = "01 01 6d 67 21 00 00 00 "
                                   "00 00 00 00 00 00 00 00 00 00 "          // id, two empty texts
                                   "01 01 69 61 05 00 00 00 00 00 00 00 00 " // avatar item
                                   "00 00 00 00 00 00 01 00 00 00";          // u8, u8, u32, u32 1

TEST(KitGuildRecords, MemberRecords) {
    EXPECT_EQ(Hex(Written(CKSGuildMemberInfo())), kDefaultMember);

    const std::string longName(50, 'g');
    // Entry {5, 9, name} gives the ID 0x0000000500010000, with 5 in the high half and 0x00010000
    // in the low half. The 9 goes to m_nField8, and the 50-character name is cut to 31.
    const KSGuildMemberEntry entry{5, 9, longName.c_str()};
    const CKSGuildMemberInfo member(entry);
    EXPECT_EQ(member.m_nMemberId, 0x0000000500010000u);
    EXPECT_EQ(std::string(member.m_szMemberName), longName.substr(0, 31));
    EXPECT_EQ(member.m_nField8, 9u);
    EXPECT_EQ(member.m_nField5, 0u);
    // A null name gives an empty text rather than a failure.
    const CKSGuildMemberInfo unnamed(KSGuildMemberEntry{1, 2, nullptr});
    EXPECT_STREQ(unnamed.m_szMemberName, "");

    CKSGuildMemberLevelInfo level;
    level.m_byLevel = 3;
    std::strcpy(level.m_szText, "L");
    EXPECT_EQ(Hex(Written(level)), "01 01 65 6d 04 00 00 00 03 04 4c 00");
}

TEST(KitGuildRecords, GuildInfoAndItsList) {
    CKSGuildInfoEx guild;
    // The key is written low half first (7), then high half (2). GetKey returns {m_nField4, high,
    // low}, which is {9, 2, 7}.
    guild.m_nGuildKey = 0x0000000200000007;
    std::strcpy(guild.m_szField2, "a");
    std::strcpy(guild.m_szField3, "b");
    guild.m_nField4 = 9;
    std::strcpy(guild.m_szField5, "c");
    guild.m_nField6 = 6;
    guild.m_nField7 = 7;
    guild.m_nField8 = 0x108;
    guild.m_nField9 = 0x09;
    const char* const record =
        "01 01 65 67 1f 00 00 00 07 00 00 00 02 00 00 00 04 61 00 04 62 00 09 00 00 00 "
        "04 63 00 06 00 00 00 07 00 00 00 08 09";
    EXPECT_EQ(Hex(Written(guild)), record);
    EXPECT_EQ(guild.GetKey(), (KSGuildKeyTriple{9, 2, 7}));

    CKSGuildListExInfo list;
    // Two copies of the guild follow the list's count. Reading the list back must give two records
    // equal byte for byte to the one written above.
    list.m_guildList.assign(2, guild);
    const Bytes written = Written(list);
    EXPECT_EQ(Hex(written.data(), 12), "01 01 6c 65 52 00 00 00 02 00 00 00");
    CKSGuildListExInfo back;
    ASSERT_TRUE(ReadRecord(back, written));
    ASSERT_EQ(back.m_guildList.size(), 2u);
    EXPECT_EQ(Hex(Written(back.m_guildList[1])), record);
}

// The summary order is {3, extra, high, low}. The two entries become members with IDs 5 and 6.
CKSGuildOnlineInfoEx Online(uint32_t high, int32_t low, uint32_t extra) {
    const KSGuildMemberEntry members[] = {{5, 1, "m1"}, {6, 2, "m2"}};
    return CKSGuildOnlineInfoEx(KSGuildSummary{3, extra, high, low}, members);
}

// The key is built as the platform builds it: the low half sign-extended.
TEST(KitGuildRecords, OnlineInfoFromASummary) {
    // A low half of -1 is sign-extended over the whole key, so the high half of 2 is lost. The key
    // becomes all ones, both halves of the triple are 0xFFFFFFFF, and the eight bytes after the
    // header are all ff.
    const CKSGuildOnlineInfoEx negative = Online(2, -1, 9);
    EXPECT_EQ(negative.m_nGuildKey, 0xFFFFFFFFFFFFFFFFu);
    EXPECT_EQ(negative.GetKey(), (KSGuildKeyTriple{9, 0xFFFFFFFF, 0xFFFFFFFF}));
    EXPECT_EQ(Hex(Written(negative).data() + 8, 8), "ff ff ff ff ff ff ff ff");

    // With a non-negative low half, high and low combine directly: 2 and 7 give
    // 0x0000000200000007.
    const CKSGuildOnlineInfoEx online = Online(2, 7, 9);
    EXPECT_EQ(online.m_nGuildKey, 0x0000000200000007u);
    EXPECT_EQ(online.GetKey(), (KSGuildKeyTriple{9, 2, 7}));
    EXPECT_EQ(online.m_nField2, 3u);
    EXPECT_EQ(online.m_nMemberCount, 2u);
    EXPECT_EQ(online.m_nKeyExtra, 9u);
    EXPECT_STREQ(online.m_szGuildName, "");
    ASSERT_EQ(online.m_memberList.size(), 2u);
    // Member 6 gets the ID 0x0000000600010000, built the same way as the standalone member above.
    EXPECT_EQ(online.m_memberList[1].m_nMemberId, 0x0000000600010000u);
    EXPECT_STREQ(online.m_memberList[1].m_szMemberName, "m2");

    const Bytes written = Written(online);
    EXPECT_EQ(Hex(written.data(), 28),
              "01 01 65 6f 75 00 00 00 07 00 00 00 02 00 00 00 03 00 00 00 02 00 00 00 "
              "00 00 00 02");
    // The key extra, 9, is the record's last dword, after the member list.
    EXPECT_EQ(Hex(written.data() + written.size() - 4, 4), "09 00 00 00");
}

TEST(KitGuildRecords, MoveTakesTheMemberList) {
    CKSGuildOnlineInfoEx source = Online(2, 7, 9);
    std::strcpy(source.m_szGuildName, "g");
    // The move takes the member list but copies the key, the count and the name, so the source
    // keeps those and loses only its members.
    const CKSGuildOnlineInfoEx moved(std::move(source));
    EXPECT_EQ(moved.m_memberList.size(), 2u);
    EXPECT_STREQ(moved.m_szGuildName, "g");
    EXPECT_TRUE(source.m_memberList.empty());
    EXPECT_EQ(source.m_nGuildKey, 0x0000000200000007u);
    EXPECT_EQ(source.m_nMemberCount, 2u);
    EXPECT_STREQ(source.m_szGuildName, "g");
}

TEST(KitGuildRecords, ConversionsBetweenTheOnlineRecords) {
    CKSGuildOnlineInfoEx ex = Online(2, 7, 9);
    std::strcpy(ex.m_szGuildName, "guild");
    ex.m_wField5 = 0x55;

    CKSGuildOnlineInfo plain;
    // Converting to the plain record spreads the key's low half (7) into m_nField1, field 2 (3)
    // into m_nField2, and the member count (2) into m_nField3.
    plain = ex;
    EXPECT_EQ(plain.m_nField1, 7u);
    EXPECT_EQ(plain.m_nField2, 3u);
    EXPECT_EQ(plain.m_nField3, 2u);
    EXPECT_STREQ(plain.m_szGuildName, "guild");
    EXPECT_EQ(plain.m_wField5, 0x55);
    ASSERT_EQ(plain.m_memberList.size(), 2u);
    EXPECT_EQ(HeadHex(plain).substr(0, 11), "01 01 6f 67");
    const std::string body = BodyHex(plain);
    EXPECT_EQ(body.substr(0, 53), "07 00 00 00 03 00 00 00 02 00 00 00 14 67 00 75 00 69");

    // Converting back rebuilds the key from m_nField1 alone, giving 7, and the extra becomes 0.
    // The high half and extra of the original do not survive the round trip.
    const CKSGuildOnlineInfoEx back(plain);
    EXPECT_EQ(back.m_nGuildKey, 7u);
    EXPECT_EQ(back.m_nKeyExtra, 0u);
    EXPECT_EQ(back.m_nField2, 3u);
    EXPECT_EQ(back.m_nMemberCount, 2u);
    EXPECT_STREQ(back.m_szGuildName, "guild");
    EXPECT_EQ(back.m_wField5, 0x55);
    EXPECT_EQ(Written(back.m_memberList[0]), Written(ex.m_memberList[0]));
}

// The member lists read a fresh element each: an element whose gated or
// missing fields are not there starts from the defaults.
TEST(KitGuildRecords, MemberListsReadFreshElements) {
    // This member body holds only the ID, low 1 then high 5, so it reads as 0x0000000500000001 and
    // leaves every later field at its default.
    const Bytes shortMember = Record(0x676D, FromHex("01 00 00 00 05 00 00 00"));
    const Bytes body = Concat({FromHex("01 00 00 00 02 00 00 00 03 00 00 00 00 00 00"), Dword(0x7FFFFFFF),
                               FromHex(kDefaultMember), shortMember});
    CKSGuildOnlineInfo online;
    ASSERT_TRUE(ReadRecord(online, Record(0x676F, body)));
    ASSERT_EQ(online.m_memberList.size(), 2u);
    EXPECT_EQ(online.m_memberList[1].m_nMemberId, 0x0000000500000001u);
    // The second element is read into a fresh object. Its missing m_nField8 stays 0 instead of
    // taking the 1 from the element before it.
    EXPECT_EQ(online.m_memberList[1].m_nField8, 0u); // a failed read, not the previous element's 1
}

} // namespace
