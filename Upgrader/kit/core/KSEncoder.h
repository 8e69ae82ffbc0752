// Record encoding: typed values appended at the stream's position, and the
// scope of one record (header word, body length, body).
#pragma once

#include "Upgrader/kit/core/KSStream.h"

#include <cstring>

class CKSSerializable;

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

    CKSSimpleStream* m_pStream;

protected:
    // Room for n bytes at the position, which moves past them; null when
    // there is no room.
    uint8_t* Reserve(uint32_t n) {
        if (m_pStream == nullptr || !(m_pStream->HasRoom(n) || m_pStream->EnsureCapacity(n)))
            return nullptr;
        uint8_t* at = m_pStream->m_pBuffer + m_pStream->m_nPosition;
        m_pStream->m_nPosition += n;
        m_pStream->m_nLength += n;
        return at;
    }
    template <class T> BOOL WriteValue(T value) {
        uint8_t* at = Reserve(sizeof value);
        if (at == nullptr)
            return 0;
        std::memcpy(at, &value, sizeof value);
        return 1;
    }
    BOOL WriteUnits(const char16_t* units, uint32_t count);
};

// The scope of one record: writes the header word and a length placeholder
// when it opens, patches the body length when it closes.
class CKSSerializableEncoder : public CKSSimpleStreamEncoder {
public:
    CKSSerializableEncoder(CKSSimpleStream* stream, uint32_t headerWord);
    // The object's header word: tag, version and format.
    CKSSerializableEncoder(CKSSimpleStream* stream, const CKSSerializable& object);
    ~CKSSerializableEncoder() { PatchLength(); }
    CKSSerializableEncoder(const CKSSerializableEncoder&) = delete;
    CKSSerializableEncoder& operator=(const CKSSerializableEncoder&) = delete;

    uint32_t PatchLength();

    uint32_t m_nLength;
    uint32_t m_nLengthPos;

private:
    void Open(uint32_t headerWord);
    BOOL m_bPlaced; // the length placeholder was written
};
