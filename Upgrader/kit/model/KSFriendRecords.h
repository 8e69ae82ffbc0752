// The records of the friend, category, virtual-user, character,
// rejected-user, user-search and friend-request operations.
#pragma once

#include "Upgrader/kit/model/KSUserInfo.h"

#include <vector>

class CKSCategoryInfo : public kit::Record<CKSCategoryInfo, 0x6369> { // "ci"
public:
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    char m_szName[32] = {};
    uint8_t m_byField5 = 0;
    uint8_t m_byField6 = 0;

    static auto Fields() {
        using C = CKSCategoryInfo;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::str(&C::m_szName),
                           kit::trailing<C>(kit::u8(&C::m_byField5), kit::u8(&C::m_byField6)));
    }
};

// A category with its friends; it sends its base's two bytes after them.
class CKSCateFriendInfo final : public kit::Extends<CKSCateFriendInfo, CKSCategoryInfo> {
public:
    std::vector<CKSFriendInfo> m_friends;

    static auto Fields() {
        return kit::fields(kit::list(&CKSCateFriendInfo::m_friends), kit::u8(&CKSCategoryInfo::m_byField5),
                           kit::u8(&CKSCategoryInfo::m_byField6));
    }
};

class CKSFriendList final : public kit::Record<CKSFriendList, 0x466C> { // "Fl"
public:
    std::vector<CKSFriendInfo> m_friends;

    static auto Fields() { return kit::fields(kit::list(&CKSFriendList::m_friends)); }
};

class CKSVirtualUserInfo final : public kit::Record<CKSVirtualUserInfo, 0x7576> { // "uv"
public:
    KSIdPair m_id;
    char m_szName[32] = {}; // the name the display-name builder shows
    char m_szField4[256] = {};
    char m_szField9[1000] = {};
    uint32_t m_nField5 = 0; // fields 5 to 7: a byte each on the wire
    uint32_t m_nField6 = 0;
    uint32_t m_nField7 = 0;
    uint32_t m_nField8 = 0;

    static auto Fields() {
        using C = CKSVirtualUserInfo;
        return kit::fields(kit::embedded(&C::m_id), kit::str(&C::m_szName), kit::str(&C::m_szField4),
                           kit::u8(&C::m_nField5), kit::u8(&C::m_nField6), kit::u8(&C::m_nField7),
                           kit::u32(&C::m_nField8), kit::str(&C::m_szField9));
    }
};

class CKSVirtualFriendInfo final : public kit::Record<CKSVirtualFriendInfo, 0x6676> { // "fv"
public:
    KSFriendKey m_key;
    char m_szField6[32] = {};
    char m_szField7[256] = {};
    char m_szField11[1000] = {};
    char m_szField12[32] = {};
    uint32_t m_nField8 = 0;
    uint32_t m_nField9 = 0;
    uint32_t m_nField10 = 0;

    static auto Fields() {
        using C = CKSVirtualFriendInfo;
        return kit::fields(kit::embedded(&C::m_key), kit::str(&C::m_szField6), kit::str(&C::m_szField7),
                           kit::u32(&C::m_nField8), kit::u32(&C::m_nField9), kit::u32(&C::m_nField10),
                           kit::str(&C::m_szField11), kit::str(&C::m_szField12));
    }
};

class CKSCharacter final : public kit::Record<CKSCharacter, 0x6372> { // "cr"
public:
    char m_szField1[32] = {};
    uint32_t m_nValue = 0;
    uint32_t m_nField3 = 0;
    char m_szName[32] = {};

    CKSCharacter() = default;
    CKSCharacter(uint32_t value, const char* name, const char* field1, uint32_t field3)
        : m_nValue(value), m_nField3(field3) {
        kit::CopyText(m_szField1, field1);
        kit::CopyText(m_szName, name);
    }
    CKSCharacter(uint32_t value, uint32_t field3, const char* name, const char* field1)
        : CKSCharacter(value, name, field1, field3) {}

    static auto Fields() {
        using C = CKSCharacter;
        return kit::fields(kit::str(&C::m_szField1), kit::u32(&C::m_nValue), kit::u32(&C::m_nField3),
                           kit::str(&C::m_szName));
    }
};

// The kit's process-wide character record, there from start-up to exit
// (KSCharacter.cpp; a program gets it by linking iv_kit_character).
extern CKSCharacter g_KSCharacter;

// Turns the ';'-separated `names` into one character each, with `value` as
// its value, in `out` (emptied first). 1 when at least one name was found.
int BuildCharacterList(const char* names, std::vector<CKSCharacter>& out, uint32_t value);

class CKSRejectedUser final : public kit::Record<CKSRejectedUser, 0x7275> { // "ru"
public:
    CKSCharacter m_character;
    char m_szField2[32] = {};

    CKSRejectedUser() = default;
    CKSRejectedUser(const CKSCharacter& character, const char* text) : m_character(character) {
        kit::CopyText(m_szField2, text);
    }

    static auto Fields() {
        return kit::fields(kit::record(&CKSRejectedUser::m_character),
                           kit::str(&CKSRejectedUser::m_szField2));
    }
};

// The criteria of a user search.
class CKSFindUserRequestInfo final : public kit::Record<CKSFindUserRequestInfo, 0x6672> { // "fr"
public:
    uint32_t m_nField1 = 0;
    char m_szField2[32] = {};
    uint32_t m_anField3[5] = {}; // fields 3 to 7
    uint32_t m_nField8 = 0;      // a byte on the wire

    static auto Fields() {
        using C = CKSFindUserRequestInfo;
        return kit::fields(kit::u32(&C::m_nField1), kit::str(&C::m_szField2), kit::array(&C::m_anField3),
                           kit::u8(&C::m_nField8));
    }
};

// One hit of a user search.
class CKSFindUserInfo final : public kit::Record<CKSFindUserInfo, 0x6675> { // "fu"
public:
    uint64_t m_nUserKey = 0;
    char m_szField2[32] = {};
    char m_szField3[32] = {};
    char m_szField4[32] = {};
    uint32_t m_anField5[4] = {}; // fields 5 to 8
    CKSAvatarItemInfo m_avatar;
    uint32_t m_nField10 = 0;

    static auto Fields() {
        using C = CKSFindUserInfo;
        return kit::fields(kit::u64(&C::m_nUserKey), kit::str(&C::m_szField2), kit::str(&C::m_szField3),
                           kit::str(&C::m_szField4), kit::array(&C::m_anField5), kit::record(&C::m_avatar),
                           kit::u32(&C::m_nField10));
    }
};

// The data of a friend request.
class CKSRequestNewFriendData final : public kit::Record<CKSRequestNewFriendData, 0x7266> { // "rf"
public:
    uint32_t m_nField1 = 0;
    char m_szField2[32] = {};
    uint32_t m_nField3 = 0;
    uint32_t m_nField4 = 0;
    uint32_t m_nField5 = 0;
    char m_szField8[32] = {};
    uint32_t m_nField6 = 0; // filled with field 4's value by the friend request call
    uint32_t m_nField7 = 0;
    char m_szField9[32] = {};
    uint32_t m_nField10 = 0;
    char m_szField11[256] = {};
    uint32_t m_nField12 = 0; // a byte on the wire

    static auto Fields() {
        using C = CKSRequestNewFriendData;
        return kit::fields(kit::u32(&C::m_nField1), kit::str(&C::m_szField2), kit::u32(&C::m_nField3),
                           kit::u32(&C::m_nField4), kit::u32(&C::m_nField5), kit::u32(&C::m_nField6),
                           kit::u32(&C::m_nField7), kit::str(&C::m_szField8), kit::str(&C::m_szField9),
                           kit::u32(&C::m_nField10), kit::str(&C::m_szField11), kit::u8(&C::m_nField12));
    }
};
