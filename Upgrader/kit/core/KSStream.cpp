#include "Upgrader/kit/core/KSStream.h"

#include "Upgrader/kit/platform/Platform.h"

#include <cstring>

namespace {

void StoreDword(uint8_t* at, uint32_t value) {
    std::memcpy(at, &value, 4);
}

uint32_t LoadDword(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

// The block size for `need` bytes: the next multiple of KS_STREAM_BLOCK above
// it. 0 when that does not fit in 32 bits.
uint32_t BlockSizeFor(uint32_t need) {
    if (need > UINT32_MAX - KS_STREAM_BLOCK)
        return 0;
    return (need & ~(KS_STREAM_BLOCK - 1)) + KS_STREAM_BLOCK;
}

} // namespace

void KSCopyBlock(void* to, const void* from, size_t bytes) {
    std::memcpy(to, from, bytes);
}

CKSSimpleStream::CKSSimpleStream()
    : m_pBuffer(nullptr), m_bAttached(0), m_nLength(0), m_nCapacity(0), m_nPosition(0), m_bValid(0),
      m_bFailed(0), m_nRecordEnd(0), m_nReadBudget(UINT64_MAX), m_bOverBudget(0) {
    EnsureCapacity(KS_STREAM_INITIAL);
}

CKSSimpleStream::~CKSSimpleStream() {
    Drop();
}

void CKSSimpleStream::Drop() {
    if (m_pBuffer != nullptr && !m_bAttached)
        ksplat::HeapRelease(m_pBuffer);
    m_pBuffer = nullptr;
    m_bAttached = 0;
    m_nLength = 0;
    m_nCapacity = 0;
    m_nPosition = 0;
    m_bValid = 0;
    m_nRecordEnd = 0;
    m_nReadBudget = UINT64_MAX;
    m_bOverBudget = 0;
}

void CKSSimpleStream::Release() {
    Drop();
    m_bFailed = 0;
}

void CKSSimpleStream::Fail() {
    Drop();
    m_bFailed = 1;
}

BOOL CKSSimpleStream::Start(uint32_t n) {
    // Room for the head, the first n bytes and the trailer.
    uint32_t size = n <= UINT32_MAX - KS_FRAME_OVERHEAD ? BlockSizeFor(n + KS_FRAME_OVERHEAD) : 0;
    uint8_t* block = size != 0 ? static_cast<uint8_t*>(ksplat::HeapAllocate(size)) : nullptr;
    if (block == nullptr) {
        Fail();
        return 0;
    }
    m_pBuffer = block;
    m_nCapacity = size;
    m_nLength = 0;
    StoreDword(block, KS_FRAME_MAGIC);
    m_nPosition = KS_FRAME_HEAD_SIZE;
    m_bValid = 1;
    return 1;
}

BOOL CKSSimpleStream::EnsureCapacity(uint32_t n) {
    if (m_bFailed)
        return 0;
    // Writes only ever append to a frame of our own: a borrowed frame, a
    // frame being read (position inside the payload) or an empty stream is
    // replaced by a fresh one.
    if (m_bAttached || !m_bValid || m_pBuffer == nullptr || m_nPosition != FrameEnd())
        Drop();
    if (m_pBuffer == nullptr)
        return Start(n);

    // The capacity of a frame being written is at least 4 above the position.
    if (n <= m_nCapacity - 4 - m_nPosition)
        return 1;
    uint32_t size = n <= UINT32_MAX - 4 - m_nPosition ? BlockSizeFor(m_nPosition + n + 4) : 0;
    uint8_t* block = size != 0 ? static_cast<uint8_t*>(ksplat::HeapAllocate(size)) : nullptr;
    if (block == nullptr) {
        Fail();
        return 0;
    }
    std::memcpy(block, m_pBuffer, m_nPosition);
    ksplat::HeapRelease(m_pBuffer);
    m_pBuffer = block;
    m_nCapacity = size;
    return 1;
}

void CKSSimpleStream::Rewind() {
    m_nPosition = KS_FRAME_HEAD_SIZE;
}

uint8_t* CKSSimpleStream::FinishFrame() {
    if (!m_bValid || m_pBuffer == nullptr)
        return nullptr;
    // A borrowed frame was checked when it was attached and is never written.
    if (!m_bAttached) {
        StoreDword(m_pBuffer, KS_FRAME_MAGIC);
        StoreDword(m_pBuffer + 4, m_nLength);
        StoreDword(m_pBuffer + FrameEnd(), KS_FRAME_TRAILER);
    }
    return m_pBuffer;
}

BOOL CKSSimpleStream::Attach(const uint8_t* buffer, uint32_t size, BOOL keep) {
    if (buffer == nullptr)
        return 0;
    Release();
    if (size < KS_FRAME_OVERHEAD || LoadDword(buffer) != KS_FRAME_MAGIC)
        return 0;
    uint32_t length = LoadDword(buffer + 4);
    if (length > size - KS_FRAME_OVERHEAD ||
        LoadDword(buffer + KS_FRAME_HEAD_SIZE + length) != KS_FRAME_TRAILER)
        return 0;
    if (keep) {
        // Read in place; every write path drops a borrowed buffer first.
        m_pBuffer = const_cast<uint8_t*>(buffer);
        m_bAttached = 1;
    } else {
        uint8_t* copy = static_cast<uint8_t*>(ksplat::HeapAllocate(length + KS_FRAME_OVERHEAD));
        if (copy == nullptr)
            return 0;
        std::memcpy(copy, buffer, length + KS_FRAME_OVERHEAD);
        m_pBuffer = copy;
        m_nCapacity = length + KS_FRAME_OVERHEAD;
    }
    m_nLength = length;
    m_nPosition = KS_FRAME_HEAD_SIZE;
    m_bValid = 1;
    m_nReadBudget = KSReadBudget(length);
    return 1;
}
