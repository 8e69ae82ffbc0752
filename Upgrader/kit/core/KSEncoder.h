// Record encoding: typed values appended at the stream's position, and the
// scope of one record (header word, body length, body).
#pragma once

#include "Upgrader/kit/core/KSStream.h"

class CKSSerializable;

// Bytes of the compact count of n.
constexpr uint32_t KSCountSize(uint32_t n) {
    return n < 0x40 ? 1 : n < 0x4000 ? 2 : n < 0x40000000 ? 4 : 5;
}

// The compact count of n at the cursor.
inline void KSStoreCount(uint8_t*& at, uint32_t n) {
    if (n < 0x40) {
        KSStore(at, static_cast<uint8_t>(n << 2 | KS_COUNT_1BYTE));
    } else if (n < 0x4000) {
        KSStore(at, static_cast<uint16_t>(n << 2 | KS_COUNT_2BYTE));
    } else if (n < 0x40000000) {
        KSStore(at, n << 2 | KS_COUNT_4BYTE);
    } else {
        KSStore(at, KS_COUNT_5BYTE);
        KSStore(at, n);
    }
}

class CKSSimpleStreamEncoder {
public:
    explicit CKSSimpleStreamEncoder(CKSSimpleStream* stream) : m_pStream(stream) {}

    // Each returns 0 and writes nothing when there is no stream or no room.
    BOOL WriteByte(uint8_t value) { return WriteValue(value); }
    BOOL WriteWord(uint16_t value) { return WriteValue(value); }
    BOOL WriteDword(uint32_t value) { return WriteValue(value); }
    BOOL WriteQword(uint64_t value) { return WriteValue(value); } // little-endian: low half first
    // Compact count n, then n bytes; a null p writes nothing at all.
    BOOL WriteBytes(const void* p, uint32_t n);
    // The compact count; nothing when the stream is not valid.
    BOOL WriteCount(uint32_t n);
    // Narrow text in the ANSI code page, sent as UTF-16; null sends count 0.
    BOOL WriteString(const char* s);
    // Units before the terminator; null sends count 0.
    BOOL WriteWideString(const char16_t* s);

    // Room for n bytes at the position, which moves past them; the caller
    // stores them through the pointer (KSStore), so a run of fields takes one
    // reservation. Null, and nothing moves, when there is no stream or no
    // room.
    uint8_t* Reserve(uint32_t n) {
        CKSSimpleStream* s = m_pStream;
        if (s == nullptr || !(s->HasRoom(n) || s->EnsureCapacity(n)))
            return nullptr;
        uint8_t* at = s->m_pBuffer + s->m_nPosition;
        s->m_nPosition += n;
        s->m_nLength += n;
        return at;
    }

    CKSSimpleStream* m_pStream;

protected:
    template <class T> BOOL WriteValue(T value) {
        uint8_t* at = Reserve(sizeof value);
        if (at == nullptr)
            return 0;
        KSStore(at, value);
        return 1;
    }
    BOOL WriteUnits(const char16_t* units, uint32_t count);
    // WriteString of a text that is not ASCII: through the code page.
    BOOL WriteConverted(const char* s, size_t bytes);
    // Room for the compact count and `bytes` bytes after it, with the count
    // stored: the pointer is where the bytes go. Null when the stream is not
    // valid or has no room; a size beyond 32 bits fails the stream.
    uint8_t* ReserveCounted(uint32_t count, uint64_t bytes) {
        if (m_pStream == nullptr || !m_pStream->IsValid())
            return nullptr;
        uint64_t total = KSCountSize(count) + bytes;
        if (total > UINT32_MAX) {
            m_pStream->Fail();
            return nullptr;
        }
        uint8_t* at = Reserve(static_cast<uint32_t>(total));
        if (at != nullptr)
            KSStoreCount(at, count);
        return at;
    }
};

// The scope of one record: writes the header word and a length placeholder
// when it opens, patches the body length when it closes.
class CKSSerializableEncoder : public CKSSimpleStreamEncoder {
public:
    CKSSerializableEncoder(CKSSimpleStream* stream, uint32_t headerWord)
        : CKSSimpleStreamEncoder(stream), m_nLength(0), m_nLengthPos(0), m_bPlaced(0) {
        // The header may start a fresh frame, so the length word's place is
        // known only after the reservation.
        uint8_t* at = Reserve(8);
        if (at == nullptr)
            return;
        KSStore(at, headerWord);
        KSStore(at, uint32_t{0});
        m_nLengthPos = m_pStream->m_nPosition - 4;
        m_bPlaced = 1;
    }
    // The object's header word: tag, version and format.
    CKSSerializableEncoder(CKSSimpleStream* stream, const CKSSerializable& object);
    ~CKSSerializableEncoder() { PatchLength(); }
    CKSSerializableEncoder(const CKSSerializableEncoder&) = delete;
    CKSSerializableEncoder& operator=(const CKSSerializableEncoder&) = delete;

    uint32_t PatchLength() {
        CKSSimpleStream* s = m_pStream;
        if (!m_bPlaced || s == nullptr || !s->IsValid() || s->m_bAttached || s->m_pBuffer == nullptr)
            return m_nLength;
        // The length word must still lie inside the frame written since.
        if (m_nLengthPos < KS_FRAME_HEAD_SIZE || m_nLengthPos > s->m_nPosition ||
            s->m_nPosition - m_nLengthPos < 4)
            return m_nLength;
        m_nLength = s->m_nPosition - m_nLengthPos - 4;
        std::memcpy(s->m_pBuffer + m_nLengthPos, &m_nLength, 4);
        return m_nLength;
    }

    uint32_t m_nLength;
    uint32_t m_nLengthPos;

private:
    BOOL m_bPlaced; // the length placeholder was written
};
