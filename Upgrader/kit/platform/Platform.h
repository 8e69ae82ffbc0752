// The portable core's only door to the operating system. The win32 build
// implements it over the Windows API; the native build has a small portable
// implementation with a fixed double-byte test code page.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ksplat {

// Blocks of the process heap (frames, decoder scratch). Null on failure.
void* HeapAllocate(size_t bytes);
void HeapRelease(void* block);

// Blocks of the general allocator (kit objects' buffers). Null on failure.
void* Allocate(size_t bytes);
void Release(void* block);

// Fault injection for tests: the next `count` allocations, by HeapAllocate
// or Allocate, fail. 0 ends it.
void FailNextAllocations(uint32_t count);
namespace detail {
bool AllocationFailureDue(); // consumes one injected failure
}

// Conversions between the ANSI code page and UTF-16. Each converts exactly
// the given count (terminators are the caller's business) and returns the
// number of units or bytes written. The destination must hold the whole
// result: at most `bytes` units for AnsiToUtf16, at most 2 * `units` bytes
// for Utf16ToAnsi.
size_t AnsiToUtf16(const char* src, size_t bytes, char16_t* dst);
size_t Utf16ToAnsi(const char16_t* src, size_t units, char* dst);

// Conversions with a named code page, 0 being the ANSI code page. They
// convert exactly the given count; with a null destination they return the
// size the result needs, else the units or bytes written. 0 on failure: an
// unknown code page, or a destination smaller than the result.
size_t MultiByteToUtf16(unsigned codePage, const char* src, size_t bytes, char16_t* dst, size_t dstUnits);
size_t Utf16ToMultiByte(unsigned codePage, const char16_t* src, size_t units, char* dst, size_t dstBytes);

// True when `byte` opens a double-byte character of the ANSI code page.
bool IsLeadByte(unsigned char byte);

// Number of bytes of `text` (length `bytes`) that form whole characters and
// fit in `limit` bytes: never ends between a lead byte and its trail byte.
size_t WholeCharacterPrefix(const char* text, size_t bytes, size_t limit);

// Converts `units` UTF-16 units into `dst` (capacity `dstSize` bytes) and
// terminates it: at most dstSize - 1 bytes of whole characters. An
// allocation failure of the temporary gives the empty string. Returns the
// bytes stored before the terminator. dstSize 0 stores nothing.
size_t Utf16ToAnsiBounded(const char16_t* src, size_t units, char* dst, size_t dstSize);

// Copies the NUL-terminated `src` into `dst` (capacity `dstSize`), keeping at
// most dstSize - 1 bytes of whole characters; always terminated when
// dstSize > 0. A null `src` gives the empty string.
size_t BoundedCopy(char* dst, size_t dstSize, const char* src);

// Compares two NUL-terminated texts of the ANSI code page as the user's
// default locale orders them, case-sensitively (a plain byte comparison in
// the native build): negative, 0 when they are equal, positive. A null text
// is the empty text; a comparison the system cannot make is not equal.
int CompareLocale(const char* left, const char* right);

// Creates the folder that `path` names (backslashes separate folders; the
// native build takes them for slashes). True when the folder exists
// afterwards, also when it existed already. A null path is false.
bool CreateDirectory(const char* path);

// A recursive lock (a critical section on Windows).
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    void Enter();
    void Leave();

private:
    alignas(8) unsigned char m_storage[64];
};

// Identifies the calling thread.
uint32_t CurrentThreadId();

} // namespace ksplat
