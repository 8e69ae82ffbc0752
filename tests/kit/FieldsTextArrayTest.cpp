// The class pattern's rows of texts in a two-dimensional char array.
#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/core/KSFields.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace kittest;

class TextRows final : public kit::Record<TextRows, 0x7278> { // "xr"
public:
    char m_aszRows[3][4] = {};
    uint8_t m_byAfter = 0;
    static auto Fields() {
        return kit::fields(kit::strArray(&TextRows::m_aszRows), kit::u8(&TextRows::m_byAfter));
    }
};

TEST(KitFieldsTextArray, RowsTravelInOrderEachBoundedByItsSize) {
    TextRows rows;
    std::strcpy(rows.m_aszRows[0], "ab");
    std::strcpy(rows.m_aszRows[2], "xyz");
    rows.m_byAfter = 7;
    CKSSimpleStream s;
    rows.Serialize(s);
    EXPECT_EQ(PayloadHex(s), "01 01 78 72 0e 00 00 00 08 61 00 62 00 00 0c 78 00 79 00 7a 00 07");

    // A row longer than its size keeps its first size - 1 bytes; the next
    // row and field are read in their places.
    TextRows back;
    std::strcpy(back.m_aszRows[1], "old");
    AttachedStream a(Record(0x7278, FromHex("10 61 00 62 00 63 00 64 00 04 65 00 00 09")));
    ASSERT_TRUE(back.Deserialize(a.stream));
    EXPECT_STREQ(back.m_aszRows[0], "abc");
    EXPECT_STREQ(back.m_aszRows[1], "e");
    EXPECT_STREQ(back.m_aszRows[2], "");
    EXPECT_EQ(back.m_byAfter, 9);
}

} // namespace
