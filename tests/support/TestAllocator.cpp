/*
 * Replaces the program's global operator new and delete with a counting allocator. Every block
 * carries a kHead-byte header holding its requested size, so Give can subtract the exact amount
 * from g_held. Take checks a one-time failure countdown and the ceiling before it calls malloc,
 * and it raises g_peak whenever the held total climbs past it. Mark resets the peak to the current
 * total, which is why PeakSince measures the rise above the mark.
 */
#include "tests/support/TestAllocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};
std::atomic<size_t> g_ceiling{SIZE_MAX};
std::atomic<long> g_failIn{0};

// Each block carries its size in front.
constexpr size_t kHead = alignof(std::max_align_t);

void* Take(size_t bytes) noexcept {
    // A countdown of one failure. After FailIn(2), the first call sees 2 and goes ahead, and the
    // second sees 1 and returns null. The counter is then 0 and is no longer consulted.
    if (g_failIn.load() > 0 && g_failIn.fetch_sub(1) == 1)
        return nullptr;
    // The bytes are counted before the check and taken back on refusal. For example, Ceiling(100)
    // while 1000 bytes are held sets the cap at 1100. A request for 150 reaches 1150 and gets
    // null, and the total drops back to 1000.
    const size_t held = g_held.fetch_add(bytes) + bytes;
    if (held > g_ceiling.load()) {
        g_held.fetch_sub(bytes);
        return nullptr;
    }
    size_t peak = g_peak.load();
    // On failure, compare_exchange_weak reloads peak, so the loop stops once the peak is at least
    // held. The peak can only rise here.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held))
        ;
    // kHead is alignof(std::max_align_t), so the pointer after the header keeps malloc's
    // alignment.
    auto* block = static_cast<unsigned char*>(std::malloc(kHead + bytes));
    if (block == nullptr) {
        g_held.fetch_sub(bytes);
        return nullptr;
    }
    std::memcpy(block, &bytes, sizeof bytes);
    return block + kHead;
}

// Deleting null leaves the count unchanged.
void Give(void* p) noexcept {
    if (p == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(p) - kHead;
    size_t bytes;
    std::memcpy(&bytes, block, sizeof bytes);
    g_held.fetch_sub(bytes);
    std::free(block);
}

void* TakeOrThrow(size_t bytes) {
    if (void* p = Take(bytes))
        return p;
    throw std::bad_alloc();
}

} // namespace

namespace testalloc {

size_t Held() {
    return g_held.load();
}

// Overwrites the peak with the current total, so PeakSince(mark) stays 0 until more than the mark
// is held.
size_t Mark() {
    const size_t held = g_held.load();
    g_peak.store(held);
    return held;
}

size_t PeakSince(size_t mark) {
    return g_peak.load() - mark;
}

void FailIn(long n) {
    g_failIn.store(n);
}

bool FailurePending() {
    return g_failIn.load() > 0;
}

// The cap is relative to what is held now. The destructor sets it to SIZE_MAX, which lifts any
// cap, including one set by an outer Ceiling.
Ceiling::Ceiling(size_t bytes) {
    g_ceiling.store(g_held.load() + bytes);
}

Ceiling::~Ceiling() {
    g_ceiling.store(SIZE_MAX);
}

} // namespace testalloc

void* operator new(size_t bytes) {
    return TakeOrThrow(bytes);
}
void* operator new[](size_t bytes) {
    return TakeOrThrow(bytes);
}
// The nothrow forms pass a refusal from Take straight back as null.
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    return Take(bytes);
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
    return Take(bytes);
}
void operator delete(void* p) noexcept {
    Give(p);
}
void operator delete[](void* p) noexcept {
    Give(p);
}
// The sized forms ignore the size they are given and use the one stored in the header.
void operator delete(void* p, size_t) noexcept {
    Give(p);
}
void operator delete[](void* p, size_t) noexcept {
    Give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Give(p);
}
