// Conformance of the platform door: the same expectations in both builds.
#include "Upgrader/kit/platform/Platform.h"
#include "tests/support/DoubleByte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using testsupport::FindDoubleByte;

// Writes all 4096 bytes to show the block is usable to its end. Releasing null must be accepted
// with no effect.
TEST(PlatformDoor, HeapBlocksAreUsable) {
    void* block = ksplat::HeapAllocate(4096);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 4096);
    ksplat::HeapRelease(block);
    ksplat::HeapRelease(nullptr);
}

// Two injected failures are used up by one HeapAllocate and one Allocate, so the count is shared
// by both allocators. The next two calls succeed again.
TEST(PlatformDoor, InjectedAllocationFailures) {
    ksplat::FailNextAllocations(2);
    EXPECT_EQ(ksplat::HeapAllocate(16), nullptr);
    EXPECT_EQ(ksplat::Allocate(16), nullptr);
    void* block = ksplat::HeapAllocate(16);
    void* general = ksplat::Allocate(16);
    EXPECT_NE(block, nullptr);
    EXPECT_NE(general, nullptr);
    ksplat::HeapRelease(block);
    ksplat::Release(general);
}

TEST(PlatformDoor, AsciiRoundTrip) {
    const char text[] = "Iron Vale 1001";
    char16_t wide[sizeof text] = {};
    // Lengths leave out the terminator. `wide` is zeroed with room for one, so u16string stops at
    // the text's end. `back` has twice the room because a double-byte code page can need two bytes
    // per unit.
    ASSERT_EQ(ksplat::AnsiToUtf16(text, sizeof text - 1, wide), sizeof text - 1);
    EXPECT_EQ(std::u16string(wide), u"Iron Vale 1001");
    char back[2 * sizeof text] = {};
    ASSERT_EQ(ksplat::Utf16ToAnsi(wide, sizeof text - 1, back), sizeof text - 1);
    EXPECT_STREQ(back, text);
}

TEST(PlatformDoor, NamedCodePageConversions) {
    // Code page 0 is the ANSI code page: the same results as the plain
    // conversions, with a size query first.
    const char text[] = "VER_BR_1001.99";
    const size_t bytes = sizeof text - 1;
    // A null destination with size 0 asks only for the needed count: 14 units for the 14 ASCII
    // bytes.
    ASSERT_EQ(ksplat::MultiByteToUtf16(0, text, bytes, nullptr, 0), bytes);
    char16_t wide[sizeof text] = {};
    ASSERT_EQ(ksplat::MultiByteToUtf16(0, text, bytes, wide, bytes), bytes);
    EXPECT_EQ(std::u16string(wide), u"VER_BR_1001.99");
    // One unit short fails the whole conversion and returns 0, not a partial count.
    EXPECT_EQ(ksplat::MultiByteToUtf16(0, text, bytes, wide, bytes - 1), 0u) << "destination too small";

    ASSERT_EQ(ksplat::Utf16ToMultiByte(0, wide, bytes, nullptr, 0), bytes);
    char back[sizeof text] = {};
    ASSERT_EQ(ksplat::Utf16ToMultiByte(0, wide, bytes, back, bytes), bytes);
    EXPECT_STREQ(back, text);
    // 3 bytes cannot hold 14 characters, so the call returns 0.
    EXPECT_EQ(ksplat::Utf16ToMultiByte(0, wide, bytes, back, 3), 0u);

    char dbcs[2];
    char16_t unit = 0;
    // Runs only when FindDoubleByte finds a double-byte character in the ANSI code page, giving
    // its two bytes and its UTF-16 unit. 'a' plus that character is then 1 + 2 = 3 bytes but 2
    // units.
    if (FindDoubleByte(dbcs, &unit)) {
        const char16_t mixed[] = {u'a', unit};
        EXPECT_EQ(ksplat::Utf16ToMultiByte(0, mixed, 2, nullptr, 0), 3u);
        const char narrow[] = {'a', dbcs[0], dbcs[1]};
        EXPECT_EQ(ksplat::MultiByteToUtf16(0, narrow, 3, nullptr, 0), 2u);
    }
    // An unknown code page converts nothing.
    EXPECT_EQ(ksplat::MultiByteToUtf16(12345, text, bytes, wide, bytes), 0u);
    EXPECT_EQ(ksplat::Utf16ToMultiByte(12345, wide, bytes, back, bytes), 0u);
}

TEST(PlatformDoor, BoundedConversionKeepsWholeCharacters) {
    const char16_t abc[] = u"abcdef";
    char dst[4] = {'x', 'x', 'x', 'x'};
    // dst holds 4 bytes: at most 3 characters plus the terminator, so "abc".
    EXPECT_EQ(ksplat::Utf16ToAnsiBounded(abc, 6, dst, sizeof dst), 3u);
    EXPECT_STREQ(dst, "abc");
    // Zero units still writes the terminator over the 'x' bytes.
    EXPECT_EQ(ksplat::Utf16ToAnsiBounded(abc, 0, dst, sizeof dst), 0u);
    EXPECT_STREQ(dst, "");

    char dbcs[2];
    char16_t unit = 0;
    if (!FindDoubleByte(dbcs, &unit))
        GTEST_SKIP() << "the ANSI code page has no double-byte characters";
    // "a" then a double-byte character: with room for 2 bytes of text only
    // "a" fits, never "a" and a lone lead byte.
    const char16_t mixed[] = {u'a', unit, 0};
    char three[3];
    // `three` leaves room for 2 bytes of text. 'a' plus the 2-byte character would need 3, so only
    // 1 byte is written. With `four`, all 3 fit and bytes 1–2 are the pair.
    EXPECT_EQ(ksplat::Utf16ToAnsiBounded(mixed, 2, three, sizeof three), 1u);
    EXPECT_STREQ(three, "a");
    char four[4];
    EXPECT_EQ(ksplat::Utf16ToAnsiBounded(mixed, 2, four, sizeof four), 3u);
    EXPECT_EQ(std::memcmp(four + 1, dbcs, 2), 0);

    const char source[] = {'a', dbcs[0], dbcs[1], 0};
    // BoundedCopy follows the same whole-character rule for narrow text.
    EXPECT_EQ(ksplat::BoundedCopy(three, sizeof three, source), 1u);
    EXPECT_STREQ(three, "a");
}

TEST(PlatformDoor, BoundedCopyTerminates) {
    char dst[5];
    // 5 bytes leave room for 4 characters of "launcher" plus the terminator.
    EXPECT_EQ(ksplat::BoundedCopy(dst, sizeof dst, "launcher"), 4u);
    EXPECT_STREQ(dst, "laun");
    // A null source gives the empty string. A size of 0 writes nothing and returns 0.
    EXPECT_EQ(ksplat::BoundedCopy(dst, sizeof dst, nullptr), 0u);
    EXPECT_STREQ(dst, "");
    EXPECT_EQ(ksplat::BoundedCopy(dst, 0, "x"), 0u);
}

TEST(PlatformDoor, LocaleComparison) {
    EXPECT_EQ(ksplat::CompareLocale("_SYSTEM_", "_SYSTEM_"), 0);
    // Null compares as the empty string.
    EXPECT_EQ(ksplat::CompareLocale(nullptr, ""), 0);
    EXPECT_LT(ksplat::CompareLocale("abc", "abd"), 0);
    EXPECT_GT(ksplat::CompareLocale("b", "a"), 0);
    EXPECT_LT(ksplat::CompareLocale("", "a"), 0);
    // Case counts.
    EXPECT_NE(ksplat::CompareLocale("_OPEN_", "_open_"), 0);
}

TEST(PlatformDoor, CreateDirectory) {
    // Clears any leftover folder first, so the first CreateDirectory really creates it.
    const std::string name = "ivdoor" + std::to_string(ksplat::CurrentThreadId());
    const std::filesystem::path where = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(where);
    // The door takes backslashes as separators in both builds.
    std::string base = std::filesystem::temp_directory_path().string();
    // Trailing separators are stripped so that joining with a backslash gives no doubled
    // separator.
    while (!base.empty() && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    const std::string folder = base + "\\" + name;
    EXPECT_TRUE(ksplat::CreateDirectory(folder.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(where));
    // An existing folder counts as success. A missing intermediate parent is not created, so the
    // nested path fails.
    EXPECT_TRUE(ksplat::CreateDirectory(folder.c_str())); // exists already
    EXPECT_FALSE(ksplat::CreateDirectory((folder + "\\missing\\child").c_str()));
    EXPECT_FALSE(ksplat::CreateDirectory(nullptr));
    std::filesystem::remove_all(where);
}

TEST(PlatformDoor, LockIsRecursive) {
    ksplat::Lock lock;
    // A second Enter on the same thread must not block; each Enter is matched by its own Leave.
    lock.Enter();
    lock.Enter();
    lock.Leave();
    lock.Leave();
    EXPECT_NE(ksplat::CurrentThreadId(), 0u);
}

} // namespace
