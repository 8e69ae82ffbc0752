// The class pattern's counted runs: a vector of plain structures, a counted
// fixed array and bytes whose length travels twice; what their writers cap
// and how their readers keep within the bytes that are there.
#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/core/KSFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace kittest;

struct Entry {
    uint16_t wA = 0;
    uint32_t nB = 0;
    static auto Fields() { return kit::fields(kit::u16(&Entry::wA), kit::u32(&Entry::nB)); }
};

class CountedRuns final : public kit::Record<CountedRuns, 0x6E72> { // "rn"
public:
    std::vector<Entry> m_list;
    Entry m_aSlots[2] = {};
    uint32_t m_nSlots = 0;
    uint8_t m_abData[4] = {};
    uint32_t m_nLength = 0;
    uint32_t m_nAfter = 0;
    static auto Fields() {
        using C = CountedRuns;
        return kit::fields(kit::plainList(&C::m_list), kit::countedArray(&C::m_aSlots, &C::m_nSlots),
                           kit::sizedBytes(&C::m_abData, &C::m_nLength), kit::u32(&C::m_nAfter));
    }
};

std::string Body(const CountedRuns& r) {
    CKSSimpleStream s;
    r.Serialize(s);
    return Hex(s.m_pBuffer + 16, s.m_nLength - 8);
}

CountedRuns Read(const char* body) {
    CountedRuns r;
    r.m_list.resize(3);
    AttachedStream a(Record(CountedRuns::kTag, FromHex(body)));
    EXPECT_TRUE(r.Deserialize(a.stream));
    return r;
}

TEST(KitFieldsCounted, WrittenAndReadBack) {
    CountedRuns r;
    r.m_list = {{1, 2}, {3, 4}};
    r.m_aSlots[0] = {5, 6};
    r.m_aSlots[1] = {7, 8}; // beyond the count: not sent
    r.m_nSlots = 1;
    const uint8_t data[] = {0xd1, 0xd2, 0xd3};
    std::memcpy(r.m_abData, data, 3);
    r.m_nLength = 3;
    r.m_nAfter = 9;
    const char* const body = "02 00 00 00 01 00 02 00 00 00 03 00 04 00 00 00 " // the list
                             "01 00 00 00 05 00 06 00 00 00 "                   // one slot
                             "03 00 00 00 0c d1 d2 d3 "                         // the length twice
                             "09 00 00 00";
    EXPECT_EQ(Body(r), body);

    const CountedRuns back = Read(body);
    ASSERT_EQ(back.m_list.size(), 2u);
    EXPECT_EQ(back.m_list[1].nB, 4u);
    EXPECT_EQ(back.m_nSlots, 1u);
    EXPECT_EQ(back.m_aSlots[0].nB, 6u);
    EXPECT_EQ(back.m_nLength, 3u);
    EXPECT_EQ(back.m_abData[2], 0xd3);
    EXPECT_EQ(back.m_nAfter, 9u);
}

TEST(KitFieldsCounted, WriterSendsNoMoreThanTheArraysHold) {
    CountedRuns r;
    r.m_nSlots = 5;
    r.m_nLength = 9;
    r.m_abData[3] = 0xee;
    EXPECT_EQ(Body(r),
              "00 00 00 00 02 00 00 00 " + Hex(Bytes(12, 0)) + " 04 00 00 00 10 00 00 00 ee 00 00 00 00");
}

TEST(KitFieldsCounted, ReaderKeepsWithinLimitsAndBytes) {
    struct Case {
        const char* name;
        const char* body;
        size_t list;
        uint32_t slots, length, after;
        const char* data;
    } cases[] = {
        // Three slots for two: the third is read past.
        {"surplus slot",
         "00 00 00 00 03 00 00 00 01 00 02 00 00 00 03 00 04 00 00 00 05 00 06 00 00 00 "
         "00 00 00 00 00 07 00 00 00",
         0, 2, 0, 7, "00 00 00 00"},
        // Counts far beyond the bytes: the reading stops where they end.
        {"huge list count", "ff ff ff ff 01 00 02 00 00 00", 1, 0, 0, 0, "00 00 00 00"},
        {"huge slot count", "00 00 00 00 ff ff ff ff 01 00 02 00 00 00", 0, 2, 0, 0, "00 00 00 00"},
        // The u32 length bounds what is copied; the block is moved over whole.
        {"shorter length", "00 00 00 00 00 00 00 00 02 00 00 00 10 a1 a2 a3 a4 07 00 00 00", 0, 0, 2, 7,
         "a1 a2 00 00"},
        {"zero length", "00 00 00 00 00 00 00 00 00 00 00 00 0c a1 a2 a3 07 00 00 00", 0, 0, 0, 7,
         "00 00 00 00"},
        {"length over the array", "00 00 00 00 00 00 00 00 09 00 00 00 14 a1 a2 a3 a4 a5 07 00 00 00", 0, 0,
         4, 7, "a1 a2 a3 a4"},
        // A shorter block: the length says what was copied.
        {"longer length", "00 00 00 00 00 00 00 00 04 00 00 00 04 a1 07 00 00 00", 0, 0, 1, 7, "a1 00 00 00"},
    };
    for (const Case& c : cases) {
        const CountedRuns r = Read(c.body);
        EXPECT_EQ(r.m_list.size(), c.list) << c.name;
        EXPECT_EQ(r.m_nSlots, c.slots) << c.name;
        EXPECT_EQ(r.m_nLength, c.length) << c.name;
        EXPECT_EQ(r.m_nAfter, c.after) << c.name;
        EXPECT_EQ(Hex(r.m_abData, 4), c.data) << c.name;
    }
}

// The block cannot be read: its count claims more than the record holds, or
// it is 0 while the length before it says 4. The object held other bytes
// before the read; none of them is claimed afterwards, nor passed on by a
// copy.
TEST(KitFieldsCounted, UnreadBlockClaimsNothingOfWhatWasThere) {
    const struct Case {
        const char* name;
        const char* body;
        const char* copied; // the copy's body
    } cases[] = {
        {"count past the end", "00 00 00 00 00 00 00 00 04 00 00 00 20 a1 a2",
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"count 0", "00 00 00 00 00 00 00 00 04 00 00 00 00 07 00 00 00",
         "00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 00 00"},
    };
    for (const Case& c : cases) {
        CountedRuns r;
        const uint8_t earlier[] = {0xe1, 0xe2, 0xe3, 0xe4};
        std::memcpy(r.m_abData, earlier, 4);
        r.m_nLength = 4;
        AttachedStream a(Record(CountedRuns::kTag, FromHex(c.body)));
        r.Deserialize(a.stream);
        EXPECT_EQ(r.m_nLength, 0u) << c.name;
        CountedRuns copy;
        copy = r;
        EXPECT_EQ(Body(copy), c.copied) << c.name;
    }
}

} // namespace
