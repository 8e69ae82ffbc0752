// The lists of a received frame and its read budget: elements whose records
// are little more than their headers but which take kilobytes in memory,
// as an array, as a fixed string's buffer or as plain entries, stop where
// the budget ends and fail the frame's read; the same bytes written by
// ourselves read whole.
#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/core/KSFields.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace kittest;

class ArrayElement final : public kit::Record<ArrayElement, 0x6561> { // "ae"
public:
    char m_szText[4096] = {};
    static auto Fields() { return kit::fields(kit::str(&ArrayElement::m_szText)); }
};

class TextElement final : public kit::Record<TextElement, 0x6574> { // "et"
public:
    CKSFixedString<4096> m_strText;
    static auto Fields() { return kit::fields(kit::fixed(&TextElement::m_strText)); }
};

struct TextEntry {
    CKSFixedString<4096> strText;
    static auto Fields() { return kit::fields(kit::fixed(&TextEntry::strText)); }
};

template <class E> class RecordList final : public kit::Record<RecordList<E>, 0x6C73> { // "sl"
public:
    std::vector<E> m_list;
    uint32_t m_nAfter = 0;
    static auto Fields() {
        return kit::fields(kit::list(&RecordList::m_list), kit::u32(&RecordList::m_nAfter));
    }
};

class EntryList final : public kit::Record<EntryList, 0x6C73> {
public:
    std::vector<TextEntry> m_list;
    uint32_t m_nAfter = 0;
    static auto Fields() {
        return kit::fields(kit::plainList(&EntryList::m_list), kit::u32(&EntryList::m_nAfter));
    }
};

constexpr uint32_t kElements = 3000;

// The list's record: the count, `kElements` times `element`, and 7.
Bytes ListRecord(const Bytes& element) {
    Bytes body = Dword(kElements);
    for (uint32_t i = 0; i < kElements; ++i)
        body.insert(body.end(), element.begin(), element.end());
    return Record(0x6C73, Concat({body, Dword(7)}));
}

template <class L> void Check(const char* name, const Bytes& element, uint64_t footprint) {
    const Bytes frame = MakeFrame(ListRecord(element));
    const uint64_t budget = KSReadBudget(static_cast<uint32_t>(frame.size() - KS_FRAME_OVERHEAD));
    ASSERT_LT(budget / footprint, kElements) << name << ": the list must outgrow the budget";

    // Received: the list holds what the budget pays for and the read fails.
    L received;
    CKSSimpleStream stream;
    EXPECT_FALSE(KSReadReceivedFrame(stream, received, frame.data(), static_cast<uint32_t>(frame.size())))
        << name;
    const uint64_t held = received.m_list.capacity() * footprint;
    EXPECT_GT(received.m_list.size(), 0u) << name;
    EXPECT_LE(held, budget) << name;
    EXPECT_GT(held + footprint, budget) << name;

    // As many elements written by ourselves read whole.
    L own;
    own.m_list.resize(kElements);
    own.m_nAfter = 7;
    CKSSimpleStream written;
    own.Serialize(written);
    written.Rewind();
    L read;
    EXPECT_TRUE(read.Deserialize(written)) << name;
    EXPECT_EQ(read.m_list.size(), kElements) << name;
    EXPECT_EQ(read.m_nAfter, 7u) << name;
    EXPECT_FALSE(written.m_bOverBudget) << name;
}

TEST(KitFieldsBudget, ListsOfAReceivedFrameStopAtItsBudget) {
    Check<RecordList<ArrayElement>>("array element", Record(0x6561, {}), sizeof(ArrayElement));
    Check<RecordList<TextElement>>("fixed-string element", Record(0x6574, {}), sizeof(TextElement) + 4096);
    Check<EntryList>("fixed-string entry", {0}, sizeof(TextEntry) + 4096);
}

// A list within the budget reads whole, and so does a count the bytes cannot
// carry, which reserves no more than the bytes could.
TEST(KitFieldsBudget, ListsWithinTheBudgetReadWhole) {
    RecordList<TextElement> list;
    list.m_list.resize(100);
    list.m_list[99].m_strText = "last";
    list.m_nAfter = 7;
    CKSSimpleStream written;
    list.Serialize(written);
    RecordList<TextElement> back;
    CKSSimpleStream stream;
    ASSERT_TRUE(KSReadReceivedFrame(stream, back, written.FinishFrame(), written.GetFrameSize()));
    ASSERT_EQ(back.m_list.size(), 100u);
    EXPECT_STREQ(back.m_list[99].m_strText.GetString(), "last");
    EXPECT_EQ(back.m_nAfter, 7u);

    const Bytes lying = MakeFrame(Record(0x6C73, Concat({Dword(0xFFFFFFFF), Record(0x6574, {}), Dword(7)})));
    RecordList<TextElement> few;
    ASSERT_TRUE(KSReadReceivedFrame(stream, few, lying.data(), static_cast<uint32_t>(lying.size())));
    EXPECT_EQ(few.m_list.size(), 1u);
    EXPECT_LE(few.m_list.capacity(), 2u);
}

} // namespace
