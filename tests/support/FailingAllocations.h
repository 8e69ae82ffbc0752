// Allocation failure on demand, for the test programs that link
// support/FailingAllocations.cpp (it replaces the program's operator new):
// while a FailingAllocations object lives, operator new throws
// std::bad_alloc and its nothrow forms return null.
#pragma once

class FailingAllocations {
public:
    FailingAllocations();
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};
