#include "Upgrader/kit/core/KSDecoder.h"

#include "Upgrader/kit/platform/Platform.h"

#include <algorithm>
#include <cstring>

namespace {

// The shared empty texts handed out for empty and failed strings.
const char16_t kEmptyWide[1] = {0};
const char kEmptyNarrow[1] = {0};

uint32_t UnitsBeforeTerminator(const char16_t* s) {
    uint32_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

// Makes `scratch` hold at least `bytes` bytes, keeping a larger block. False
// when the block cannot be had (the old one is then gone).
template <class T> bool Grow(T*& scratch, uint32_t& capacity, uint32_t count) {
    if (scratch != nullptr && capacity >= count)
        return true;
    ksplat::HeapRelease(scratch);
    capacity = 0;
    scratch = static_cast<T*>(ksplat::HeapAllocate(static_cast<size_t>(count) * sizeof(T)));
    if (scratch == nullptr)
        return false;
    capacity = count;
    return true;
}

} // namespace

CKSSimpleStreamDecoder::CKSSimpleStreamDecoder(CKSSimpleStream* stream)
    : m_pStream(stream), m_pwszScratch(nullptr), m_pszScratch(nullptr), m_nEnd(UINT32_MAX), m_nWideUnits(0),
      m_nNarrowBytes(0) {}

CKSSimpleStreamDecoder::~CKSSimpleStreamDecoder() {
    ksplat::HeapRelease(m_pwszScratch);
    ksplat::HeapRelease(m_pszScratch);
}

bool CKSSimpleStreamDecoder::TakeCount(uint32_t& count) {
    count = 0;
    if (!Readable())
        return false;
    uint32_t limit = Limit();
    uint32_t& position = m_pStream->m_nPosition;
    if (position >= limit)
        return false;
    const uint8_t* at = m_pStream->m_pBuffer + position;
    uint32_t left = limit - position;
    uint32_t value = 0;
    switch (at[0] & 3) {
    case KS_COUNT_1BYTE:
        count = at[0] >> 2;
        position += 1;
        return true;
    case KS_COUNT_2BYTE:
        if (left < 2)
            return false;
        std::memcpy(&value, at, 2);
        count = value >> 2;
        position += 2;
        return true;
    case KS_COUNT_4BYTE:
        if (left < 4)
            return false;
        std::memcpy(&value, at, 4);
        count = value >> 2;
        position += 4;
        return true;
    default:
        if (left < 5)
            return false;
        std::memcpy(&count, at + 1, 4);
        position += 5;
        return true;
    }
}

bool CKSSimpleStreamDecoder::TakeUnits(const uint8_t*& units, uint32_t& count) {
    units = nullptr;
    TakeCount(count); // a count that cannot be read is 0
    if (count == 0)
        return true;
    units = count <= UINT32_MAX / 2 ? Take(2 * count) : nullptr;
    return units != nullptr;
}

uint32_t CKSSimpleStreamDecoder::ReadCount() {
    uint32_t count;
    TakeCount(count);
    return count;
}

uint32_t CKSSimpleStreamDecoder::ReadBytes(void* buffer, uint32_t bytes) {
    uint32_t count;
    if (!TakeCount(count) || count == 0)
        return 0;
    const uint8_t* at = Take(count);
    if (at == nullptr)
        return 0;
    uint32_t copied = buffer != nullptr ? std::min(count, bytes) : 0;
    if (copied != 0)
        std::memcpy(buffer, at, copied);
    return copied;
}

char16_t* CKSSimpleStreamDecoder::ReadWideStringInto(char16_t* buffer, uint32_t units) {
    if (!Readable())
        return buffer;
    const uint8_t* text;
    uint32_t count;
    if (!TakeUnits(text, count) || buffer == nullptr || units == 0)
        return buffer;
    uint32_t copied = std::min(count, units - 1);
    if (copied != 0)
        std::memcpy(buffer, text, 2 * static_cast<size_t>(copied));
    buffer[copied] = 0;
    return buffer;
}

const char16_t* CKSSimpleStreamDecoder::WideString(const char16_t* empty) {
    if (!Readable())
        return empty;
    const uint8_t* text;
    uint32_t count;
    if (!TakeUnits(text, count))
        return empty;
    if (count == 0)
        return kEmptyWide;
    // Short texts go to the decoder's own small buffer, longer ones to the
    // heap scratch, which is reused while it is large enough. The text handed
    // out before is no longer valid either way.
    char16_t* scratch = m_wszShort;
    if (count >= sizeof m_wszShort / sizeof m_wszShort[0]) {
        if (count == UINT32_MAX || !Grow(m_pwszScratch, m_nWideUnits, count + 1))
            return empty;
        scratch = m_pwszScratch;
    }
    std::memcpy(scratch, text, 2 * static_cast<size_t>(count));
    scratch[count] = 0;
    return scratch;
}

const char16_t* CKSSimpleStreamDecoder::ReadWideString() {
    return WideString(nullptr);
}

char* CKSSimpleStreamDecoder::ReadAnsiStringInto(char* buffer, uint32_t bytes) {
    const char16_t* wide = ReadWideString();
    if (wide == nullptr)
        return nullptr;
    if (buffer == nullptr || bytes == 0)
        return buffer;
    // ASCII is the same in every ANSI code page: narrowed straight in.
    uint32_t n = 0;
    while (n < bytes - 1 && wide[n] != 0 && wide[n] < 0x80) {
        buffer[n] = static_cast<char>(wide[n]);
        ++n;
    }
    if (n == bytes - 1 || wide[n] == 0)
        buffer[n] = '\0';
    else
        ksplat::Utf16ToAnsiBounded(wide, UnitsBeforeTerminator(wide), buffer, bytes);
    return buffer;
}

const char* CKSSimpleStreamDecoder::ReadAnsiString() {
    const char16_t* wide = ReadWideString();
    if (wide == nullptr)
        return nullptr;
    uint32_t units = UnitsBeforeTerminator(wide);
    if (units > (UINT32_MAX - 2) / 2 || !Grow(m_pszScratch, m_nNarrowBytes, 2 * units + 2))
        return kEmptyNarrow;
    size_t bytes = ksplat::Utf16ToAnsi(wide, units, m_pszScratch);
    m_pszScratch[bytes] = '\0';
    return m_pszScratch;
}

char* CKSSimpleStreamDecoder::ReadStringInto(char* buffer, uint32_t bytes) {
    return ReadAnsiStringInto(buffer, bytes);
}

const char* CKSSimpleStreamDecoder::ReadString() {
    return ReadAnsiString();
}

CKSSerializableDecoder::CKSSerializableDecoder(CKSSimpleStream* stream, uint16_t tag)
    : CKSSimpleStreamDecoder(stream), m_nLength(0), m_bOk(0), m_byFormat(0), m_nStart(0), m_nOuterEnd(0) {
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
        std::memcpy(&header, head, 4);
        std::memcpy(&m_nLength, head + 4, 4);
        m_nStart = stream->m_nPosition;
    }
    if (head == nullptr || (header >> 16) != tag) {
        // Not this object's record: nothing is consumed, and nothing can be
        // read through this scope.
        stream->m_nPosition = opening;
        m_nEnd = opening;
        return;
    }
    m_byFormat = static_cast<uint8_t>(header);
    m_bOk = 1;
    uint32_t end = m_nLength <= UINT32_MAX - m_nStart ? m_nStart + m_nLength : UINT32_MAX;
    m_nEnd = std::min(end, Limit());
    stream->m_nRecordEnd = m_nEnd;
}

CKSSerializableDecoder::~CKSSerializableDecoder() {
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

char16_t* CKSSerializableDecoder::ReadWideStringInto(char16_t* buffer, uint32_t units) {
    if (!Readable()) {
        if (buffer != nullptr && units != 0)
            buffer[0] = 0;
        return buffer;
    }
    return CKSSimpleStreamDecoder::ReadWideStringInto(buffer, units);
}

const char16_t* CKSSerializableDecoder::ReadWideString() {
    return WideString(kEmptyWide);
}
