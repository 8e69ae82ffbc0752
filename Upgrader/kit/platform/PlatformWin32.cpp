// The platform door over the Windows API.
#include "Upgrader/kit/platform/Platform.h"

#include <windows.h>
// The door's own name, not the system's character-set macro.
#undef CreateDirectory

#include <climits>

namespace ksplat {

void* HeapAllocate(size_t bytes) {
    // Injected test failures apply here as they do in Allocate.
    if (detail::AllocationFailureDue())
        return nullptr;
    return ::HeapAlloc(::GetProcessHeap(), 0, bytes);
}

void HeapRelease(void* block) {
    if (block != nullptr)
        ::HeapFree(::GetProcessHeap(), 0, block);
}

size_t AnsiToUtf16(const char* src, size_t bytes, char16_t* dst) {
    // The API takes counts as int, so larger counts give 0, as does empty input.
    if (bytes == 0 || bytes > INT_MAX)
        return 0;
    int n = ::MultiByteToWideChar(CP_ACP, 0, src, static_cast<int>(bytes), reinterpret_cast<wchar_t*>(dst),
                                  static_cast<int>(bytes));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t Utf16ToAnsi(const char16_t* src, size_t units, char* dst) {
    // Staying at or below INT_MAX / 2 units keeps the 2 * units capacity within int.
    if (units == 0 || units > INT_MAX / 2)
        return 0;
    int n = ::WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(src), static_cast<int>(units), dst,
                                  static_cast<int>(2 * units), nullptr, nullptr);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t MultiByteToUtf16(unsigned codePage, const char* src, size_t bytes, char16_t* dst, size_t dstUnits) {
    if (bytes == 0 || bytes > INT_MAX || dstUnits > INT_MAX)
        return 0;
    int n = ::MultiByteToWideChar(codePage, 0, src, static_cast<int>(bytes), reinterpret_cast<wchar_t*>(dst),
                                  dst == nullptr ? 0 : static_cast<int>(dstUnits));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t Utf16ToMultiByte(unsigned codePage, const char16_t* src, size_t units, char* dst, size_t dstBytes) {
    if (units == 0 || units > INT_MAX || dstBytes > INT_MAX)
        return 0;
    int n = ::WideCharToMultiByte(codePage, 0, reinterpret_cast<const wchar_t*>(src), static_cast<int>(units),
                                  dst, dst == nullptr ? 0 : static_cast<int>(dstBytes), nullptr, nullptr);
    return n > 0 ? static_cast<size_t>(n) : 0;
}

// IsDBCSLeadByte judges the byte against the ANSI code page.
bool IsLeadByte(unsigned char byte) { return ::IsDBCSLeadByte(byte) != FALSE; }

bool CreateDirectory(const char* path) {
    if (path == nullptr)
        return false;
    // A folder that already exists counts as success.
    return CreateDirectoryA(path, nullptr) != FALSE || GetLastError() == ERROR_ALREADY_EXISTS;
}

int CompareLocale(const char* left, const char* right) {
    const int order = ::CompareStringA(LOCALE_USER_DEFAULT, 0, left != nullptr ? left : "", -1,
                                       right != nullptr ? right : "", -1);
    // CompareStringA returns 1, 2 or 3 for less, equal or greater, so subtracting CSTR_EQUAL gives
    // -1, 0 or 1. Its failure value 0 is turned into 1, so a failed comparison is never equal.
    return order == 0 ? 1 : order - CSTR_EQUAL;
}

// The critical section lives in place inside m_storage. This check guarantees it fits the 64
// bytes.
static_assert(sizeof(CRITICAL_SECTION) <= 64, "lock storage too small");

// Each Lock initializes its critical section on construction and deletes it on destruction, so
// Enter and Leave are valid only in between.
Lock::Lock() { ::InitializeCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage)); }
Lock::~Lock() { ::DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage)); }
void Lock::Enter() { ::EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage)); }
void Lock::Leave() { ::LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_storage)); }

uint32_t CurrentThreadId() { return ::GetCurrentThreadId(); }

} // namespace ksplat
