// Small record types of the tests, written by hand on the encoder and decoder
// scopes: a leaf, and a tree that holds every kind of value, a nested leaf
// and a list of leaves.
#pragma once

#include "Upgrader/kit/core/KSDecoder.h"
#include "Upgrader/kit/core/KSEncoder.h"

#include <vector>

namespace kittest {

struct TestLeaf {
    static constexpr uint16_t kTag = 0x6C66; // "lf"
    uint32_t value = 0;
    char name[16] = {};

    BOOL Serialize(CKSSimpleStream& s) const {
        CKSSerializableEncoder enc(&s, KSHeaderWord(kTag, 1, 1));
        enc.WriteDword(value);
        enc.WriteString(name);
        return 1;
    }
    BOOL Deserialize(CKSSimpleStream& s) {
        CKSSerializableDecoder dec(&s, kTag);
        if (!dec.m_bOk)
            return 0;
        value = dec.ReadDword();
        dec.ReadStringInto(name, sizeof name);
        return dec.m_bOk;
    }
};

struct TestTree {
    static constexpr uint16_t kTag = 0x7474; // "tt"
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    uint64_t q = 0;
    char text[32] = {};
    uint8_t block[8] = {};
    uint32_t blockLength = 0;
    TestLeaf leaf;
    std::vector<TestLeaf> leaves;

    BOOL Serialize(CKSSimpleStream& s) const {
        CKSSerializableEncoder enc(&s, KSHeaderWord(kTag, 1, 1));
        enc.WriteByte(b);
        enc.WriteWord(w);
        enc.WriteDword(d);
        enc.WriteQword(q);
        enc.WriteString(text);
        enc.WriteBytes(block, blockLength);
        leaf.Serialize(s);
        enc.WriteDword(static_cast<uint32_t>(leaves.size()));
        for (const TestLeaf& l : leaves)
            l.Serialize(s);
        return 1;
    }
    BOOL Deserialize(CKSSimpleStream& s) {
        CKSSerializableDecoder dec(&s, kTag);
        if (!dec.m_bOk)
            return 0;
        b = dec.ReadByte();
        w = dec.ReadWord();
        d = dec.ReadDword();
        q = dec.ReadQword();
        dec.ReadStringInto(text, sizeof text);
        blockLength = dec.ReadBytes(block, sizeof block);
        leaf.Deserialize(s);
        KSReadRecordVector(dec, s, leaves);
        return dec.m_bOk;
    }
};

} // namespace kittest
