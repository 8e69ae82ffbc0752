// The platform door of the native build.
//
// Its code page is a fixed double-byte test code page, so that the native
// tests meet double-byte characters the way a Korean or Japanese Windows
// system does: bytes 00-7F are ASCII; a lead byte 81-FE and a trail byte
// 41-FE form one character, numbered from U+0080 upwards (190 trail bytes a
// lead byte, 23940 characters: U+0080 to U+5E03). Anything else converts to
// '?'.
#include "Upgrader/kit/platform/Platform.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <functional>

namespace ksplat {

namespace {
constexpr unsigned kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr unsigned kTrailFirst = 0x41, kTrailLast = 0xFE;
constexpr unsigned kTrailCount = kTrailLast - kTrailFirst + 1;
constexpr unsigned kDoubleCount = (kLeadLast - kLeadFirst + 1) * kTrailCount;
} // namespace

void* HeapAllocate(size_t bytes) {
    if (detail::AllocationFailureDue())
        return nullptr;
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void HeapRelease(void* block) { std::free(block); }

bool IsLeadByte(unsigned char byte) { return byte >= kLeadFirst && byte <= kLeadLast; }

size_t AnsiToUtf16(const char* src, size_t bytes, char16_t* dst) {
    size_t out = 0;
    for (size_t i = 0; i < bytes; ++i) {
        unsigned char b = static_cast<unsigned char>(src[i]);
        if (b < 0x80) {
            dst[out++] = b;
        } else if (IsLeadByte(b) && i + 1 < bytes && static_cast<unsigned char>(src[i + 1]) >= kTrailFirst &&
                   static_cast<unsigned char>(src[i + 1]) <= kTrailLast) {
            unsigned t = static_cast<unsigned char>(src[++i]);
            dst[out++] = static_cast<char16_t>(0x80 + (b - kLeadFirst) * kTrailCount + (t - kTrailFirst));
        } else {
            dst[out++] = u'?';
        }
    }
    return out;
}

size_t Utf16ToAnsi(const char16_t* src, size_t units, char* dst) {
    size_t out = 0;
    for (size_t i = 0; i < units; ++i) {
        unsigned u = src[i];
        if (u < 0x80) {
            dst[out++] = static_cast<char>(u);
        } else if (u - 0x80 < kDoubleCount) {
            unsigned index = u - 0x80;
            dst[out++] = static_cast<char>(kLeadFirst + index / kTrailCount);
            dst[out++] = static_cast<char>(kTrailFirst + index % kTrailCount);
        } else {
            dst[out++] = '?';
        }
    }
    return out;
}

// The native build knows one code page, its ANSI one (0).
size_t MultiByteToUtf16(unsigned codePage, const char* src, size_t bytes, char16_t* dst, size_t dstUnits) {
    if (codePage != 0 || bytes == 0)
        return 0;
    size_t needed = 0;
    for (size_t i = 0; i < bytes; ++i, ++needed) {
        if (IsLeadByte(static_cast<unsigned char>(src[i])) && i + 1 < bytes &&
            static_cast<unsigned char>(src[i + 1]) >= kTrailFirst &&
            static_cast<unsigned char>(src[i + 1]) <= kTrailLast)
            ++i;
    }
    if (dst == nullptr)
        return needed;
    return dstUnits < needed ? 0 : AnsiToUtf16(src, bytes, dst);
}

size_t Utf16ToMultiByte(unsigned codePage, const char16_t* src, size_t units, char* dst, size_t dstBytes) {
    if (codePage != 0 || units == 0)
        return 0;
    size_t needed = 0;
    for (size_t i = 0; i < units; ++i)
        needed += (src[i] >= 0x80 && src[i] - 0x80u < kDoubleCount) ? 2 : 1;
    if (dst == nullptr)
        return needed;
    return dstBytes < needed ? 0 : Utf16ToAnsi(src, units, dst);
}

bool CreateDirectory(const char* path) {
    if (path == nullptr)
        return false;
    std::string native(path);
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return mkdir(native.c_str(), 0777) == 0 || errno == EEXIST;
}

int CompareLocale(const char* left, const char* right) {
    const int order = std::strcmp(left != nullptr ? left : "", right != nullptr ? right : "");
    return (order > 0) - (order < 0);
}

static_assert(sizeof(std::recursive_mutex) <= 64, "lock storage too small");

Lock::Lock() { new (m_storage) std::recursive_mutex(); }
Lock::~Lock() { reinterpret_cast<std::recursive_mutex*>(m_storage)->~recursive_mutex(); }
void Lock::Enter() { reinterpret_cast<std::recursive_mutex*>(m_storage)->lock(); }
void Lock::Leave() { reinterpret_cast<std::recursive_mutex*>(m_storage)->unlock(); }

uint32_t CurrentThreadId() {
    return static_cast<uint32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

} // namespace ksplat
