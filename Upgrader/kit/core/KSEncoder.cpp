#include "Upgrader/kit/core/KSEncoder.h"

#include "Upgrader/kit/platform/Platform.h"

#include <cstring>

BOOL CKSSimpleStreamEncoder::WriteCount(uint32_t n) {
    if (m_pStream == nullptr || !m_pStream->IsValid())
        return 0;
    if (n < 0x40)
        return WriteByte(static_cast<uint8_t>(n << 2 | KS_COUNT_1BYTE));
    if (n < 0x4000)
        return WriteWord(static_cast<uint16_t>(n << 2 | KS_COUNT_2BYTE));
    if (n < 0x40000000)
        return WriteDword(n << 2 | KS_COUNT_4BYTE);
    uint8_t* at = Reserve(5);
    if (at == nullptr)
        return 0;
    at[0] = KS_COUNT_5BYTE;
    std::memcpy(at + 1, &n, 4);
    return 1;
}

BOOL CKSSimpleStreamEncoder::WriteBytes(const void* p, uint32_t n) {
    if (p == nullptr || !WriteCount(n))
        return 0;
    if (n == 0)
        return 1;
    uint8_t* at = Reserve(n);
    if (at == nullptr)
        return 0;
    std::memcpy(at, p, n);
    return 1;
}

BOOL CKSSimpleStreamEncoder::WriteUnits(const char16_t* units, uint32_t count) {
    if (count > UINT32_MAX / 2) {
        if (m_pStream != nullptr)
            m_pStream->Fail();
        return 0;
    }
    if (!WriteCount(count))
        return 0;
    if (count == 0)
        return 1;
    uint8_t* at = Reserve(2 * count);
    if (at == nullptr)
        return 0;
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
    size_t bytes = 0;
    bool ascii = true;
    if (s != nullptr)
        for (; s[bytes] != 0; ++bytes)
            ascii = ascii && static_cast<unsigned char>(s[bytes]) < 0x80;
    if (bytes == 0)
        return WriteUnits(nullptr, 0);
    // ASCII is the same in every ANSI code page: widened straight into the
    // stream.
    if (ascii && bytes <= UINT32_MAX / 2) {
        if (!WriteCount(static_cast<uint32_t>(bytes)))
            return 0;
        uint8_t* at = Reserve(static_cast<uint32_t>(2 * bytes));
        if (at == nullptr)
            return 0;
        for (size_t i = 0; i < bytes; ++i) {
            at[2 * i] = static_cast<uint8_t>(s[i]);
            at[2 * i + 1] = 0;
        }
        return 1;
    }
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

CKSSerializableEncoder::CKSSerializableEncoder(CKSSimpleStream* stream, uint32_t headerWord)
    : CKSSimpleStreamEncoder(stream), m_nLength(0), m_nLengthPos(0), m_bPlaced(0) {
    Open(headerWord);
}

void CKSSerializableEncoder::Open(uint32_t headerWord) {
    // The header write may start a fresh frame, so the length word's place is
    // known only after it.
    if (!WriteDword(headerWord))
        return;
    m_nLengthPos = m_pStream->m_nPosition;
    m_bPlaced = WriteDword(0);
}

uint32_t CKSSerializableEncoder::PatchLength() {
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
