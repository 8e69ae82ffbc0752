// The user, avatar, friend-list, category, character and lookup records:
// their wire forms typed by hand, the version-gated blocks, sliced copies,
// the friend key and BuildCharacterList.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSFriendRecords.h"
#include "Upgrader/kit/model/KSUserInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace kittest;

// A class one level below the full user record, as the chat-room member is.
class DeeperUserInfo final : public kit::Extends<DeeperUserInfo, CKSRealUserInfo> {
public:
    // Read right after the base part. In a record written by CKSRealUserInfo, the version-2 block
    // begins there, so this byte takes the block's first byte.
    uint8_t m_byOwn = 0;
    // Names this class's only wire field, the one byte above.
    static auto Fields() { return kit::fields(kit::u8(&DeeperUserInfo::m_byOwn)); }
};

// The last four bytes give the body length, 0x13a = 314.
const char* const kAvatarFullHead = "01 02 69 61 3a 01 00 00"; // 314-byte body of zeros

// An avatar item is a header and five zero bytes. A full avatar is this head followed by 314 zero
// bytes.
TEST(KitUserRecords, AvatarsAreRunsOfZeros) {
    EXPECT_EQ(Hex(Written(CKSAvatarItemInfo())), "01 01 69 61 05 00 00 00 00 00 00 00 00");
    const Bytes full = Written(CKSAvatarFullInfo());
    EXPECT_EQ(Hex(full.data(), 8), kAvatarFullHead);
    EXPECT_EQ(Bytes(full.begin() + 8, full.end()), Zeros(314));
    // The first 11 characters of the hex text cover the four lead bytes: 4 × 3 - 1.
    EXPECT_EQ(HeadHex(CKSRealUserInfo()).substr(0, 11), "01 02 69 75");
}

// Each field gets its own value, so a field read or written at the wrong place shows. The date's
// time members are set, but only year, month and day travel.
CKSRealUserInfo FilledUser() {
    CKSRealUserInfo r;
    std::strcpy(r.m_szUserId, "me");
    r.m_nUserKey = 0x0000000500000007;
    r.m_nField3 = 1;
    r.m_wField8 = 0x0102;
    std::strcpy(r.m_szField9, "n");
    std::strcpy(r.m_szName, "N");
    r.m_nField11 = 0x11;
    r.m_nField12 = 0x12;
    r.m_nField13 = 0x13;
    r.m_nField14 = 0x14;
    r.m_nField16 = 0x16;
    std::strcpy(r.m_szField17, "q");
    r.m_date = {2023, 12, 3, 31, 23, 59, 58, 999};
    r.m_nField22 = 1;
    r.m_nField23 = 2;
    r.m_nField24 = 3;
    r.m_nField25 = 4;
    r.m_byField26 = 0x1a;
    std::strcpy(r.m_szField27, "z");
    return r;
}

// The full user record with its version-2 block.
Bytes UserRecord() {
    // Written by hand in wire order. The year goes out as 4 bytes, e7 07 00 00 for 2023, followed
    // by month 0c and day 1f. The last four bytes are the version-2 block: field 26 and the
    // one-character text.
    const Bytes body = Concat({FromHex("08 6d 00 65 00 "                      // user id "me"
                                       "07 00 00 00 05 00 00 00 "             // user key
                                       "01 00 00 00 00 "                      // field 3, empty field 4
                                       "00 00 00 00 00 00 00 00 00 00 00 00 " // fields 5 to 7
                                       "02 01 "                               // field 8
                                       "04 6e 00 04 4e 00 "                   // fields 9 and 10
                                       "11 00 00 00 12 13 00 00 00 14 00 00 00 00 16 00 00 00 04 71 00 "
                                       "e7 07 00 00 0c 1f "        // the date form: year, month, day
                                       "01 02 69 61 3a 01 00 00"), // the nested avatar
                               Zeros(314),
                               FromHex("01 02 03 04 "    // fields 22 to 25
                                       "1a 04 7a 00")}); // the version-2 block
    // The record header: the four lead bytes, then the body length as a little-endian dword.
    return Concat({FromHex("01 02 69 75"), Dword(static_cast<uint32_t>(body.size())), body});
}

TEST(KitUserRecords, FullUserCarriesItsVersionTwoBlock) {
    EXPECT_EQ(Written(FilledUser()), UserRecord());

    CKSRealUserInfo back;
    ASSERT_TRUE(ReadRecord(back, UserRecord()));
    EXPECT_STREQ(back.m_szUserId, "me");
    EXPECT_EQ(back.m_nField12, 0x12u);
    EXPECT_EQ(back.m_date.wYear, 2023);
    EXPECT_EQ(back.m_date.wDay, 31);
    EXPECT_EQ(back.m_date.wHour, 0); // never on the wire
    EXPECT_EQ(back.m_byField26, 0x1a);
    EXPECT_STREQ(back.m_szField27, "z");

    // The self information has the same form and depth.
    CKSSelfUserInfo self;
    EXPECT_EQ(self.m_byVersion, 2);
    ASSERT_TRUE(ReadRecord(self, UserRecord()));
    EXPECT_STREQ(self.m_szField27, "z");

    // A deeper object skips the block in its base part: its own field then
    // reads where the block was written.
    DeeperUserInfo deeper;
    ASSERT_TRUE(ReadRecord(deeper, UserRecord()));
    // Field 25 still reads 4 because the fields up to it lie before the skipped block.
    EXPECT_EQ(deeper.m_nField25, 4u);
    EXPECT_EQ(deeper.m_byField26, 0);
    EXPECT_STREQ(deeper.m_szField27, "");
    EXPECT_EQ(deeper.m_byOwn, 0x1a);
}

// A short record of the same tag: what is missing reads as the failures leave
// it, and the reader still reports the record as read.
TEST(KitUserRecords, FullUserAcceptsABaseRecord) {
    // CKSDefaultUserInfo is the version-1 form. The full record is prefilled, so the zeros and
    // empty texts after the base fields come from the failed reads. wHour stays 23 because no read
    // touches it.
    CKSDefaultUserInfo base;
    std::strcpy(base.m_szUserId, "abc");
    base.m_wField8 = 9;
    CKSRealUserInfo full = FilledUser();
    AttachedStream a(Written(base));
    ASSERT_TRUE(full.Deserialize(a.stream));
    // The reader stops exactly at the frame's end.
    EXPECT_EQ(a.stream.m_nPosition, a.stream.FrameEnd());
    EXPECT_STREQ(full.m_szUserId, "abc");
    EXPECT_EQ(full.m_wField8, 9);
    EXPECT_STREQ(full.m_szName, "");
    EXPECT_EQ(full.m_nField11, 0u);
    EXPECT_EQ(full.m_date.wYear, 0);
    EXPECT_EQ(full.m_date.wHour, 23);
}

TEST(KitUserRecords, DateFormKeepsTheLowWordOfTheYear) {
    // The body is the friend's 28-byte base part and empty text, then a nested avatar item, then
    // the date. 45 23 01 00 is 0x00012345, of which wYear keeps the low word 0x2345. Then 07, 08
    // and 09 follow as month, day and field 14.
    const Bytes body =
        Concat({Zeros(28 + 1), // the base part and the empty text
                FromHex("01 01 69 61 05 00 00 00 00 00 00 00 00"), FromHex("45 23 01 00 07 08 09")});
    CKSRealFriendInfo f;
    ASSERT_TRUE(ReadRecord(f, Record(0x7569, body)));
    EXPECT_EQ(f.m_date.wYear, 0x2345);
    EXPECT_EQ(f.m_date.wMonth, 7);
    EXPECT_EQ(f.m_date.wDay, 8);
    EXPECT_EQ(f.m_byField14, 9);
}

CKSFriendInfo FilledFriend() {
    CKSFriendInfo f;
    std::strcpy(f.m_szUserId, "u");
    f.m_nUserKey = 0x0000000200000001;
    f.m_nField3 = 3;
    std::strcpy(f.m_szField4, "x");
    f.m_nField5 = 5;
    f.m_nField6 = 6;
    f.m_nField7 = 7;
    f.m_wField8 = 8;
    // On the wire the key's first value takes eight bytes, and its 64-bit value goes as two
    // dwords, low first.
    f.m_key = {0x0B0A, 0x0C, 0x0D, 0x0000000F0000000E};
    std::strcpy(f.m_szField20, "a");
    std::strcpy(f.m_szField21, "b");
    f.m_nField22 = 0x16;
    f.m_nField23 = 0x17;
    f.m_date.wYear = 2024;
    f.m_date.wMonth = 5;
    f.m_date.wDay = 17;
    f.m_byField14 = 0x1b;
    std::strcpy(f.m_szField28, "c");
    std::strcpy(f.m_szField29, "d");
    return f;
}

// The body length 0x5e is 94, so the whole record is 102 bytes. This version-3 entry sends its
// base's date and byte itself, before its own two texts.
const char* const kFriendRecord = "01 03 69 75 5e 00 00 00 "
                                  "04 75 00 01 00 00 00 02 00 00 00 03 00 00 00 04 78 00 " // fields 1-4
                                  "05 00 00 00 06 00 00 00 07 00 00 00 08 00 "             // fields 5-8
                                  "00 01 01 69 61 05 00 00 00 00 00 00 00 00 " // empty text, avatar item
                                  "0a 0b 00 00 00 00 00 00 0c 00 00 00 0d 00 00 00 " // friend key
                                  "0e 00 00 00 0f 00 00 00 "                         // its value, low first
                                  "04 61 00 04 62 00 16 17 00 00 00 "                // fields 20-23
                                  "e8 07 00 00 05 11 1b " // the base's date and byte
                                  "04 63 00 04 64 00";    // fields 28 and 29

TEST(KitUserRecords, FriendEntrySendsItsBasesBlockItself) {
    EXPECT_EQ(Hex(Written(FilledFriend())), kFriendRecord);
    CKSFriendInfo back;
    ASSERT_TRUE(ReadRecord(back, FromHex(kFriendRecord)));
    EXPECT_EQ(back.m_date.wYear, 2024);
    EXPECT_EQ(back.m_date.wDay, 17);
    EXPECT_EQ(back.m_byField14, 0x1b);
    EXPECT_EQ(back.m_key.nValue, 0x0000000F0000000Eu);
    EXPECT_STREQ(back.m_szField29, "d");

    // The lookup key takes the user key's halves, 1 and 2 from 0x0000000200000001, and the friend
    // key value's halves, 0x0E and 0x0F. Changing any one half makes the keys unequal.
    const KSFriendLookupKey key = back.GetKey();
    EXPECT_EQ(key, (KSFriendLookupKey{1, 2, {0x0E, 0x0F}}));
    EXPECT_NE(key, (KSFriendLookupKey{1, 2, {0x0E, 0x10}}));
    KSIdPair pair{3, 4};
    EXPECT_NE(pair, (KSIdPair{3, 5}));
    // Clear returns the pair to its value-initialised state.
    pair.Clear();
    EXPECT_EQ(pair, KSIdPair{});
    EXPECT_EQ((KSFriendLookupKeyEx{1, 2, {3, 4}, {5, 6}}), (KSFriendLookupKeyEx{1, 2, {3, 4}, {5, 6}}));
    EXPECT_NE((KSFriendLookupKeyEx{1, 2, {3, 4}, {5, 6}}), (KSFriendLookupKeyEx{1, 2, {3, 4}, {5, 7}}));
}

// The text after the base part is always sent empty and dropped when read.
TEST(KitUserRecords, RealFriendDropsItsText) {
    Bytes record = FromHex(kFriendRecord);
    const Bytes text = FromHex("0c 61 00 62 00 63 00");
    // Offset 40 is the empty text byte after the 8-byte header and the 32-byte base part.
    // Replacing it with a 7-byte text makes the body 102 - 1 + 7 - 8 = 100 bytes, which fits the
    // single length byte patched. The record still reads, and writing it back gives the original,
    // so the text was read past and not kept.
    const size_t at = 8 + 32; // after the base part
    record.erase(record.begin() + at);
    record.insert(record.begin() + at, text.begin(), text.end());
    record[4] = static_cast<uint8_t>(record.size() - 8);
    CKSFriendInfo back;
    ASSERT_TRUE(ReadRecord(back, record));
    EXPECT_EQ(Written(back), FromHex(kFriendRecord));
}

// A copy of a deeper object has its own class's depth, so it sends the
// block its class owns.
TEST(KitUserRecords, SlicedCopiesKeepTheirOwnDepth) {
    const CKSFriendInfo entry = FilledFriend();
    // A CKSRealFriendInfo copied from a friend entry reports version 2, not the source's 3. Its
    // body ends with the date and byte (7 bytes, 20 hex characters) instead of fields 28 and 29.
    const CKSRealFriendInfo part(entry);
    EXPECT_EQ(part.m_byVersion, 2);
    EXPECT_EQ(HeadHex(part).substr(0, 11), "01 02 69 75");
    EXPECT_EQ(BodyHex(part).substr(BodyHex(part).size() - 20), "e8 07 00 00 05 11 1b");

    const CKSDefaultUserInfo user(FilledUser());
    EXPECT_EQ(user.m_byVersion, 1);
    // 40 bytes: header 8, the text "me" 5, user key 8, field 3 4, empty field 4 1, fields 5 to 7
    // 12, field 8 2. This is the same prefix the full user record starts with.
    EXPECT_EQ(Written(user).size(), 8u + 5 + 8 + 4 + 1 + 12 + 2);

    CKSCateFriendInfo category;
    category.m_byField5 = 5;
    const CKSCategoryInfo plain(category);
    // The plain category body is fields 1 to 3, the empty name, then its two bytes 05 and 00.
    EXPECT_EQ(BodyHex(plain), "00 00 00 00 00 00 00 00 00 00 00 00 00 05 00");

    const CKSAvatarItemInfo item{CKSAvatarFullInfo()};
    EXPECT_EQ(HeadHex(item), "01 01 69 61 05 00 00 00");

    // Assignment keeps the target's header too.
    CKSRealFriendInfo target;
    target = part;
    EXPECT_EQ(target.m_byVersion, 2);
    EXPECT_EQ(Written(target), Written(part));
}

TEST(KitFriendRecords, CategoryBytesTravelByDepth) {
    // The default body length 0x13 is 19: fields 1 to 3 (12), the empty name (1), a zero friend
    // count (4) and the two bytes (2). In the plain category the two bytes follow the name; in
    // this deeper record they come last, after the count and the friends.
    EXPECT_EQ(Hex(Written(CKSCateFriendInfo())),
              "01 02 69 63 13 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    CKSCategoryInfo category;
    category.m_nField1 = 1;
    category.m_nField2 = 2;
    category.m_nField3 = 3;
    std::strcpy(category.m_szName, "c");
    category.m_byField5 = 5;
    category.m_byField6 = 6;
    EXPECT_EQ(BodyHex(category), "01 00 00 00 02 00 00 00 03 00 00 00 04 63 00 05 06");

    CKSCateFriendInfo withFriends;
    withFriends.m_byField5 = 5;
    withFriends.m_byField6 = 6;
    withFriends.m_friends.resize(1);
    const std::string body = BodyHex(withFriends);
    EXPECT_EQ(body.substr(0, 44), "00 00 00 00 00 00 00 00 00 00 00 00 00 01 00");
    EXPECT_EQ(body.substr(body.size() - 5), "05 06");
    CKSCateFriendInfo back;
    ASSERT_TRUE(ReadRecord(back, Written(withFriends)));
    EXPECT_EQ(back.m_byField6, 6);
    ASSERT_EQ(back.m_friends.size(), 1u);
    // Each read-back entry reports version 3.
    EXPECT_EQ(back.m_friends[0].m_byVersion, 3);
}

TEST(KitFriendRecords, FriendListOfThree) {
    CKSFriendList list;
    list.m_friends.assign(3, FilledFriend());
    const Bytes written = Written(list);
    // 0x136 = 310 is the count dword plus three 102-byte friend records. Record i starts 12 + i ×
    // 102 bytes in.
    EXPECT_EQ(Hex(written.data(), 12), "01 01 6c 46 36 01 00 00 03 00 00 00");
    EXPECT_EQ(Hex(written.data() + 12, 94 + 8), kFriendRecord);
    EXPECT_EQ(Hex(written.data() + 12 + 2 * (94 + 8), 94 + 8), kFriendRecord);
}

// A count from the wire never makes the reader loop or allocate beyond the
// records that are there.
TEST(KitFriendRecords, ListCountsAreBoundedByTheBytes) {
    // The list starts with five entries, so the results show it is replaced, not appended to. A
    // huge count stops at the records present, and a record of another tag ends the list. An empty
    // friend-tag record still yields one entry, as a short record does above.
    const Bytes friendRecord = FromHex(kFriendRecord);
    struct Case {
        const char* name;
        Bytes body;
        size_t expected;
    } cases[] = {
        {"huge count, one record", Concat({Dword(0xFFFFFFFF), friendRecord}), 1},
        {"huge count, nothing", Dword(0x7FFFFFFF), 0},
        {"record of another tag", Concat({Dword(2), friendRecord, Record(0x6372, Zeros(10))}), 1},
        {"empty record", Concat({Dword(3), Record(0x7569, {})}), 1},
    };
    for (const Case& c : cases) {
        CKSFriendList list;
        list.m_friends.resize(5);
        ASSERT_TRUE(ReadRecord(list, Record(0x466C, c.body))) << c.name;
        EXPECT_EQ(list.m_friends.size(), c.expected) << c.name;
    }
}

TEST(KitFriendRecords, CharacterRecords) {
    // A default character's body is ten zero bytes.
    EXPECT_EQ(Hex(Written(CKSCharacter())), "01 01 72 63 0a 00 00 00 00 00 00 00 00 00 00 00 00 00");

    const std::string longText(100, 'k');
    // The two constructors take the same values in different orders and must write identical
    // bytes. A 100-character text is cut to 31 characters in both text fields.
    const CKSCharacter byName(7, "name", nullptr, 9);
    const CKSCharacter byNumbers(7, 9, "name", nullptr);
    EXPECT_EQ(Hex(Written(byName)),
              "01 01 72 63 12 00 00 00 00 07 00 00 00 09 00 00 00 10 6e 00 61 00 6d 00 65 00");
    EXPECT_EQ(Written(byNumbers), Written(byName));
    const CKSCharacter cut(1, longText.c_str(), longText.c_str(), 2);
    EXPECT_EQ(std::string(cut.m_szName), longText.substr(0, 31));
    EXPECT_EQ(std::string(cut.m_szField1), longText.substr(0, 31));

    // A rejected user wraps a character. Its body is the character record followed by its own
    // text, written empty for a null pointer.
    const CKSRejectedUser rejected(byName, nullptr);
    EXPECT_STREQ(rejected.m_szField2, "");
    EXPECT_EQ(rejected.m_character.m_nField3, 9u);
    EXPECT_EQ(BodyHex(rejected), Hex(Written(byName)) + " 00");
    const CKSRejectedUser named(byName, longText.c_str());
    EXPECT_EQ(std::string(named.m_szField2), longText.substr(0, 31));
}

TEST(KitFriendRecords, ProcessWideCharacterRecordExistsFromStartUp) {
    // 0x63720101 is the header's four lead bytes, 01 01 72 63, read as a little-endian dword. The
    // global is already constructed when the first test runs.
    EXPECT_EQ(g_KSCharacter.HeaderWord(), 0x63720101u);
    EXPECT_STREQ(g_KSCharacter.m_szName, "");
}

// Names split on ';', with spaces dropped both inside and around a name. Empty names are skipped
// and each name is cut to 31 characters. Every entry gets the third argument as m_nValue, with its
// other fields empty or zero. The vector starts with three entries and is replaced; with no name
// at all, including an empty or null string, it ends empty and the result is 0.
TEST(KitFriendRecords, BuildCharacterList) {
    const std::string token40(40, 't'), longAndShort = token40 + ";x";
    struct Case {
        const char* names;
        int result;
        std::vector<std::string> expected;
    } cases[] = {
        {"a;b", 1, {"a", "b"}},
        {" a ;; b c ;", 1, {"a", "bc"}},
        {longAndShort.c_str(), 1, {token40.substr(0, 31), "x"}},
        {";; ;", 0, {}},
        {"", 0, {}},
        {nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<CKSCharacter> out(3);
        EXPECT_EQ(BuildCharacterList(c.names, out, 7), c.result) << (c.names ? c.names : "null");
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].m_szName, c.expected[i]);
            EXPECT_EQ(out[i].m_nValue, 7u);
            EXPECT_STREQ(out[i].m_szField1, "");
            EXPECT_EQ(out[i].m_nField3, 0u);
        }
    }
}

// Records whose wire order differs from their members' order.
TEST(KitFriendRecords, WireOrder) {
    CKSVirtualUserInfo user;
    user.m_id = {1, 2};
    std::strcpy(user.m_szName, "v");
    std::strcpy(user.m_szField4, "w");
    // m_nField5 holds 0x105, but only its low byte 05 is written.
    user.m_nField5 = 0x105;
    user.m_nField6 = 6;
    user.m_nField7 = 7;
    user.m_nField8 = 8;
    std::strcpy(user.m_szField9, "x");
    EXPECT_EQ(BodyHex(user), "01 00 00 00 02 00 00 00 04 76 00 04 77 00 05 06 07 08 00 00 00 04 78 00");

    CKSVirtualFriendInfo virtualFriend;
    // The key's first value takes eight bytes, and its 64-bit value goes as two dwords, low first.
    virtualFriend.m_key = {1, 2, 3, 0x0000000500000004};
    std::strcpy(virtualFriend.m_szField6, "a");
    std::strcpy(virtualFriend.m_szField7, "b");
    virtualFriend.m_nField8 = 8;
    virtualFriend.m_nField9 = 9;
    virtualFriend.m_nField10 = 10;
    std::strcpy(virtualFriend.m_szField11, "c");
    std::strcpy(virtualFriend.m_szField12, "d");
    EXPECT_EQ(BodyHex(virtualFriend),
              "01 00 00 00 00 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 "
              "04 61 00 04 62 00 08 00 00 00 09 00 00 00 0a 00 00 00 04 63 00 04 64 00");

    CKSRequestNewFriendData data;
    data.m_nField1 = 1;
    std::strcpy(data.m_szField2, "a");
    data.m_nField3 = 3;
    data.m_nField4 = 4;
    data.m_nField5 = 5;
    data.m_nField6 = 6;
    data.m_nField7 = 7;
    std::strcpy(data.m_szField8, "b");
    std::strcpy(data.m_szField9, "c");
    data.m_nField10 = 10;
    std::strcpy(data.m_szField11, "d");
    data.m_nField12 = 12;
    EXPECT_EQ(BodyHex(data),
              "01 00 00 00 04 61 00 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 "
              "04 62 00 04 63 00 0a 00 00 00 04 64 00 0c");

    CKSFindUserRequestInfo criteria;
    criteria.m_nField1 = 1;
    std::strcpy(criteria.m_szField2, "a");
    // The five-dword array goes out whole, with unset entries as zeros, and m_nField8 goes out as
    // a single byte.
    criteria.m_anField3[0] = 3;
    criteria.m_anField3[4] = 7;
    criteria.m_nField8 = 8;
    EXPECT_EQ(BodyHex(criteria), "01 00 00 00 04 61 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                 "07 00 00 00 08");

    CKSFindUserInfo hit;
    // The search hit carries three empty texts and four dwords, then a nested avatar item record
    // and field 10.
    hit.m_nUserKey = 0x0000000200000001;
    hit.m_anField5[3] = 8;
    hit.m_nField10 = 10;
    EXPECT_EQ(BodyHex(hit), "01 00 00 00 02 00 00 00 "                         // user key
                            "00 00 00 "                                        // three empty texts
                            "00 00 00 00 00 00 00 00 00 00 00 00 08 00 00 00 " // fields 5 to 8
                            "01 01 69 61 05 00 00 00 00 00 00 00 00 0a 00 00 00");
}

} // namespace
