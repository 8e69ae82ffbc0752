// The operator new and delete of a test program that links
// support/TestAllocator.cpp: they count the bytes held through them and
// their peak, and fail on demand (operator new throws std::bad_alloc, its
// nothrow forms return null). Single-threaded use.
#pragma once

#include <cstddef>

namespace testalloc {

// The bytes held through operator new now.
size_t Held();

// Starts a measure of the peak: returns what is held now; PeakSince(mark)
// is then the most held above it.
size_t Mark();
size_t PeakSince(size_t mark);

// The `n`-th allocation from now fails (1: the next one); 0 ends it.
// FailurePending() tells whether that allocation is still to come.
void FailIn(long n);
bool FailurePending();

// While it lives, operator new holds at most `bytes` more than when it was
// made.
class Ceiling {
public:
    explicit Ceiling(size_t bytes);
    ~Ceiling();
    Ceiling(const Ceiling&) = delete;
    Ceiling& operator=(const Ceiling&) = delete;
};

} // namespace testalloc

// While it lives, every allocation fails.
class FailingAllocations : public testalloc::Ceiling {
public:
    FailingAllocations() : Ceiling(0) {}
};
