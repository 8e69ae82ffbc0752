// The game records: wire forms typed by hand, the game list and its reading,
// and the bounds of the game information's texts.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSGameRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace kittest;

TEST(KitGameRecords, CodesAndSettings) {
    EXPECT_EQ(Hex(Written(CKSGameCode())), "01 01 63 67 04 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(Written(CKSGameCode(0x01020304))), "01 01 63 67 04 00 00 00 04 03 02 01");
    EXPECT_EQ(Hex(Written(CKSGameServerCode(7))), "01 01 73 67 04 00 00 00 07 00 00 00");

    CKSMyGameInfo settings;
    settings.m_anValue[0] = 1;
    settings.m_anValue[9] = 0x0a;
    const Bytes written = Written(settings);
    EXPECT_EQ(Hex(written.data(), 12), "01 01 67 6d 28 00 00 00 01 00 00 00");
    EXPECT_EQ(Hex(written.data() + 44, 4), "0a 00 00 00");
    EXPECT_EQ(written.size(), 8u + 40);
}

CKSGameInfo FilledGame() {
    CKSGameInfo g;
    g.m_nField1 = 1;
    g.m_nField2 = 2;
    std::strcpy(g.m_szField3, "a");
    std::strcpy(g.m_szField4, "b");
    std::strcpy(g.m_szField5, "c");
    g.m_byField9 = 9;
    g.m_nField10 = 0x0a;
    std::strcpy(g.m_szField11, "d");
    g.m_nField13 = 0x0d;
    return g;
}

const char* const kGameRecord = "01 01 66 67 21 00 00 00 "
                                "01 00 00 00 02 00 00 00 "    // fields 1 and 2
                                "04 61 00 04 62 00 04 63 00 " // fields 3 to 5
                                "00 00 00 "                   // fields 6 to 8, empty
                                "09 0a 00 00 00 "             // the byte and field 10
                                "04 64 00 00 "                // fields 11 and 12
                                "0d 00 00 00";

TEST(KitGameRecords, GameInformation) {
    EXPECT_EQ(Hex(Written(FilledGame())), kGameRecord);
    CKSGameInfo back;
    ASSERT_TRUE(ReadRecord(back, FromHex(kGameRecord)));
    EXPECT_EQ(Written(back), FromHex(kGameRecord));
    EXPECT_EQ(back.m_byField9, 9);
    EXPECT_STREQ(back.m_szField11, "d");

    const CKSGameInfo copy(back);
    EXPECT_EQ(copy.HeaderWord(), 0x67660101u);
    EXPECT_EQ(Written(copy), FromHex(kGameRecord));

    // A text longer than its array keeps what fits; the fields after it
    // still read in their places.
    Bytes body = FromHex("01 00 00 00 02 00 00 00 04 61 00 91 01");
    for (int i = 0; i < 100; ++i)
        body.insert(body.end(), {'x', 0});
    const Bytes rest = FromHex("04 63 00 00 00 00 09 0a 00 00 00 04 64 00 00 0d 00 00 00");
    body.insert(body.end(), rest.begin(), rest.end());
    CKSGameInfo longName;
    ASSERT_TRUE(ReadRecord(longName, Record(0x6766, body)));
    EXPECT_EQ(std::string(longName.m_szField4), std::string(63, 'x'));
    EXPECT_STREQ(longName.m_szField5, "c");
    EXPECT_EQ(longName.m_nField13, 0x0du);
}

TEST(KitGameRecords, GameList) {
    CKSGameListData list;
    list.m_games.assign(2, FilledGame());
    const Bytes game = FromHex(kGameRecord);
    const Bytes expected = Concat({FromHex("01 01 64 67 56 00 00 00 02 00 00 00"), game, game});
    EXPECT_EQ(Written(list), expected);

    CKSGameListData back;
    back.m_games.resize(5);
    ASSERT_TRUE(ReadRecord(back, expected));
    ASSERT_EQ(back.m_games.size(), 2u);
    EXPECT_EQ(Written(back.m_games[1]), game);

    // A count beyond the records that are there reads those records only.
    CKSGameListData shortList;
    ASSERT_TRUE(ReadRecord(shortList, Record(0x6764, Concat({Dword(3), game}))));
    ASSERT_EQ(shortList.m_games.size(), 1u);
    EXPECT_EQ(Written(shortList.m_games[0]), game);
}

} // namespace
