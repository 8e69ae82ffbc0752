// The kit's factories: a new object of the class that a request or event
// code names, default-constructed, or null for a code no class is made for
// (and when the object cannot be allocated). The caller owns the object and
// deletes it through its virtual destructor.
//
// Codes are unique among requests and among events, not across the two.
#pragma once

#include "Upgrader/kit/core/KSSerializable.h"

#include <span>

CKSEvent* CreateEventByCode(uint32_t code);
CKSFunc* CreateFuncByCode(uint32_t code);

namespace kit {

// One line of a factory's table, sorted by code.
template <class Base> struct FactoryEntry {
    uint32_t code;
    Base* (*make)();
};

std::span<const FactoryEntry<CKSEvent>> EventFactoryTable();
std::span<const FactoryEntry<CKSFunc>> FuncFactoryTable();

} // namespace kit
