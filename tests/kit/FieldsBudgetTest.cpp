// The lists of a received frame and its read budget: elements whose records
// are little more than their headers but which take kilobytes in memory,
// as an array, as a fixed string's buffer or as plain entries, stop where
// the budget ends and fail the frame's read; the same bytes written by
// ourselves read whole. The budget pays for exactly what it holds, once for
// the whole frame, and for the lists a copied element brings with it; a
// list that the element's own read replaces is not copied.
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

// Two lists of the same element in one record.
class ListPair final : public kit::Record<ListPair, 0x6C73> {
public:
    std::vector<ArrayElement> m_first;
    std::vector<ArrayElement> m_second;
    uint32_t m_nAfter = 0;
    static auto Fields() {
        return kit::fields(kit::list(&ListPair::m_first), kit::list(&ListPair::m_second),
                           kit::u32(&ListPair::m_nAfter));
    }
};

// An element that holds a list behind a presence byte: an element that does
// not send it keeps the list of the element before it.
class Holder final : public kit::Record<Holder, 0x6868> { // "hh"
public:
    uint32_t m_bHas = 0;
    std::vector<ArrayElement> m_inner;
    static auto Fields() {
        return kit::fields(kit::presenceByte(&Holder::m_bHas, kit::list(&Holder::m_inner)));
    }
};

// A plain structure that holds a list.
struct InnerList {
    std::vector<ArrayElement> list;
    static auto Fields() { return kit::fields(kit::list(&InnerList::list)); }
};

struct Number {
    uint32_t n = 0;
    static auto Fields() { return kit::fields(kit::u32(&Number::n)); }
};

// An element with a list of each kind. Its read replaces the list, the
// embedded structure's list and the plain list; it appends to the entries
// and leaves the list behind the presence byte as it was when the byte is 0.
class Category final : public kit::Record<Category, 0x6361> { // "ca"
public:
    std::vector<ArrayElement> m_items;
    InnerList m_inner;
    std::vector<Number> m_plain;
    std::vector<Number> m_appended;
    uint32_t m_bHas = 0;
    std::vector<ArrayElement> m_gated;
    static auto Fields() {
        using C = Category;
        return kit::fields(kit::list(&C::m_items), kit::embedded(&C::m_inner), kit::plainList(&C::m_plain),
                           kit::entries(&C::m_appended),
                           kit::presenceByte(&C::m_bHas, kit::list(&C::m_gated)));
    }
};

constexpr uint32_t kElements = 3000;

// The list form: a count and `n` empty array elements.
Bytes EmptyList(uint32_t n) {
    return Concat({Dword(n), EmptyRecords(0x6561, n)});
}

// The entries form: a count and the numbers.
Bytes Numbers(std::initializer_list<uint32_t> numbers) {
    Bytes out = Dword(static_cast<uint32_t>(numbers.size()));
    for (uint32_t n : numbers) {
        const Bytes word = Dword(n);
        out.insert(out.end(), word.begin(), word.end());
    }
    return out;
}

// The budget of a frame around `record`.
uint64_t BudgetOf(const Bytes& record) {
    return KSReadBudget(static_cast<uint32_t>(record.size()));
}

// Reads a received frame around `record` into `object`; `left` gets what the
// budget then still held.
template <class O> bool ReadReceived(const Bytes& record, O& object, uint64_t* left = nullptr) {
    const Bytes frame = MakeFrame(record);
    CKSSimpleStream stream;
    if (!stream.Attach(frame.data(), static_cast<uint32_t>(frame.size()), 1))
        return false;
    const bool read = object.Deserialize(stream) && !stream.m_bOverBudget;
    if (left != nullptr)
        *left = stream.m_nReadBudget;
    return read;
}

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

// A list of exactly as many elements as the budget pays for reads whole and
// leaves nothing of it; one element more in a frame of the same budget fails.
TEST(KitFieldsBudget, ExactFitAndOneMore) {
    constexpr uint64_t each = sizeof(ArrayElement);
    // The record: its head, the count, n elements, the trailing value and
    // padding that the record's end skips. Its budget is n elements' worth
    // exactly.
    const auto record = [](uint32_t elements, uint32_t padding) {
        return Record(0x6C73, Concat({EmptyList(elements), Dword(7), Bytes(padding)}));
    };
    uint32_t n = 0, padding = 0;
    for (uint32_t i = 1000; n == 0; ++i) {
        const uint64_t wanted = i * each;
        const uint64_t fixedPart = record(i, 0).size();
        if (wanted < KS_READ_BUDGET_BASE || (wanted - KS_READ_BUDGET_BASE) % KS_READ_BUDGET_PER_BYTE != 0)
            continue;
        const uint64_t payload = (wanted - KS_READ_BUDGET_BASE) / KS_READ_BUDGET_PER_BYTE;
        if (payload >= fixedPart + 8) {
            n = i;
            padding = static_cast<uint32_t>(payload - fixedPart);
        }
    }
    const Bytes fit = record(n, padding);
    const Bytes oneMore = record(n + 1, padding - 8);
    ASSERT_EQ(BudgetOf(fit), n * each);
    ASSERT_EQ(BudgetOf(oneMore), n * each);

    RecordList<ArrayElement> whole;
    uint64_t left = 1;
    EXPECT_TRUE(ReadReceived(fit, whole, &left));
    EXPECT_EQ(whole.m_list.size(), n);
    EXPECT_EQ(whole.m_nAfter, 7u);
    EXPECT_EQ(left, 0u);

    RecordList<ArrayElement> over;
    EXPECT_FALSE(ReadReceived(oneMore, over));
    EXPECT_EQ(over.m_list.size(), n);
}

// The budget is the frame's, not each list's: two lists that each fit alone
// do not fit together.
TEST(KitFieldsBudget, ListsOfAFrameShareItsBudget) {
    constexpr uint32_t n = 700;
    // The same frame size for each case, so the same budget.
    const Bytes both = Record(0x6C73, Concat({EmptyList(n), EmptyList(n), Dword(7)}));
    const Bytes firstAlone = Record(0x6C73, Concat({EmptyList(n), EmptyList(0), Dword(7), Bytes(8 * n)}));
    const Bytes secondAlone = Record(0x6C73, Concat({EmptyList(0), EmptyList(n), Dword(7), Bytes(8 * n)}));
    const uint64_t budget = BudgetOf(both);
    ASSERT_EQ(BudgetOf(firstAlone), budget);
    ASSERT_LE(n * sizeof(ArrayElement), budget);
    ASSERT_GT(2 * n * sizeof(ArrayElement), budget);

    for (const Bytes* alone : {&firstAlone, &secondAlone}) {
        ListPair pair;
        EXPECT_TRUE(ReadReceived(*alone, pair));
        EXPECT_EQ(pair.m_first.size() + pair.m_second.size(), n);
        EXPECT_EQ(pair.m_nAfter, 7u);
    }
    ListPair pair;
    EXPECT_FALSE(ReadReceived(both, pair));
    EXPECT_EQ(pair.m_first.size(), n);
    EXPECT_LT(pair.m_second.size(), n);
}

// An element that starts as a copy of the one before takes that one's list
// behind a gate with it, as its read may leave that list as it was: the
// budget pays for the copy too. Two holders, the second without its list,
// so that it keeps a copy of the first one's.
TEST(KitFieldsBudget, CopiedElementPaysForItsLists) {
    const auto holders = [](uint32_t inner) {
        return Record(0x6C73, Concat({Dword(2), Record(0x6868, Concat({Bytes{1}, EmptyList(inner)})),
                                      Record(0x6868, Bytes{0}), Dword(7)}));
    };
    const uint64_t each = sizeof(ArrayElement);
    const uint64_t holder = KSFootprint<Holder>();

    // Both holders' lists fit: the copy keeps the first one's list.
    const Bytes fits = holders(300);
    ASSERT_LE(2 * (holder + 300 * each), BudgetOf(fits));
    RecordList<Holder> read;
    uint64_t left = 0;
    ASSERT_TRUE(ReadReceived(fits, read, &left));
    ASSERT_EQ(read.m_list.size(), 2u);
    EXPECT_EQ(read.m_list[1].m_bHas, 0u);
    EXPECT_EQ(read.m_list[1].m_inner.size(), 300u);
    EXPECT_EQ(left, BudgetOf(fits) - 2 * (holder + 300 * each));

    // The first list fits, its copy does not.
    const Bytes copyOver = holders(620);
    ASSERT_LE(2 * holder + 620 * each, BudgetOf(copyOver));
    ASSERT_GT(2 * (holder + 620 * each), BudgetOf(copyOver));
    RecordList<Holder> over;
    EXPECT_FALSE(ReadReceived(copyOver, over));
    EXPECT_EQ(over.m_list.size(), 1u);

    // Written by ourselves, the copy is made whatever it holds.
    RecordList<Holder> own;
    own.m_list.resize(2);
    own.m_list[0].m_bHas = 1;
    own.m_list[0].m_inner.resize(2000);
    CKSSimpleStream written;
    own.Serialize(written);
    written.Rewind();
    RecordList<Holder> back;
    ASSERT_TRUE(back.Deserialize(written));
    ASSERT_EQ(back.m_list.size(), 2u);
    EXPECT_EQ(back.m_list[1].m_inner.size(), 2000u);
}

// Categories whose lists the budget pays for once but not twice read whole:
// an element's copy of the one before leaves out the lists that its own read
// replaces, and pays only for what it keeps (the entries it appends to, the
// list behind the presence byte).
TEST(KitFieldsBudget, ListsTheReadReplacesAreNotCopied) {
    const auto category = [](uint32_t items, uint32_t inner, std::initializer_list<uint32_t> plain,
                             std::initializer_list<uint32_t> appended, uint32_t gated) {
        Bytes body = Concat({EmptyList(items), EmptyList(inner), Numbers(plain), Numbers(appended)});
        body = gated != 0 ? Concat({body, Bytes{1}, EmptyList(gated)}) : Concat({body, Bytes{0}});
        return Record(0x6361, body);
    };
    constexpr uint32_t kCategories = 3;
    constexpr uint32_t n = 250;
    const uint64_t each = sizeof(ArrayElement);
    // Each category but the last has n items and n inner ones; the first
    // alone sends entries and a gated list.
    Bytes categories = category(n, n, {1, 2}, {3, 4}, 5);
    for (uint32_t i = 1; i < kCategories; ++i)
        categories = Concat(
            {categories, i + 1 < kCategories ? category(n, n, {}, {}, 0) : category(0, 0, {}, {6}, 0)});
    const Bytes record = Record(0x6C73, Concat({Dword(kCategories), categories, Dword(7)}));
    const uint64_t budget = BudgetOf(record);
    // Paid: the categories, the items and inner items of the first two, the
    // first one's plain entries and what it keeps (its entries and its gated
    // list), the two copies of that, and the last one's own entry.
    const uint64_t kept = 2 * sizeof(Number) + 5 * each;
    const uint64_t paid = kCategories * KSFootprint<Category>() + 4 * n * each + 2 * sizeof(Number) + kept +
                          2 * kept + sizeof(Number);
    ASSERT_LE(paid, budget);
    ASSERT_GT(paid + 2 * n * each, budget) << "a copy of the items and inner items must outgrow the budget";

    RecordList<Category> read;
    uint64_t left = 0;
    ASSERT_TRUE(ReadReceived(record, read, &left));
    EXPECT_EQ(left, budget - paid);
    ASSERT_EQ(read.m_list.size(), kCategories);
    EXPECT_EQ(read.m_nAfter, 7u);
    const Category& second = read.m_list[1];
    const Category& last = read.m_list.back();
    EXPECT_EQ(second.m_items.size(), n);
    EXPECT_EQ(second.m_inner.list.size(), n);
    EXPECT_TRUE(second.m_plain.empty());
    EXPECT_EQ(last.m_items.size() + last.m_inner.list.size(), 0u);
    std::vector<uint32_t> appended;
    for (const Number& number : last.m_appended)
        appended.push_back(number.n);
    EXPECT_EQ(appended, (std::vector<uint32_t>{3, 4, 6}));
    EXPECT_EQ(last.m_bHas, 0u);
    EXPECT_EQ(last.m_gated.size(), 5u);
    // Every element's lists back in place: the first kept its own.
    const Category& first = read.m_list[0];
    EXPECT_EQ(first.m_items.size() + first.m_inner.list.size() + first.m_plain.size() + first.m_gated.size(),
              2 * n + 2 + 5);
}

} // namespace
