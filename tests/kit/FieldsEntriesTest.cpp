// The class pattern's vectors of plain structures: each element inline, the
// read ones appended, and a count from the wire that runs no further than
// the elements that are there.
#include "tests/kit/KitTestUtil.h"
#include "tests/kit/PatternClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace kittest;

TEST(KitFieldsEntries, EachElementInlineAfterTheCount) {
    EntryList list;
    list.m_entries = {{1, "a"}, {2, ""}};
    list.m_byAfter = 9;
    CKSSimpleStream s;
    list.Serialize(s);
    const char* const record = "01 01 65 6e 11 00 00 00 02 00 00 00 01 00 00 00 04 61 00 02 00 00 00 00 09";
    EXPECT_EQ(PayloadHex(s), record);

    // Read after an element the list already holds.
    EntryList back;
    back.m_entries = {{7, "x"}};
    AttachedStream a(FromHex(record));
    ASSERT_TRUE(back.Deserialize(a.stream));
    ASSERT_EQ(back.m_entries.size(), 3u);
    EXPECT_EQ(back.m_entries[0].nValue, 7u);
    EXPECT_EQ(back.m_entries[1].nValue, 1u);
    EXPECT_STREQ(back.m_entries[1].szName, "a");
    EXPECT_EQ(back.m_entries[2].nValue, 2u);
    EXPECT_EQ(back.m_byAfter, 9);
}

TEST(KitFieldsEntries, CountBeyondTheDataStopsAtItsEnd) {
    EntryList back;
    AttachedStream a(Record(0x6E65, FromHex("e8 03 00 00 05 00 00 00 04 62 00")));
    ASSERT_TRUE(back.Deserialize(a.stream));
    ASSERT_EQ(back.m_entries.size(), 1u);
    EXPECT_EQ(back.m_entries[0].nValue, 5u);
    EXPECT_STREQ(back.m_entries[0].szName, "b");
}

} // namespace
