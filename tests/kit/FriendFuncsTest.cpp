// The friend, category and rejected-user requests and the friend and user
// events: codes, names, defaults, the blocks their constructors build, the
// friend-list reply, the avatar behind its presence byte and the event
// parameter that never travels.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSFriendEvents.h"
#include "Upgrader/kit/model/KSFriendFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;

// n zero bytes as hex.
std::string Z(size_t n) {
    return Hex(Zeros(n));
}

// Default records as they travel nested.
const std::string kDefaultFriend = "01 03 69 75 52 00 00 00 " + Z(28) +            // the user part
                                   " 00 01 01 69 61 05 00 00 00 00 00 00 00 00 " + // empty text, avatar item
                                   Z(40);                                          // the friend's own fields
// A default rejected user as it travels nested. The four-byte length 0x13 is 19: the nested 8-byte
// header, its 10 zero bytes and one empty-text byte.
const std::string kDefaultRejected = "01 01 75 72 13 00 00 00 01 01 72 63 0a 00 00 00 " + Z(10) + " 00";
// A default friend-request record: 33 zero bytes, the 0x21 in its length field.
const std::string kDefaultRequestData = "01 01 66 72 21 00 00 00 " + Z(33);

// A list reply defaults to a zero count, and the friend-info reply to a whole default friend
// record.
TEST(KitFriendFuncs, CodesNamesAndDefaults) {
    // A friend key block defaults to 24 zero bytes, six four-byte values.
    const std::string key = Z(24);
    FuncDefaults cases[] = {
        {std::make_unique<CKSGetFriendListFunc>(), 0x4001, "CKSGetFriendListFunc", Z(8), Z(8)},
        {std::make_unique<CKSGetFriendInfoFunc>(), 0x4002, "CKSGetFriendInfoFunc", key, kDefaultFriend},
        {std::make_unique<CKSRequestNewFriendFunc>(), 0x4003, "CKSRequestNewFriendFunc", kDefaultRequestData,
         ""},
        {std::make_unique<CKSConfirmNewFriendFunc>(), 0x4004, "CKSConfirmNewFriendFunc",
         "00 00 00 00 03 00 00 00 00", ""},
        {std::make_unique<CKSBlockFriendFunc>(), 0x4005, "CKSBlockFriendFunc", key + " 00", ""},
        {std::make_unique<CKSChangeFriendMemoFunc>(), 0x4006, "CKSChangeFriendMemoFunc", Z(9), ""},
        {std::make_unique<CKSAddFriendToCategoryFunc>(), 0x4007, "CKSAddFriendToCategoryFunc", Z(29), ""},
        {std::make_unique<CKSDeleteFriendFromCategoryFunc>(), 0x4008, "CKSDeleteFriendFromCategoryFunc",
         Z(29), ""},
        {std::make_unique<CKSMoveFriendCategoryFunc>(), 0x4009, "CKSMoveFriendCategoryFunc", Z(33), ""},
        {std::make_unique<CKSChangeFriendMemoExFunc>(), 0x400A, "CKSChangeFriendMemoExFunc", Z(25), ""},
        {std::make_unique<CKSAddCategoryFunc>(), 0x4101, "CKSAddCategoryFunc",
         "00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00", ""},
        {std::make_unique<CKSDeleteCategoryFunc>(), 0x4102, "CKSDeleteCategoryFunc", Z(5), ""},
        {std::make_unique<CKSChangeCategoryNameFunc>(), 0x4103, "CKSChangeCategoryNameFunc", Z(6), ""},
        {std::make_unique<CKSChangeCategoryPropertyFunc>(), 0x4104, "CKSChangeCategoryPropertyFunc", Z(9),
         ""},
        {std::make_unique<CKSChangeCategoryAllowTypeFunc>(), 0x4105, "CKSChangeCategoryAllowTypeFunc",
         "00 00 00 00 01 00 00 00 00", ""},
        {std::make_unique<CKSGetRejectedUserListFunc>(), 0x5201, "CKSGetRejectedUserListFunc", "", Z(4)},
        {std::make_unique<CKSAppendRejectedUserFunc>(), 0x5202, "CKSAppendRejectedUserFunc", kDefaultRejected,
         ""},
        {std::make_unique<CKSRemoveRejectedUserFunc>(), 0x5203, "CKSRemoveRejectedUserFunc", kDefaultRejected,
         ""},
    };
    CheckFuncDefaults(cases);
}

TEST(KitFriendFuncs, ConstructorsFillTheRequestBlock) {
    // k1 and k4 are written low half first. So the key block reads 1, 2, then the separate
    // arguments 3 and 4, then 5, 6.
    const uint64_t k1 = 0x0000000200000001, k4 = 0x0000000600000005;
    const std::string key = "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00";
    // A 100-character memo is cut to 31 characters. Its count byte is 0x7c, which is 31 shifted
    // left by two.
    const std::string t100(100, 'm');
    CKSCharacter character(7, "ab", nullptr, 9);
    struct Case {
        std::unique_ptr<CKSFunc> f;
        std::string request;
    } cases[] = {
        {std::make_unique<CKSBlockFriendFunc>(k1, 3, 4, k4, 0x107), key + " 07"},
        {std::make_unique<CKSGetFriendListFunc>(0xFFFFFFFF, 2), "ff ff ff ff 02 00 00 00"},
        {std::make_unique<CKSGetFriendInfoFunc>(k1, 3, 4, k4), key},
        {std::make_unique<CKSConfirmNewFriendFunc>(1, 0x102, 3), "01 00 00 00 02 03 00 00 00"},
        {std::make_unique<CKSChangeFriendMemoFunc>(k1, "m"), "01 00 00 00 02 00 00 00 04 6d 00"},
        {std::make_unique<CKSAddFriendToCategoryFunc>(k1, 3, 4, k4, 9, 1), key + " 09 00 00 00 01"},
        {std::make_unique<CKSDeleteFriendFromCategoryFunc>(k1, 3, 4, k4, 9, 2), key + " 09 00 00 00 02"},
        {std::make_unique<CKSMoveFriendCategoryFunc>(k1, 3, 4, k4, 8, 9, 1),
         key + " 08 00 00 00 09 00 00 00 01"},
        {std::make_unique<CKSChangeFriendMemoExFunc>(k1, 3, 4, k4, t100.c_str()),
         key + " 7c " + Repeat("6d 00", 31)},
        {std::make_unique<CKSChangeFriendMemoExFunc>(k1, 3, 4, k4, nullptr), key + " 00"},
        {std::make_unique<CKSAddCategoryFunc>(1, 2, "c", 4, 5),
         "01 00 00 00 02 00 00 00 04 63 00 04 00 00 00 05 00 00 00"},
        {std::make_unique<CKSDeleteCategoryFunc>(1, 2), "01 00 00 00 02"},
        {std::make_unique<CKSChangeCategoryNameFunc>(1, nullptr, 2), "01 00 00 00 00 02"},
        {std::make_unique<CKSChangeCategoryPropertyFunc>(1, 2, 3), "01 00 00 00 02 00 00 00 03"},
        {std::make_unique<CKSChangeCategoryAllowTypeFunc>(1, 0, 3), "01 00 00 00 00 00 00 00 03"},
        // A rejected user from a character and a null text: that character
        // and an empty text.
        {std::make_unique<CKSRemoveRejectedUserFunc>(character, nullptr),
         "01 01 75 72 17 00 00 00 01 01 72 63 0e 00 00 00 00 07 00 00 00 09 00 00 00 08 61 00 62 00 00"},
        {std::make_unique<CKSAppendRejectedUserFunc>(CKSRejectedUser(character, "x")),
         "01 01 75 72 19 00 00 00 01 01 72 63 0e 00 00 00 00 07 00 00 00 09 00 00 00 08 61 00 62 00 04 78 "
         "00"},
    };
    // Narrow members send only their low byte: the block flag 0x107 goes out as 07 and the 0x102
    // in the confirm request as 02. The 0xFFFFFFFF in the list request travels whole.
    for (Case& c : cases)
        EXPECT_EQ(SideHex(*c.f, 1), c.request) << c.f->GetClassName();

    // Only three fields are set, and the rest of the record stays zero.
    CKSRequestNewFriendData data;
    data.m_nField1 = 1;
    std::strcpy(data.m_szField11, "hi");
    data.m_nField12 = 0x0c;
    CKSRequestNewFriendFunc request(data);
    // The length grows from 0x21 to 0x25 because the text hi takes five bytes, a count byte and
    // two two-byte units, where the empty default took one.
    EXPECT_EQ(SideHex(request, 1), "01 01 66 72 25 00 00 00 01 00 00 00 " + Z(27) + " 08 68 00 69 00 0c");
    // HeaderWord reads the first four header bytes, 01 01 66 72, as one little-endian value.
    EXPECT_EQ(request.m_data.HeaderWord(), 0x72660101u);
}

// A list reply is the result, then each list as a four-byte count followed by its records. Both
// lists are replaced by what was read.
TEST(KitFriendFuncs, FriendListReply) {
    // Two categories, the second with a value, then no flat friends.
    const Bytes reply = FromHex(("01 00 00 00 02 00 00 00 "
                                 "01 02 69 63 13 00 00 00 " +
                                 Z(19) + " 01 02 69 63 13 00 00 00 05 00 00 00 " + Z(15) + " 00 00 00 00")
                                    .c_str());
    CKSGetFriendListFunc list(0, 0);
    // The friends list starts with three entries, which the zero count must clear.
    list.m_friends.resize(3);
    ASSERT_TRUE(ReadRecord(list, Record(KS_TAG_FUNC, reply)));
    EXPECT_EQ(list.m_nResult, 1u);
    ASSERT_EQ(list.m_categories.size(), 2u);
    EXPECT_EQ(list.m_categories[1].m_nField1, 5u);
    // The second category matches the 02 in its record header.
    EXPECT_EQ(list.m_categories[1].m_byVersion, 2);
    EXPECT_TRUE(list.m_friends.empty());

    // A reply of another tag is not read: the lists keep what they held.
    CKSGetFriendListFunc kept;
    kept.m_friends.resize(1);
    EXPECT_FALSE(ReadRecord(kept, Record(KS_TAG_EVENT, reply)));
    EXPECT_EQ(kept.m_friends.size(), 1u);

    CKSGetRejectedUserListFunc rejected;
    // Result 1, a count of 1 and one default rejected-user record.
    ASSERT_TRUE(ReadRecord(
        rejected, Record(KS_TAG_FUNC, FromHex(("01 00 00 00 01 00 00 00 " + kDefaultRejected).c_str()))));
    EXPECT_EQ(rejected.m_users.size(), 1u);

    CKSGetFriendInfoFunc info;
    // After the result comes the whole friend record, which reads in at version 3.
    ASSERT_TRUE(ReadRecord(info, Record(KS_TAG_FUNC, FromHex(("01 00 00 00 " + kDefaultFriend).c_str()))));
    EXPECT_EQ(info.m_friend.m_byVersion, 3);
}

TEST(KitFriendEvents, CodesNamesAndDefaults) {
    // The real friend uses the same tag at version 2, with length 0x31, which is 49 bytes. It
    // shares the 28 + 1 + 13 bytes of the version-3 record and has 7 more, where that record has
    // 40, giving 0x52.
    const std::string realFriend =
        "01 02 69 75 31 00 00 00 " + Z(28) + " 00 01 01 69 61 05 00 00 00 00 00 00 00 00 " + Z(7);
    // The full user's length 0x17f is 383: 55 zero bytes, the 8-byte avatar header with its
    // 314-byte body, then 6 more bytes.
    const std::string fullUser =
        "01 02 69 75 7f 01 00 00 " + Z(55) + " 01 02 69 61 3a 01 00 00 " + Z(314) + " " + Z(6);
    EventDefaults cases[] = {
        {std::make_unique<CKSRequestNewFriendEvent>(), 0x1005, "CKSRequestNewFriendEvent",
         kDefaultRequestData},
        {std::make_unique<CKSFindUserReplyEvent>(), 0x100A, "CKSFindUserReplyEvent", Z(4)},
        {std::make_unique<CKSInviteVirtualUserEvent>(), 0x100B, "CKSInviteVirtualUserEvent",
         Z(12) + " 02 00 00 00 " + Z(16) + " 00 00 00"},
        {std::make_unique<CKSUserInfoEvent>(), 0x100C, "CKSUserInfoEvent", fullUser},
        {std::make_unique<CKSRealFriendInfoChangedEvent>(), 0x100E, "CKSRealFriendInfoChangedEvent",
         "00 00 00 00 " + realFriend + " 00"},
        {std::make_unique<CKSVirtualFriendInfoChangedEvent>(), 0x100F, "CKSVirtualFriendInfoChangedEvent",
         "00 00 00 00 01 01 76 66 28 00 00 00 " + Z(40)},
        {std::make_unique<CKSFriendInfoChangedEvent>(), 0x1010, "CKSFriendInfoChangedEvent",
         kDefaultFriend + " 00"},
        {std::make_unique<CKSRejectedUserListChangedEvent>(), 0x1015, "CKSRejectedUserListChangedEvent", ""},
    };
    CheckEventDefaults(cases);
    // An event with an empty body is written as a bare header with length 0.
    EXPECT_EQ(Hex(Written(CKSRejectedUserListChangedEvent())), "01 01 6f 65 00 00 00 00");
}

// The changed-friend event writes its friend record, then one presence byte, and the full avatar
// only when that byte is set.
TEST(KitFriendEvents, AvatarBehindThePresenceByte) {
    CKSFriendInfo changed;
    std::strcpy(changed.m_szUserId, "u");
    changed.m_key.nValue = 0x0000000200000001;
    const std::string friendRecord = Hex(Written(changed));
    const std::string avatar = "01 02 69 61 3a 01 00 00 " + Z(314);
    const CKSAvatarFullInfo full;
    // A null avatar with the flag set still writes a default avatar. 0x100 sends only its low
    // byte, 00, so no avatar follows.
    struct Case {
        uint32_t flag;
        const CKSAvatarFullInfo* avatar;
        std::string body;
    } cases[] = {
        {0, &full, friendRecord + " 00"},
        {1, &full, friendRecord + " 01 " + avatar},
        {1, nullptr, friendRecord + " 01 " + avatar},
        {0x100, &full, friendRecord + " 00"}, // the byte decides
    };
    for (const Case& c : cases) {
        const CKSFriendInfoChangedEvent event(changed, c.flag, c.avatar);
        EXPECT_EQ(BodyHex(event), c.body) << c.flag;
        // The reader takes the avatar exactly when the byte it read is set.
        CKSFriendInfoChangedEvent back;
        AttachedStream a(Written(event));
        // The decoder reads the record header when it is built. DeserializeFields then reads the
        // body, which must end exactly at the header's start plus its length.
        CKSSerializableDecoder decoder(&a.stream, back);
        ASSERT_TRUE(decoder.m_bOk);
        EXPECT_TRUE(back.DeserializeFields(decoder, a.stream));
        EXPECT_EQ(a.stream.m_nPosition, decoder.m_nStart + decoder.m_nLength);
        // The stored flag is the byte that travelled, so 0x100 reads back as 0.
        EXPECT_EQ(back.m_bHasAvatar, c.flag & 0xFF);
        EXPECT_EQ(back.m_friend.m_key.nValue, 0x0000000200000001u);
    }

    // The real-friend event from a friend entry: the real-friend part of it,
    // at its own depth, and never an avatar.
    changed.m_date.wYear = 2024;
    changed.m_byField14 = 0x0e;
    // The first argument goes out as the body's leading four-byte value, 09 00 00 00, ahead of the
    // friend record at version 2.
    const CKSRealFriendInfoChangedEvent real(9, changed);
    EXPECT_EQ(real.m_bHasAvatar, 0u);
    EXPECT_EQ(real.m_friend.m_byVersion, 2);
    EXPECT_STREQ(real.m_friend.m_szUserId, "u");
    EXPECT_EQ(real.m_friend.m_date.wYear, 2024);
    const std::string body = BodyHex(real);
    EXPECT_EQ(body.substr(0, 23), "09 00 00 00 01 02 69 75");
    // The body ends with the year 2024 as e8 07 and the byte 0x0e copied from the entry.
    EXPECT_EQ(body.substr(body.size() - 23), "e8 07 00 00 00 00 0e 00");
}

TEST(KitFriendEvents, InvitationKeepsItsParameterOffTheWire) {
    const std::string t40(40, 'n');
    // The key and six values go out as four-byte values. The 40-character text is cut to 31, and
    // the null third text becomes empty.
    CKSInviteVirtualUserEvent event(0x0000000200000001, 1, 2, 3, 4, 5, 6, t40.c_str(), nullptr);
    EXPECT_EQ(std::strlen(event.m_szText1), 31u);
    EXPECT_STREQ(event.m_szText3, "");
    EXPECT_EQ(event.GetEventParam(), 0u);
    const std::string body = BodyHex(event);
    // The event parameter stays off the wire: setting it to 0x77 leaves the body unchanged.
    event.SetEventParam(0x77);
    EXPECT_EQ(event.GetEventParam(), 0x77u);
    EXPECT_EQ(BodyHex(event), body);
    EXPECT_EQ(body, "01 00 00 00 02 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 "
                    "06 00 00 00 7c " +
                        Repeat("6e 00", 31) + " 00 00");
    // The invitation carries no session key and reports 0.
    EXPECT_EQ(event.GetSessionKey(), 0u);
    CKSInviteVirtualUserEvent back;
    back.SetEventParam(5);
    // Reading keeps the parameter set before the read and fills the six values from the body.
    ASSERT_TRUE(ReadRecord(back, Written(event)));
    EXPECT_EQ(back.GetEventParam(), 5u);
    EXPECT_EQ(back.m_anValue[5], 6u);
}

TEST(KitFriendEvents, ConstructorsCopyTheirRecords) {
    CKSRequestNewFriendData data;
    std::strcpy(data.m_szField2, "who");
    const CKSRequestNewFriendEvent request(data);
    // The event body is exactly the record it was built from.
    EXPECT_EQ(BodyHex(request), Hex(Written(data)));

    CKSRealUserInfo user;
    std::strcpy(user.m_szUserId, "me");
    user.m_byField26 = 0x1a;
    const CKSUserInfoEvent info(user);
    EXPECT_EQ(BodyHex(info), Hex(Written(user)));

    CKSVirtualFriendInfo virtualFriend;
    virtualFriend.m_nField10 = 10;
    const CKSVirtualFriendInfoChangedEvent changed(3, virtualFriend);
    // A leading four-byte 3 comes before the virtual-friend record.
    EXPECT_EQ(BodyHex(changed), "03 00 00 00 " + Hex(Written(virtualFriend)));
    // The single value is kept as given.
    EXPECT_EQ(CKSFindUserReplyEvent(0x0102).m_nValue, 0x0102u);
}

} // namespace
