// The frame stream: construction, growth, attach, failure.
#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/platform/Platform.h"

#include <gtest/gtest.h>

namespace {

using namespace kittest;

// A fresh stream owns a 4096-byte block with its position already past the 8-byte header.
// Finishing it at once gives the 12-byte empty frame: the header with a zero payload length, then
// the 4-byte trailer.
TEST(KitStream, NewStreamFinishesAsEmptyFrame) {
    CKSSimpleStream s;
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(s.m_nCapacity, 4096u);
    EXPECT_EQ(s.m_nPosition, 8u);
    EXPECT_EQ(FrameHex(s), "34 ca 1f 00 00 00 00 00 9e 11 8a 00");
    EXPECT_EQ(s.GetFrameSize(), 12u);
}

// Reservations: whether the block grows, and to what, after `written` bytes;
// the writers' cheap test for room agrees, the trailer counted.
TEST(KitStream, GrowsToTheNextBlockAboveNeedPlusTrailer) {
    // Each case writes `written` bytes after the header, so the position is 8 + written and the
    // need is position + n. The block stays 4096 while need + 4 fits. Otherwise it becomes need +
    // 4 rounded down to a multiple of 4096, plus one more block. For example, 4093 + 4 = 4097
    // gives 8192, and 20008 + 4 = 20012 gives 16384 + 4096 = 20480.
    struct Case {
        uint32_t written, n, capacity;
    } cases[] = {
        {0, 4084, 4096},   // need 8 + 4084 = 4092 = capacity - 4: fits
        {0, 4085, 8192},   // need 4093
        {3984, 100, 4096}, // position 3992: need 4092
        {3992, 100, 8192}, // position 4000: need 4100
        {4084, 0, 4096},   // position 4092, nothing more
        {0, 20000, 20480}, // ((20008 + 4) & ~0xFFF) + 0x1000
    };
    for (const Case& c : cases) {
        CKSSimpleStream s;
        CKSSimpleStreamEncoder enc(&s);
        for (uint32_t i = 0; i < c.written; ++i)
            enc.WriteByte(static_cast<uint8_t>(i));
        // The largest case writes 4084 bytes and reaches 4092, whose need plus trailer is exactly
        // 4096. So the writes alone never grow the block, and any change comes from
        // EnsureCapacity.
        ASSERT_EQ(s.m_nCapacity, 4096u);
        // HasRoom must be true exactly in the cases that keep 4096, and EnsureCapacity succeeds
        // whether or not it grows.
        EXPECT_EQ(s.HasRoom(c.n), c.capacity == 4096u) << "written " << c.written << " n " << c.n;
        EXPECT_TRUE(s.EnsureCapacity(c.n));
        EXPECT_EQ(s.m_nCapacity, c.capacity) << "written " << c.written << " n " << c.n;
    }
}

// Bytes are written from index 8, so each value i * 7 sits at buffer index i. A block moved with
// any offset or truncation breaks the comparison below.
TEST(KitStream, GrowthFrom4000KeepsTheWrittenBytes) {
    CKSSimpleStream s;
    CKSSimpleStreamEncoder enc(&s);
    for (uint32_t i = 8; i < 4000; ++i)
        enc.WriteByte(static_cast<uint8_t>(i * 7));
    ASSERT_EQ(s.m_nPosition, 4000u);
    // Saved to show that growth moved the bytes into a different buffer.
    uint8_t* before = s.m_pBuffer;
    ASSERT_TRUE(s.EnsureCapacity(100));
    EXPECT_EQ(s.m_nCapacity, 8192u);
    EXPECT_NE(s.m_pBuffer, before);
    EXPECT_EQ(s.m_nPosition, 4000u);
    for (uint32_t i = 8; i < 4000; ++i)
        ASSERT_EQ(s.m_pBuffer[i], static_cast<uint8_t>(i * 7)) << i;
    // FinishFrame stores the payload length in the header's second dword: 4000 - 8 = 3992 =
    // 0x0f98, little-endian.
    const uint8_t* frame = s.FinishFrame();
    EXPECT_EQ(Hex(frame, 8), "34 ca 1f 00 98 0f 00 00");
}

// A failed allocation leaves the stream failed: nothing later completes a
// frame that lost its beginning.
TEST(KitStream, FailedGrowthStaysFailedUntilRelease) {
    CKSSimpleStream s;
    CKSSimpleStreamEncoder enc(&s);
    enc.WriteDword(0x11111111);
    // After the dword the position is 12, and 12 + 0xFFFFFFF8 passes 2^32 and would wrap to 4. So
    // the write is refused as a failed allocation.
    uint8_t byte = 0;
    // Sizes whose arithmetic would wrap count as failed allocations.
    EXPECT_FALSE(enc.WriteBytes(&byte, 0xFFFFFFF8u));
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(s.m_pBuffer, nullptr);
    // From here every later write and FinishFrame fail as well.
    EXPECT_FALSE(enc.WriteDword(1));
    EXPECT_FALSE(enc.WriteString("later"));
    EXPECT_EQ(s.FinishFrame(), nullptr);

    // Release clears the failed state, and the next write starts a fresh frame. Only the byte 05
    // is in the payload; the earlier dword is gone.
    s.Release();
    EXPECT_TRUE(enc.WriteByte(5));
    EXPECT_EQ(FrameHex(s), "34 ca 1f 00 01 00 00 00 05 9e 11 8a 00");
}

TEST(KitStream, FailedFirstBlockAndFailedGrowth) {
    ksplat::FailNextAllocations(1);
    // The constructor's own block allocation fails here, so the stream starts failed and never
    // produces a frame.
    CKSSimpleStream fresh;
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_FALSE(CKSSimpleStreamEncoder(&fresh).WriteByte(1));
    EXPECT_EQ(fresh.FinishFrame(), nullptr);

    CKSSimpleStream s;
    CKSSimpleStreamEncoder enc(&s);
    enc.WriteDword(7);
    ksplat::FailNextAllocations(1);
    // 12 + 5000 + 4 exceeds 4096, so this call must allocate. The forced failure leaves the stream
    // failed, just as a wrapped size does.
    EXPECT_FALSE(s.EnsureCapacity(5000));
    EXPECT_FALSE(s.IsValid());
    EXPECT_FALSE(enc.WriteDword(8));
    // Sets the failure count back to zero before the test ends.
    ksplat::FailNextAllocations(0);
}

// Each case hands Attach a copy. A refused frame must leave the stream invalid with no buffer,
// even though it owned a block before, and must not alter the caller's bytes. The empty frame is
// 12 bytes and the good frame here is 8 + 4 + 4 = 16, so sizes 11 and 15 both fall short.
TEST(KitStream, AttachRefusesWhatIsNotAWholeFrame) {
    const Bytes good = MakeFrame({1, 2, 3, 4});
    struct Case {
        const char* name;
        Bytes bytes;
        uint32_t size; // given to Attach
    } cases[] = {
        {"bad magic", FromHex("35 ca 1f 00 00 00 00 00 9e 11 8a 00"), 12},
        {"bad trailer", FromHex("34 ca 1f 00 00 00 00 00 9e 11 8a 01"), 12},
        {"length past the buffer", FromHex("34 ca 1f 00 05 00 00 00 9e 11 8a 00"), 12},
        {"length near 2^32", FromHex("34 ca 1f 00 fc ff ff ff 9e 11 8a 00"), 12},
        {"size below a frame", good, 11},
        {"size cuts the trailer", good, 15},
    };
    for (const Case& c : cases) {
        CKSSimpleStream s;
        Bytes copy = c.bytes;
        EXPECT_FALSE(s.Attach(copy.data(), c.size, 1)) << c.name;
        EXPECT_FALSE(s.IsValid()) << c.name;
        EXPECT_EQ(s.m_pBuffer, nullptr) << c.name;
        EXPECT_EQ(copy, c.bytes) << c.name;
    }
}

// A null buffer is refused before the stream is touched, unlike a malformed frame, so the written
// dword survives.
TEST(KitStream, AttachNullLeavesTheStreamAsItWas) {
    CKSSimpleStream s;
    CKSSimpleStreamEncoder(&s).WriteDword(0x01020304);
    EXPECT_FALSE(s.Attach(nullptr, 100, 1));
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(PayloadHex(s), "04 03 02 01");
}

// With third argument 1, the stream uses the caller's buffer in place, reports capacity 0, takes
// the payload length from the header and starts reading at 8. With 0, it takes a 16-byte copy of
// its own that outlives the caller's buffer.
TEST(KitStream, AttachBorrowsOrCopies) {
    // A stack buffer: the stream must neither free nor write it.
    uint8_t frame[16];
    const Bytes original = MakeFrame({0xAA, 0xBB, 0xCC, 0xDD});
    std::memcpy(frame, original.data(), sizeof frame);
    {
        CKSSimpleStream s;
        ASSERT_TRUE(s.Attach(frame, sizeof frame, 1));
        EXPECT_EQ(s.m_pBuffer, frame);
        EXPECT_TRUE(s.m_bAttached);
        EXPECT_EQ(s.m_nCapacity, 0u);
        EXPECT_EQ(s.m_nLength, 4u);
        EXPECT_EQ(s.m_nPosition, 8u);
        EXPECT_EQ(CKSSimpleStreamDecoder(&s).ReadDword(), 0xDDCCBBAAu);
        EXPECT_EQ(s.FinishFrame(), frame);
        s.Release();
        EXPECT_EQ(s.m_pBuffer, nullptr);
        ASSERT_TRUE(s.Attach(frame, sizeof frame, 1));
    } // destructor with a borrowed buffer
    EXPECT_EQ(Bytes(frame, frame + sizeof frame), original);

    CKSSimpleStream s;
    {
        Bytes temporary = original;
        ASSERT_TRUE(s.Attach(temporary.data(), static_cast<uint32_t>(temporary.size()), 0));
        EXPECT_NE(s.m_pBuffer, temporary.data());
    } // the caller's buffer is gone; the copy stays readable
    EXPECT_FALSE(s.m_bAttached);
    EXPECT_EQ(s.m_nCapacity, 16u);
    EXPECT_EQ(Hex(s.m_pBuffer, 16), Hex(original));
    EXPECT_EQ(CKSSimpleStreamDecoder(&s).ReadDword(), 0xDDCCBBAAu);
}

// The first write into a frame being read starts a fresh frame of its own.
TEST(KitStream, FirstWriteIntoAReadFrameStartsAFreshOne) {
    // 18 bytes is an 8-byte header, a 6-byte payload and a 4-byte trailer. In both modes a write
    // after a read drops the attached frame and opens a fresh owned 4096-byte block. The payload
    // is then the single byte 42 at position 9, and the caller's buffer stays unchanged.
    const Bytes original = MakeFrame({1, 2, 3, 4, 5, 6});
    uint8_t frame[18];
    std::memcpy(frame, original.data(), sizeof frame);
    for (BOOL keep : {1, 0}) {
        CKSSimpleStream s;
        ASSERT_TRUE(s.Attach(frame, sizeof frame, keep));
        CKSSimpleStreamDecoder(&s).ReadWord(); // reading, inside the payload
        EXPECT_TRUE(CKSSimpleStreamEncoder(&s).WriteByte(0x42));
        EXPECT_FALSE(s.m_bAttached);
        EXPECT_EQ(s.m_nLength, 1u);
        EXPECT_EQ(s.m_nPosition, 9u);
        EXPECT_EQ(s.m_nCapacity, 4096u);
        EXPECT_EQ(FrameHex(s), "34 ca 1f 00 01 00 00 00 42 9e 11 8a 00") << "keep " << keep;
    }
    EXPECT_EQ(Bytes(frame, frame + sizeof frame), original);
}

TEST(KitStream, RewindReadsBackWhatWasWritten) {
    CKSSimpleStream s;
    CKSSimpleStreamEncoder enc(&s);
    enc.WriteDword(0xCAFEF00D);
    enc.WriteString("abc");
    s.Rewind();
    // 11 is the dword's 4 bytes plus the 7 bytes the string took.
    EXPECT_EQ(s.m_nLength, 11u);
    CKSSimpleStreamDecoder dec(&s);
    EXPECT_EQ(dec.ReadDword(), 0xCAFEF00Du);
    EXPECT_STREQ(dec.ReadString(), "abc");
    // A read past the payload's end returns 0.
    EXPECT_EQ(dec.ReadByte(), 0u); // the frame's end
}

} // namespace
