#include "Upgrader/kit/core/KSEncoder.h"

#include "Upgrader/kit/platform/Platform.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace {

template <class T> T Load(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Texts are taken in blocks of 8 bytes (4 for shorter texts); the last block
// of a text overlaps the one before it instead of ending in a byte loop.
// IV_KIT_SCALAR_TEXT builds the unit-by-unit blocks of targets without SSE2
// (the product's) on any target, so that native tests and fuzzing reach them.

// N bytes of text as UTF-16 units. Returns the bytes or-ed together, for
// the ASCII test.
template <size_t N> uint64_t WidenBlock(const char* s, uint8_t* at) {
    using Word = std::conditional_t<N == 8, uint64_t, std::conditional_t<N == 4, uint32_t, uint8_t>>;
#if defined(__SSE2__) && !defined(IV_KIT_SCALAR_TEXT)
    // Through a local block, which the compiler widens with vector
    // instructions.
    uint16_t units[N];
    for (size_t k = 0; k < N; ++k)
        units[k] = static_cast<unsigned char>(s[k]);
    std::memcpy(at, units, sizeof units);
#else
    // Without vector registers a local block would only add stores and
    // reloads (which stall): unit by unit, unrolled.
    [&]<size_t... K>(std::index_sequence<K...>) {
        ((void)KSStore(at, static_cast<uint16_t>(static_cast<unsigned char>(s[K]))), ...);
    }
    (std::make_index_sequence<N>());
#endif
    return Load<Word>(s);
}

// The text as UTF-16 units at `at`; true when it is ASCII, which alone
// widens to the right units.
bool WidenAscii(const char* s, size_t count, uint8_t* at) {
    uint64_t any = 0;
    if (count >= 8) {
        for (size_t i = 0; i + 8 < count; i += 8)
            any |= WidenBlock<8>(s + i, at + 2 * i);
        any |= WidenBlock<8>(s + count - 8, at + 2 * (count - 8));
    } else if (count >= 4) {
        any = WidenBlock<4>(s, at) | WidenBlock<4>(s + count - 4, at + 2 * (count - 4));
    } else {
        for (size_t i = 0; i < count; ++i)
            any |= WidenBlock<1>(s + i, at + 2 * i);
    }
    return (any & 0x8080808080808080u) == 0;
}

bool IsAscii(const char* s, size_t bytes) {
    uint64_t any = 0;
    if (bytes >= 8) {
        for (size_t i = 0; i + 8 < bytes; i += 8)
            any |= Load<uint64_t>(s + i);
        any |= Load<uint64_t>(s + bytes - 8);
    } else if (bytes >= 4) {
        any = Load<uint32_t>(s) | Load<uint32_t>(s + bytes - 4);
    } else {
        for (size_t i = 0; i < bytes; ++i)
            any |= static_cast<unsigned char>(s[i]);
    }
    return (any & 0x8080808080808080u) == 0;
}

} // namespace

BOOL CKSSimpleStreamEncoder::WriteCount(uint32_t n) {
    return ReserveCounted(n, 0) != nullptr;
}

BOOL CKSSimpleStreamEncoder::WriteBytes(const void* p, uint32_t n) {
    if (p == nullptr)
        return 0;
    uint8_t* at = ReserveCounted(n, n);
    if (at == nullptr)
        return 0;
    if (n != 0)
        std::memcpy(at, p, n);
    return 1;
}

BOOL CKSSimpleStreamEncoder::WriteUnits(const char16_t* units, uint32_t count) {
    if (count > UINT32_MAX / 2) {
        if (m_pStream != nullptr)
            m_pStream->Fail();
        return 0;
    }
    uint8_t* at = ReserveCounted(count, 2 * static_cast<uint64_t>(count));
    if (at == nullptr)
        return 0;
    if (count != 0)
        std::memcpy(at, units, 2 * static_cast<size_t>(count));
    return 1;
}

BOOL CKSSimpleStreamEncoder::WriteWideString(const char16_t* s) {
    size_t count = 0;
    if (s != nullptr)
        while (s[count] != 0)
            ++count;
    if (count > UINT32_MAX) {
        if (m_pStream != nullptr)
            m_pStream->Fail();
        return 0;
    }
    return WriteUnits(s, static_cast<uint32_t>(count));
}

BOOL CKSSimpleStreamEncoder::WriteString(const char* s) {
    size_t bytes = s != nullptr ? std::strlen(s) : 0;
    if (bytes == 0)
        return WriteUnits(nullptr, 0);
    // ASCII is the same in every ANSI code page: widened straight into the
    // stream, behind its count. Where the block has room the text is
    // widened and tested in one pass, and committed only when it is ASCII.
    CKSSimpleStream* stream = m_pStream;
    uint64_t total = KSCountSize(static_cast<uint32_t>(bytes)) + 2 * static_cast<uint64_t>(bytes);
    if (bytes <= UINT32_MAX / 2 && total <= UINT32_MAX && stream != nullptr &&
        stream->HasRoom(static_cast<uint32_t>(total))) {
        uint8_t* at = stream->m_pBuffer + stream->m_nPosition;
        KSStoreCount(at, static_cast<uint32_t>(bytes));
        if (!WidenAscii(s, bytes, at))
            return WriteConverted(s, bytes);
        stream->m_nPosition += static_cast<uint32_t>(total);
        stream->m_nLength += static_cast<uint32_t>(total);
        return 1;
    }
    if (bytes > UINT32_MAX / 2 || !IsAscii(s, bytes))
        return WriteConverted(s, bytes);
    uint8_t* at = ReserveCounted(static_cast<uint32_t>(bytes), 2 * static_cast<uint64_t>(bytes));
    if (at == nullptr)
        return 0;
    WidenAscii(s, bytes, at);
    return 1;
}

BOOL CKSSimpleStreamEncoder::WriteConverted(const char* s, size_t bytes) {
    // Short texts convert on the stack; a long one takes a heap block, and a
    // block that cannot be had fails the stream like any other allocation.
    char16_t local[256];
    char16_t* units = local;
    if (bytes > sizeof local / sizeof local[0]) {
        void* block = bytes <= UINT32_MAX / 2 ? ksplat::HeapAllocate(bytes * sizeof(char16_t)) : nullptr;
        if (block == nullptr) {
            if (m_pStream != nullptr)
                m_pStream->Fail();
            return 0;
        }
        units = static_cast<char16_t*>(block);
    }
    size_t count = ksplat::AnsiToUtf16(s, bytes, units);
    BOOL written = WriteUnits(units, static_cast<uint32_t>(count));
    if (units != local)
        ksplat::HeapRelease(units);
    return written;
}
