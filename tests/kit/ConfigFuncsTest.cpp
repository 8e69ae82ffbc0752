// The connection configuration and the configuration, counter, session
// value, connection and server-list requests: codes, names, defaults and
// the wire forms of their blocks.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSConfigFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;

TEST(KitConfigFuncs, CodesNamesAndDefaults) {
    // The default connection configuration as one record: the header word 0x63630101 in
    // little-endian order and a body length of 0x0a. The 10 bytes are three empty texts of one
    // byte each, two zero words, a zero byte and a last word of 1.
    const std::string config = "01 01 63 63 0a 00 00 00 00 00 00 00 00 00 01 00 00 00";
    // Each row gives a function, its code, its name and the hex of its default request and reply
    // blocks; both connection-configuration rows reuse the record above on the side that carries
    // it.
    FuncDefaults cases[] = {
        {std::make_unique<CKSGetConfigFunc>(), 0x2004, "CKSGetConfigFunc", "00 00 00 00", "00 00 00 00"},
        {std::make_unique<CKSChangeConfigFunc>(), 0x2005, "CKSChangeConfigFunc", "00 00 00 00", ""},
        {std::make_unique<CKSGetLocalConfigFunc>(), 0x2006, "CKSGetLocalConfigFunc", "00 00 00 00", "00"},
        {std::make_unique<CKSChangeLocalConfigFunc>(), 0x2007, "CKSChangeLocalConfigFunc", "00 00 00 00 00",
         ""},
        {std::make_unique<CKSGetCountFunc>(), 0x2008, "CKSGetCountFunc", "00 00 00 00", "00 00 00 00"},
        {std::make_unique<CKSSetCountFunc>(), 0x2009, "CKSSetCountFunc", "00 00 00 00 00 00 00 00", ""},
        {std::make_unique<CKSGetSessionValueFunc>(), 0x8007, "CKSGetSessionValueFunc", "00", "00"},
        {std::make_unique<CKSSetSessionValueFunc>(), 0x8006, "CKSSetSessionValueFunc", "00 00 01 00 00 00 00",
         ""},
        {std::make_unique<CKSGetConnConfigFunc>(), 0x8012, "CKSGetConnConfigFunc", "", config},
        {std::make_unique<CKSSetConnConfigFunc>(), 0x8013, "CKSSetConnConfigFunc", config, ""},
        {std::make_unique<CKSGetServerInfoFunc>(), 0x801E, "CKSGetServerInfoFunc", "00 00 00 00 00 00 00 00",
         "00 00 00 00"},
        {std::make_unique<CKSSetServerInfoFunc>(), 0x801C, "CKSSetServerInfoFunc", "00 00 00 00", ""},
    };
    CheckFuncDefaults(cases);
}

TEST(KitConfigFuncs, ValuesTravelByTheirMaskBits) {
    CKSMyGameInfo gameInfo;
    // Only the first and last of the ten values are set, so the record below has 32 zero bytes
    // between them; its length 0x28 is 40, the ten u32.
    gameInfo.m_anValue[0] = 7;
    gameInfo.m_anValue[9] = 9;
    // The game settings record: ten u32.
    const std::string settings = "01 01 67 6d 28 00 00 00 07 00 00 00 " + Hex(Zeros(32)) + " 09 00 00 00";

    // Only the values that are not 0 set their bits.
    struct Case {
        // Each value travels as a single byte, and only when it is not 0. The mask bits are 1, 2,
        // 4 and 8 for v1 to v4, and 0x10 for the settings record.
        uint32_t v1, v2, v3, v4;
        const CKSMyGameInfo* gameInfo;
        std::string block;
    } cases[] = {
        {0, 5, 0, 0, nullptr, "02 00 00 00 05"},
        {0, 0, 0, 0, nullptr, "00 00 00 00"},
        {0x1FF, 0, 3, 4, nullptr, "0d 00 00 00 ff 03 04"},
        {1, 0, 0, 0, &gameInfo, "11 00 00 00 01 " + settings},
    };
    for (const Case& c : cases) {
        CKSChangeConfigFunc change(c.v1, c.v2, c.v3, c.v4, c.gameInfo);
        EXPECT_EQ(SideHex(change, 1), c.block);
        // The reader takes the same fields by the mask it has just read.
        CKSChangeConfigFunc back;
        // Setting m_bRequest makes the read take the request form, which is the form that change
        // wrote.
        back.m_bRequest = 1;
        ASSERT_TRUE(ReadRecord(back, Written(change)));
        EXPECT_EQ(Written(back), Written(change));
    }

    // The getter sends the mask alone and reads the mask and what it names.
    CKSGetConfigFunc get(0x11);
    EXPECT_EQ(SideHex(get, 1), "11 00 00 00");
    get.m_bRequest = 0;
    // The leading dword 1 comes before the mask, as in every reply read in this file. The mask
    // 0x11 names v1 (02) and the settings record. The trailing 03 is not named by the mask and is
    // left unread.
    const std::string reply = "01 00 00 00 11 00 00 00 02 " + settings + " 03";
    ASSERT_TRUE(ReadRecord(get, Record(KS_TAG_FUNC, FromHex(reply.c_str()))));
    EXPECT_EQ(get.m_nMask, 0x11u);
    EXPECT_EQ(get.m_nValue1, 2u);
    EXPECT_EQ(get.m_nValue2, 0u);
    EXPECT_EQ(get.m_gameInfo.m_anValue[0], 7u);
    EXPECT_EQ(get.m_gameInfo.m_anValue[9], 9u);

    // A mask cut short reads as 0: nothing after it is read.
    CKSGetConfigFunc shortReply(0x1F);
    // The mask needs four bytes but only three follow the leading dword.
    ASSERT_TRUE(ReadRecord(shortReply, Record(KS_TAG_FUNC, FromHex("01 00 00 00 1f 00 05"))));
    EXPECT_EQ(shortReply.m_nMask, 0u);
    EXPECT_EQ(shortReply.m_nValue1, 0u);
}

TEST(KitConfigFuncs, RequestBlocksAndReplies) {
    CKSChangeLocalConfigFunc change(2, "c");
    // A text is a count byte whose value shifted right by 2 gives its UTF-16 units. Here 04 is one
    // unit, the 63 00 for "c".
    EXPECT_EQ(SideHex(change, 1), "02 00 00 00 04 63 00");
    CKSGetLocalConfigFunc local(3);
    EXPECT_EQ(SideHex(local, 1), "03 00 00 00");
    local.m_bRequest = 0;
    ASSERT_TRUE(ReadRecord(local, Record(KS_TAG_FUNC, FromHex("01 00 00 00 04 76 00"))));
    EXPECT_STREQ(local.m_szText, "v");

    // The count comes back in the place of the value asked with.
    CKSGetCountFunc count(7);
    EXPECT_EQ(SideHex(count, 1), "07 00 00 00");
    count.m_bRequest = 0;
    ASSERT_TRUE(ReadRecord(count, Record(KS_TAG_FUNC, FromHex("01 00 00 00 2a 00 00 00"))));
    EXPECT_EQ(count.m_nCount, 42u);
    EXPECT_EQ(count.m_nValue, 7u);
    CKSSetCountFunc setCount(8, 9);
    EXPECT_EQ(SideHex(setCount, 1), "08 00 00 00 09 00 00 00");

    // So does the session value in the place of its key.
    const std::string t40(40, 'k');
    CKSGetSessionValueFunc session(t40.c_str());
    // The 40-character key is cut to 31 characters. The request starts with count 0x7c (31 units).
    // Its hex is 1 count byte plus 62 bytes of units, each shown as three characters without a
    // trailing space.
    EXPECT_EQ(std::strlen(session.m_szKey), 31u);
    EXPECT_EQ(SideHex(session, 1).substr(0, 8), "7c 6b 00");
    EXPECT_EQ(SideHex(session, 1).size(), (1 + 62) * 3 - 1u);
    session.m_bRequest = 0;
    // The reply fills m_szValue only; the key read stays at its 31 characters.
    ASSERT_TRUE(ReadRecord(session, Record(KS_TAG_FUNC, FromHex("01 00 00 00 04 76 00"))));
    EXPECT_STREQ(session.m_szValue, "v");
    EXPECT_EQ(std::strlen(session.m_szKey), 31u);

    CKSSetSessionValueFunc setSession("k", "v", 0x1FF);
    // The third argument travels as its low byte ff, followed by four zero bytes. The default row
    // above has 01 in that place.
    EXPECT_EQ(SideHex(setSession, 1), "04 6b 00 04 76 00 ff 00 00 00 00");
    CKSSetSessionValueFunc setNull(nullptr, nullptr, 0);
    // Null texts are written as empty texts, a single count byte 00.
    EXPECT_EQ(SideHex(setNull, 1), "00 00 00 00 00 00 00");
}

TEST(KitConfigFuncs, ConnectionConfiguration) {
    CKSConnConfig config("h", 0xFFFF, "g", 0xFFFF, 0x100, "f", 7);
    // The 0x100 goes out as its low byte 00, which is why the read back below gives m_nField5 0.
    // The header's length 0x10 is these 16 body bytes.
    const char* const body = "04 68 00 ff ff 04 67 00 ff ff 00 04 66 00 07 00";
    EXPECT_EQ(HeadHex(config), "01 01 63 63 10 00 00 00");
    EXPECT_EQ(BodyHex(config), body);

    // A copy has the header of a new record; an assignment keeps the
    // target's; both copy the texts bounded.
    const std::string t40(40, 'x');
    CKSConnConfig source(t40.c_str(), 1, t40.c_str(), 2, 3, t40.c_str(), 4);
    EXPECT_EQ(std::strlen(source.m_szField1), 31u);
    EXPECT_EQ(std::strlen(source.m_strField6.GetString()), 31u);
    source.m_byVersion = 5;
    source.m_byFormat = 2;
    // The copy's header word is 0x63630101, not the source's version 5 and format 2.
    const CKSConnConfig copy(source);
    EXPECT_EQ(copy.HeaderWord(), 0x63630101u);
    CKSConnConfig target;
    target.m_byVersion = 7;
    target = source;
    EXPECT_EQ(target.m_byVersion, 7);
    for (const CKSConnConfig* c : {&copy, static_cast<const CKSConnConfig*>(&target)}) {
        EXPECT_EQ(BodyHex(*c), BodyHex(source));
        EXPECT_TRUE(c->m_strField6.HasBuffer());
        // Each copy owns its own text buffer rather than sharing the source's.
        EXPECT_NE(c->m_strField6.GetString(), source.m_strField6.GetString());
    }

    // Read back.
    CKSConnConfig back;
    ASSERT_TRUE(ReadRecord(back, Record(0x6363, FromHex(body))));
    EXPECT_STREQ(back.m_szField1, "h");
    EXPECT_EQ(back.m_wField2, 0xFFFF);
    EXPECT_EQ(back.m_nField5, 0u);
    EXPECT_STREQ(back.m_strField6.GetString(), "f");
    EXPECT_EQ(back.m_wField7, 7);

    // The requests carry it as a nested record.
    CKSSetConnConfigFunc set(config);
    EXPECT_EQ(SideHex(set, 1), "01 01 63 63 10 00 00 00 " + std::string(body));
    CKSGetConnConfigFunc get;
    // The get reply is the leading dword 1 followed by the nested configuration record.
    ASSERT_TRUE(ReadRecord(get, Record(KS_TAG_FUNC, Concat({Dword(1), Record(0x6363, FromHex(body))}))));
    EXPECT_EQ(BodyHex(get.m_config), body);
}

// Builds a server entry from its two values, host and port, for the lists below.
CKSServerEntry Entry(uint32_t value1, uint32_t value2, const char* host, uint16_t port) {
    CKSServerEntry entry;
    entry.m_nValue1 = value1;
    entry.m_nValue2 = value2;
    entry.m_address.m_strHost = host;
    entry.m_address.m_wPort = port;
    return entry;
}

TEST(KitConfigFuncs, ServerLists) {
    const std::vector<CKSServerEntry> servers = {Entry(1, 2, "h", 80), Entry(3, 4, "", 0)};
    CKSSetServerInfoFunc set(servers);
    // The count 2 comes first. Each entry is two dwords, its host text and a port word (50 00 is
    // 80); the second entry has an empty host (00) and port 0.
    const char* const list =
        "02 00 00 00 01 00 00 00 02 00 00 00 04 68 00 50 00 03 00 00 00 04 00 00 00 00 00 00";
    EXPECT_EQ(SideHex(set, 1), list);
    // The request holds its own copy of each host text.
    EXPECT_NE(set.m_servers[0].m_address.m_strHost.GetString(), servers[0].m_address.m_strHost.GetString());

    CKSGetServerInfoFunc get(5, 6);
    EXPECT_EQ(SideHex(get, 1), "05 00 00 00 06 00 00 00");
    get.m_bRequest = 0;

    // A reply is appended to the entries the request holds; a count of 0
    // leaves them.
    get.m_servers.push_back(Entry(9, 9, "old", 1));
    ASSERT_TRUE(ReadRecord(get, Record(KS_TAG_FUNC, Concat({Dword(1), FromHex(list)}))));
    ASSERT_EQ(get.m_servers.size(), 3u);
    EXPECT_STREQ(get.m_servers[0].m_address.m_strHost.GetString(), "old");
    EXPECT_EQ(get.m_servers[1].m_nValue2, 2u);
    EXPECT_STREQ(get.m_servers[1].m_address.m_strHost.GetString(), "h");
    EXPECT_EQ(get.m_servers[1].m_address.m_wPort, 80);
    EXPECT_EQ(get.m_servers[2].m_nValue1, 3u);
    ASSERT_TRUE(ReadRecord(get, Record(KS_TAG_FUNC, FromHex("01 00 00 00 00 00 00 00"))));
    EXPECT_EQ(get.m_servers.size(), 3u);

    // A host of 40 characters keeps 31; a count beyond the entries there
    // stops at the record's end.
    CKSGetServerInfoFunc longHost;
    // The count byte 0xa0 shifted right by 2 gives 40 units. The 40 'z' units are followed by the
    // port word 3.
    Bytes host = {0xa0};
    for (int i = 0; i < 40; ++i)
        host.insert(host.end(), {'z', 0});
    // The list count ff ff ff ff claims far more entries than the one entry the record holds.
    ASSERT_TRUE(ReadRecord(longHost, Record(KS_TAG_FUNC, Concat({Dword(1),
                                                                 FromHex("ff ff ff ff 01 00 00 00 "
                                                                         "02 00 00 00"),
                                                                 host, FromHex("03 00")}))));
    ASSERT_EQ(longHost.m_servers.size(), 1u);
    EXPECT_EQ(std::string(longHost.m_servers[0].m_address.m_strHost.GetString()), std::string(31, 'z'));
    EXPECT_EQ(longHost.m_servers[0].m_address.m_wPort, 3);
}

} // namespace
