// The kit's classes by index, for the fuzz targets and their seed generator.
#pragma once

#include "Upgrader/kit/core/KSSerializable.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kitfuzz {

using Bytes = std::vector<uint8_t>;

struct KitClass {
    // A default object (a request reads and writes the given side).
    std::unique_ptr<CKSSerializable> (*make)(bool requestSide);
    // An object whose every field has a value of its own.
    std::unique_ptr<CKSSerializable> (*filled)(bool requestSide);
    // Reads `record` into two objects whose byte blocks held different bytes
    // and lengths before; false when a length member claims bytes that the
    // read did not copy.
    bool (*claimsOnlyCopiedBytes)(bool requestSide, const Bytes& record);
};

std::span<const KitClass> KitClasses();

// Reads one record, in a frame of its own, into `object`; false when the
// stream's position or record scope ended up outside the frame. ReadRecord
// reads it as a received frame (within its read budget), ReadOwnRecord as
// one we wrote ourselves (without).
bool ReadRecord(CKSSerializable& object, const Bytes& record);
bool ReadOwnRecord(CKSSerializable& object, const Bytes& record);
// The object's record as written, without the frame; empty when the stream
// could not be written.
Bytes WrittenRecord(const CKSSerializable& object);

} // namespace kitfuzz
