// Fixed-capacity strings of every capacity, and the splitter.
#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/core/KSFixedString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Runs the same checks for capacity N. An unallocated string reads as empty, and assigned text
// keeps at most N - 1 characters. Copies and moves never share storage, and null releases the
// buffer.
template <uint32_t N> void CheckCapacity() {
    SCOPED_TRACE(N);
    CKSFixedString<N> s;
    EXPECT_FALSE(s.HasBuffer());
    EXPECT_STREQ(s.GetString(), "");

    // For N = 32 these are 31, 32 and 132 characters. The last two both come back as their first
    // 31.
    const std::string fits(N - 1, 'f'), over(N, 'o'), far(N + 100, 'x');
    s = fits.c_str();
    EXPECT_EQ(std::string(s.GetString()), fits);
    s = over.c_str();
    EXPECT_EQ(std::string(s.GetString()), over.substr(0, N - 1));
    s = far.c_str();
    EXPECT_EQ(std::string(s.GetString()), far.substr(0, N - 1));

    // Copies and moves never share a buffer.
    CKSFixedString<N> copy(s);
    EXPECT_NE(copy.m_psz, s.m_psz);
    EXPECT_STREQ(copy.GetString(), s.GetString());
    CKSFixedString<N> assigned;
    assigned = s;
    EXPECT_NE(assigned.m_psz, s.m_psz);
    // Assigning through a reference to itself must keep the text rather than lose it.
    CKSFixedString<N>& self = assigned;
    assigned = self; // self-assignment keeps the text
    EXPECT_STREQ(assigned.GetString(), s.GetString());
    CKSFixedString<N> moved(std::move(copy));
    // A moved-from string is left without a buffer.
    EXPECT_FALSE(copy.HasBuffer());
    EXPECT_STREQ(moved.GetString(), s.GetString());
    assigned = std::move(moved);
    EXPECT_FALSE(moved.HasBuffer());
    EXPECT_STREQ(assigned.GetString(), s.GetString());

    // From an unallocated string: a buffer with the empty text.
    CKSFixedString<N> empty;
    // Copying an unallocated string still allocates, so the copy reports a buffer holding the
    // empty text.
    CKSFixedString<N> fromEmpty(empty);
    EXPECT_TRUE(fromEmpty.HasBuffer());
    EXPECT_STREQ(fromEmpty.GetString(), "");
    s = empty;
    EXPECT_TRUE(s.HasBuffer());
    EXPECT_STREQ(s.GetString(), "");

    // Null frees the buffer.
    s = static_cast<const char*>(nullptr);
    EXPECT_FALSE(s.HasBuffer());
    // After null the pointer goes back to the shared empty text s_szEmpty.
    EXPECT_EQ(s.m_psz, CKSFixedString<N>::s_szEmpty);
}

TEST(KitFixedString, EveryCapacity) {
    CheckCapacity<32>();
    CheckCapacity<64>();
    CheckCapacity<256>();
    CheckCapacity<1024>();
    CheckCapacity<2048>();
    CheckCapacity<4096>();
}

// With capacity 32, at most 31 bytes fit. The text is 30 letters, then a two-byte character at
// bytes 30 and 31. Keeping byte 30 would leave half a character, so the cut stops at 30.
TEST(KitFixedString, CutKeepsWholeDoubleByteCharacters) {
    char dbcs[2];
    char16_t unit = 0;
    if (!testsupport::FindDoubleByte(dbcs, &unit))
        GTEST_SKIP() << "the ANSI code page has no double-byte characters";
    std::string text(30, 'a');
    text += dbcs[0];
    text += dbcs[1];
    CKSFixedString<32> s;
    s = text.c_str();
    EXPECT_EQ(std::string(s.GetString()), std::string(30, 'a'));
}

// With the next allocation made to fail, each path that needs a buffer ends with none and an empty
// text. Allocate works again once failures are switched off.
TEST(KitFixedString, AllocationFailure) {
    CKSFixedString<64> s;
    ksplat::FailNextAllocations(1);
    EXPECT_FALSE(s.Allocate());
    EXPECT_FALSE(s.HasBuffer());
    ksplat::FailNextAllocations(1);
    s = "lost";
    EXPECT_FALSE(s.HasBuffer());
    EXPECT_STREQ(s.GetString(), "");
    ksplat::FailNextAllocations(1);
    CKSFixedString<64> copy(s);
    EXPECT_FALSE(copy.HasBuffer());
    ksplat::FailNextAllocations(0);
    EXPECT_TRUE(s.Allocate());
    EXPECT_STREQ(s.GetString(), "");
}

TEST(KitFixedString, ServerEntriesCopyTheirHost) {
    CKSServerEntry entry;
    entry.m_address.m_strHost = "10.0.0.1";
    entry.m_address.m_wPort = 10001;
    CKSServerEntry copy = entry;
    // The host is a fixed string, so copying an entry gives the copy its own host buffer.
    EXPECT_NE(copy.m_address.m_strHost.m_psz, entry.m_address.m_strHost.m_psz);
    EXPECT_STREQ(copy.m_address.m_strHost.GetString(), "10.0.0.1");
    EXPECT_EQ(copy.m_address.m_wPort, 10001);
}

// Tokens are split at any separator character, whitespace inside a token is removed, and empty
// tokens are dropped. So a;;b c; gives a and bc, and a text of only blanks and separators gives
// none.
TEST(KitSplitString, Tokens) {
    struct Case {
        const char* text;
        const char* separators;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a;;b c;", ";", {"a", "bc"}}, {" ;\t; \r\n;", ";", {}},         {"", ";", {}},
        {"one", ";", {"one"}},         {";x y\tz;w", ";", {"xyz", "w"}}, {"a,b;c", ",;", {"a", "b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitString(c.text, c.separators), c.tokens) << c.text;
}

} // namespace
