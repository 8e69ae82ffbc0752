// Two modes, chosen by bit 2 of the first byte.
//
// Decoder mode: attaches arbitrary bytes and reads them through every
// decoder operation, nested record scopes and lists, driven by a small
// script at the input's head:
//
//   byte 0      bit 0: attach the bytes as they are (else wrapped in a frame)
//               bit 1: borrow the buffer (else the stream copies it)
//   byte 1      script length (low 5 bits)
//   script      one operation a byte
//   the rest    the frame, or the payload to wrap
//
// The bounded reads go into heap buffers of exactly the size they are given,
// so that a write past it is caught.
//
// Class mode: reads an arbitrary record body into an object of one of the
// kit's classes, then checks that writing it, reading that into a fresh
// object and writing again gives the same bytes, that the copy through the
// wire form gives them too, and that no length member of an object that held
// other bytes before the read claims bytes the read did not copy:
//
//   byte 0      bit 3: the request side of a request class
//   bytes 1, 2  the class, low byte first (modulo the number of classes)
//   byte 3      the record's format byte on the wire
//   the rest    the record body
#include "tests/fuzz/KitClassTable.h"
#include "tests/kit/TestRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using kittest::TestLeaf;
using kittest::TestTree;

constexpr uint16_t kTags[] = {TestTree::kTag, TestLeaf::kTag, 0x7274};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void CheckTerminated(const char16_t* s) {
    if (s != nullptr)
        while (*s != 0)
            ++s;
}

void CheckTerminated(const char* s) {
    if (s != nullptr)
        Check(std::strlen(s) < 0x80000000u);
}

// A text read into a buffer of `size` elements ends within it (a buffer of
// size 0 holds nothing).
template <class T> void CheckTerminatedWithin(const T* buffer, uint32_t size) {
    Check(size == 0 || std::find(buffer, buffer + size, T(0)) != buffer + size);
}

// A zeroed heap buffer of exactly `size` elements (a unique block even for
// 0), so that any write past its stated size is caught.
template <class T> std::unique_ptr<T[]> Exactly(uint32_t size) {
    return std::unique_ptr<T[]>(new T[size]());
}

void RunOperation(uint8_t op, CKSSimpleStream& stream, CKSSimpleStreamDecoder& d,
                  std::vector<std::unique_ptr<CKSSerializableDecoder>>& scopes) {
    const uint32_t size = op >> 4; // 0 to 15: sizes of the bounded reads
    switch (op & 15) {
    case 0:
        d.ReadCount();
        break;
    case 1:
        d.ReadByte();
        break;
    case 2:
        d.ReadWord();
        break;
    case 3:
        d.ReadDword();
        break;
    case 4:
        d.ReadQword();
        break;
    case 5: {
        const auto wide = Exactly<char16_t>(size);
        d.ReadWideStringInto(wide.get(), size);
        CheckTerminatedWithin(wide.get(), size);
        break;
    }
    case 6:
        CheckTerminated(d.ReadWideString());
        break;
    case 7: {
        const auto narrow = Exactly<char>(size);
        d.ReadAnsiStringInto(narrow.get(), size);
        CheckTerminatedWithin(narrow.get(), size);
        break;
    }
    case 8:
        CheckTerminated(d.ReadAnsiString());
        break;
    case 9: {
        const auto narrow = Exactly<char>(size);
        d.ReadStringInto(narrow.get(), size);
        CheckTerminatedWithin(narrow.get(), size);
        break;
    }
    case 10:
        CheckTerminated(d.ReadString());
        break;
    case 11: {
        const auto bytes = Exactly<uint8_t>(size);
        Check(d.ReadBytes(bytes.get(), size) <= size);
        break;
    }
    case 12:
        scopes.push_back(std::make_unique<CKSSerializableDecoder>(&stream, kTags[size % 3]));
        break;
    case 13:
        if (!scopes.empty())
            scopes.pop_back();
        break;
    case 14: {
        std::vector<TestLeaf> list;
        KSReadRecordVector(d, stream, list, size & 1);
        break;
    }
    default: {
        TestTree tree;
        tree.Deserialize(stream);
        Check(tree.blockLength <= sizeof tree.block);
        break;
    }
    }
    Check(stream.m_nPosition <= stream.FrameEnd() || !stream.IsValid());
}

std::unique_ptr<CKSSerializable> MakeClass(uint16_t index, bool requestSide) {
    const auto classes = kitfuzz::KitClasses();
    return classes[index % classes.size()].make(requestSide);
}

std::vector<uint8_t> Written(const CKSSerializable& object) {
    std::vector<uint8_t> bytes = kitfuzz::WrittenRecord(object);
    Check(!bytes.empty());
    return bytes;
}

void RunClass(const uint8_t* data, size_t size) {
    if (size < 4)
        return;
    const bool requestSide = (data[0] & 8) != 0;
    const uint16_t index = static_cast<uint16_t>(data[1] | data[2] << 8);
    std::unique_ptr<CKSSerializable> first = MakeClass(index, requestSide);
    // A record of the object's tag with the given format byte and body.
    std::vector<uint8_t> record(8);
    uint32_t header = KSHeaderWord(first->m_wTag, first->m_byVersion, data[3]);
    uint32_t length = static_cast<uint32_t>(size - 4);
    std::memcpy(record.data(), &header, 4);
    std::memcpy(record.data() + 4, &length, 4);
    record.insert(record.end(), data + 4, data + size);
    Check(kitfuzz::ReadRecord(*first, record));

    const std::vector<uint8_t> once = Written(*first);
    std::unique_ptr<CKSSerializable> second = MakeClass(index, requestSide);
    Check(kitfuzz::ReadOwnRecord(*second, once));
    Check(Written(*second) == once);

    std::unique_ptr<CKSSerializable> copy = MakeClass(index, requestSide);
    *copy = *first;
    Check(Written(*copy) == once);

    // What an object held before a read never shows through a length.
    const auto classes = kitfuzz::KitClasses();
    Check(classes[index % classes.size()].claimsOnlyCopiedBytes(requestSide, record));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    if (data[0] & 4) {
        RunClass(data, size);
        return 0;
    }
    const bool raw = data[0] & 1;
    const BOOL keep = (data[0] & 2) != 0;
    size_t scriptLength = data[1] & 31;
    if (size - 2 < scriptLength)
        return 0;
    const uint8_t* script = data + 2;
    const uint8_t* rest = script + scriptLength;
    size_t restSize = size - 2 - scriptLength;

    // An exactly sized heap copy, so that any read past it is caught.
    std::vector<uint8_t> buffer;
    if (raw) {
        buffer.assign(rest, rest + restSize);
    } else {
        buffer.resize(restSize + 12);
        uint32_t magic = KS_FRAME_MAGIC, length = static_cast<uint32_t>(restSize), trailer = KS_FRAME_TRAILER;
        std::memcpy(buffer.data(), &magic, 4);
        std::memcpy(buffer.data() + 4, &length, 4);
        if (restSize != 0)
            std::memcpy(buffer.data() + 8, rest, restSize);
        std::memcpy(buffer.data() + 8 + restSize, &trailer, 4);
    }
    std::unique_ptr<uint8_t[]> exact(new uint8_t[buffer.empty() ? 1 : buffer.size()]);
    if (!buffer.empty())
        std::memcpy(exact.get(), buffer.data(), buffer.size());

    CKSSimpleStream stream;
    if (!stream.Attach(exact.get(), static_cast<uint32_t>(buffer.size()), keep))
        return 0;

    // The record reader of a tree, then the script on the same bytes.
    TestTree tree;
    tree.Deserialize(stream);
    stream.Rewind();
    {
        CKSSimpleStreamDecoder frame(&stream);
        std::vector<std::unique_ptr<CKSSerializableDecoder>> scopes;
        for (size_t i = 0; i < scriptLength; ++i) {
            CKSSimpleStreamDecoder& d = scopes.empty() ? frame : *scopes.back();
            RunOperation(script[i], stream, d, scopes);
        }
        while (!scopes.empty())
            scopes.pop_back();
    }
    Check(stream.m_nRecordEnd == 0);
    return 0;
}
