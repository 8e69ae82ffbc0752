// The friend and user events: friend requests, search replies, virtual-user
// invitations, user information, changed friends and the changed
// rejected-user list.
#pragma once

#include "Upgrader/kit/model/KSFriendRecords.h"

// Carries one friend-request record as its only field. The constructor copies the whole record
// into m_data, and the default constructor leaves the record at its own defaults.
class CKSRequestNewFriendEvent final : public kit::Event<CKSRequestNewFriendEvent, 0x1005> {
public:
    static constexpr char kClassName[] = "CKSRequestNewFriendEvent";
    CKSRequestNewFriendData m_data;

    CKSRequestNewFriendEvent() = default;
    explicit CKSRequestNewFriendEvent(const CKSRequestNewFriendData& data) { m_data = data; }

    // A single kit::record entry, so the request data travels as a nested record of the same type
    // that CKSRequestNewFriendFunc sends.
    static auto Fields() { return kit::fields(kit::record(&CKSRequestNewFriendEvent::m_data)); }
};

// A search reply reduced to one 32-bit value, which is the event's only field.
class CKSFindUserReplyEvent final : public kit::Event<CKSFindUserReplyEvent, 0x100A> {
public:
    static constexpr char kClassName[] = "CKSFindUserReplyEvent";
    uint32_t m_nValue = 0;

    CKSFindUserReplyEvent() = default;
    explicit CKSFindUserReplyEvent(uint32_t value) : m_nValue(value) {}

    static auto Fields() { return kit::fields(kit::u32(&CKSFindUserReplyEvent::m_nValue)); }
};

// Its event parameter is kept beside the fields and never travels.
class CKSInviteVirtualUserEvent final : public kit::Event<CKSInviteVirtualUserEvent, 0x100B> {
public:
    static constexpr char kClassName[] = "CKSInviteVirtualUserEvent";
    uint64_t m_nId = 0;
    // Defaults to 0, 2, 0, 0, 0, 0, but the nine-argument constructor overwrites all six slots, so
    // the 2 survives only in a default-constructed event. The array goes out as six values in
    // index order.
    uint32_t m_anValue[6] = {0, 2, 0, 0, 0, 0};
    char m_szText1[32] = {};
    char m_szText2[32] = {};
    // Neither constructor fills this 256-char text, so it stays all zeros unless assigned before
    // sending, even though it is in the field list.
    char m_szText3[256] = {};
    uint32_t m_nEventParam = 0;
    // Pointer to member through which the event parameter is reached. Both constructors leave
    // m_nEventParam at 0.
    static constexpr auto kEventParam = &CKSInviteVirtualUserEvent::m_nEventParam;

    CKSInviteVirtualUserEvent() = default;
    CKSInviteVirtualUserEvent(uint64_t id, uint32_t value1, uint32_t value2, uint32_t value3, uint32_t value4,
                              uint32_t value5, uint32_t value6, const char* text1, const char* text2)
        : m_nId(id), m_anValue{value1, value2, value3, value4, value5, value6} {
        kit::CopyText(m_szText1, text1);
        kit::CopyText(m_szText2, text2);
    }

    static auto Fields() {
        using C = CKSInviteVirtualUserEvent;
        // Wire order is the 64-bit id, then the six values, then the three texts in declaration
        // order.
        return kit::fields(kit::u64(&C::m_nId), kit::array(&C::m_anValue), kit::str(&C::m_szText1),
                           kit::str(&C::m_szText2), kit::str(&C::m_szText3));
    }
};

class CKSUserInfoEvent final : public kit::Event<CKSUserInfoEvent, 0x100C> {
public:
    static constexpr char kClassName[] = "CKSUserInfoEvent";
    CKSRealUserInfo m_userInfo;

    CKSUserInfoEvent() = default;
    explicit CKSUserInfoEvent(const CKSRealUserInfo& userInfo) { m_userInfo = userInfo; }

    static auto Fields() { return kit::fields(kit::record(&CKSUserInfoEvent::m_userInfo)); }
};

// The avatar record follows the friend only while the presence byte is set;
// the constructor never sets it.
class CKSRealFriendInfoChangedEvent final : public kit::Event<CKSRealFriendInfoChangedEvent, 0x100E> {
public:
    static constexpr char kClassName[] = "CKSRealFriendInfoChangedEvent";
    uint32_t m_nValue = 0;
    CKSRealFriendInfo m_friend;
    // Kept as uint32_t but written as the presence byte. To send an avatar, fill m_avatar and set
    // this after construction.
    uint32_t m_bHasAvatar = 0;
    CKSAvatarFullInfo m_avatar;

    CKSRealFriendInfoChangedEvent() = default;
    CKSRealFriendInfoChangedEvent(uint32_t value, const CKSRealFriendInfo& changed) : m_nValue(value) {
        m_friend = changed;
    }

    static auto Fields() {
        using C = CKSRealFriendInfoChangedEvent;
        return kit::fields(kit::u32(&C::m_nValue), kit::record(&C::m_friend),
                           kit::presenceByte(&C::m_bHasAvatar, kit::record(&C::m_avatar)));
    }
};

// Like the real-friend variant but with no avatar part: a value, then the virtual friend record.
class CKSVirtualFriendInfoChangedEvent final : public kit::Event<CKSVirtualFriendInfoChangedEvent, 0x100F> {
public:
    static constexpr char kClassName[] = "CKSVirtualFriendInfoChangedEvent";
    uint32_t m_nValue = 0;
    CKSVirtualFriendInfo m_friend;

    CKSVirtualFriendInfoChangedEvent() = default;
    CKSVirtualFriendInfoChangedEvent(uint32_t value, const CKSVirtualFriendInfo& changed) : m_nValue(value) {
        m_friend = changed;
    }

    static auto Fields() {
        return kit::fields(kit::u32(&CKSVirtualFriendInfoChangedEvent::m_nValue),
                           kit::record(&CKSVirtualFriendInfoChangedEvent::m_friend));
    }
};

// Unlike CKSRealFriendInfoChangedEvent, this has no leading value, and its constructor can fill
// the avatar.
class CKSFriendInfoChangedEvent final : public kit::Event<CKSFriendInfoChangedEvent, 0x1010> {
public:
    static constexpr char kClassName[] = "CKSFriendInfoChangedEvent";
    CKSFriendInfo m_friend;
    uint32_t m_bHasAvatar = 0;
    CKSAvatarFullInfo m_avatar;

    CKSFriendInfoChangedEvent() = default;
    // The avatar is taken only with a nonzero flag and a non-null pointer.
    CKSFriendInfoChangedEvent(const CKSFriendInfo& changed, uint32_t hasAvatar,
                              const CKSAvatarFullInfo* avatar)
        : m_bHasAvatar(hasAvatar) {
        m_friend = changed;
        if (hasAvatar != 0 && avatar != nullptr)
            m_avatar = *avatar;
    }

    static auto Fields() {
        using C = CKSFriendInfoChangedEvent;
        return kit::fields(kit::record(&C::m_friend),
                           kit::presenceByte(&C::m_bHasAvatar, kit::record(&C::m_avatar)));
    }
};

// Has no fields, so it carries its type alone and none of the changed list.
class CKSRejectedUserListChangedEvent final : public kit::Event<CKSRejectedUserListChangedEvent, 0x1015> {
public:
    static constexpr char kClassName[] = "CKSRejectedUserListChangedEvent";
    static auto Fields() { return kit::fields(); }
};
