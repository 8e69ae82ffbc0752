// The user records (tag 'ui'): what every user record carries, a full user
// (also the own user's information), a friend entry; and the avatar records
// (tag 'ai'), whose wire form is a fixed run of zeros.
#pragma once

#include "Upgrader/kit/core/KSFields.h"

// The kit's pair of words that identifies a virtual user.
struct KSIdPair {
    uint32_t nFirst = 0;
    uint32_t nSecond = 0;

    void Clear() { nFirst = nSecond = 0; }
    bool operator==(const KSIdPair&) const = default;

    static auto Fields() { return kit::fields(kit::u32(&KSIdPair::nFirst), kit::u32(&KSIdPair::nSecond)); }
};

// The lookup key of a friend entry: the words of the user key and the
// friend key's value.
struct KSFriendLookupKey {
    uint32_t nUserKeyLow = 0;
    uint32_t nUserKeyHigh = 0;
    KSIdPair value;
    bool operator==(const KSFriendLookupKey&) const = default;
};

// The same with a second id pair.
struct KSFriendLookupKeyEx {
    uint32_t nUserKeyLow = 0;
    uint32_t nUserKeyHigh = 0;
    KSIdPair value;
    KSIdPair extra;
    bool operator==(const KSFriendLookupKeyEx&) const = default;
};

// The 24-byte group that opens a friend entry's own fields and the friend
// requests: its 64-bit value travels as two u32, low word first.
struct KSFriendKey {
    uint64_t nId = 0;
    uint32_t nFirst = 0;
    uint32_t nSecond = 0;
    uint64_t nValue = 0;

    static auto Fields() {
        return kit::fields(kit::u64(&KSFriendKey::nId), kit::u32(&KSFriendKey::nFirst),
                           kit::u32(&KSFriendKey::nSecond), kit::u64words(&KSFriendKey::nValue));
    }
};

class CKSAvatarItemInfo : public kit::Record<CKSAvatarItemInfo, 0x6169> { // "ai"
public:
    static auto Fields() { return kit::fields(kit::constant<uint8_t>(0), kit::constant<uint32_t>(0)); }
};

class CKSAvatarFullInfo final : public kit::Extends<CKSAvatarFullInfo, CKSAvatarItemInfo> {
public:
    static auto Fields() {
        return kit::fields(kit::constant<uint8_t>(0), kit::constant<uint16_t>(0, 2),
                           kit::constant<uint32_t>(0, 2 * 38));
    }
};

class CKSDefaultUserInfo : public kit::Record<CKSDefaultUserInfo, 0x7569> { // "ui"
public:
    char m_szUserId[32] = {};
    uint64_t m_nUserKey = 0;
    uint32_t m_nField3 = 0;
    char m_szField4[64] = {};
    uint32_t m_nField5 = 0;
    uint32_t m_nField6 = 0;
    uint32_t m_nField7 = 0;
    uint16_t m_wField8 = 0;

    static auto Fields() {
        using C = CKSDefaultUserInfo;
        return kit::fields(kit::str(&C::m_szUserId), kit::u64(&C::m_nUserKey), kit::u32(&C::m_nField3),
                           kit::str(&C::m_szField4), kit::u32(&C::m_nField5), kit::u32(&C::m_nField6),
                           kit::u32(&C::m_nField7), kit::u16(&C::m_wField8));
    }
};

class CKSRealUserInfo : public kit::Extends<CKSRealUserInfo, CKSDefaultUserInfo> {
public:
    char m_szField9[32] = {};
    char m_szName[32] = {}; // the own name the display-name builder shows
    uint32_t m_nField11 = 0;
    uint32_t m_nField12 = 0; // a byte on the wire
    uint32_t m_nField13 = 0;
    uint32_t m_nField14 = 0;
    char m_szField15[32] = {};
    uint32_t m_nField16 = 0;
    char m_szField17[128] = {};
    KSDateTime m_date = {};
    CKSAvatarFullInfo m_avatar;
    uint32_t m_nField22 = 0; // fields 22 to 25: a byte each on the wire
    uint32_t m_nField23 = 0;
    uint32_t m_nField24 = 0;
    uint32_t m_nField25 = 0;
    uint8_t m_byField26 = 0;
    char m_szField27[32] = {};

    static auto Fields() {
        using C = CKSRealUserInfo;
        return kit::fields(kit::str(&C::m_szField9), kit::str(&C::m_szName), kit::u32(&C::m_nField11),
                           kit::u8(&C::m_nField12), kit::u32(&C::m_nField13), kit::u32(&C::m_nField14),
                           kit::str(&C::m_szField15), kit::u32(&C::m_nField16), kit::str(&C::m_szField17),
                           kit::date(&C::m_date), kit::record(&C::m_avatar), kit::u8(&C::m_nField22),
                           kit::u8(&C::m_nField23), kit::u8(&C::m_nField24), kit::u8(&C::m_nField25),
                           kit::trailing<C>(kit::u8(&C::m_byField26), kit::str(&C::m_szField27)));
    }
};

// The own user's information with the same wire form; no class builds one.
class CKSSelfUserInfo : public CKSRealUserInfo {};

class CKSRealFriendInfo : public kit::Extends<CKSRealFriendInfo, CKSDefaultUserInfo> {
public:
    CKSAvatarItemInfo m_avatar;
    KSDateTime m_date = {};
    uint8_t m_byField14 = 0;

    static auto Fields() {
        using C = CKSRealFriendInfo;
        return kit::fields(kit::droppedString(), kit::record(&C::m_avatar),
                           kit::trailing<C>(kit::date(&C::m_date), kit::u8(&C::m_byField14)));
    }
};

class CKSFriendInfo final : public kit::Extends<CKSFriendInfo, CKSRealFriendInfo> {
public:
    KSFriendKey m_key;
    char m_szField20[32] = {};
    char m_szField21[256] = {};
    uint32_t m_nField22 = 0; // a byte on the wire
    uint32_t m_nField23 = 0;
    char m_szField28[1000] = {};
    char m_szField29[32] = {};

    // The user key's words and the friend key's value.
    KSFriendLookupKey GetKey() const {
        return {static_cast<uint32_t>(m_nUserKey),
                static_cast<uint32_t>(m_nUserKey >> 32),
                {static_cast<uint32_t>(m_key.nValue), static_cast<uint32_t>(m_key.nValue >> 32)}};
    }

    static auto Fields() {
        using C = CKSFriendInfo;
        return kit::fields(kit::embedded(&C::m_key), kit::str(&C::m_szField20), kit::str(&C::m_szField21),
                           kit::u8(&C::m_nField22), kit::u32(&C::m_nField23),
                           kit::date(&CKSRealFriendInfo::m_date), kit::u8(&CKSRealFriendInfo::m_byField14),
                           kit::str(&C::m_szField28), kit::str(&C::m_szField29));
    }
};
