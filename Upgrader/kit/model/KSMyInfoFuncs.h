// The requests that read and change the own user's information, look other
// users up, manage the virtual users and report the game characters.
#pragma once

#include "Upgrader/kit/model/KSFriendRecords.h"

#include <vector>

// The request lists no fields, so every member here is a reply value, read in the order
// ReplyFields gives: the user record, two 64-bit numbers, two 32-bit numbers and a text.
class CKSGetMyInfoFunc final : public kit::Func<CKSGetMyInfoFunc, 0x2001> {
public:
    static constexpr char kClassName[] = "CKSGetMyInfoFunc";
    CKSRealUserInfo m_myInfo;
    uint64_t m_nReply2 = 0;
    uint64_t m_nReply3 = 0;
    uint32_t m_nReply4 = 0;
    uint32_t m_nReply5 = 0;
    // A zeroed 4096-byte buffer for the reply's closing text, so it reads as an empty string until
    // a reply fills it.
    char m_szReply6[4096] = {};

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() {
        using C = CKSGetMyInfoFunc;
        return kit::fields(kit::record(&C::m_myInfo), kit::u64(&C::m_nReply2), kit::u64(&C::m_nReply3),
                           kit::u32(&C::m_nReply4), kit::u32(&C::m_nReply5), kit::str(&C::m_szReply6));
    }
};

// Each optional field travels when its bit is set in the mask.
class CKSChangeMyInfoFunc final : public kit::Func<CKSChangeMyInfoFunc, 0x2003> {
public:
    static constexpr char kClassName[] = "CKSChangeMyInfoFunc";
    // The mask bits. The constructor sets one for each optional argument it is given, and
    // RequestFields sends the matching field only when its bit is set.
    static constexpr uint32_t kHasValue1 = 0x1, kHasText64 = 0x2, kHasText32 = 0x4, kHasValue10 = 0x10;
    uint32_t m_nMask = 0;
    uint32_t m_nValue1 = 0;
    char m_szText64[64] = {};
    char m_szText32[32] = {};
    // Starts at 0xFFFFFFFF, the value the constructor treats as absent. A default-built request
    // therefore has this bit clear and still holds the sentinel.
    uint32_t m_nValue10 = 0xFFFFFFFF;
    // Sent after the optional fields, whatever the mask holds.
    uint32_t m_nLast = 0;

    CKSChangeMyInfoFunc() = default;
    // Builds the mask from the arguments: a value1 of 0, a null text or a value10 of 0xFFFFFFFF
    // leaves its bit clear. For example, (5, nullptr, "abc", 0xFFFFFFFF, 7) gives mask 0x1 | 0x4 =
    // 0x5, so the request sends 5, then 5, then "abc", then 7.
    CKSChangeMyInfoFunc(uint32_t value1, const char* text64, const char* text32, uint32_t value10,
                        uint32_t last)
        : m_nLast(last) {
        // Zero marks value1 as absent, so this constructor cannot send a value1 of 0.
        if (value1 != 0) {
            m_nValue1 = value1;
            m_nMask |= kHasValue1;
        }
        if (text64 != nullptr) {
            kit::CopyText(m_szText64, text64);
            m_nMask |= kHasText64;
        }
        if (text32 != nullptr) {
            kit::CopyText(m_szText32, text32);
            m_nMask |= kHasText32;
        }
        // Likewise, this constructor cannot send 0xFFFFFFFF as value10.
        if (value10 != 0xFFFFFFFF) {
            m_nValue10 = value10;
            m_nMask |= kHasValue10;
        }
    }

    static auto RequestFields() {
        using C = CKSChangeMyInfoFunc;
        // The mask goes first so a reader knows which optional fields follow. Those fields keep
        // the fixed order value1, text64, text32, value10 whichever bits are set.
        return kit::fields(
            kit::u32(&C::m_nMask), kit::ifBits(&C::m_nMask, kHasValue1, kit::u32(&C::m_nValue1)),
            kit::ifBits(&C::m_nMask, kHasText64, kit::str(&C::m_szText64)),
            kit::ifBits(&C::m_nMask, kHasText32, kit::str(&C::m_szText32)),
            kit::ifBits(&C::m_nMask, kHasValue10, kit::u32(&C::m_nValue10)), kit::u32(&C::m_nLast));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// Two numbers and a text: the nickname, metadata and position changes.
template <class D, uint32_t Code, size_t N> class KSTwoValuesAndText : public kit::Func<D, Code> {
public:
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    char m_szText[N] = {};

    KSTwoValuesAndText() = default;
    // Both numbers are stored as given, and the text goes into the N-byte buffer through
    // kit::CopyText.
    KSTwoValuesAndText(uint32_t value1, uint32_t value2, const char* text)
        : m_nValue1(value1), m_nValue2(value2) {
        kit::CopyText(m_szText, text);
    }

    // Inside the template the injected name refers to this base, so the member pointers name the
    // base members that every derived request inherits.
    static auto RequestFields() {
        using C = KSTwoValuesAndText;
        return kit::fields(kit::u32(&C::m_nValue1), kit::u32(&C::m_nValue2), kit::str(&C::m_szText));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSChangeNicknameFunc final : public KSTwoValuesAndText<CKSChangeNicknameFunc, 0x200A, 32> {
public:
    static constexpr char kClassName[] = "CKSChangeNicknameFunc";
    using KSTwoValuesAndText::KSTwoValuesAndText;
};

class CKSChangeMetaDataFunc final : public KSTwoValuesAndText<CKSChangeMetaDataFunc, 0x200B, 1000> {
public:
    static constexpr char kClassName[] = "CKSChangeMetaDataFunc";
    using KSTwoValuesAndText::KSTwoValuesAndText;
};

class CKSChangeMyPositionFunc final : public KSTwoValuesAndText<CKSChangeMyPositionFunc, 0x1106, 256> {
public:
    static constexpr char kClassName[] = "CKSChangeMyPositionFunc";
    using KSTwoValuesAndText::KSTwoValuesAndText;
    // Spelled out because the text-only constructor below suppresses the implicit default
    // constructor, and inherited constructors never supply a default one.
    CKSChangeMyPositionFunc() = default;
    // Sends the text with both numbers set to 0.
    explicit CKSChangeMyPositionFunc(const char* text) : KSTwoValuesAndText(0, 0, text) {}
};

class CKSChangeMyLevelFunc final : public kit::Func<CKSChangeMyLevelFunc, 0x1108> {
public:
    static constexpr char kClassName[] = "CKSChangeMyLevelFunc";
    // Sent whole as a four-element array. The two-value constructor fills only the last two slots,
    // so (3, 9) sends {0, 0, 3, 9}.
    uint32_t m_anValue[4] = {};

    CKSChangeMyLevelFunc() = default;
    CKSChangeMyLevelFunc(uint32_t value3, uint32_t value4) : m_anValue{0, 0, value3, value4} {}

    static auto RequestFields() { return kit::fields(kit::array(&CKSChangeMyLevelFunc::m_anValue)); }
    static auto ReplyFields() { return kit::fields(); }
};

// Sends a 32-byte user id and a number. ReplyFields is empty, so no reply value is stored here.
class CKSGetUserInfoFunc final : public kit::Func<CKSGetUserInfoFunc, 0x9001> {
public:
    static constexpr char kClassName[] = "CKSGetUserInfoFunc";
    char m_szUserId[32] = {};
    uint32_t m_nValue = 0;

    CKSGetUserInfoFunc() = default;
    CKSGetUserInfoFunc(const char* userId, uint32_t value) : m_nValue(value) {
        kit::CopyText(m_szUserId, userId);
    }

    static auto RequestFields() {
        return kit::fields(kit::str(&CKSGetUserInfoFunc::m_szUserId),
                           kit::u32(&CKSGetUserInfoFunc::m_nValue));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// Sends the criteria record and stores in m_nReply the single 32-bit number the reply carries.
class CKSFindUserFunc final : public kit::Func<CKSFindUserFunc, 0x9002> {
public:
    static constexpr char kClassName[] = "CKSFindUserFunc";
    CKSFindUserRequestInfo m_criteria;
    uint32_t m_nReply = 0;

    CKSFindUserFunc() = default;
    // The criteria are copied in by assignment after m_criteria is default-constructed.
    explicit CKSFindUserFunc(const CKSFindUserRequestInfo& criteria) { m_criteria = criteria; }

    static auto RequestFields() { return kit::fields(kit::record(&CKSFindUserFunc::m_criteria)); }
    static auto ReplyFields() { return kit::fields(kit::u32(&CKSFindUserFunc::m_nReply)); }
};

class CKSGetFindUserResultFunc final : public kit::Func<CKSGetFindUserResultFunc, 0x9003> {
public:
    static constexpr char kClassName[] = "CKSGetFindUserResultFunc";
    uint32_t m_nValue = 0;
    // Holds as many entries as the reply list brings, and stays empty until then.
    std::vector<CKSFindUserInfo> m_results;

    CKSGetFindUserResultFunc() = default;
    explicit CKSGetFindUserResultFunc(uint32_t value) : m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u32(&CKSGetFindUserResultFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(kit::list(&CKSGetFindUserResultFunc::m_results)); }
};

class CKSLoginVirtualFunc final : public kit::Func<CKSLoginVirtualFunc, 0x1103> {
public:
    static constexpr char kClassName[] = "CKSLoginVirtualFunc";
    char m_szName[32] = {};
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;
    char m_szText[256] = {};

    CKSLoginVirtualFunc() = default;
    // The constructor takes no second number, so from it m_nValue2 goes out as 0, between the name
    // and value3.
    CKSLoginVirtualFunc(const char* name, uint32_t value3, const char* text) : m_nValue3(value3) {
        kit::CopyText(m_szName, name);
        kit::CopyText(m_szText, text);
    }

    static auto RequestFields() {
        using C = CKSLoginVirtualFunc;
        return kit::fields(kit::str(&C::m_szName), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3),
                           kit::str(&C::m_szText));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSLogoutVirtualFunc final : public kit::Func<CKSLogoutVirtualFunc, 0x1104> {
public:
    static constexpr char kClassName[] = "CKSLogoutVirtualFunc";
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;

    CKSLogoutVirtualFunc() = default;
    CKSLogoutVirtualFunc(uint32_t value1, uint32_t value2) : m_nValue1(value1), m_nValue2(value2) {}

    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSLogoutVirtualFunc::m_nValue1),
                           kit::u32(&CKSLogoutVirtualFunc::m_nValue2));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSGetMyVirtualUserListFunc final : public kit::Func<CKSGetMyVirtualUserListFunc, 0x1105> {
public:
    static constexpr char kClassName[] = "CKSGetMyVirtualUserListFunc";
    uint32_t m_nValue = 0;
    // Filled from the reply's list; the request sends only m_nValue.
    std::vector<CKSVirtualUserInfo> m_users;

    CKSGetMyVirtualUserListFunc() = default;
    explicit CKSGetMyVirtualUserListFunc(uint32_t value) : m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u32(&CKSGetMyVirtualUserListFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(kit::list(&CKSGetMyVirtualUserListFunc::m_users)); }
};

class CKSRemoveMyVirtualUserFunc final : public kit::Func<CKSRemoveMyVirtualUserFunc, 0x1109> {
public:
    static constexpr char kClassName[] = "CKSRemoveMyVirtualUserFunc";
    // Starts as a default KSIdPair, and the pointer constructor overwrites it only when given a
    // pair.
    KSIdPair m_id;

    CKSRemoveMyVirtualUserFunc() = default;
    // A null pair sends {0, 0}.
    explicit CKSRemoveMyVirtualUserFunc(const KSIdPair* id) {
        if (id != nullptr)
            m_id = *id;
    }

    static auto RequestFields() { return kit::fields(kit::embedded(&CKSRemoveMyVirtualUserFunc::m_id)); }
    static auto ReplyFields() { return kit::fields(); }
};

// A character's name, then three numbers: login and logout.
template <class D, uint32_t Code> class KSCharacterNameFirst : public kit::Func<D, Code> {
public:
    // The name-first layout: the name, then value2, value3 and value4.
    char m_szName[32] = {};
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;
    // Defaults to 1 for a default-built request; the other constructor takes value4 explicitly.
    uint32_t m_nValue4 = 1;

    KSCharacterNameFirst() = default;
    // value2 is not a parameter, so it stays 0 on the wire.
    KSCharacterNameFirst(const char* name, uint32_t value3, uint32_t value4)
        : m_nValue3(value3), m_nValue4(value4) {
        kit::CopyText(m_szName, name);
    }

    static auto RequestFields() {
        using C = KSCharacterNameFirst;
        return kit::fields(kit::str(&C::m_szName), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3),
                           kit::u32(&C::m_nValue4));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// Two numbers, a character's name and a number: removal and renaming.
template <class D, uint32_t Code> class KSCharacterNameThird : public kit::Func<D, Code> {
public:
    // Here the name sits third on the wire, after both numbers; the field order is the only
    // difference from the name-first layout.
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    char m_szName[32] = {};
    // Again 1, unless the constructor is given another value.
    uint32_t m_nValue4 = 1;

    KSCharacterNameThird() = default;
    KSCharacterNameThird(uint32_t value1, uint32_t value2, const char* name, uint32_t value4)
        : m_nValue1(value1), m_nValue2(value2), m_nValue4(value4) {
        kit::CopyText(m_szName, name);
    }

    static auto RequestFields() {
        using C = KSCharacterNameThird;
        return kit::fields(kit::u32(&C::m_nValue1), kit::u32(&C::m_nValue2), kit::str(&C::m_szName),
                           kit::u32(&C::m_nValue4));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// A character's name, its 64-bit id and a number.
template <class D, uint32_t Code> class KSCharacter64 : public kit::Func<D, Code> {
public:
    char m_szName[32] = {};
    // Sent with kit::u64, unlike the high-word-first peer ids of the P2P requests.
    uint64_t m_nId = 0;
    // Defaults to 1, as in the other two character layouts.
    uint32_t m_nValue = 1;

    KSCharacter64() = default;
    KSCharacter64(const char* name, uint64_t id, uint32_t value) : m_nId(id), m_nValue(value) {
        kit::CopyText(m_szName, name);
    }

    static auto RequestFields() {
        using C = KSCharacter64;
        return kit::fields(kit::str(&C::m_szName), kit::u64(&C::m_nId), kit::u32(&C::m_nValue));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// The codes 0xF000 to 0xF007 split across the three layouts. Login and logout put the name first,
// remove and rename put it third, and each of the four actions also has a 64-bit-id form at 0xF004
// to 0xF007.
class CKSCharacterLoginFunc final : public KSCharacterNameFirst<CKSCharacterLoginFunc, 0xF000> {
public:
    static constexpr char kClassName[] = "CKSCharacterLoginFunc";
    using KSCharacterNameFirst::KSCharacterNameFirst;
};

class CKSCharacterLogoutFunc final : public KSCharacterNameFirst<CKSCharacterLogoutFunc, 0xF001> {
public:
    static constexpr char kClassName[] = "CKSCharacterLogoutFunc";
    using KSCharacterNameFirst::KSCharacterNameFirst;
};

class CKSCharacterRemoveFunc final : public KSCharacterNameThird<CKSCharacterRemoveFunc, 0xF002> {
public:
    static constexpr char kClassName[] = "CKSCharacterRemoveFunc";
    using KSCharacterNameThird::KSCharacterNameThird;
};

class CKSCharacterChangeNameFunc final : public KSCharacterNameThird<CKSCharacterChangeNameFunc, 0xF003> {
public:
    static constexpr char kClassName[] = "CKSCharacterChangeNameFunc";
    using KSCharacterNameThird::KSCharacterNameThird;
};

class CKSCharacterLogin64Func final : public KSCharacter64<CKSCharacterLogin64Func, 0xF004> {
public:
    static constexpr char kClassName[] = "CKSCharacterLogin64Func";
    using KSCharacter64::KSCharacter64;
};

class CKSCharacterLogout64Func final : public KSCharacter64<CKSCharacterLogout64Func, 0xF005> {
public:
    static constexpr char kClassName[] = "CKSCharacterLogout64Func";
    using KSCharacter64::KSCharacter64;
};

class CKSCharacterRemove64Func final : public KSCharacter64<CKSCharacterRemove64Func, 0xF006> {
public:
    static constexpr char kClassName[] = "CKSCharacterRemove64Func";
    using KSCharacter64::KSCharacter64;
};

class CKSCharacterChangeName64Func final : public KSCharacter64<CKSCharacterChangeName64Func, 0xF007> {
public:
    static constexpr char kClassName[] = "CKSCharacterChangeName64Func";
    using KSCharacter64::KSCharacter64;
};
