// The platform service, game log and statistics requests and the log-report
// event: codes, names, defaults, the blocks their constructors build, the
// URL kinds, the replies and the user's data list.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSGameLogFuncs.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace kittest;

// Each case pairs a default-built object with its expected code, class name and two hex blocks;
// the strings checked against SideHex(…, 1) elsewhere in this file show the first block is the
// request side, and an empty string is a side that writes no bytes.
TEST(KitPlatformFuncs, CodesNamesAndDefaults) {
    FuncDefaults cases[] = {
        {std::make_unique<CKSExecutePatcherFunc>(), 0x8001, "CKSExecutePatcherFunc",
         "00 00 00 01 00 00 00 00 00 00 00", ""},
        {std::make_unique<CKSExecuteLauncherFunc>(), 0x8002, "CKSExecuteLauncherFunc",
         "00 00 00 00 00 00 00 00 00 01 00 00 00", ""},
        {std::make_unique<CKSExecuteCommonFunc>(), 0x8003, "CKSExecuteCommonFunc", "00 00 00 00 00", ""},
        {std::make_unique<CKSExecuteHGXLauncherFunc>(), 0x8016, "CKSExecuteHGXLauncherFunc",
         "00 00 00 00 00 00 00 00 00 01 00 00 00 00", ""},
        {std::make_unique<CKSExecuteHGXInstallerFunc>(), 0x8020, "CKSExecuteHGXInstallerFunc",
         "00 00 00 00 01 00 00 00 00 00 00 00 00 00 00", ""},
        {std::make_unique<CKSGetPathFunc>(), 0x8005, "CKSGetPathFunc", "00 00 00 00", "00"},
        {std::make_unique<CKSGetGameFullNameFunc>(), 0x800E, "CKSGetGameFullNameFunc", "00 00 00 00", "00"},
        {std::make_unique<CKSGetGameShortNameFunc>(), 0x800F, "CKSGetGameShortNameFunc", "00 00 00 00", "00"},
        {std::make_unique<CKSGetGameFriendTitleFunc>(), 0x8010, "CKSGetGameFriendTitleFunc", "00 00 00 00",
         "00"},
        {std::make_unique<CKSGetGameServerNameFunc>(), 0x8011, "CKSGetGameServerNameFunc",
         "00 00 00 00 00 00 00 00", "00"},
        {std::make_unique<CKSGetGameTokenFunc>(), 0x1113, "CKSGetGameTokenFunc", "00",
         "20 4e 00 00 00 00 00 00"},
        {std::make_unique<CKSGetGameListFunc>(), 0x8008, "CKSGetGameListFunc", "",
         "01 01 64 67 04 00 00 00 00 00 00 00"},
        {std::make_unique<CKSGetSupportGameListFunc>(), 0x800C, "CKSGetSupportGameListFunc", "01",
         "00 00 00 00"},
        {std::make_unique<CKSGetGameServerListFunc>(), 0x800D, "CKSGetGameServerListFunc", "00 00 00 00",
         "00 00 00 00"},
        {std::make_unique<CKSGetUrlFunc>(), 0x8004, "CKSGetUrlFunc",
         "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00"},
        {std::make_unique<CKSGetUrlExFunc>(), 0x8009, "CKSGetUrlExFunc",
         "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00", "00"},
        {std::make_unique<CKSGetUserDataListFunc>(), 0x2002, "CKSGetUserDataListFunc", "00 00 00 00",
         "00 00 00 00 00"},
        {std::make_unique<CKSGameLogInitializeFunc>(), 0xF010, "CKSGameLogInitializeFunc", "00 00 00", ""},
        {std::make_unique<CKSGameLogFinalizeFunc>(), 0xF011, "CKSGameLogFinalizeFunc", "", ""},
        {std::make_unique<CKSGameLogWriteStageLogFunc>(), 0xF012, "CKSGameLogWriteStageLogFunc",
         "00 00 00 00 00", ""},
        {std::make_unique<CKSGameLogWriteErrorLogFunc>(), 0xF013, "CKSGameLogWriteErrorLogFunc",
         "00 00 00 00 00", ""},
        {std::make_unique<CKSGameLogGetSessionIDFunc>(), 0xF014, "CKSGameLogGetSessionIDFunc", "", "00"},
        {std::make_unique<CKSWriteToWiselogFunc>(), 0x801F, "CKSWriteToWiselogFunc", "00", ""},
        {std::make_unique<CKSSetStatInfoFunc>(), 0x2103, "CKSSetStatInfoFunc",
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", ""},
        {std::make_unique<CKSLogReportSyncFunc>(), 0x801A, "CKSLogReportSyncFunc", "00 00", ""},
    };
    CheckFuncDefaults(cases);
}

// Length prefixes in these blocks are the unit count times four: "a" gives 04 and "tok" gives 0c
// (12). A longer count takes two little-endian bytes holding count times four plus 1: 1999
// characters give 0x1f3d = 7997.
TEST(KitPlatformFuncs, ConstructorsFillTheRequestBlock) {
    // 3000 characters is more than m_szField3 keeps, so the copy stops at 1999 characters and the
    // block shows the two-byte prefix.
    const std::string t3000(3000, 'x');
    CKSExecutePatcherFunc patcher("a", nullptr, t3000.c_str(), 2, 3);
    EXPECT_EQ(std::strlen(patcher.m_szField3), 1999u);
    // The null second text is written as the single byte 00, the same as an empty text.
    EXPECT_EQ(SideHex(patcher, 1), "04 61 00 00 3d 1f " + Repeat("78 00", 1999) + " 02 00 00 00 03 00 00 00");

    struct Case {
        std::unique_ptr<CKSFunc> f;
        const char* request;
    } cases[] = {
        {std::make_unique<CKSExecuteLauncherFunc>(1, 2, "b", 3),
         "01 00 00 00 02 00 00 00 04 62 00 03 00 00 00"},
        {std::make_unique<CKSExecuteCommonFunc>(5, "c"), "05 00 00 00 04 63 00"},
        {std::make_unique<CKSExecuteHGXLauncherFunc>(1, 2, "d", 0, "e"),
         "01 00 00 00 02 00 00 00 04 64 00 00 00 00 00 04 65 00"},
        {std::make_unique<CKSExecuteHGXInstallerFunc>(1, 0, 3, "f", nullptr, "g"),
         "01 00 00 00 00 00 00 00 03 00 00 00 04 66 00 00 04 67 00"},
        {std::make_unique<CKSGetPathFunc>(2), "02 00 00 00"},
        {std::make_unique<CKSGetGameFullNameFunc>(0x10), "10 00 00 00"},
        {std::make_unique<CKSGetGameFriendTitleFunc>(0x11), "11 00 00 00"},
        {std::make_unique<CKSGetGameServerNameFunc>(1, 2), "01 00 00 00 02 00 00 00"},
        {std::make_unique<CKSGetGameTokenFunc>("tok"), "0c 74 00 6f 00 6b 00"},
        {std::make_unique<CKSGetGameTokenFunc>(nullptr), "00"},
        {std::make_unique<CKSGetSupportGameListFunc>(0), "00"},
        {std::make_unique<CKSGetGameServerListFunc>(9), "09 00 00 00"},
        {std::make_unique<CKSGameLogInitializeFunc>("a", "b", "c"), "04 61 00 04 62 00 04 63 00"},
        {std::make_unique<CKSGameLogWriteStageLogFunc>(1, "s"), "01 00 00 00 04 73 00"},
        {std::make_unique<CKSGameLogWriteErrorLogFunc>(7, nullptr), "07 00 00 00 00"},
        {std::make_unique<CKSWriteToWiselogFunc>("w"), "04 77 00"},
        {std::make_unique<CKSSetStatInfoFunc>(1, 2, 3, 4, 5),
         "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00"},
    };
    // The class name goes into the failure message, so a mismatch shows which request it came
    // from.
    for (Case& c : cases)
        EXPECT_EQ(SideHex(*c.f, 1), c.request) << c.f->GetClassName();

    // The log-report value is a 16-bit member.
    uint32_t wide = 0x12345;
    // The constructor takes a 32-bit value, but the member is 16 bits, so 0x12345 keeps only
    // 0x2345, written low byte first as 45 23.
    CKSLogReportSyncFunc sync(wide);
    EXPECT_EQ(sync.m_wValue, 0x2345);
    EXPECT_EQ(SideHex(sync, 1), "45 23");

    // The token request built from a text reads as 0 when no reply comes.
    CKSGetGameTokenFunc token("t");
    EXPECT_EQ(token.m_nToken, 0u);
    EXPECT_EQ(token.m_nValue, 0u);
    // A record tagged as an event is refused, and m_nToken stays at the 0 the text constructor
    // gave it.
    ASSERT_FALSE(ReadRecord(token, Record(KS_TAG_EVENT, FromHex("01 00 00 00 05 00 00 00 06 00 00 00"))));
    EXPECT_EQ(token.m_nToken, 0u);
    CKSGetGameTokenFunc unanswered;
    ASSERT_FALSE(
        ReadRecord(unanswered, Record(KS_TAG_EVENT, FromHex("01 00 00 00 05 00 00 00 06 00 00 00"))));
    // A default-built token request starts at 20000 (0x4e20), the 20 4e that opens its default
    // reply in the table above.
    EXPECT_EQ(unanswered.m_nToken, 20000u);
    // Under the function tag the same bytes are read: the leading 01 is taken before the two
    // members, so 5 goes to m_nToken and 6 to m_nValue.
    ASSERT_TRUE(ReadRecord(unanswered, Record(KS_TAG_FUNC, FromHex("01 00 00 00 05 00 00 00 06 00 00 00"))));
    EXPECT_EQ(unanswered.m_nToken, 5u);
    EXPECT_EQ(unanswered.m_nValue, 6u);
}

// Gives every kind value and every trailing member its own value, so the written block shows which
// kind value the kind picked.
template <class F> F Url(uint32_t kind) {
    F f;
    f.m_nKind = kind;
    f.m_nKind1Value = 0x11;
    f.m_nKind2Value = 0x22;
    f.m_nKind3Value = 0x33;
    std::strcpy(f.m_szKind4Text, "k");
    f.m_nField3 = 3;
    std::strcpy(f.m_szField4, "f");
    f.m_nByte1 = 1;
    f.m_nByte2 = 2;
    f.m_nByte3 = 3;
    return f;
}

// The kind sends one of the four kind values; the reader takes the same
// member by the kind it has just read.
template <class F> void CheckUrlKinds(const std::vector<std::pair<uint32_t, std::string>>& cases) {
    for (const auto& [kind, block] : cases) {
        F f = Url<F>(kind);
        // The extended request carries kind 3 as 64 bits in two dwords, low first:
        // 0x0000000200000001 is written as 01 00 00 00 02 00 00 00.
        if constexpr (std::is_same_v<F, CKSGetUrlExFunc>) {
            f.m_nKind3Value = 0x0000000200000001;
        }
        EXPECT_EQ(SideHex(f, 1), block) << f.GetClassName() << " kind " << kind;
        F back;
        // Sets the flag to 1 so that back reads the written block as the same side, the side
        // SideHex(f, 1) prints.
        back.m_bRequest = 1;
        ASSERT_TRUE(ReadRecord(back, Written(f)));
        EXPECT_EQ(Written(back), Written(f));
        // Only kind 2 sends m_nKind2Value, so for every other kind the reader leaves it at 0.
        // m_nByte3, which follows the kind value, is read back for every kind.
        EXPECT_EQ(back.m_nKind2Value, kind == 2 ? 0x22u : 0u);
        EXPECT_EQ(back.m_nByte3, 3u);
    }
}

TEST(KitPlatformFuncs, UrlKinds) {
    // The tail is m_nField3 (03 00 00 00), the text "f" (04 66 00), then the three single bytes.
    // Kinds 7 and 0 send no kind value, so the tail follows the kind at once.
    const std::string tail = "03 00 00 00 04 66 00 01 02 03";
    CheckUrlKinds<CKSGetUrlFunc>({
        {1, "01 00 00 00 11 00 00 00 " + tail},
        {2, "02 00 00 00 22 00 00 00 " + tail},
        {3, "03 00 00 00 33 00 00 00 " + tail},
        {4, "04 00 00 00 04 6b 00 " + tail},
        {7, "07 00 00 00 " + tail},
    });
    // The extended request adds four bytes after the tail; they keep their defaults here, the same
    // bytes that end its default request in the table.
    const std::string exTail = tail + " 00 00 01 00";
    CheckUrlKinds<CKSGetUrlExFunc>({
        {1, "01 00 00 00 11 00 00 00 " + exTail},
        {2, "02 00 00 00 22 00 00 00 " + exTail},
        {3, "03 00 00 00 01 00 00 00 02 00 00 00 " + exTail},
        {4, "04 00 00 00 04 6b 00 " + exTail},
        {7, "07 00 00 00 " + exTail},
        {0, "00 00 00 00 " + exTail},
    });
}

TEST(KitPlatformFuncs, Replies) {
    CKSGetPathFunc path(2);
    // 01 00 00 00 is the result, and 08 43 00 3a 00 is the two-character text "C:". The reply does
    // not carry the kind, so it stays at the constructor's 2.
    ASSERT_TRUE(ReadRecord(path, Record(KS_TAG_FUNC, FromHex("01 00 00 00 08 43 00 3a 00"))));
    EXPECT_EQ(path.m_nResult, 1u);
    EXPECT_STREQ(path.m_szPath, "C:");
    EXPECT_EQ(path.m_nKind, 2u);

    // A reply that ends early leaves the text empty.
    CKSGetGameServerNameFunc name(1, 2);
    std::strcpy(name.m_szName, "old");
    // Only the result arrives, yet the old text is cleared to empty rather than kept.
    ASSERT_TRUE(ReadRecord(name, Record(KS_TAG_FUNC, FromHex("01 00 00 00"))));
    EXPECT_STREQ(name.m_szName, "");

    CKSGetGameServerListFunc servers(9);
    // The five elements made in advance are replaced by the two that were read, not added to.
    servers.m_servers.resize(5);
    ASSERT_TRUE(ReadRecord(servers, Record(KS_TAG_FUNC, FromHex("01 00 00 00 02 00 00 00 "
                                                                "01 01 73 67 04 00 00 00 05 00 00 00 "
                                                                "01 01 73 67 04 00 00 00 06 00 00 00"))));
    ASSERT_EQ(servers.m_servers.size(), 2u);
    EXPECT_EQ(servers.m_servers[0].m_nGameServerCode, 5u);
    EXPECT_EQ(servers.m_servers[1].m_nGameServerCode, 6u);
    // The element header bytes 01 01 73 67 read as one little-endian dword.
    EXPECT_EQ(servers.m_servers[1].HeaderWord(), 0x67730101u);

    CKSGetSupportGameListFunc games;
    ASSERT_TRUE(ReadRecord(games, Record(KS_TAG_FUNC, FromHex("01 00 00 00 01 00 00 00 "
                                                              "01 01 63 67 04 00 00 00 07 00 00 00"))));
    ASSERT_EQ(games.m_games.size(), 1u);
    EXPECT_EQ(games.m_games[0].m_nGameCode, 7u);

    CKSGetGameListFunc list;
    // The outer record's length 0x25 = 37 covers the count (4), the game header (8) and its 0x19 =
    // 25 bytes: the 4-byte value 7 and 21 zero bytes.
    ASSERT_TRUE(ReadRecord(
        list, Record(KS_TAG_FUNC, Concat({FromHex("01 00 00 00 01 01 64 67 25 00 00 00 01 00 00 00 "
                                                  "01 01 66 67 19 00 00 00 07 00 00 00"),
                                          Zeros(21)}))));
    ASSERT_EQ(list.m_gameList.m_games.size(), 1u);
    EXPECT_EQ(list.m_gameList.m_games[0].m_nField1, 7u);

    CKSGameLogGetSessionIDFunc session;
    ASSERT_TRUE(ReadRecord(session, Record(KS_TAG_FUNC, FromHex("01 00 00 00 08 69 00 64 00"))));
    EXPECT_STREQ(session.m_szSessionId, "id");
}

// Half a megabyte held in the object: built on the heap here.
TEST(KitPlatformFuncs, UserDataList) {
    constexpr uint32_t kCapacity = CKSGetUserDataListFunc::kDataCapacity;
    // A longer block than the array is consumed whole; what fits is kept.
    Bytes body = FromHex("01 00 00 00 09 00 00 00 06 00 20 00"); // 524289 bytes
    // The loop stops at i == kCapacity inclusive, which pushes kCapacity + 1 bytes.
    for (uint32_t i = 0; i <= kCapacity; ++i)
        body.push_back(static_cast<uint8_t>(i * 7));
    auto reply = std::make_unique<CKSGetUserDataListFunc>();
    AttachedStream a(Record(KS_TAG_FUNC, body));
    {
        CKSSerializableDecoder decoder(&a.stream, *reply);
        ASSERT_TRUE(decoder.m_bOk);
        EXPECT_TRUE(reply->DeserializeFields(decoder, a.stream));
        // The stream ends at the record's end, so the byte that did not fit is still consumed.
        EXPECT_EQ(a.stream.m_nPosition, decoder.m_nStart + decoder.m_nLength);
    }
    EXPECT_EQ(reply->m_nReplyValue, 9u);
    EXPECT_EQ(reply->m_nDataLength, kCapacity);
    // (kCapacity - 1) * 7 is cut to its low 8 bits, the same cast the loop used to push it.
    EXPECT_EQ(reply->m_abData[kCapacity - 1], static_cast<uint8_t>((kCapacity - 1) * 7));

    // Both sides round trip, and copies write the same bytes.
    for (uint32_t side : {0u, 1u}) {
        // Filler gives every member a value, so the copy and assignment checks below compare full
        // contents and not defaults.
        auto source = std::make_unique<CKSGetUserDataListFunc>();
        Filler().Any(*source);
        source->m_bRequest = side;
        const Bytes written = Written(*source);
        auto back = std::make_unique<CKSGetUserDataListFunc>();
        back->m_bRequest = side;
        ASSERT_TRUE(ReadRecord(*back, written));
        EXPECT_EQ(Written(*back), written);
        auto copy = std::make_unique<CKSGetUserDataListFunc>(*source);
        EXPECT_EQ(Written(*copy), written);
        auto assigned = std::make_unique<CKSGetUserDataListFunc>();
        *assigned = *source;
        EXPECT_EQ(Written(*assigned), written);
    }
}

TEST(KitPlatformFuncs, LogReportSyncEvent) {
    const CKSLogReportSyncEvent plain;
    EXPECT_EQ(plain.m_nCode, 0xD001u);
    EXPECT_STREQ(plain.GetClassName(), "CKSLogReportSyncEvent");
    // After the 01 01 6f 65 header comes the length 2 and then the 16-bit value, zero in the
    // default event.
    EXPECT_EQ(Hex(Written(plain)), "01 01 6f 65 02 00 00 00 00 00");
    CKSLogReportSyncEvent event(0x1234);
    EXPECT_EQ(Hex(Written(event)), "01 01 6f 65 02 00 00 00 34 12");
    // The event keeps no parameter or session key, so setting the parameter to 5 leaves both
    // getters returning 0.
    event.SetEventParam(5);
    EXPECT_EQ(event.GetEventParam(), 0u);
    EXPECT_EQ(event.GetSessionKey(), 0u);
    CKSLogReportSyncEvent back;
    ASSERT_TRUE(ReadRecord(back, Written(event)));
    EXPECT_EQ(back.m_wValue, 0x1234);
}

} // namespace
