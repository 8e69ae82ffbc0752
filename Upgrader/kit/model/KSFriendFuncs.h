// The friend, category and rejected-user requests: the friend list and one
// friend, friend requests and their confirmation, blocking, memos, a
// friend's categories, the categories themselves and the rejected users.
#pragma once

#include "Upgrader/kit/model/KSFriendRecords.h"

#include <vector>

// One object holds both directions. The two values are sent, and the reply fills m_categories and
// then m_friends. The values are not part of the reply.
class CKSGetFriendListFunc final : public kit::Func<CKSGetFriendListFunc, 0x4001> {
public:
    static constexpr char kClassName[] = "CKSGetFriendListFunc";
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    std::vector<CKSCateFriendInfo> m_categories; // each with its friends
    std::vector<CKSFriendInfo> m_friends;

    CKSGetFriendListFunc() = default;
    CKSGetFriendListFunc(uint32_t value1, uint32_t value2) : m_nValue1(value1), m_nValue2(value2) {}

    // Request order is m_nValue1, then m_nValue2, each as a 32-bit value.
    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSGetFriendListFunc::m_nValue1),
                           kit::u32(&CKSGetFriendListFunc::m_nValue2));
    }
    static auto ReplyFields() {
        return kit::fields(kit::list(&CKSGetFriendListFunc::m_categories),
                           kit::list(&CKSGetFriendListFunc::m_friends));
    }
};

// Asks for one friend by the four-part key and receives the friend in m_friend. The key is not
// read back from the reply.
class CKSGetFriendInfoFunc final : public kit::Func<CKSGetFriendInfoFunc, 0x4002> {
public:
    static constexpr char kClassName[] = "CKSGetFriendInfoFunc";
    KSFriendKey m_key;
    CKSFriendInfo m_friend;

    CKSGetFriendInfoFunc() = default;
    // Builds the key by aggregate initialisation, so k1 to k4 must come in the key's member order.
    CKSGetFriendInfoFunc(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4) : m_key{k1, k2, k3, k4} {}

    static auto RequestFields() { return kit::fields(kit::embedded(&CKSGetFriendInfoFunc::m_key)); }
    static auto ReplyFields() { return kit::fields(kit::record(&CKSGetFriendInfoFunc::m_friend)); }
};

// Sends a whole friend-request record and gets nothing back beyond the result.
// CKSRequestNewFriendEvent carries the same record type.
class CKSRequestNewFriendFunc final : public kit::Func<CKSRequestNewFriendFunc, 0x4003> {
public:
    static constexpr char kClassName[] = "CKSRequestNewFriendFunc";
    CKSRequestNewFriendData m_data;

    CKSRequestNewFriendFunc() = default;
    explicit CKSRequestNewFriendFunc(const CKSRequestNewFriendData& data) { m_data = data; }

    static auto RequestFields() { return kit::fields(kit::record(&CKSRequestNewFriendFunc::m_data)); }
    static auto ReplyFields() { return kit::fields(); }
};

// The default byte 3 survives only default construction. The three-argument constructor replaces
// it.
class CKSConfirmNewFriendFunc final : public kit::Func<CKSConfirmNewFriendFunc, 0x4004> {
public:
    static constexpr char kClassName[] = "CKSConfirmNewFriendFunc";
    uint32_t m_nValue1 = 0;
    uint32_t m_nByte = 3; // a byte on the wire
    uint32_t m_nValue3 = 0;

    CKSConfirmNewFriendFunc() = default;
    CKSConfirmNewFriendFunc(uint32_t value1, uint32_t byte, uint32_t value3)
        : m_nValue1(value1), m_nByte(byte), m_nValue3(value3) {}

    static auto RequestFields() {
        using C = CKSConfirmNewFriendFunc;
        // The middle value is written with kit::u8 although it is stored as uint32_t, so keep it
        // within 0 to 255. The order on the wire is value, byte, value.
        return kit::fields(kit::u32(&C::m_nValue1), kit::u8(&C::m_nByte), kit::u32(&C::m_nValue3));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// The request is the key followed by one byte. Nothing comes back beyond the result.
class CKSBlockFriendFunc final : public kit::Func<CKSBlockFriendFunc, 0x4005> {
public:
    static constexpr char kClassName[] = "CKSBlockFriendFunc";
    KSFriendKey m_key;
    uint32_t m_nByte = 0; // a byte on the wire

    CKSBlockFriendFunc() = default;
    CKSBlockFriendFunc(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t byte)
        : m_key{k1, k2, k3, k4}, m_nByte(byte) {}

    static auto RequestFields() {
        return kit::fields(kit::embedded(&CKSBlockFriendFunc::m_key), kit::u8(&CKSBlockFriendFunc::m_nByte));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSChangeFriendMemoFunc final : public kit::Func<CKSChangeFriendMemoFunc, 0x4006> {
public:
    static constexpr char kClassName[] = "CKSChangeFriendMemoFunc";
    // Addresses the friend by a single 64-bit id, whereas CKSChangeFriendMemoExFunc uses the
    // four-part key. Both send a 32-char memo after the identifier.
    uint64_t m_nId = 0;
    char m_szMemo[32] = {};

    CKSChangeFriendMemoFunc() = default;
    CKSChangeFriendMemoFunc(uint64_t id, const char* memo) : m_nId(id) { kit::CopyText(m_szMemo, memo); }

    static auto RequestFields() {
        return kit::fields(kit::u64(&CKSChangeFriendMemoFunc::m_nId),
                           kit::str(&CKSChangeFriendMemoFunc::m_szMemo));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// A friend and one category: adding to and deleting from it.
template <class D, uint32_t Code> class KSFriendCategoryFunc : public kit::Func<D, Code> {
public:
    KSFriendKey m_key;
    uint32_t m_nValue = 0;
    uint32_t m_nByte = 0; // a byte on the wire

    // The derived classes inherit these constructors through using-declarations, so they accept
    // the same six arguments.
    KSFriendCategoryFunc() = default;
    KSFriendCategoryFunc(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t value, uint32_t byte)
        : m_key{k1, k2, k3, k4}, m_nValue(value), m_nByte(byte) {}

    static auto RequestFields() {
        using C = KSFriendCategoryFunc;
        // Both derived calls send exactly this sequence of key, value and byte, so changing it
        // here changes both.
        return kit::fields(kit::embedded(&C::m_key), kit::u32(&C::m_nValue), kit::u8(&C::m_nByte));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// Differs from CKSDeleteFriendFromCategoryFunc only in its code, 0x4007 against 0x4008, and in its
// class name.
class CKSAddFriendToCategoryFunc final : public KSFriendCategoryFunc<CKSAddFriendToCategoryFunc, 0x4007> {
public:
    static constexpr char kClassName[] = "CKSAddFriendToCategoryFunc";
    using KSFriendCategoryFunc::KSFriendCategoryFunc;
};

class CKSDeleteFriendFromCategoryFunc final
    : public KSFriendCategoryFunc<CKSDeleteFriendFromCategoryFunc, 0x4008> {
public:
    static constexpr char kClassName[] = "CKSDeleteFriendFromCategoryFunc";
    using KSFriendCategoryFunc::KSFriendCategoryFunc;
};

// Like the category add and delete calls, but with two 32-bit values before the byte.
class CKSMoveFriendCategoryFunc final : public kit::Func<CKSMoveFriendCategoryFunc, 0x4009> {
public:
    static constexpr char kClassName[] = "CKSMoveFriendCategoryFunc";
    KSFriendKey m_key;
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nByte = 0; // a byte on the wire

    CKSMoveFriendCategoryFunc() = default;
    // Takes seven arguments: the four key parts, then the two values, then the byte.
    CKSMoveFriendCategoryFunc(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t value1,
                              uint32_t value2, uint32_t byte)
        : m_key{k1, k2, k3, k4}, m_nValue1(value1), m_nValue2(value2), m_nByte(byte) {}

    static auto RequestFields() {
        using C = CKSMoveFriendCategoryFunc;
        return kit::fields(kit::embedded(&C::m_key), kit::u32(&C::m_nValue1), kit::u32(&C::m_nValue2),
                           kit::u8(&C::m_nByte));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// The key-addressed form of the memo change. The memo follows the key on the wire.
class CKSChangeFriendMemoExFunc final : public kit::Func<CKSChangeFriendMemoExFunc, 0x400A> {
public:
    static constexpr char kClassName[] = "CKSChangeFriendMemoExFunc";
    KSFriendKey m_key;
    char m_szMemo[32] = {};

    CKSChangeFriendMemoExFunc() = default;
    CKSChangeFriendMemoExFunc(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, const char* memo)
        : m_key{k1, k2, k3, k4} {
        kit::CopyText(m_szMemo, memo);
    }

    static auto RequestFields() {
        return kit::fields(kit::embedded(&CKSChangeFriendMemoExFunc::m_key),
                           kit::str(&CKSChangeFriendMemoExFunc::m_szMemo));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSAddCategoryFunc final : public kit::Func<CKSAddCategoryFunc, 0x4101> {
public:
    static constexpr char kClassName[] = "CKSAddCategoryFunc";
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    char m_szName[32] = {};
    uint32_t m_nValue4 = 0;
    // Defaults to 1 and is replaced by the five-argument constructor. On the wire it is the last
    // of the five fields, after the name and m_nValue4.
    uint32_t m_nValue5 = 1;

    CKSAddCategoryFunc() = default;
    CKSAddCategoryFunc(uint32_t value1, uint32_t value2, const char* name, uint32_t value4, uint32_t value5)
        : m_nValue1(value1), m_nValue2(value2), m_nValue4(value4), m_nValue5(value5) {
        kit::CopyText(m_szName, name);
    }

    static auto RequestFields() {
        using C = CKSAddCategoryFunc;
        // On the wire the name sits between the second and fourth values, matching the declaration
        // order.
        return kit::fields(kit::u32(&C::m_nValue1), kit::u32(&C::m_nValue2), kit::str(&C::m_szName),
                           kit::u32(&C::m_nValue4), kit::u32(&C::m_nValue5));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSDeleteCategoryFunc final : public kit::Func<CKSDeleteCategoryFunc, 0x4102> {
public:
    static constexpr char kClassName[] = "CKSDeleteCategoryFunc";
    uint32_t m_nValue = 0;
    uint32_t m_nByte = 0; // a byte on the wire

    CKSDeleteCategoryFunc() = default;
    // Sends a value and a byte. The byte is held as uint32_t but written as a single byte.
    CKSDeleteCategoryFunc(uint32_t value, uint32_t byte) : m_nValue(value), m_nByte(byte) {}

    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSDeleteCategoryFunc::m_nValue),
                           kit::u8(&CKSDeleteCategoryFunc::m_nByte));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSChangeCategoryNameFunc final : public kit::Func<CKSChangeCategoryNameFunc, 0x4103> {
public:
    static constexpr char kClassName[] = "CKSChangeCategoryNameFunc";
    uint32_t m_nValue = 0;
    char m_szName[32] = {};
    uint32_t m_nByte = 0; // a byte on the wire

    CKSChangeCategoryNameFunc() = default;
    CKSChangeCategoryNameFunc(uint32_t value, const char* name, uint32_t byte)
        : m_nValue(value), m_nByte(byte) {
        kit::CopyText(m_szName, name);
    }

    static auto RequestFields() {
        using C = CKSChangeCategoryNameFunc;
        // Order on the wire is the value, then the 32-char name, then the byte.
        return kit::fields(kit::u32(&C::m_nValue), kit::str(&C::m_szName), kit::u8(&C::m_nByte));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// A category, a value and a byte: its property and its allow type.
template <class D, uint32_t Code, uint32_t SecondDefault>
class KSCategoryValueFunc : public kit::Func<D, Code> {
public:
    uint32_t m_nValue1 = 0;
    // SecondDefault sets this value's default: 0 for the property call and 1 for the allow-type
    // call. The three-argument constructor always overrides it.
    uint32_t m_nValue2 = SecondDefault;
    uint32_t m_nByte = 0; // a byte on the wire

    KSCategoryValueFunc() = default;
    KSCategoryValueFunc(uint32_t value1, uint32_t value2, uint32_t byte)
        : m_nValue1(value1), m_nValue2(value2), m_nByte(byte) {}

    static auto RequestFields() {
        using C = KSCategoryValueFunc;
        // Both derived calls send value1, value2 and the byte in this order and expect no reply
        // fields.
        return kit::fields(kit::u32(&C::m_nValue1), kit::u32(&C::m_nValue2), kit::u8(&C::m_nByte));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSChangeCategoryPropertyFunc final
    : public KSCategoryValueFunc<CKSChangeCategoryPropertyFunc, 0x4104, 0> {
public:
    static constexpr char kClassName[] = "CKSChangeCategoryPropertyFunc";
    using KSCategoryValueFunc::KSCategoryValueFunc;
};

// Only SecondDefault 1 and the code set it apart from the property call, so a default-constructed
// one sends 1 as its second value.
class CKSChangeCategoryAllowTypeFunc final
    : public KSCategoryValueFunc<CKSChangeCategoryAllowTypeFunc, 0x4105, 1> {
public:
    static constexpr char kClassName[] = "CKSChangeCategoryAllowTypeFunc";
    using KSCategoryValueFunc::KSCategoryValueFunc;
};

// The request has no fields. The reply fills m_users.
class CKSGetRejectedUserListFunc final : public kit::Func<CKSGetRejectedUserListFunc, 0x5201> {
public:
    static constexpr char kClassName[] = "CKSGetRejectedUserListFunc";
    std::vector<CKSRejectedUser> m_users;

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::list(&CKSGetRejectedUserListFunc::m_users)); }
};

// One rejected user: appending and removing.
template <class D, uint32_t Code> class KSRejectedUserFunc : public kit::Func<D, Code> {
public:
    // The request is this one rejected-user record: a character record followed by a 32-char text.
    CKSRejectedUser m_user;

    KSRejectedUserFunc() = default;
    // Explicit, so a CKSRejectedUser never converts silently into a request.
    explicit KSRejectedUserFunc(const CKSRejectedUser& user) { m_user = user; }

    static auto RequestFields() { return kit::fields(kit::record(&KSRejectedUserFunc::m_user)); }
    static auto ReplyFields() { return kit::fields(); }
};

// Uses the same record and layout as the remove call; only the code and the class name differ.
class CKSAppendRejectedUserFunc final : public KSRejectedUserFunc<CKSAppendRejectedUserFunc, 0x5202> {
public:
    static constexpr char kClassName[] = "CKSAppendRejectedUserFunc";
    using KSRejectedUserFunc::KSRejectedUserFunc;
};

class CKSRemoveRejectedUserFunc final : public KSRejectedUserFunc<CKSRemoveRejectedUserFunc, 0x5203> {
public:
    static constexpr char kClassName[] = "CKSRemoveRejectedUserFunc";
    using KSRejectedUserFunc::KSRejectedUserFunc;
    // Needed because the user-declared constructor below suppresses the implicit default
    // constructor. Without this line, a plain CKSRemoveRejectedUserFunc could not be
    // default-constructed.
    CKSRemoveRejectedUserFunc() = default;
    // Builds the record in place from a character and a text, so callers need not construct a
    // CKSRejectedUser first. The text goes through the record's CopyText into its 32-char field.
    CKSRemoveRejectedUserFunc(const CKSCharacter& character, const char* text)
        : KSRejectedUserFunc(CKSRejectedUser(character, text)) {}
};
