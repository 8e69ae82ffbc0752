#include "Upgrader/kit/core/KSEncoder.h"

#include "Upgrader/kit/platform/Platform.h"

#include <cstring>

namespace {

uint32_t CountSize(uint32_t n) {
    return n < 0x40 ? 1 : n < 0x4000 ? 2 : n < 0x40000000 ? 4 : 5;
}

void StoreCount(uint8_t*& at, uint32_t n) {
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

template <class T> T Load(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Texts are taken in blocks of 8 bytes (4 for shorter texts); the last block
// of a text overlaps the one before it instead of ending in a byte loop.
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

// N ASCII bytes as UTF-16 units, a block the compiler widens with vector
// instructions.
template <size_t N> void WidenBlock(const char* s, uint8_t* at) {
    uint16_t units[N];
    for (size_t k = 0; k < N; ++k)
        units[k] = static_cast<unsigned char>(s[k]);
    std::memcpy(at, units, sizeof units);
}

void Widen(const char* s, size_t count, uint8_t* at) {
    if (count >= 8) {
        for (size_t i = 0; i + 8 < count; i += 8)
            WidenBlock<8>(s + i, at + 2 * i);
        WidenBlock<8>(s + count - 8, at + 2 * (count - 8));
    } else if (count >= 4) {
        WidenBlock<4>(s, at);
        WidenBlock<4>(s + count - 4, at + 2 * (count - 4));
    } else {
        for (size_t i = 0; i < count; ++i)
            WidenBlock<1>(s + i, at + 2 * i);
    }
}

} // namespace

uint8_t* CKSSimpleStreamEncoder::ReserveCounted(uint32_t count, uint64_t bytes) {
    if (m_pStream == nullptr || !m_pStream->IsValid())
        return nullptr;
    uint64_t total = CountSize(count) + bytes;
    if (total > UINT32_MAX) {
        m_pStream->Fail();
        return nullptr;
    }
    uint8_t* at = Reserve(static_cast<uint32_t>(total));
    if (at != nullptr)
        StoreCount(at, count);
    return at;
}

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
    // stream, behind its count.
    if (bytes > UINT32_MAX / 2 || !IsAscii(s, bytes))
        return WriteConverted(s, bytes);
    uint8_t* at = ReserveCounted(static_cast<uint32_t>(bytes), 2 * static_cast<uint64_t>(bytes));
    if (at == nullptr)
        return 0;
    Widen(s, bytes, at);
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
