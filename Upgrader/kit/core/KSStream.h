// The kit's byte stream: one growable buffer holding exactly one frame
//
//   u32 KS_FRAME_MAGIC | u32 payload length N | N bytes payload | u32 KS_FRAME_TRAILER
//
// the unit exchanged with the platform library. The encoder appends at the
// position, the decoders read at it. A stream is a local object of one
// operation, used by one thread.
#pragma once

#include "Upgrader/kit/core/KSTypes.h"

#include <cstddef>
#include <cstring>

class CKSSimpleStream {
public:
    // Reserves KS_STREAM_INITIAL bytes: one block with the magic in place.
    CKSSimpleStream();
    ~CKSSimpleStream();
    CKSSimpleStream(const CKSSimpleStream&) = delete;
    CKSSimpleStream& operator=(const CKSSimpleStream&) = delete;

    // Makes room for n more bytes at the position. The first write into a
    // borrowed frame, a frame being read or an empty stream starts a fresh
    // frame. Returns 0 when the block cannot be had; the stream is then
    // failed: it stays invalid and refuses every write until Release or
    // Attach, so a frame that lost its beginning is never completed.
    BOOL EnsureCapacity(uint32_t n);

    // True when n more bytes fit at the end of a frame being written: the
    // cheap case of EnsureCapacity, where nothing changes.
    bool HasRoom(uint32_t n) const {
        return m_bValid && !m_bAttached && m_pBuffer != nullptr && m_nPosition == FrameEnd() &&
               m_nCapacity - 4 >= m_nPosition && n <= m_nCapacity - 4 - m_nPosition;
    }

    // Frees the block unless it is borrowed; the stream is empty.
    void Release();

    // Back to the first payload byte, to read what was written.
    void Rewind();

    // Writes the frame words around the payload and returns the frame, or
    // null when the stream holds none.
    uint8_t* FinishFrame();

    uint32_t GetFrameSize() const { return m_nLength + KS_FRAME_OVERHEAD; }

    // Takes a received frame of at most `size` bytes for reading: borrowed
    // when `keep` is nonzero (read in place, never freed or written by the
    // stream), else copied. Returns 0, with the stream empty, when the bytes
    // are not a whole frame within `size`. A null buffer leaves the stream
    // as it was. The frame's lists are read within its read budget.
    BOOL Attach(const uint8_t* buffer, uint32_t size, BOOL keep);

    // Of `count` list elements that take `each` bytes of memory, how many
    // the read budget still pays for; those are taken from it. Fewer than
    // `count` leaves the frame over its budget: its read has failed.
    uint32_t Afford(uint32_t count, uint64_t each) {
        const uint64_t most = each != 0 ? m_nReadBudget / each : count;
        if (most < count) {
            m_bOverBudget = 1;
            count = static_cast<uint32_t>(most);
        }
        m_nReadBudget -= count * each;
        return count;
    }

    // Takes `bytes` from the read budget; false, with the frame over its
    // budget, when the budget holds less.
    bool Pay(uint64_t bytes) { return Afford(1, bytes) == 1; }

    BOOL IsValid() const { return m_bValid; }

    // End of the payload: the limit of every read.
    uint32_t FrameEnd() const { return KS_FRAME_HEAD_SIZE + m_nLength; }

    // Releases the block and marks the stream failed (an allocation that
    // could not be made while writing).
    void Fail();

    // The encoder and the decoders work on these directly.
    uint8_t* m_pBuffer;
    BOOL m_bAttached;
    uint32_t m_nLength;
    uint32_t m_nCapacity;
    uint32_t m_nPosition;
    BOOL m_bValid;
    // Set by a failed allocation while writing; cleared by Release and Attach.
    BOOL m_bFailed;
    // End of the innermost record being read (0: none); the record decoder
    // keeps nested records inside their parent with it.
    uint32_t m_nRecordEnd;
    // Memory the lists read from this frame may still take: bounded for a
    // received frame (KSReadBudget), unbounded for a frame of our own.
    uint64_t m_nReadBudget;
    // Set when a list needed more than the budget had left.
    BOOL m_bOverBudget;

private:
    void Drop();
    BOOL Start(uint32_t n);
};

// The read budget of a received frame with `length` payload bytes.
constexpr uint64_t KSReadBudget(uint32_t length) {
    return KS_READ_BUDGET_BASE + static_cast<uint64_t>(KS_READ_BUDGET_PER_BYTE) * length;
}

// Values at any byte of a frame in their little-endian wire form; the cursor
// moves past them.
template <class T> void KSStore(uint8_t*& at, T value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}
template <class T> T KSLoad(const uint8_t*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

// memcpy through the library call: a large copy of constant size that the
// compiler expands in place becomes a string move, which runs several times
// slower to the unaligned places of a frame.
void KSCopyBlock(void* to, const void* from, size_t bytes);
