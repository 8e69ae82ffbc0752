// The kit class pattern: every field kind, versions by depth, trailing
// blocks, gates, requests and events, lists.
#include "tests/kit/KitTestUtil.h"
#include "tests/kit/PatternClasses.h"

#include "Upgrader/kit/platform/Platform.h"

#include <gtest/gtest.h>

namespace {

using namespace kittest;

// The record's body as hex.
std::string BodyHex(const CKSSerializable& object) {
    CKSSimpleStream s;
    object.Serialize(s);
    return Hex(s.m_pBuffer + 16, s.m_nLength - 8);
}

std::string HeadHex(const CKSSerializable& object) {
    CKSSimpleStream s;
    object.Serialize(s);
    return Hex(s.m_pBuffer + 8, 8);
}

// Reads the record `payload` into `object` and returns what Deserialize gave.
BOOL ReadInto(CKSSerializable& object, const Bytes& payload) {
    AttachedStream a(payload);
    return object.Deserialize(a.stream);
}

AllKinds Filled() {
    AllKinds k;
    k.m_nByte = 0x1AB;
    k.m_wWord = 0x1234;
    k.m_wWide = 0xBEEF;
    k.m_nDword = 0x01020304;
    k.m_qwQword = 0x0000000200000001ull;
    k.m_qwWords = 0x0000000200000001ull;
    k.m_qwPeer = 0x0000000100000002ull;
    std::strcpy(k.m_szText, "abc");
    k.m_strFixed = "xy";
    const uint8_t data[4] = {1, 2, 3, 4};
    std::memcpy(k.m_abData, data, 4);
    k.m_nDataLength = 3;
    k.m_leaf.m_nValue = 7;
    std::strcpy(k.m_leaf.m_szName, "n");
    k.m_list.resize(1);
    k.m_list[0].m_nValue = 8;
    k.m_awArray[0] = 1;
    k.m_awArray[1] = 2;
    k.m_awArray[2] = 3;
    k.m_date = {2024, 5, 3, 17, 13, 45, 30, 999};
    k.m_noteDate = {2024, 5, 3, 17, 13, 45, 30, 999};
    return k;
}

const char* const kFilledBody = "ab "                      // u8 of a u32 member
                                "34 12 "                   // u16
                                "ef be 00 00 "             // u16 sent as u32
                                "04 03 02 01 "             // u32
                                "01 00 00 00 02 00 00 00 " // u64, low half first
                                "01 00 00 00 02 00 00 00 " // as two u32, low first
                                "01 00 00 00 02 00 00 00 " // high word 1 first, then low word 2
                                "0c 61 00 62 00 63 00 "    // char array
                                "08 78 00 79 00 "          // fixed string
                                "0c 01 02 03 "             // counted bytes, 3 of 4
                                "01 01 72 6c 07 00 00 00 07 00 00 00 04 6e 00 "       // nested record
                                "01 00 00 00 01 01 72 6c 05 00 00 00 08 00 00 00 00 " // list
                                "01 00 02 00 03 00 "                                  // array
                                "e8 07 00 00 05 11 "                                  // date form
                                "e8 07 05 11 0d 2d 1e "                               // note form
                                "ee 00"; // constant, dropped text

TEST(KitFields, EveryKindWritesItsWireForm) {
    AllKinds k = Filled();
    EXPECT_EQ(HeadHex(k), "01 01 6b 61 68 00 00 00");
    EXPECT_EQ(BodyHex(k), kFilledBody);
}

TEST(KitFields, EveryKindReadsBack) {
    AllKinds back;
    ASSERT_TRUE(ReadInto(back, Record(0x616B, FromHex(kFilledBody))));
    AllKinds k = Filled();
    EXPECT_EQ(back.m_nByte, 0xABu);
    EXPECT_EQ(back.m_wWord, k.m_wWord);
    EXPECT_EQ(back.m_wWide, k.m_wWide);
    EXPECT_EQ(back.m_nDword, k.m_nDword);
    EXPECT_EQ(back.m_qwQword, k.m_qwQword);
    EXPECT_EQ(back.m_qwWords, k.m_qwWords);
    EXPECT_EQ(back.m_qwPeer, k.m_qwPeer);
    EXPECT_STREQ(back.m_szText, "abc");
    EXPECT_STREQ(back.m_strFixed.GetString(), "xy");
    EXPECT_EQ(back.m_nDataLength, 3u);
    EXPECT_EQ(Hex(back.m_abData, 3), "01 02 03");
    EXPECT_EQ(back.m_leaf.m_nValue, 7u);
    EXPECT_STREQ(back.m_leaf.m_szName, "n");
    ASSERT_EQ(back.m_list.size(), 1u);
    EXPECT_EQ(back.m_list[0].m_nValue, 8u);
    EXPECT_EQ(back.m_awArray[2], 3);
    // Only the words each form carries travel.
    EXPECT_EQ(back.m_date.wYear, 2024);
    EXPECT_EQ(back.m_date.wDay, 17);
    EXPECT_EQ(back.m_date.wHour, 0);
    EXPECT_EQ(back.m_noteDate.wSecond, 30);
    EXPECT_EQ(back.m_noteDate.wMilliseconds, 0);
    EXPECT_EQ(BodyHex(back), BodyHex(k));
}

// Values wider than their wire form, and blocks longer than their array.
TEST(KitFields, NarrowingOnRead) {
    Bytes body = FromHex(kFilledBody);
    body[0] = 0xFF;                              // the u8
    body[5] = 0x01;                              // high half of the u16 sent as u32
    const size_t date = body.size() - 2 - 7 - 6; // year of the date form
    body[date + 2] = 0x01;                       // year 0x000107e8
    AllKinds back;
    ASSERT_TRUE(ReadInto(back, Record(0x616B, body)));
    EXPECT_EQ(back.m_nByte, 0xFFu);
    EXPECT_EQ(back.m_wWide, 0xBEEF);
    EXPECT_EQ(back.m_date.wYear, 0x07e8);

    // A 6-byte block into the 4-byte array: 4 stored, the rest skipped.
    AllKinds six = Filled();
    CKSSimpleStream s;
    {
        CKSSerializableEncoder enc(&s, six);
        enc.WriteByte(1);
        enc.WriteWord(2);
        enc.WriteDword(3);
        enc.WriteDword(4);
        for (int i = 0; i < 3; ++i)
            enc.WriteQword(5);
        enc.WriteString("abcdefghij"); // 10 characters into char[8]
        enc.WriteString("q");
        const uint8_t block[6] = {9, 8, 7, 6, 5, 4};
        enc.WriteBytes(block, 6);
        six.m_leaf.Serialize(s);
    }
    s.Rewind();
    AllKinds cut;
    ASSERT_TRUE(cut.Deserialize(s));
    EXPECT_STREQ(cut.m_szText, "abcdefg");
    EXPECT_EQ(cut.m_nDataLength, 4u);
    EXPECT_EQ(Hex(cut.m_abData, 4), "09 08 07 06");
    EXPECT_EQ(cut.m_leaf.m_nValue, 7u);
}

// A body that ends early: every later read fails on its own and the reader
// still reports the record as read.
TEST(KitFields, ShortBodyLeavesFailureValues) {
    AllKinds back = Filled();
    ASSERT_TRUE(ReadInto(back, Record(0x616B, FromHex("ab 34 12"))));
    EXPECT_EQ(back.m_nByte, 0xABu);
    EXPECT_EQ(back.m_wWide, 0);
    EXPECT_EQ(back.m_qwPeer, 0u);
    EXPECT_STREQ(back.m_szText, "");
    EXPECT_STREQ(back.m_strFixed.GetString(), "");
    EXPECT_EQ(back.m_nDataLength, 0u);
    EXPECT_EQ(back.m_leaf.m_nValue, 7u); // a nested record that is not there is not read
    EXPECT_TRUE(back.m_list.empty());
    EXPECT_EQ(back.m_date.wYear, 0);
    EXPECT_EQ(back.m_date.wHour, 13); // never on the wire

    AllKinds other;
    EXPECT_FALSE(ReadInto(other, Record(0x5858, FromHex("ab 34 12"))));
    EXPECT_EQ(other.m_nByte, 0u);
}

class FixedThenNumber final : public kit::Record<FixedThenNumber, 0x666E> {
public:
    CKSFixedString<64> m_strText;
    uint32_t m_nNumber = 0;
    static auto Fields() {
        return kit::fields(kit::fixed(&FixedThenNumber::m_strText), kit::u32(&FixedThenNumber::m_nNumber));
    }
};

// A fixed string whose buffer cannot be had is read past, and stays empty.
TEST(KitFields, FixedStringWithoutABuffer) {
    Bytes body = Concat({FromHex("0c 61 00 62 00 63 00"), Dword(42)});
    FixedThenNumber back;
    AttachedStream a(Record(0x666E, body));
    ksplat::FailNextAllocations(1);
    ASSERT_TRUE(back.Deserialize(a.stream));
    ksplat::FailNextAllocations(0);
    EXPECT_FALSE(back.m_strText.HasBuffer());
    EXPECT_EQ(back.m_nNumber, 42u);
    ASSERT_TRUE(ReadInto(back, Record(0x666E, body)));
    EXPECT_STREQ(back.m_strText.GetString(), "abc");
}

TEST(KitFields, VersionIsTheDepth) {
    FamilyBase base;
    FamilyMiddle middle;
    FamilyLeaf leaf;
    EXPECT_EQ(base.m_byVersion, 1);
    EXPECT_EQ(middle.m_byVersion, 2);
    EXPECT_EQ(leaf.m_byVersion, 3);
    EXPECT_EQ(leaf.m_wTag, 0x7462);
    EXPECT_EQ(HeadHex(leaf).substr(0, 11), "01 03 62 74");
    // A copy keeps the source's header.
    FamilyLeaf copy(leaf);
    EXPECT_EQ(copy.m_byVersion, 3);
}

// Each level's trailing block travels only at that level; the middle class
// sends the base's trailing member itself.
TEST(KitFields, TrailingBlocksByTheObjectsOwnVersion) {
    FamilyBase base;
    base.m_nA = 1;
    base.m_byTail = 9;
    FamilyMiddle middle;
    middle.m_nA = 1;
    middle.m_byTail = 9;
    middle.m_nB = 2;
    std::strcpy(middle.m_szTail, "z");
    FamilyLeaf leaf;
    leaf.m_nA = 1;
    leaf.m_byTail = 9;
    leaf.m_nB = 2;
    std::strcpy(leaf.m_szTail, "z");
    leaf.m_wC = 3;
    EXPECT_EQ(BodyHex(base), "01 00 00 00 09");
    EXPECT_EQ(BodyHex(middle), "01 00 00 00 02 00 00 00 09 04 7a 00");
    EXPECT_EQ(BodyHex(leaf), "01 00 00 00 02 00 00 00 09 03 00");

    FamilyLeaf back;
    CKSSimpleStream s;
    leaf.Serialize(s);
    s.Rewind();
    ASSERT_TRUE(back.Deserialize(s));
    EXPECT_EQ(back.m_byTail, 9);
    EXPECT_EQ(back.m_wC, 3);
    EXPECT_STREQ(back.m_szTail, "");

    // The receiving object's version decides: a middle record read by a
    // leaf object skips the middle's block where the middle wrote it.
    FamilyLeaf deeper;
    CKSSimpleStream m;
    middle.Serialize(m);
    m.Rewind();
    ASSERT_TRUE(deeper.Deserialize(m));
    EXPECT_EQ(deeper.m_byTail, 9);
    EXPECT_STREQ(deeper.m_szTail, "");
    EXPECT_EQ(deeper.m_wC, 0x7a04);
    EXPECT_EQ(m.m_nPosition, m.FrameEnd());
}

TEST(KitFields, GatedFields) {
    struct Case {
        uint32_t mask, kind, present;
        const char* body; // after the request parameter
    } cases[] = {
        {0, 0, 0, "00 00 00 00 00 00 00 00 00"},
        {1, 0, 0, "01 00 00 00 0a 00 00 00 00 00 00 00 00"},
        {2, 0, 0, "02 00 00 00 04 62 00 00 00 00 00 00"},
        {3, 1, 0, "03 00 00 00 0a 00 00 00 04 62 00 01 00 00 00 0b 00 00 00 00"},
        {0, 3, 0, "00 00 00 00 03 00 00 00 0c 00 00 00 00 00 00 00 00"},
        {0, 7, 0, "00 00 00 00 07 00 00 00 00"},
        {0, 0, 0x100, "00 00 00 00 00 00 00 00 00"}, // the byte sent is 0: nothing follows
        {0, 0, 1, "00 00 00 00 00 00 00 00 01 01 01 72 6c 05 00 00 00 0d 00 00 00 00"},
    };
    for (const Case& c : cases) {
        GatedFunc f;
        f.m_bRequest = 1;
        f.m_nMask = c.mask;
        f.m_nA = 10;
        std::strcpy(f.m_szB, "b");
        f.m_nKind = c.kind;
        f.m_nKind1 = 11;
        f.m_qwKind3 = 12;
        f.m_bPresent = c.present;
        f.m_extra.m_nValue = 13;
        EXPECT_EQ(BodyHex(f), std::string("00 00 00 00 ") + c.body) << c.mask << " " << c.kind;

        // The reader tests each gate on the member as it has just read it.
        GatedFunc back;
        back.m_bRequest = 1;
        ASSERT_TRUE(
            ReadInto(back, Record(KS_TAG_FUNC, FromHex((std::string("00 00 00 00 ") + c.body).c_str()))));
        EXPECT_EQ(BodyHex(back), BodyHex(f));
        EXPECT_EQ(back.m_nA, c.mask & 1 ? 10u : 0u);
        EXPECT_EQ(back.m_extra.m_nValue, c.present & 0xFF ? 13u : 0u);
    }
}

TEST(KitFields, RequestBlocksByDirection) {
    GatedFunc f(0x55);
    EXPECT_EQ(f.m_nCode, 0x7001u);
    EXPECT_EQ(f.m_nParam, 0x55u);
    EXPECT_EQ(f.m_bRequest, 0u);
    EXPECT_EQ(f.m_nResult, 0u);
    EXPECT_STREQ(f.GetClassName(), "GatedFunc");
    f.m_nReply = 6;
    f.m_nResult = 2;
    EXPECT_EQ(BodyHex(f), "02 00 00 00 06 00 00 00");
    f.m_bRequest = 1;
    EXPECT_EQ(BodyHex(f).substr(0, 11), "55 00 00 00");

    GatedFunc reply;
    ASSERT_TRUE(ReadInto(reply, Record(KS_TAG_FUNC, FromHex("01 00 00 00 09 00 00 00"))));
    EXPECT_EQ(reply.m_nResult, 1u);
    EXPECT_EQ(reply.m_nReply, 9u);
    EXPECT_EQ(reply.m_nMask, 0u);
}

TEST(KitFields, Events) {
    KeyedEvent keyed;
    EXPECT_EQ(keyed.m_nCode, 0xA0F1u);
    EXPECT_EQ(keyed.m_dwReserved1, 1u);
    EXPECT_EQ(keyed.m_dwReserved2, 1u);
    EXPECT_EQ(keyed.m_dwReserved4, 0u);
    EXPECT_EQ(keyed.m_bHandled, 0u);
    ASSERT_TRUE(ReadInto(keyed, Record(KS_TAG_EVENT, FromHex("21 00 00 00 05 00 00 00"))));
    CKSEvent& e = keyed;
    EXPECT_STREQ(e.GetClassName(), "KeyedEvent");
    EXPECT_EQ(e.GetSessionKey(), 0x21u);
    EXPECT_EQ(e.GetEventParam(), 5u);
    e.SetEventParam(6);
    EXPECT_EQ(keyed.m_nParam, 6u);

    PlainEvent plain;
    CKSEvent& p = plain;
    EXPECT_EQ(p.GetSessionKey(), 0u);
    EXPECT_EQ(p.GetEventParam(), 0u);
    p.SetEventParam(3);
    EXPECT_EQ(p.GetEventParam(), 0u);
    CKSSimpleStream s;
    plain.Serialize(s);
    EXPECT_EQ(PayloadHex(s), "01 01 6f 65 00 00 00 00");
}

// One temporary for every element keeps what a gated element did not send;
// a fresh element each gives the defaults.
TEST(KitFields, ListTemporaryOnceOrFresh) {
    TwoLists lists;
    GatedItem with, without;
    with.m_bHas = 1;
    with.m_nValue = 5;
    lists.m_once = {with, without};
    lists.m_fresh = {with, without};
    CKSSimpleStream s;
    lists.Serialize(s);
    s.Rewind();
    TwoLists back;
    back.m_once.resize(7);
    ASSERT_TRUE(back.Deserialize(s));
    ASSERT_EQ(back.m_once.size(), 2u);
    ASSERT_EQ(back.m_fresh.size(), 2u);
    EXPECT_EQ(back.m_once[1].m_nValue, 5u);
    EXPECT_EQ(back.m_fresh[1].m_nValue, 0u);
}

// Assignment copies through the wire form and then member by member; the
// target's header stays.
TEST(KitFields, Assignment) {
    AllKinds source = Filled();
    AllKinds target;
    target = source;
    EXPECT_EQ(BodyHex(target), BodyHex(source));
    EXPECT_NE(target.m_strFixed.m_psz, source.m_strFixed.m_psz);

    // Through the root: the copy through the wire form of the dynamic type.
    FamilyLeaf leaf;
    leaf.m_nA = 4;
    leaf.m_wC = 5;
    FamilyLeaf other;
    CKSSerializable& root = other;
    root = leaf;
    EXPECT_EQ(other.m_nA, 4u);
    EXPECT_EQ(other.m_wC, 5u);

    // Another tag: nothing is copied.
    PatternLeaf untouched;
    untouched.m_nValue = 3;
    CKSSerializable& r = untouched;
    r = leaf;
    EXPECT_EQ(untouched.m_nValue, 3u);
    EXPECT_EQ(untouched.m_wTag, 0x6C72);

    // Same tag, other depth: the target keeps its version.
    FamilyBase base;
    CKSSerializable& b = base;
    b = leaf;
    EXPECT_EQ(base.m_byVersion, 1);
    EXPECT_EQ(base.m_nA, 4u);
}

} // namespace
