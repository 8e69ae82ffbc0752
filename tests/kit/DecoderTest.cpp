// Record decoding: bounds, failure values, record scopes and lists.
#include "tests/kit/KitTestUtil.h"
#include "tests/kit/TestRecords.h"

#include "Upgrader/kit/platform/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace kittest;

constexpr uint16_t kTag = 0x7274; // "rt"

std::u16string Wide(const char16_t* s) {
    return s != nullptr ? std::u16string(s) : u"<null>";
}

// One read on a decoder: its value as text, to compare in tables.
using Read = std::function<std::string(CKSSimpleStreamDecoder&)>;

std::string Num(uint64_t v) {
    return std::to_string(v);
}

const Read kCount = [](CKSSimpleStreamDecoder& d) { return Num(d.ReadCount()); };
const Read kByte = [](CKSSimpleStreamDecoder& d) { return Num(d.ReadByte()); };
const Read kWord = [](CKSSimpleStreamDecoder& d) { return Num(d.ReadWord()); };
const Read kDword = [](CKSSimpleStreamDecoder& d) { return Num(d.ReadDword()); };
const Read kQword = [](CKSSimpleStreamDecoder& d) { return Num(d.ReadQword()); };

Read StringInto(uint32_t size) {
    return [size](CKSSimpleStreamDecoder& d) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        buffer[sizeof buffer - 1] = 0;
        const char* r = d.ReadStringInto(buffer, size);
        return r == nullptr ? std::string("<null>") : std::string(buffer);
    };
}

Read BytesInto(uint32_t size) {
    return [size](CKSSimpleStreamDecoder& d) {
        uint8_t buffer[16] = {};
        uint32_t n = d.ReadBytes(buffer, size);
        return Num(n) + ":" + Hex(buffer, n);
    };
}

// The frame-bounded decoder: values and where the position ends.
TEST(KitDecoder, FixedReadsAndCounts) {
    struct Case {
        const char* name;
        const char* payload;
        Read read;
        std::string value;
        uint32_t consumed;
    } cases[] = {
        {"byte", "ab", kByte, "171", 1},
        {"word", "34 12", kWord, "4660", 2},
        {"dword", "78 56 34 12", kDword, "305419896", 4},
        {"qword low half first", "01 00 00 00 02 00 00 00", kQword, "8589934593", 8},
        {"dword with 3 bytes", "01 02 03", kDword, "0", 0},
        {"qword with 7 bytes", "01 02 03 04 05 06 07", kQword, "0", 0},
        {"byte at the end", "", kByte, "0", 0},
        {"count 63", "fc", kCount, "63", 1},
        {"count 64", "01 01", kCount, "64", 2},
        {"count 16383", "fd ff", kCount, "16383", 2},
        {"count 16384", "02 00 01 00", kCount, "16384", 4},
        {"count 2^30", "03 00 00 00 40", kCount, "1073741824", 5},
        {"short 2-byte count", "01", kCount, "0", 0},
        {"short 4-byte count", "02 00 01", kCount, "0", 0},
        {"short 5-byte count", "03 00 00 00", kCount, "0", 0},
        {"10-byte block into 4", "28 00 01 02 03 04 05 06 07 08 09", BytesInto(4), "4:00 01 02 03", 11},
        {"block, size 0 copies nothing", "0c 01 02 03", BytesInto(0), "0:", 4},
        {"block past the frame", "28 00 01", BytesInto(4), "0:", 1},
        {"empty block", "00", BytesInto(4), "0:", 1},
        {"string", "0c 61 00 62 00 63 00", StringInto(32), "abc", 7},
        {"empty string", "00", StringInto(32), "", 1},
        {"string cut to size - 1", "0c 61 00 62 00 63 00", StringInto(3), "ab", 7},
        {"string, size 0 copies nothing", "0c 61 00 62 00 63 00", StringInto(0), std::string(63, '#'), 7},
        {"string past the frame", "0c 61 00 62", StringInto(32), "<null>", 1},
    };
    for (const Case& c : cases) {
        AttachedStream a(FromHex(c.payload));
        CKSSimpleStreamDecoder dec(&a.stream);
        EXPECT_EQ(c.read(dec), c.value) << c.name;
        EXPECT_EQ(a.stream.m_nPosition - 8, c.consumed) << c.name;
    }
}

TEST(KitDecoder, LongStringIsCutAndSkippedWhole) {
    std::string forty(40, 'k');
    CKSSimpleStream s;
    CKSSimpleStreamEncoder enc(&s);
    enc.WriteString(forty.c_str());
    enc.WriteByte(0x5A);
    s.Rewind();
    CKSSimpleStreamDecoder dec(&s);
    char field[32];
    EXPECT_EQ(dec.ReadStringInto(field, sizeof field), field);
    EXPECT_EQ(std::string(field), forty.substr(0, 31));
    EXPECT_EQ(dec.ReadByte(), 0x5A);

    char16_t wide[8];
    s.Rewind();
    dec.ReadWideStringInto(wide, 8);
    EXPECT_EQ(std::u16string(wide), u"kkkkkkk");
    EXPECT_EQ(dec.ReadByte(), 0x5A);
}

TEST(KitDecoder, CutNeverSplitsADoubleByteCharacter) {
    char dbcs[2];
    char16_t unit = 0;
    if (!testsupport::FindDoubleByte(dbcs, &unit))
        GTEST_SKIP() << "the ANSI code page has no double-byte characters";
    const char text[] = {'a', dbcs[0], dbcs[1], 'b', 0};
    CKSSimpleStream s;
    CKSSimpleStreamEncoder(&s).WriteString(text);
    struct Case {
        uint32_t size;
        std::string expected;
    } cases[] = {{2, "a"}, {3, "a"}, {4, std::string(text, 3)}, {5, text}};
    for (const Case& c : cases) {
        s.Rewind();
        CKSSimpleStreamDecoder dec(&s);
        char field[8];
        dec.ReadStringInto(field, c.size);
        EXPECT_EQ(std::string(field), c.expected) << c.size;
    }
    s.Rewind();
    EXPECT_STREQ(CKSSimpleStreamDecoder(&s).ReadString(), text);
}

// Texts are narrowed from the wire in blocks of 8 and 4 units whose last one
// overlaps: lengths around those blocks, all ASCII or with a unit 0 or a unit
// above ASCII at each place (of a long text, near its ends and in its
// middle), read into buffers of several sizes. The buffer ends up as the
// platform's bounded conversion of the text before its first unit 0 leaves
// it (nothing is written after the terminator, nothing at all into a buffer
// of size 0), and the whole text is consumed.
TEST(KitDecoder, TextsOfEveryLengthAroundTheBlocks) {
    for (uint32_t n : TextLengthsAroundTheBlocks()) {
        for (char16_t special : {u'\0', u'\u00e9', u'\ufffd'}) {
            for (uint32_t at : TextPlaces(n)) { // at == n: all ASCII
                std::u16string units;
                for (uint32_t i = 0; i < n; ++i)
                    units += static_cast<char16_t>('a' + i % 26);
                if (at < n)
                    units[at] = special;
                Bytes payload = Count(n);
                for (char16_t unit : units)
                    payload.insert(payload.end(), {uint8_t(unit), uint8_t(unit >> 8)});
                payload.push_back(0x5A);
                const size_t before = std::min<size_t>(units.find(u'\0'), n);
                for (uint32_t size : {n + 1, n, n / 2 + 1, 1u, 64u, n + 24}) {
                    std::string expected(n + 64, '#');
                    ksplat::Utf16ToAnsiBounded(units.data(), before, expected.data(), size);
                    AttachedStream a(payload);
                    CKSSimpleStreamDecoder dec(&a.stream);
                    std::string buffer(n + 64, '#');
                    ASSERT_EQ(dec.ReadStringInto(buffer.data(), size), buffer.data());
                    const std::string where =
                        "length " + Num(n) + ", special at " + Num(at) + ", size " + Num(size);
                    EXPECT_EQ(buffer, expected) << where;
                    EXPECT_EQ(dec.ReadByte(), 0x5A) << where;
                }
            }
        }
    }
}

// Each decoder's failure values on a stream without a frame.
TEST(KitDecoder, FailureValuesWithoutAFrame) {
    CKSSimpleStream s;
    s.Release();
    CKSSimpleStreamDecoder simple(&s);
    CKSSerializableDecoder record(&s, kTag);
    EXPECT_FALSE(record.m_bOk);

    for (CKSSimpleStreamDecoder* d : {&simple, static_cast<CKSSimpleStreamDecoder*>(&record)}) {
        EXPECT_EQ(d->ReadCount(), 0u);
        EXPECT_EQ(d->ReadByte(), 0u);
        EXPECT_EQ(d->ReadWord(), 0u);
        EXPECT_EQ(d->ReadDword(), 0u);
        EXPECT_EQ(d->ReadQword(), 0u);
        uint8_t bytes[4] = {9, 9, 9, 9};
        EXPECT_EQ(d->ReadBytes(bytes, 4), 0u);
        EXPECT_EQ(bytes[0], 9);
    }
    char16_t wide[4] = {u'x', 0};
    char narrow[4] = "xy";
    // The frame decoder gives null and leaves buffers alone.
    EXPECT_EQ(simple.ReadWideString(), nullptr);
    EXPECT_EQ(simple.ReadWideStringInto(wide, 4), wide);
    EXPECT_EQ(Wide(wide), u"x");
    EXPECT_EQ(simple.ReadStringInto(narrow, 4), nullptr);
    EXPECT_STREQ(narrow, "xy");
    EXPECT_EQ(simple.ReadString(), nullptr);
    // The record decoder gives the empty text.
    EXPECT_EQ(Wide(record.ReadWideString()), u"");
    EXPECT_EQ(record.ReadWideStringInto(wide, 4), wide);
    EXPECT_EQ(Wide(wide), u"");
    EXPECT_EQ(record.ReadStringInto(narrow, 4), narrow);
    EXPECT_STREQ(narrow, "");
    EXPECT_STREQ(record.ReadString(), "");

    CKSSimpleStreamDecoder none(nullptr);
    EXPECT_EQ(none.ReadDword(), 0u);
    EXPECT_EQ(none.ReadString(), nullptr);
}

// Inside a record: every read is bounded by the record's body.
TEST(KitDecoder, RecordBoundsEveryRead) {
    struct Case {
        const char* name;
        Bytes payload; // one record, then whatever follows it
        Read read;
        std::string value;
        uint32_t consumed; // from the record's first body byte
    } cases[] = {
        {"dword with 3 bytes left", Concat({Record(kTag, {1, 2, 3}), Dword(7)}), kDword, "0", 0},
        {"count past the record", Concat({Record(kTag, {}), {0x01, 0x01}}), kCount, "0", 0},
        {"string past the record", Concat({Record(kTag, FromHex("0c 61 00 62")), FromHex("00 63 00")}),
         StringInto(32), "", 1},
        {"block past the record", Concat({Record(kTag, {0x08, 1}), {2}}), BytesInto(4), "0:", 1},
        {"string in the record", Record(kTag, FromHex("04 7a 00")), StringInto(32), "z", 3},
    };
    for (const Case& c : cases) {
        AttachedStream a(c.payload);
        CKSSerializableDecoder dec(&a.stream, kTag);
        ASSERT_TRUE(dec.m_bOk) << c.name;
        EXPECT_EQ(c.read(dec), c.value) << c.name;
        EXPECT_EQ(a.stream.m_nPosition - dec.m_nStart, c.consumed) << c.name;
    }
}

// Where a record scope leaves the position.
TEST(KitDecoder, RecordEnd) {
    struct Case {
        const char* name;
        Bytes payload;
        uint16_t tag;
        BOOL ok;
        uint32_t end; // position after the scope
    } cases[] = {
        {"other tag: not consumed", Record(0x5858, {1, 2, 3, 4}), kTag, 0, 8},
        {"unread trailing fields skipped", Concat({Record(kTag, {1, 2, 3, 4, 5, 6, 7, 8}), Dword(1)}), kTag,
         1, 24},
        {"length past the frame", Record(kTag, {1, 2, 3, 4, 5}, 1000), kTag, 1, 21},
        {"length near 2^32", Record(kTag, {1, 2, 3, 4, 5}, 0xFFFFFFF0), kTag, 1, 21},
        {"half a header", {0x01, 0x01, 0x74, 0x72, 0x00}, kTag, 0, 8},
    };
    for (const Case& c : cases) {
        AttachedStream a(c.payload);
        {
            CKSSerializableDecoder dec(&a.stream, c.tag);
            EXPECT_EQ(dec.m_bOk, c.ok) << c.name;
            dec.ReadDword(); // reads only what a reader of an older form knows
        }
        EXPECT_EQ(a.stream.m_nPosition, c.end) << c.name;
        EXPECT_EQ(a.stream.m_nRecordEnd, 0u) << c.name;
    }
}

TEST(KitDecoder, FormatByteComesFromTheWire) {
    AttachedStream a(Concat({Dword(KSHeaderWord(kTag, 7, 2)), Dword(0)}));
    CKSSerializableDecoder dec(&a.stream, kTag);
    EXPECT_TRUE(dec.m_bOk);
    EXPECT_EQ(dec.m_byFormat, 2u);
    EXPECT_EQ(dec.m_nLength, 0u);
}

// A nested record whose length runs past its parent is cut at the parent's
// end, and the parent's end never moves the position backwards.
TEST(KitDecoder, NestedRecordStaysInsideItsParent) {
    Bytes inner = Record(0x696E, {1, 0, 0, 0, 2, 0, 0, 0}, 100); // claims 100 bytes
    Bytes outer = Record(kTag, Concat({inner, Dword(3)}), 12);   // but ends after 4 of them
    AttachedStream a(Concat({outer, Dword(0xEEEEEEEE)}));
    {
        CKSSerializableDecoder dec(&a.stream, kTag);
        ASSERT_TRUE(dec.m_bOk);
        {
            CKSSerializableDecoder nested(&a.stream, 0x696E);
            ASSERT_TRUE(nested.m_bOk);
            EXPECT_EQ(nested.ReadDword(), 1u);
            EXPECT_EQ(nested.ReadDword(), 0u); // beyond the parent
        }
        EXPECT_EQ(a.stream.m_nPosition, 8u + 8u + 12u);
        EXPECT_EQ(dec.ReadDword(), 0u);
    }
    EXPECT_EQ(a.stream.m_nPosition, 28u);
    EXPECT_EQ(CKSSimpleStreamDecoder(&a.stream).ReadDword(), 2u); // inside the parent, past its end
}

TEST(KitDecoder, NestedHeaderMustFitTheParent) {
    // The parent holds 4 bytes; a record header there would run past it.
    Bytes outer = Record(kTag, FromHex("01 01 6e 69"));
    AttachedStream a(Concat({outer, Dword(0)}));
    CKSSerializableDecoder dec(&a.stream, kTag);
    CKSSerializableDecoder nested(&a.stream, 0x696E);
    EXPECT_FALSE(nested.m_bOk);
    EXPECT_EQ(a.stream.m_nPosition, 16u);
}

TEST(KitDecoder, TreeReadsBackAndSkipsNewerFields) {
    TestTree t;
    t.b = 0xB;
    t.w = 0xBEEF;
    t.d = 0xDEADBEEF;
    t.q = 0x0123456789ABCDEFull;
    std::strcpy(t.text, "tree");
    t.blockLength = 3;
    t.leaf.value = 42;
    std::strcpy(t.leaf.name, "leaf");
    for (uint32_t i = 0; i < 3; ++i) {
        TestLeaf l;
        l.value = i;
        t.leaves.push_back(l);
    }
    CKSSimpleStream s;
    {
        // A newer writer appends a field the reader does not know.
        CKSSerializableEncoder outer(&s, KSHeaderWord(0x6F75, 1, 1));
        t.Serialize(s);
        outer.WriteDword(0x11223344);
    }
    CKSSimpleStreamEncoder(&s).WriteDword(0x55667788);
    s.Rewind();

    TestTree back;
    {
        CKSSerializableDecoder outer(&s, 0x6F75);
        ASSERT_TRUE(back.Deserialize(s));
    }
    EXPECT_EQ(CKSSimpleStreamDecoder(&s).ReadDword(), 0x55667788u);
    EXPECT_EQ(back.d, t.d);
    EXPECT_EQ(back.q, t.q);
    EXPECT_STREQ(back.text, "tree");
    EXPECT_EQ(back.blockLength, 3u);
    EXPECT_EQ(back.leaf.value, 42u);
    EXPECT_STREQ(back.leaf.name, "leaf");
    ASSERT_EQ(back.leaves.size(), 3u);
    EXPECT_EQ(back.leaves[2].value, 2u);
}

// A list stops at its first element that does not decode: a count from the
// wire reserves nothing and never runs past the bytes.
TEST(KitDecoder, ListStopsAtTheFirstBadElement) {
    TestLeaf leaf;
    leaf.value = 9;
    CKSSimpleStream one;
    leaf.Serialize(one);
    Bytes element(one.m_pBuffer + 8, one.m_pBuffer + 8 + one.m_nLength);
    struct Case {
        const char* name;
        Bytes body;
        size_t elements;
    } cases[] = {
        {"count 2^32 - 1, two elements", Concat({Dword(0xFFFFFFFF), element, element}), 2},
        {"another tag after one", Concat({Dword(3), element, Record(0x5858, {}), element}), 1},
        {"count without elements", Dword(1000), 0},
        {"exact", Concat({Dword(2), element, element}), 2},
    };
    for (const Case& c : cases) {
        AttachedStream a(Record(kTag, c.body));
        CKSSerializableDecoder dec(&a.stream, kTag);
        std::vector<TestLeaf> list;
        uint32_t read = KSReadRecordVector(dec, a.stream, list);
        EXPECT_EQ(read, c.elements) << c.name;
        EXPECT_EQ(list.size(), c.elements) << c.name;
        EXPECT_LE(list.capacity(), 4u) << c.name;
    }
}

// Scratch blocks that cannot be had are failed reads that keep the position
// in step with the wire.
TEST(KitDecoder, ScratchThatCannotBeHad) {
    // 100 units: longer than the decoder's own buffer for short texts.
    Bytes text = FromHex("91 01");
    for (int i = 0; i < 100; ++i)
        text.insert(text.end(), {'a', 0});
    AttachedStream a(Record(kTag, Concat({text, Dword(5)})));
    CKSSerializableDecoder dec(&a.stream, kTag);
    ksplat::FailNextAllocations(1);
    EXPECT_EQ(Wide(dec.ReadWideString()), u"");
    ksplat::FailNextAllocations(0);
    EXPECT_EQ(dec.ReadDword(), 5u);

    AttachedStream b(Concat({text, {5}}));
    CKSSimpleStreamDecoder simple(&b.stream);
    ksplat::FailNextAllocations(1);
    EXPECT_EQ(simple.ReadString(), nullptr);
    ksplat::FailNextAllocations(0);
    EXPECT_EQ(simple.ReadByte(), 5u);
}

} // namespace
