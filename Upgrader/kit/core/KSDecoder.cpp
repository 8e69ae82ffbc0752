#include "Upgrader/kit/core/KSDecoder.h"

#include "Upgrader/kit/platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The shared empty text handed out for narrow texts that cannot be read.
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

// Wire units are taken in blocks of 8, or 4 in shorter texts; the last
// block of a text overlaps the one before it instead of ending in a unit
// loop. IV_KIT_SCALAR_TEXT builds the unit-by-unit blocks of targets
// without SSE2 (the product's) on any target, so that native tests and
// fuzzing reach them.

// True when none of the four units in `word` is 0 or above ASCII. Unit - 1
// takes its top bit exactly when the unit is 0 (a borrow out of a 0 unit
// only ever reaches units above it), and no unit of a clean word borrows.
bool AsciiWord(uint64_t word) {
    constexpr uint64_t kOnes = 0x0001000100010001u;
    constexpr uint64_t kTops = 0x8000800080008000u;
    constexpr uint64_t kAboveAscii = 0xFF80FF80FF80FF80u;
    return ((word & kAboveAscii) | ((word - kOnes) & kTops)) == 0;
}

template <size_t N> bool AsciiBlock(const uint8_t* units) {
    static_assert(N == 4 || N == 8);
    uint64_t words[N / 4];
    std::memcpy(words, units, sizeof words);
    if constexpr (N == 8)
        return AsciiWord(words[0]) && AsciiWord(words[1]);
    else
        return AsciiWord(words[0]);
}

bool AsciiUnit(const uint8_t* unit) {
    uint16_t value;
    std::memcpy(&value, unit, 2);
    return static_cast<uint16_t>(value - 1) < 0x7F;
}

// The first of `count` wire units that is 0 or not ASCII; count when there
// is none.
uint32_t AsciiPrefix(const uint8_t* units, uint32_t count) {
    uint32_t i = 0;
    if (count >= 8) {
        while (i + 8 < count && AsciiBlock<8>(units + 2 * i))
            i += 8;
        if (i + 8 >= count && AsciiBlock<8>(units + 2 * (count - 8)))
            return count;
    } else if (count >= 4 && AsciiBlock<4>(units) && AsciiBlock<4>(units + 2 * (count - 4))) {
        return count;
    }
    while (i < count && AsciiUnit(units + 2 * i))
        ++i;
    return i;
}

// N ASCII wire units as bytes.
template <size_t N> void NarrowBlock(const uint8_t* units, char* out) {
#if defined(__SSE2__) && !defined(IV_KIT_SCALAR_TEXT)
    // Through local blocks, which the compiler narrows with vector
    // instructions.
    uint16_t block[N];
    std::memcpy(block, units, sizeof block);
    char bytes[N];
    for (size_t k = 0; k < N; ++k)
        bytes[k] = static_cast<char>(block[k]);
    std::memcpy(out, bytes, sizeof bytes);
#else
    // Without vector registers local blocks would only add stores and
    // reloads (which stall): unit by unit, unrolled.
    [&]<size_t... K>(std::index_sequence<K...>) {
        ((out[K] = static_cast<char>(units[2 * K])), ...);
    }
    (std::make_index_sequence<N>());
#endif
}

void Narrow(const uint8_t* units, uint32_t count, char* out) {
    if (count >= 8) {
        for (uint32_t i = 0; i + 8 < count; i += 8)
            NarrowBlock<8>(units + 2 * i, out + i);
        NarrowBlock<8>(units + 2 * (count - 8), out + count - 8);
    } else if (count >= 4) {
        NarrowBlock<4>(units, out);
        NarrowBlock<4>(units + 2 * (count - 4), out + count - 4);
    } else {
        for (uint32_t i = 0; i < count; ++i)
            out[i] = static_cast<char>(units[2 * i]);
    }
}

} // namespace

void CKSSimpleStreamDecoder::ReleaseScratch() {
    ksplat::HeapRelease(m_pwszScratch);
    ksplat::HeapRelease(m_pszScratch);
    m_pwszScratch = nullptr;
    m_pszScratch = nullptr;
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

const char16_t* CKSSimpleStreamDecoder::ToScratch(const uint8_t* units, uint32_t count) {
    if (count == 0)
        return kKSEmptyWide;
    // Short texts go to the decoder's own small buffer, longer ones to the
    // heap scratch, which is reused while it is large enough. The text handed
    // out before is no longer valid either way.
    char16_t* scratch = m_wszShort;
    if (count >= sizeof m_wszShort / sizeof m_wszShort[0]) {
        if (count == UINT32_MAX || !Grow(m_pwszScratch, m_nWideUnits, count + 1))
            return m_pwszFailed;
        scratch = m_pwszScratch;
    }
    std::memcpy(scratch, units, 2 * static_cast<size_t>(count));
    scratch[count] = 0;
    return scratch;
}

const char16_t* CKSSimpleStreamDecoder::ReadWideString() {
    const uint8_t* units;
    uint32_t count;
    if (!Readable() || !TakeUnits(units, count))
        return m_pwszFailed;
    return ToScratch(units, count);
}

char* CKSSimpleStreamDecoder::ReadAnsiStringInto(char* buffer, uint32_t bytes) {
    const uint8_t* units;
    uint32_t count;
    const char16_t* wide = m_pwszFailed;
    if (Readable() && TakeUnits(units, count)) {
        if (buffer == nullptr || bytes == 0)
            return buffer;
        // ASCII is the same in every ANSI code page: narrowed straight from
        // the wire. A unit 0 ends the text.
        uint32_t limit = count < bytes - 1 ? count : bytes - 1;
        uint32_t n = AsciiPrefix(units, limit);
        if (n == limit || (units[2 * n] == 0 && units[2 * n + 1] == 0)) {
            Narrow(units, n, buffer);
            buffer[n] = '\0';
            return buffer;
        }
        wide = ToScratch(units, count);
    }
    if (wide == nullptr)
        return nullptr;
    if (buffer == nullptr || bytes == 0)
        return buffer;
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

char16_t* CKSSerializableDecoder::ReadWideStringInto(char16_t* buffer, uint32_t units) {
    if (!Readable()) {
        if (buffer != nullptr && units != 0)
            buffer[0] = 0;
        return buffer;
    }
    return CKSSimpleStreamDecoder::ReadWideStringInto(buffer, units);
}
