// The class pattern's embedded structures, and copies from deeper objects.
#include "tests/kit/KitTestUtil.h"
#include "tests/kit/PatternClasses.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace kittest;

// A group of fields that several classes share, held in a plain structure.
struct SharedPair {
    uint16_t wFirst = 0;
    uint64_t nSecond = 0;
    static auto Fields() {
        return kit::fields(kit::u16(&SharedPair::wFirst), kit::u64words(&SharedPair::nSecond));
    }
};

class Embedding final : public kit::Record<Embedding, 0x6570> { // "pe"
public:
    uint32_t m_nBefore = 0;
    SharedPair m_pair;
    uint8_t m_byAfter = 0;
    static auto Fields() {
        return kit::fields(kit::u32(&Embedding::m_nBefore), kit::embedded(&Embedding::m_pair),
                           kit::u8(&Embedding::m_byAfter));
    }
};

TEST(KitFieldsEmbedded, WrittenInlineInItsPlace) {
    Embedding e;
    e.m_nBefore = 1;
    e.m_pair = {0x0203, 0x0000000500000004};
    e.m_byAfter = 6;
    CKSSimpleStream s;
    e.Serialize(s);
    const char* const record = "01 01 70 65 0f 00 00 00 01 00 00 00 03 02 04 00 00 00 05 00 00 00 06";
    EXPECT_EQ(PayloadHex(s), record);

    Embedding back;
    AttachedStream a(FromHex(record));
    ASSERT_TRUE(back.Deserialize(a.stream));
    EXPECT_EQ(back.m_pair.wFirst, 0x0203);
    EXPECT_EQ(back.m_pair.nSecond, 0x0000000500000004u);
    EXPECT_EQ(back.m_byAfter, 6);
}

// A copy made from a deeper object takes its own class's depth, so what it
// writes is its own class's wire form.
TEST(KitFieldsEmbedded, SlicedCopyKeepsItsOwnDepth) {
    FamilyLeaf leaf;
    leaf.m_nA = 1;
    leaf.m_byTail = 9;
    leaf.m_nB = 2;
    std::strcpy(leaf.m_szTail, "z");
    const FamilyMiddle middle(leaf);
    EXPECT_EQ(middle.m_byVersion, 2);
    const FamilyBase base(leaf);
    EXPECT_EQ(base.m_byVersion, 1);

    CKSSimpleStream m, b;
    middle.Serialize(m);
    base.Serialize(b);
    EXPECT_EQ(PayloadHex(m), "01 02 62 74 0c 00 00 00 01 00 00 00 02 00 00 00 09 04 7a 00");
    EXPECT_EQ(PayloadHex(b), "01 01 62 74 05 00 00 00 01 00 00 00 09");

    // A move of the same kind.
    FamilyLeaf other = leaf;
    const FamilyMiddle moved(std::move(other));
    EXPECT_EQ(moved.m_byVersion, 2);
}

} // namespace
