/*
 * Replaces the program's global operator new and delete so that every block comes from malloc and
 * goes back through free. While g_failing is set, the throwing forms throw std::bad_alloc and the
 * nothrow forms return null. The flag is a single boolean, so destroying any FailingAllocations
 * object clears it.
 */
#include "tests/support/FailingAllocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_failing{false};

void* Take(std::size_t bytes) noexcept {
    // A request for 0 bytes asks malloc for 1, so a successful new of zero bytes still gets its
    // own non-null block.
    return g_failing.load() ? nullptr : std::malloc(bytes != 0 ? bytes : 1);
}

void* TakeOrThrow(std::size_t bytes) {
    if (void* p = Take(bytes))
        return p;
    throw std::bad_alloc();
}

} // namespace

FailingAllocations::FailingAllocations() {
    g_failing.store(true);
}

FailingAllocations::~FailingAllocations() {
    g_failing.store(false);
}

void* operator new(std::size_t bytes) {
    return TakeOrThrow(bytes);
}
void* operator new[](std::size_t bytes) {
    return TakeOrThrow(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return Take(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return Take(bytes);
}
// Every form of delete ignores its extra arguments and calls free, which does nothing for null.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
