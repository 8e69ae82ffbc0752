// The my-information, user-lookup, virtual-user and character requests:
// codes, names, defaults and the wire forms of their blocks.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSMyInfoFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;

// The request block after the request parameter, as hex.
std::string RequestBlock(CKSFunc& f) {
    // Puts a marker in the request parameter so the check below can find it at the start of the
    // body. The request side is set so that the request block, not the reply block, is written.
    f.m_nParam = 0xAA;
    f.m_bRequest = 1;
    const std::string body = BodyHex(f);
    EXPECT_EQ(body.substr(0, 11), "aa 00 00 00");
    // "aa 00 00 00" is 11 characters, and 12 also skips the blank that follows. A body holding
    // only the parameter gives "".
    return body.size() > 12 ? body.substr(12) : "";
}

// Only the request block is compared here, so the table is checked inline and not through
// CheckFuncDefaults.
TEST(KitMyInfoFuncs, CodesNamesAndDefaults) {
    struct Case {
        std::unique_ptr<CKSFunc> f;
        uint32_t code;
        const char* name;
        const char* request; // the default request block
    };
    // CKSGetMyInfoFunc's request block is empty, meaning it sends the parameter alone. All eight
    // character requests, the 64-bit ones included, default to the same block.
    Case cases[] = {
        {std::make_unique<CKSGetMyInfoFunc>(), 0x2001, "CKSGetMyInfoFunc", ""},
        {std::make_unique<CKSChangeMyInfoFunc>(), 0x2003, "CKSChangeMyInfoFunc", "00 00 00 00 00 00 00 00"},
        {std::make_unique<CKSChangeNicknameFunc>(), 0x200A, "CKSChangeNicknameFunc",
         "00 00 00 00 00 00 00 00 00"},
        {std::make_unique<CKSChangeMetaDataFunc>(), 0x200B, "CKSChangeMetaDataFunc",
         "00 00 00 00 00 00 00 00 00"},
        {std::make_unique<CKSChangeMyLevelFunc>(), 0x1108, "CKSChangeMyLevelFunc",
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {std::make_unique<CKSChangeMyPositionFunc>(), 0x1106, "CKSChangeMyPositionFunc",
         "00 00 00 00 00 00 00 00 00"},
        {std::make_unique<CKSGetUserInfoFunc>(), 0x9001, "CKSGetUserInfoFunc", "00 00 00 00 00"},
        {std::make_unique<CKSFindUserFunc>(), 0x9002, "CKSFindUserFunc",
         "01 01 72 66 1a 00 00 00 00 00 00 00 00 "                      // the criteria record: u32, text,
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " // five u32
         "00"},                                                         // and a byte
        {std::make_unique<CKSGetFindUserResultFunc>(), 0x9003, "CKSGetFindUserResultFunc", "00 00 00 00"},
        {std::make_unique<CKSLoginVirtualFunc>(), 0x1103, "CKSLoginVirtualFunc",
         "00 00 00 00 00 00 00 00 00 00"},
        {std::make_unique<CKSLogoutVirtualFunc>(), 0x1104, "CKSLogoutVirtualFunc", "00 00 00 00 00 00 00 00"},
        {std::make_unique<CKSGetMyVirtualUserListFunc>(), 0x1105, "CKSGetMyVirtualUserListFunc",
         "00 00 00 00"},
        {std::make_unique<CKSRemoveMyVirtualUserFunc>(), 0x1109, "CKSRemoveMyVirtualUserFunc",
         "00 00 00 00 00 00 00 00"},
        {std::make_unique<CKSCharacterLoginFunc>(), 0xF000, "CKSCharacterLoginFunc",
         "00 00 00 00 00 00 00 00 00 01 00 00 00"},
        {std::make_unique<CKSCharacterLogoutFunc>(), 0xF001, "CKSCharacterLogoutFunc",
         "00 00 00 00 00 00 00 00 00 01 00 00 00"},
        {std::make_unique<CKSCharacterRemoveFunc>(), 0xF002, "CKSCharacterRemoveFunc",
         "00 00 00 00 00 00 00 00 00 01 00 00 00"},
        {std::make_unique<CKSCharacterChangeNameFunc>(), 0xF003, "CKSCharacterChangeNameFunc",
         "00 00 00 00 00 00 00 00 00 01 00 00 00"},
        {std::make_unique<CKSCharacterLogin64Func>(), 0xF004, "CKSCharacterLogin64Func",
         "00 00 00 00 00 00 00 00 00 01 00 00 00"},
        {std::make_unique<CKSCharacterLogout64Func>(), 0xF005, "CKSCharacterLogout64Func",
         "00 00 00 00 00 00 00 00 00 01 00 00 00"},
        {std::make_unique<CKSCharacterRemove64Func>(), 0xF006, "CKSCharacterRemove64Func",
         "00 00 00 00 00 00 00 00 00 01 00 00 00"},
        {std::make_unique<CKSCharacterChangeName64Func>(), 0xF007, "CKSCharacterChangeName64Func",
         "00 00 00 00 00 00 00 00 00 01 00 00 00"},
    };
    // Every request must start on the reply side with result 0 and carry the 0x666F0101 header
    // word shared by requests.
    for (Case& c : cases) {
        EXPECT_EQ(c.f->m_nCode, c.code) << c.name;
        EXPECT_STREQ(c.f->GetClassName(), c.name);
        EXPECT_EQ(c.f->m_bRequest, 0u) << c.name;
        EXPECT_EQ(c.f->m_nResult, 0u) << c.name;
        EXPECT_EQ(c.f->HeaderWord(), 0x666F0101u) << c.name;
        EXPECT_EQ(RequestBlock(*c.f), c.request) << c.name;
    }
}

// The block starts with a mask, and only the fields it marks follow; the last value is always
// written. In the second row, 0x13 = 0x01 (value1 5) + 0x02 (text64 "a") + 0x10 (value10 7), and
// the null text32 is left out. An empty text still sets its bit and 0 still sends value10, but
// 0xFFFFFFFF and null do not.
TEST(KitMyInfoFuncs, ChangeMyInfoMask) {
    struct Case {
        uint32_t value1;
        const char *text64, *text32;
        uint32_t value10, last;
        const char* block;
    } cases[] = {
        {0, nullptr, nullptr, 0xFFFFFFFF, 0, "00 00 00 00 00 00 00 00"},
        {5, "a", nullptr, 7, 0, "13 00 00 00 05 00 00 00 04 61 00 07 00 00 00 00 00 00 00"},
        {0, nullptr, "b", 0xFFFFFFFF, 9, "04 00 00 00 04 62 00 09 00 00 00"},
        {1, "", "", 0, 2, "17 00 00 00 01 00 00 00 00 00 00 00 00 00 02 00 00 00"},
    };
    for (const Case& c : cases) {
        CKSChangeMyInfoFunc f(c.value1, c.text64, c.text32, c.value10, c.last);
        EXPECT_EQ(RequestBlock(f), c.block);
        // The reader takes the same fields by the mask it has just read.
        CKSChangeMyInfoFunc back;
        // The object being read is put on the request side so that the reader takes the request
        // block.
        back.m_bRequest = 1;
        ASSERT_TRUE(ReadRecord(back, Written(f)));
        EXPECT_EQ(Written(back), Written(f));
        // In the rows whose mask omits value10, the object that was read must still end with
        // 0xFFFFFFFF.
        EXPECT_EQ(back.m_nValue10, c.value10);
    }
    const std::string t100(100, 'm');
    CKSChangeMyInfoFunc cut(0, t100.c_str(), t100.c_str(), 0xFFFFFFFF, 0);
    EXPECT_EQ(std::strlen(cut.m_szText64), 63u);
    // Texts of 100 characters are cut to 63 and 31 characters, the limits of the two buffers.
    EXPECT_EQ(std::strlen(cut.m_szText32), 31u);
}

TEST(KitMyInfoFuncs, RequestBlocks) {
    CKSChangeNicknameFunc nickname(1, 2, "n");
    EXPECT_EQ(RequestBlock(nickname), "01 00 00 00 02 00 00 00 04 6e 00");
    CKSChangeMyLevelFunc level(3, 4);
    // The two-argument constructor fills the third and fourth words and leaves the first eight
    // bytes zero.
    EXPECT_EQ(RequestBlock(level), "00 00 00 00 00 00 00 00 03 00 00 00 04 00 00 00");
    CKSChangeMyPositionFunc position("p");
    // The text-only constructor leaves both leading words zero, unlike the three-argument form
    // below it.
    EXPECT_EQ(RequestBlock(position), "00 00 00 00 00 00 00 00 04 70 00");
    CKSChangeMyPositionFunc positionFull(5, 6, "p");
    EXPECT_EQ(RequestBlock(positionFull), "05 00 00 00 06 00 00 00 04 70 00");
    CKSGetUserInfoFunc user("u", 9);
    EXPECT_EQ(RequestBlock(user), "04 75 00 09 00 00 00");
    CKSLoginVirtualFunc login("v", 3, "w");
    EXPECT_EQ(RequestBlock(login), "04 76 00 00 00 00 00 03 00 00 00 04 77 00");
    const KSIdPair pair{7, 8};
    CKSRemoveMyVirtualUserFunc remove(&pair);
    EXPECT_EQ(RequestBlock(remove), "07 00 00 00 08 00 00 00");
    CKSRemoveMyVirtualUserFunc removeNull(nullptr);
    // A null pair pointer writes both ids as zero.
    EXPECT_EQ(RequestBlock(removeNull), "00 00 00 00 00 00 00 00");
    CKSCharacterLoginFunc character("ab", 3, 4);
    EXPECT_EQ(RequestBlock(character), "08 61 00 62 00 00 00 00 00 03 00 00 00 04 00 00 00");
    CKSCharacterChangeNameFunc rename(1, 2, "c", 3);
    EXPECT_EQ(RequestBlock(rename), "01 00 00 00 02 00 00 00 04 63 00 03 00 00 00");
    CKSCharacterLogin64Func login64("", 0x0000000100000002, 5);
    // The 64-bit value is written low word first: 0x0000000100000002 gives "02 00 00 00 01 00 00
    // 00". The empty text gives the single "00".
    EXPECT_EQ(RequestBlock(login64), "00 02 00 00 00 01 00 00 00 05 00 00 00");

    const std::string t2000(2000, 'x');
    CKSChangeMetaDataFunc meta(0, 0, t2000.c_str());
    // A 2000-character text is cut to 999 characters.
    EXPECT_EQ(std::strlen(meta.m_szText), 999u);

    CKSFindUserRequestInfo criteria;
    criteria.m_nField1 = 4;
    CKSFindUserFunc find(criteria);
    EXPECT_EQ(find.m_criteria.m_nField1, 4u);
    // The criteria are copied into the request, and the reply value starts at 0.
    EXPECT_EQ(find.m_nReply, 0u);
}

TEST(KitMyInfoFuncs, Replies) {
    // The replies without fields carry the result alone.
    CKSGetUserInfoFunc user("u", 9);
    user.m_nResult = 3;
    // On the default reply side, only the result 3 is written.
    EXPECT_EQ(BodyHex(user), "03 00 00 00");

    CKSFindUserFunc find;
    ASSERT_TRUE(ReadRecord(find, Record(KS_TAG_FUNC, FromHex("01 00 00 00 2a 00 00 00"))));
    EXPECT_EQ(find.m_nResult, 1u);
    // The reply block is the result 1 and then the reply value 0x2a = 42.
    EXPECT_EQ(find.m_nReply, 42u);

    CKSGetMyVirtualUserListFunc none(5);
    none.m_users.resize(2);
    // A count of 0 empties the list, so the two entries placed there beforehand are dropped rather
    // than kept.
    ASSERT_TRUE(ReadRecord(none, Record(KS_TAG_FUNC, FromHex("01 00 00 00 00 00 00 00"))));
    EXPECT_TRUE(none.m_users.empty());

    CKSGetMyVirtualUserListFunc one;
    // A count of 1 is followed by one nested record, which becomes the only entry.
    ASSERT_TRUE(ReadRecord(one, Record(KS_TAG_FUNC, Concat({FromHex("01 00 00 00 01 00 00 00"),
                                                            Record(0x7576, FromHex("03 00 00 00 04 00 00 00 "
                                                                                   "04 76 00 00 01 02 03 "
                                                                                   "05 00 00 00 00"))}))));
    ASSERT_EQ(one.m_users.size(), 1u);
    EXPECT_EQ(one.m_users[0].m_id, (KSIdPair{3, 4}));
    EXPECT_STREQ(one.m_users[0].m_szName, "v");
    EXPECT_EQ(one.m_users[0].m_nField7, 3u);
    EXPECT_EQ(one.m_users[0].m_nField8, 5u);

    // The own user's information, then the values that stay in the request.
    CKSDefaultUserInfo base;
    std::strcpy(base.m_szUserId, "abc");
    const Bytes userRecord = Written(base);
    CKSGetMyInfoFunc info;
    // The reply is the result 1, the nested user record, six words and a text.
    ASSERT_TRUE(ReadRecord(info, Record(KS_TAG_FUNC, Concat({Dword(1), userRecord,
                                                             FromHex("01 00 00 00 02 00 00 00 03 00 00 00 "
                                                                     "04 00 00 00 05 00 00 00 06 00 00 00 "
                                                                     "04 74 00")}))));
    EXPECT_EQ(info.m_nResult, 1u);
    EXPECT_STREQ(info.m_myInfo.m_szUserId, "abc");
    // The user record is read through its own header, so the version it was written with arrives
    // too.
    EXPECT_EQ(info.m_myInfo.m_byVersion, 2);
    // Each 64-bit reply is built from two words, low word first: 1 and 2 give 0x0000000200000001.
    EXPECT_EQ(info.m_nReply2, 0x0000000200000001u);
    EXPECT_EQ(info.m_nReply3, 0x0000000400000003u);
    EXPECT_EQ(info.m_nReply4, 5u);
    EXPECT_EQ(info.m_nReply5, 6u);
    EXPECT_STREQ(info.m_szReply6, "t");
}

} // namespace
