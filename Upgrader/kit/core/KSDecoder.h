// Record decoding: typed values read at the stream's position, bounded by
// the frame, and the scope of one record, which also bounds every read by
// the record's body and skips what the reader left unread.
//
// Failure values: a fixed-size read that does not fit gives 0 and does not
// move; a string or byte block that does not fit fails after its count was
// consumed; an over-long value is cut to the destination and the position
// moves over the whole value. A size of 0 copies nothing.
#pragma once

#include "Upgrader/kit/core/KSStream.h"

#include <cstring>
#include <utility>
#include <vector>

class CKSSerializable;

class CKSSimpleStreamDecoder {
public:
    explicit CKSSimpleStreamDecoder(CKSSimpleStream* stream);
    ~CKSSimpleStreamDecoder();
    CKSSimpleStreamDecoder(const CKSSimpleStreamDecoder&) = delete;
    CKSSimpleStreamDecoder& operator=(const CKSSimpleStreamDecoder&) = delete;

    virtual uint32_t ReadCount();
    virtual uint8_t ReadByte() { return ReadValue<uint8_t>(); }
    virtual uint16_t ReadWord() { return ReadValue<uint16_t>(); }
    virtual uint32_t ReadDword() { return ReadValue<uint32_t>(); }
    virtual uint64_t ReadQword() { return ReadValue<uint64_t>(); } // little-endian: low half first
    // At most `units` units (the last one the terminator); buffer unchanged
    // when the stream is not valid or the text does not fit.
    virtual char16_t* ReadWideStringInto(char16_t* buffer, uint32_t units);
    // Scratch text valid until the next ReadWideString, ReadAnsiStringInto or
    // ReadAnsiString; null when it cannot be read.
    virtual const char16_t* ReadWideString();
    // The text in the ANSI code page, at most bytes - 1 bytes of whole
    // characters and terminated; null (buffer unchanged) when it cannot be
    // read.
    virtual char* ReadAnsiStringInto(char* buffer, uint32_t bytes);
    // Scratch text valid until the next ReadAnsiString; null when it cannot
    // be read.
    virtual const char* ReadAnsiString();
    virtual char* ReadStringInto(char* buffer, uint32_t bytes);
    virtual const char* ReadString();
    // Copies at most `bytes` bytes of a counted block and moves over the
    // whole block; returns the number copied.
    virtual uint32_t ReadBytes(void* buffer, uint32_t bytes);

    CKSSimpleStream* m_pStream;
    char16_t* m_pwszScratch;
    char* m_pszScratch;

protected:
    // The stream holds a readable frame.
    bool Readable() const {
        return m_pStream != nullptr && m_pStream->m_bValid && m_pStream->m_pBuffer != nullptr;
    }
    // Where reads stop: the frame end, or the record end when it is nearer.
    uint32_t Limit() const {
        uint32_t frameEnd = m_pStream->FrameEnd();
        return m_nEnd < frameEnd ? m_nEnd : frameEnd;
    }
    // n bytes at the position, if they fit; the position moves past them.
    const uint8_t* Take(uint32_t n) {
        if (!Readable())
            return nullptr;
        uint32_t limit = Limit();
        uint32_t& position = m_pStream->m_nPosition;
        if (position > limit || n > limit - position)
            return nullptr;
        const uint8_t* at = m_pStream->m_pBuffer + position;
        position += n;
        return at;
    }
    template <class T> T ReadValue() {
        T value = 0;
        if (const uint8_t* at = Take(sizeof value))
            std::memcpy(&value, at, sizeof value);
        return value;
    }
    bool TakeCount(uint32_t& count);
    // A counted UTF-16 text: its count and its units' bytes (unaligned).
    // False when the units do not fit; the position then stays after the
    // count.
    bool TakeUnits(const uint8_t*& units, uint32_t& count);
    // The wide read; `empty` is what a failed read gives.
    const char16_t* WideString(const char16_t* empty);

    uint32_t m_nEnd; // record end; UINT32_MAX outside a record

private:
    uint32_t m_nWideUnits;   // capacity of m_pwszScratch
    uint32_t m_nNarrowBytes; // capacity of m_pszScratch
    char16_t m_wszShort[64]; // the scratch of short texts
};

// The scope of one record. Opening checks the record's tag against the
// object's: on a match m_bOk is set and every read is bounded by the body
// (and by the parent record's end); otherwise the position is restored.
// Closing moves the position to the record's end, never backwards and never
// past the parent's end or the frame.
class CKSSerializableDecoder final : public CKSSimpleStreamDecoder {
public:
    CKSSerializableDecoder(CKSSimpleStream* stream, uint16_t tag);
    // The object's tag.
    CKSSerializableDecoder(CKSSimpleStream* stream, const CKSSerializable& object);
    ~CKSSerializableDecoder();

    char16_t* ReadWideStringInto(char16_t* buffer, uint32_t units) override;
    const char16_t* ReadWideString() override;

    uint32_t m_nLength;
    BOOL m_bOk;
    uint8_t m_byFormat;
    uint32_t m_nStart;

private:
    uint32_t m_nOuterEnd; // the stream's record end before this record opened
};

// The list form: a u32 element count, then one record per element.
// `readElement` reads one record and returns nonzero when it decoded. The
// list stops at the first element that does not decode or consumes nothing,
// so a count from the wire never runs past the bytes that are there. Returns
// the number of elements read.
template <class ReadElement>
uint32_t KSReadRecordList(CKSSimpleStreamDecoder& decoder, ReadElement&& readElement) {
    uint32_t count = decoder.ReadDword();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t before = decoder.m_pStream->m_nPosition;
        if (!readElement() || decoder.m_pStream->m_nPosition == before)
            return i;
    }
    return count;
}

// The list form read into a vector: emptied, then one element appended per
// record read. The element read into is one temporary reused for every
// record, or a fresh default element for each when `freshEach` is set.
template <class Element>
uint32_t KSReadRecordVector(CKSSimpleStreamDecoder& decoder, CKSSimpleStream& stream,
                            std::vector<Element>& list, bool freshEach = false) {
    list.clear();
    if (freshEach)
        return KSReadRecordList(decoder, [&] {
            Element fresh;
            if (!fresh.Deserialize(stream))
                return false;
            list.push_back(std::move(fresh));
            return true;
        });
    Element temporary;
    return KSReadRecordList(decoder, [&] {
        if (!temporary.Deserialize(stream))
            return false;
        list.push_back(temporary);
        return true;
    });
}
