// Small test-only classes written on the kit class pattern: every field kind,
// a three-level record family with trailing blocks, gated fields, events and
// lists read with one temporary or a fresh element each.
#pragma once

#include "Upgrader/kit/core/KSFields.h"

namespace kittest {

class PatternLeaf final : public kit::Record<PatternLeaf, 0x6C72> { // "lr"
public:
    uint32_t m_nValue = 0;
    char m_szName[8] = {};
    static auto Fields() {
        return kit::fields(kit::u32(&PatternLeaf::m_nValue), kit::str(&PatternLeaf::m_szName));
    }
};

class AllKinds final : public kit::Record<AllKinds, 0x616B> { // "ak"
public:
    uint32_t m_nByte = 0; // u8 kept in a u32
    uint16_t m_wWord = 0;
    uint16_t m_wWide = 0; // u16 sent as u32
    uint32_t m_nDword = 0;
    uint64_t m_qwQword = 0;
    uint64_t m_qwWords = 0; // two u32, low word first
    uint64_t m_qwPeer = 0;  // two u32, high word first
    char m_szText[8] = {};
    CKSFixedString<32> m_strFixed;
    uint8_t m_abData[4] = {};
    uint32_t m_nDataLength = 0;
    PatternLeaf m_leaf;
    std::vector<PatternLeaf> m_list;
    uint16_t m_awArray[3] = {};
    KSDateTime m_date = {};
    KSDateTime m_noteDate = {};

    static auto Fields() {
        using C = AllKinds;
        return kit::fields(
            kit::u8(&C::m_nByte), kit::u16(&C::m_wWord), kit::u16as32(&C::m_wWide), kit::u32(&C::m_nDword),
            kit::u64(&C::m_qwQword), kit::u64words(&C::m_qwWords), kit::u64highFirst(&C::m_qwPeer),
            kit::str(&C::m_szText), kit::fixed(&C::m_strFixed), kit::bytes(&C::m_abData, &C::m_nDataLength),
            kit::record(&C::m_leaf), kit::list(&C::m_list), kit::array(&C::m_awArray), kit::date(&C::m_date),
            kit::noteDate(&C::m_noteDate), kit::constant<uint8_t>(0xEE), kit::droppedString());
    }
};

// Three levels of one record family: each level's last block travels only
// while the object is of that level; the middle one sends the base's
// trailing member itself.
class FamilyBase : public kit::Record<FamilyBase, 0x7462> { // "tb"
public:
    uint32_t m_nA = 0;
    uint8_t m_byTail = 0;
    static auto Fields() {
        return kit::fields(kit::u32(&FamilyBase::m_nA),
                           kit::trailing<FamilyBase>(kit::u8(&FamilyBase::m_byTail)));
    }
};

class FamilyMiddle : public kit::Extends<FamilyMiddle, FamilyBase> {
public:
    uint32_t m_nB = 0;
    char m_szTail[8] = {};
    static auto Fields() {
        return kit::fields(kit::u32(&FamilyMiddle::m_nB), kit::u8(&FamilyBase::m_byTail),
                           kit::trailing<FamilyMiddle>(kit::str(&FamilyMiddle::m_szTail)));
    }
};

class FamilyLeaf final : public kit::Extends<FamilyLeaf, FamilyMiddle> {
public:
    uint16_t m_wC = 0;
    static auto Fields() { return kit::fields(kit::u16(&FamilyLeaf::m_wC)); }
};

// A request whose fields are gated by a mask, a kind and a presence byte.
class GatedFunc final : public kit::Func<GatedFunc, 0x7001> {
public:
    static constexpr char kClassName[] = "GatedFunc";
    uint32_t m_nMask = 0;
    uint32_t m_nA = 0;
    char m_szB[8] = {};
    uint32_t m_nKind = 0;
    uint32_t m_nKind1 = 0;
    uint64_t m_qwKind3 = 0;
    uint32_t m_bPresent = 0;
    PatternLeaf m_extra;
    uint32_t m_nReply = 0;

    GatedFunc() = default;
    explicit GatedFunc(uint32_t key) : Func(key) {}

    static auto RequestFields() {
        using C = GatedFunc;
        return kit::fields(kit::u32(&C::m_nMask), kit::ifBits(&C::m_nMask, 0x1u, kit::u32(&C::m_nA)),
                           kit::ifBits(&C::m_nMask, 0x2u, kit::str(&C::m_szB)), kit::u32(&C::m_nKind),
                           kit::ifEquals(&C::m_nKind, 1u, kit::u32(&C::m_nKind1)),
                           kit::ifEquals(&C::m_nKind, 3u, kit::u64(&C::m_qwKind3)),
                           kit::presenceByte(&C::m_bPresent, kit::record(&C::m_extra)));
    }
    // The same wire position carries another member on the reply side.
    static auto ReplyFields() { return kit::fields(kit::u32(&GatedFunc::m_nReply)); }
};

class KeyedEvent final : public kit::Event<KeyedEvent, 0xA0F1> {
public:
    static constexpr char kClassName[] = "KeyedEvent";
    uint32_t m_nKey = 0;
    uint32_t m_nParam = 0;
    static constexpr auto kSessionKey = &KeyedEvent::m_nKey;
    static constexpr auto kEventParam = &KeyedEvent::m_nParam;
    KeyedEvent() : Event(1) {}
    static auto Fields() {
        return kit::fields(kit::u32(&KeyedEvent::m_nKey), kit::u32(&KeyedEvent::m_nParam));
    }
};

class PlainEvent final : public kit::Event<PlainEvent, 0x1099> {
public:
    static constexpr char kClassName[] = "PlainEvent";
    static auto Fields() { return kit::fields(); }
};

// A list element whose value travels only when its flag is set.
class GatedItem final : public kit::Record<GatedItem, 0x6769> { // "gi"
public:
    uint32_t m_bHas = 0;
    uint32_t m_nValue = 0;
    static auto Fields() {
        return kit::fields(kit::presenceByte(&GatedItem::m_bHas, kit::u32(&GatedItem::m_nValue)));
    }
};

class TwoLists final : public kit::Record<TwoLists, 0x746C> { // "tl"
public:
    std::vector<GatedItem> m_once;
    std::vector<GatedItem> m_fresh;
    static auto Fields() {
        return kit::fields(kit::list(&TwoLists::m_once), kit::listFresh(&TwoLists::m_fresh));
    }
};

// Plain structures in a vector, each inline by its field list, and a byte
// after them.
struct PatternEntry {
    uint32_t nValue = 0;
    char szName[8] = {};
    static auto Fields() {
        return kit::fields(kit::u32(&PatternEntry::nValue), kit::str(&PatternEntry::szName));
    }
};

class EntryList final : public kit::Record<EntryList, 0x6E65> { // "en"
public:
    std::vector<PatternEntry> m_entries;
    uint8_t m_byAfter = 0;
    static auto Fields() {
        return kit::fields(kit::entries(&EntryList::m_entries), kit::u8(&EntryList::m_byAfter));
    }
};

} // namespace kittest
