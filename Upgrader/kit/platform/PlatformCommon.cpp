// Parts of the platform door that are the same in both builds.
#include "Upgrader/kit/platform/Platform.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace ksplat {

namespace {
// Count of allocations still to fail. HeapAllocate and Allocate in either build share it, and any
// thread may consume it, so it is atomic.
std::atomic<uint32_t> g_allocationFailures{0};
} // namespace

void FailNextAllocations(uint32_t count) { g_allocationFailures.store(count); }

bool detail::AllocationFailureDue() {
    // One unit is taken only when the swap of left for left - 1 succeeds. A failed swap reloads
    // left with the current count, so two threads racing for the last injected failure get true
    // only once between them.
    uint32_t left = g_allocationFailures.load(std::memory_order_relaxed);
    while (left != 0 && !g_allocationFailures.compare_exchange_weak(left, left - 1))
        ;
    return left != 0;
}

void* Allocate(size_t bytes) {
    if (detail::AllocationFailureDue())
        return nullptr;
    // A 0-byte request still gets a 1-byte block, so null keeps meaning failure.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void Release(void* block) { std::free(block); }

size_t WholeCharacterPrefix(const char* text, size_t bytes, size_t limit) {
    size_t i = 0;
    while (i < bytes && i < limit) {
        // A lead byte that is the text's last byte counts as one byte. Example: "A", lead, trail
        // with limit 2: "A" takes 1, the pair needs 2 but 1 is left, so 1 is returned.
        size_t width = (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < bytes) ? 2 : 1;
        if (width > limit - i)
            break;
        i += width;
    }
    return i;
}

size_t Utf16ToAnsiBounded(const char16_t* src, size_t units, char* dst, size_t dstSize) {
    if (dstSize == 0)
        return 0;
    dst[0] = '\0';
    if (src == nullptr || units == 0)
        return 0;
    // Keeps 2 * units + 1 below, and the heap request, from overflowing size_t.
    if (units > (SIZE_MAX - 1) / 2)
        return 0;
    // Short texts convert on the stack.
    char local[512];
    // A UTF-16 to ANSI conversion writes at most 2 bytes a unit. Example: 255 units need at most
    // 511 bytes and use the stack; 256 units need 513 and go to the heap.
    char* wide = 2 * units + 1 <= sizeof local ? local : static_cast<char*>(HeapAllocate(2 * units + 1));
    // dst already holds the empty string here, which is the promised result of a failed
    // allocation.
    if (wide == nullptr)
        return 0;
    size_t bytes = Utf16ToAnsi(src, units, wide);
    size_t keep = WholeCharacterPrefix(wide, bytes, dstSize - 1);
    std::memcpy(dst, wide, keep);
    dst[keep] = '\0';
    if (wide != local)
        HeapRelease(wide);
    return keep;
}

size_t BoundedCopy(char* dst, size_t dstSize, const char* src) {
    if (dstSize == 0)
        return 0;
    if (src == nullptr) {
        dst[0] = '\0';
        return 0;
    }
    // Measuring up to dstSize bytes, one more than can be kept, lets the prefix see a lead byte
    // whose trail would lie past the limit and drop it rather than keep a lone lead byte.
    size_t length = strnlen(src, dstSize);
    size_t keep = WholeCharacterPrefix(src, length, dstSize - 1);
    // memmove tolerates dst and src overlapping.
    std::memmove(dst, src, keep);
    dst[keep] = '\0';
    return keep;
}

} // namespace ksplat
