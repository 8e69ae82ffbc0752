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

#include <algorithm>
#include <cstring>
#include <vector>

class CKSSerializable;

// The shared empty text of empty and failed wide reads.
inline constexpr char16_t kKSEmptyWide[1] = {0};

class CKSSimpleStreamDecoder {
public:
    explicit CKSSimpleStreamDecoder(CKSSimpleStream* stream)
        : m_pStream(stream), m_pwszScratch(nullptr), m_pszScratch(nullptr), m_nEnd(UINT32_MAX),
          m_pwszFailed(nullptr), m_nWideUnits(0), m_nNarrowBytes(0) {}
    ~CKSSimpleStreamDecoder() {
        if (m_pwszScratch != nullptr || m_pszScratch != nullptr)
            ReleaseScratch();
    }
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
    // ReadAnsiString; null when it cannot be read (the empty text in a
    // record).
    virtual const char16_t* ReadWideString();
    // The text in the ANSI code page, at most bytes - 1 bytes of whole
    // characters and terminated; null (buffer unchanged) when it cannot be
    // read, or in a record the empty text.
    virtual char* ReadAnsiStringInto(char* buffer, uint32_t bytes);
    // Scratch text valid until the next ReadAnsiString; null when it cannot
    // be read.
    virtual const char* ReadAnsiString();
    virtual char* ReadStringInto(char* buffer, uint32_t bytes);
    virtual const char* ReadString();
    // Copies at most `bytes` bytes of a counted block and moves over the
    // whole block; returns the number copied.
    virtual uint32_t ReadBytes(void* buffer, uint32_t bytes);

    // n bytes at the position, if they fit; the position moves past them.
    // Null, and nothing moves, when they do not: a run of fixed-size fields
    // is then read field by field, each as far as it fits.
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

    // The bytes between the position and the nearer of the record end and
    // the frame end.
    uint32_t BytesLeft() const {
        if (!Readable())
            return 0;
        const uint32_t limit = Limit();
        return m_pStream->m_nPosition < limit ? limit - m_pStream->m_nPosition : 0;
    }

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
    template <class T> T ReadValue() {
        T value = 0;
        if (const uint8_t* at = Take(sizeof value))
            value = KSLoad<T>(at);
        return value;
    }
    bool TakeCount(uint32_t& count);
    // A counted UTF-16 text: its count and its units' bytes (unaligned).
    // False when the units do not fit; the position then stays after the
    // count.
    bool TakeUnits(const uint8_t*& units, uint32_t& count);
    // The units as a terminated text in the scratch; m_pwszFailed when the
    // scratch cannot be had.
    const char16_t* ToScratch(const uint8_t* units, uint32_t count);

    uint32_t m_nEnd; // record end; UINT32_MAX outside a record
    // What a wide read that fails gives: null, or in a record the empty text.
    const char16_t* m_pwszFailed;

private:
    void ReleaseScratch();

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
    CKSSerializableDecoder(CKSSimpleStream* stream, uint16_t tag)
        : CKSSimpleStreamDecoder(stream), m_nLength(0), m_bOk(0), m_byFormat(0), m_nStart(0), m_nOuterEnd(0) {
        m_pwszFailed = kKSEmptyWide;
        if (!Readable())
            return;
        // A nested record lies inside its parent: the header too.
        m_nOuterEnd = stream->m_nRecordEnd;
        if (m_nOuterEnd != 0)
            m_nEnd = m_nOuterEnd;
        uint32_t opening = stream->m_nPosition;
        const uint8_t* head = Take(8);
        uint32_t header = 0;
        if (head != nullptr) {
            header = KSLoad<uint32_t>(head);
            m_nLength = KSLoad<uint32_t>(head);
            m_nStart = stream->m_nPosition;
        }
        if (head == nullptr || (header >> 16) != tag) {
            // Not this object's record: nothing is consumed, and nothing can
            // be read through this scope.
            stream->m_nPosition = opening;
            m_nEnd = opening;
            return;
        }
        m_byFormat = static_cast<uint8_t>(header);
        m_bOk = 1;
        uint32_t end = m_nLength <= UINT32_MAX - m_nStart ? m_nStart + m_nLength : UINT32_MAX;
        uint32_t limit = Limit();
        m_nEnd = end < limit ? end : limit;
        stream->m_nRecordEnd = m_nEnd;
    }
    // The object's tag.
    CKSSerializableDecoder(CKSSimpleStream* stream, const CKSSerializable& object);
    ~CKSSerializableDecoder() {
        if (!m_bOk)
            return;
        // Skip what was not read, within the parent and the frame.
        if (Readable()) {
            uint32_t end = Limit();
            if (m_pStream->m_nPosition < end)
                m_pStream->m_nPosition = end;
        }
        m_pStream->m_nRecordEnd = m_nOuterEnd;
    }

    char16_t* ReadWideStringInto(char16_t* buffer, uint32_t units) override;

    uint32_t m_nLength;
    BOOL m_bOk;
    uint8_t m_byFormat;
    uint32_t m_nStart;

private:
    uint32_t m_nOuterEnd; // the stream's record end before this record opened
};

// The memory an element of a list takes: the object, and for the pattern's
// classes the buffers its fixed strings take (E::HeapBound()).
template <class E> constexpr uint64_t KSFootprint() {
    if constexpr (requires { E::HeapBound(); })
        return sizeof(E) + E::HeapBound();
    else
        return sizeof(E);
}

// The memory the lists inside an element hold, which a copy of the element
// takes on top of its footprint: for the pattern's classes, their lists'
// elements (e.HeldBytes()); nothing for other classes.
template <class E> uint64_t KSHeldBytes(const E& element) {
    if constexpr (requires { element.HeldBytes(); })
        return element.HeldBytes();
    else
        return 0;
}

// Runs `then` with the lists of `element` that every read of it replaces
// set aside, empty, and puts them back afterwards: for the pattern's
// classes, the lists their fields read unconditionally
// (e.WithoutReplacedLists()); none for other classes.
template <class E, class Then> void KSWithoutReplacedLists(E& element, Then&& then) {
    if constexpr (requires { element.WithoutReplacedLists(then); })
        element.WithoutReplacedLists(then);
    else
        then();
}

// How many of the `count` elements a list announces it may read: no more
// than the bytes left could carry at `wireBytes` each at least, nor than
// the frame's read budget pays for at `footprint` bytes of memory each
// (which the budget is charged). A list that the budget cuts short leaves
// the frame over its budget, and the frame's read fails.
inline uint32_t KSListLength(CKSSimpleStreamDecoder& decoder, uint32_t count, uint32_t wireBytes,
                             uint64_t footprint) {
    count = std::min(count, decoder.BytesLeft() / wireBytes);
    return count != 0 ? decoder.m_pStream->Afford(count, footprint) : 0;
}

// Reads up to `count` elements of a list; `readElement` reads one and
// returns nonzero when it decoded. The list stops at the first element that
// does not decode or consumes nothing. Returns the number of elements read.
template <class ReadElement>
uint32_t KSReadRecordList(CKSSimpleStreamDecoder& decoder, uint32_t count, ReadElement&& readElement) {
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t before = decoder.m_pStream->m_nPosition;
        if (!readElement() || decoder.m_pStream->m_nPosition == before)
            return i;
    }
    return count;
}

// The list form read into a vector: a u32 element count, then one record
// per element. The vector is emptied, then holds one element per record
// read, each read into its element in place. The element starts as a copy
// of the one before it, as if one temporary were reused for every record
// (the fields a record does not set keep the previous element's values), or
// as a fresh default element when `freshEach` is set. The copy leaves out
// the lists that the element's read replaces anyway (KSWithoutReplacedLists):
// no one could see them. What it still holds beyond its footprint (a list
// behind a gate) is paid from the budget before it is made, and a copy the
// budget cannot pay for ends the list with the frame over its budget. The
// elements the count may bring (KSListLength) are reserved at once.
template <class Element>
uint32_t KSReadRecordVector(CKSSimpleStreamDecoder& decoder, CKSSimpleStream& stream,
                            std::vector<Element>& list, bool freshEach = false) {
    list = std::vector<Element>();
    // A record takes its 8-byte header at least.
    const uint32_t count = KSListLength(decoder, decoder.ReadDword(), 8, KSFootprint<Element>());
    list.reserve(count);
    return KSReadRecordList(decoder, count, [&] {
        if (freshEach || list.empty()) {
            list.emplace_back();
        } else {
            // The room is reserved, so the element copied stays in place
            // while its lists are set aside.
            bool paid = false;
            KSWithoutReplacedLists(list.back(), [&] {
                paid = stream.Pay(KSHeldBytes(list.back()));
                if (paid)
                    list.push_back(list.back());
            });
            if (!paid)
                return false;
        }
        if (!list.back().Deserialize(stream)) {
            list.pop_back();
            return false;
        }
        return true;
    });
}
