// Record encoding: primitives, compact counts, record scopes, the locale frame.
#include "tests/kit/KitTestUtil.h"
#include "tests/kit/TestRecords.h"

#include "Upgrader/kit/platform/Platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace kittest;

std::string Written(const std::function<void(CKSSimpleStreamEncoder&)>& write) {
    CKSSimpleStream s;
    CKSSimpleStreamEncoder enc(&s);
    write(enc);
    return PayloadHex(s);
}

TEST(KitEncoder, CompactCountBoundaries) {
    struct Case {
        uint32_t n;
        const char* bytes;
    } cases[] = {
        {0, "00"},
        {63, "fc"},
        {64, "01 01"},
        {0x3FFF, "fd ff"},
        {0x4000, "02 00 01 00"},
        {0x3FFFFFFF, "fe ff ff ff"},
        {0x40000000, "03 00 00 00 40"},
        {0xFFFFFFFF, "03 ff ff ff ff"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written([&](CKSSimpleStreamEncoder& e) { e.WriteCount(c.n); }), c.bytes) << c.n;
}

TEST(KitEncoder, Primitives) {
    const uint8_t three[] = {7, 8, 9};
    struct Case {
        const char* name;
        std::function<void(CKSSimpleStreamEncoder&)> write;
        const char* bytes;
    } cases[] = {
        {"byte", [](auto& e) { e.WriteByte(0xAB); }, "ab"},
        {"word", [](auto& e) { e.WriteWord(0x1234); }, "34 12"},
        {"dword", [](auto& e) { e.WriteDword(0x12345678); }, "78 56 34 12"},
        {"qword low half first", [](auto& e) { e.WriteQword(0x0000000200000001ull); },
         "01 00 00 00 02 00 00 00"},
        {"string", [](auto& e) { e.WriteString("abc"); }, "0c 61 00 62 00 63 00"},
        {"empty string", [](auto& e) { e.WriteString(""); }, "00"},
        {"null string", [](auto& e) { e.WriteString(nullptr); }, "00"},
        {"wide string", [](auto& e) { e.WriteWideString(u"\u00e9z"); }, "08 e9 00 7a 00"},
        {"null wide string", [](auto& e) { e.WriteWideString(nullptr); }, "00"},
        {"null bytes write nothing", [](auto& e) { e.WriteBytes(nullptr, 5); }, ""},
        {"no bytes", [&](auto& e) { e.WriteBytes(three, 0); }, "00"},
        {"bytes", [&](auto& e) { e.WriteBytes(three, 3); }, "0c 07 08 09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.bytes) << c.name;
}

TEST(KitEncoder, LongStringTakesTheWideCount) {
    std::string text(300, 'x');
    CKSSimpleStream s;
    CKSSimpleStreamEncoder(&s).WriteString(text.c_str());
    EXPECT_EQ(s.m_nLength, 2u + 600u);
    EXPECT_EQ(Hex(s.m_pBuffer + 8, 4), "b1 04 78 00");
}

TEST(KitEncoder, DoubleByteTextTravelsAsOneUnit) {
    char dbcs[2];
    char16_t unit = 0;
    if (!testsupport::FindDoubleByte(dbcs, &unit))
        GTEST_SKIP() << "the ANSI code page has no double-byte characters";
    const char text[] = {'a', dbcs[0], dbcs[1], 0};
    CKSSimpleStream s;
    CKSSimpleStreamEncoder(&s).WriteString(text);
    const uint8_t expected[] = {0x08, 'a', 0, uint8_t(unit), uint8_t(unit >> 8)};
    EXPECT_EQ(PayloadHex(s), Hex(expected, sizeof expected));
}

// Texts are widened in blocks of 8 and 4 bytes whose last one overlaps:
// lengths around those blocks, all ASCII or with one other byte at each
// place (of a long text, near its ends and in its middle), written where the
// block has room and where it must grow. The result is the platform's
// conversion, the next value must follow the text exactly, and the trailer
// the payload.
TEST(KitEncoder, TextsOfEveryLengthAroundTheBlocks) {
    for (uint32_t fill : {0u, 4070u}) {
        for (uint32_t n : TextLengthsAroundTheBlocks()) {
            for (uint32_t other : TextPlaces(n)) { // other == n: all ASCII
                std::string text;
                for (size_t i = 0; i < n; ++i)
                    text += static_cast<char>('a' + i % 26);
                if (other < n)
                    text[other] = '\xC0';
                std::u16string units(n, u'\0');
                units.resize(ksplat::AnsiToUtf16(text.data(), n, units.data()));
                Bytes expected = Count(static_cast<uint32_t>(units.size()));
                for (char16_t unit : units)
                    expected.insert(expected.end(), {uint8_t(unit), uint8_t(unit >> 8)});
                expected.push_back(0x5A);

                CKSSimpleStream s;
                CKSSimpleStreamEncoder enc(&s);
                for (uint32_t i = 0; i < fill; ++i)
                    enc.WriteByte(0);
                ASSERT_TRUE(enc.WriteString(text.c_str()));
                enc.WriteByte(0x5A);
                ASSERT_EQ(s.m_nLength, fill + expected.size()) << n << " " << other;
                EXPECT_EQ(Hex(s.m_pBuffer + 8 + fill, expected.size()), Hex(expected))
                    << "fill " << fill << ", length " << n << ", other byte at " << other;
                const uint8_t* frame = s.FinishFrame();
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(Hex(frame + s.FrameEnd(), 4), "9e 11 8a 00");
            }
        }
    }
}

TEST(KitEncoder, NoStreamOrNoValidStream) {
    CKSSimpleStreamEncoder none(nullptr);
    EXPECT_FALSE(none.WriteDword(1));
    EXPECT_FALSE(none.WriteCount(1));
    EXPECT_FALSE(none.WriteString("x"));

    // A released stream: a count writes nothing, a fixed value starts a fresh
    // frame.
    CKSSimpleStream s;
    s.Release();
    CKSSimpleStreamEncoder enc(&s);
    EXPECT_FALSE(enc.WriteCount(3));
    EXPECT_FALSE(enc.WriteString("x"));
    EXPECT_EQ(s.m_pBuffer, nullptr);
    EXPECT_TRUE(enc.WriteWord(0x0102));
    EXPECT_EQ(FrameHex(s), "34 ca 1f 00 02 00 00 00 02 01 9e 11 8a 00");
}

TEST(KitEncoder, StringWhoseTemporaryCannotBeHadFailsTheStream) {
    std::string text(1000, '\xC0'); // not ASCII, and long enough to need a heap temporary
    CKSSimpleStream s;
    CKSSimpleStreamEncoder enc(&s);
    enc.WriteDword(1);
    ksplat::FailNextAllocations(1);
    EXPECT_FALSE(enc.WriteString(text.c_str()));
    ksplat::FailNextAllocations(0);
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(s.FinishFrame(), nullptr);
}

// The locale request as it goes to the platform library, written with the
// scope and primitives alone.
TEST(KitEncoder, LocaleFrameByteForByte) {
    CKSSimpleStream s;
    {
        CKSSerializableEncoder enc(&s, KSHeaderWord(KS_TAG_FUNC, 1, KS_FORMAT_INLINE));
        enc.WriteDword(0);    // request parameter
        enc.WriteDword(1024); // locale
        enc.WriteDword(900);  // region
        EXPECT_EQ(enc.PatchLength(), 12u);
    }
    EXPECT_EQ(FrameHex(s), "34 ca 1f 00 14 00 00 00 01 01 6f 66 0c 00 00 00 00 00 00 00 "
                           "00 04 00 00 84 03 00 00 9e 11 8a 00");
}

TEST(KitEncoder, RecordLengths) {
    CKSSimpleStream empty;
    { CKSSerializableEncoder enc(&empty, KSHeaderWord(0x6162, 1, 1)); }
    EXPECT_EQ(PayloadHex(empty), "01 01 62 61 00 00 00 00");

    // The nested length counts its own body; the outer one counts the nested
    // record's header and body.
    CKSSimpleStream s;
    {
        CKSSerializableEncoder outer(&s, KSHeaderWord(0x6F75, 1, 1));
        outer.WriteByte(0xEE);
        {
            CKSSerializableEncoder inner(&s, KSHeaderWord(0x696E, 2, 1));
            inner.WriteWord(0x0102);
        }
        outer.WriteByte(0xFF);
    }
    EXPECT_EQ(PayloadHex(s), "01 01 75 6f 0c 00 00 00 ee 01 02 6e 69 02 00 00 00 02 01 ff");
}

// Opening a record on a borrowed frame starts a fresh frame with the header
// word; the length is patched after it, not where the old position was.
TEST(KitEncoder, RecordOpenedOnABorrowedFrame) {
    Bytes frame = MakeFrame({1, 2, 3, 4, 5, 6, 7, 8});
    CKSSimpleStream s;
    ASSERT_TRUE(s.Attach(frame.data(), static_cast<uint32_t>(frame.size()), 1));
    CKSSimpleStreamDecoder(&s).ReadDword();
    {
        CKSSerializableEncoder enc(&s, KSHeaderWord(0x6162, 1, 1));
        EXPECT_EQ(enc.m_nLengthPos, 12u);
        enc.WriteDword(9);
    }
    EXPECT_EQ(PayloadHex(s), "01 01 62 61 04 00 00 00 09 00 00 00");
    EXPECT_EQ(frame, MakeFrame({1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(KitEncoder, RecordOnAFailedStreamPatchesNothing) {
    CKSSimpleStream s;
    ksplat::FailNextAllocations(1);
    s.Release();
    EXPECT_FALSE(s.EnsureCapacity(1)); // failed: stays failed
    ksplat::FailNextAllocations(0);
    {
        CKSSerializableEncoder enc(&s, KSHeaderWord(0x6162, 1, 1));
        enc.WriteDword(9);
        EXPECT_EQ(enc.PatchLength(), 0u);
    }
    EXPECT_EQ(s.m_pBuffer, nullptr);
}

TEST(KitEncoder, TestTreeLayout) {
    TestTree t;
    t.b = 1;
    t.w = 2;
    t.d = 3;
    t.q = 4;
    std::strcpy(t.text, "hi");
    t.blockLength = 2;
    t.block[0] = 0xB0;
    t.block[1] = 0xB1;
    t.leaf.value = 5;
    t.leaves.resize(1);
    t.leaves[0].value = 6;
    CKSSimpleStream s;
    t.Serialize(s);
    EXPECT_EQ(PayloadHex(s), "01 01 74 74 35 00 00 00 "                             // tree header, length 53
                             "01 02 00 03 00 00 00 04 00 00 00 00 00 00 00 "        // b w d q
                             "08 68 00 69 00 08 b0 b1 "                             // text, block
                             "01 01 66 6c 05 00 00 00 05 00 00 00 00 "              // leaf
                             "01 00 00 00 01 01 66 6c 05 00 00 00 06 00 00 00 00"); // list
}

} // namespace
