#include "Upgrader/kit/client/KSUserCalls.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSFriendFuncs.h"
#include "Upgrader/kit/model/KSMyInfoFuncs.h"

namespace {

// The call's value as the int these calls return.
template <class F, class... A> int Run(A&&... args) {
    return static_cast<int>(kit::RunCall<F>(std::forward<A>(args)...));
}

// Runs a request only for a text that is there.
template <class F, class... A> int RunWithText(const char* text, A&&... args) {
    return text != nullptr ? Run<F>(std::forward<A>(args)...) : 0;
}

template <class F> int CharacterById(const KSIdPair* id, const char* name, uint32_t value) {
    const KSIdPair pair = id != nullptr ? *id : KSIdPair{};
    return Run<F>(pair.nFirst, pair.nSecond, name, value);
}

// 1 after handing the reply's lists over, 0 on failure.
int FriendList(std::vector<CKSCateFriendInfo>* categories, std::vector<CKSFriendInfo>* friends,
               uint32_t value1, uint32_t value2) {
    CKSGetFriendListFunc request(value1, value2);
    if (KSCallRequest(request) == 0)
        return 0;
    if (categories != nullptr)
        *categories = request.m_categories;
    if (friends != nullptr)
        *friends = request.m_friends;
    return 1;
}

} // namespace

int AddCategory(uint32_t value1, uint32_t value2, const char* name, uint32_t value4, uint32_t value5) {
    return Run<CKSAddCategoryFunc>(value1, value2, name, value4, value5);
}

int DeleteCategory(uint32_t category, uint32_t value) {
    return Run<CKSDeleteCategoryFunc>(category, value);
}

int ChangeCategoryName(uint32_t category, const char* name, uint32_t value) {
    return Run<CKSChangeCategoryNameFunc>(category, name, value);
}

int ChangeCategoryProperty(uint32_t category, uint32_t property, uint32_t value) {
    return Run<CKSChangeCategoryPropertyFunc>(category, property, value);
}

int ChangeCategoryAllowType(uint32_t category, uint32_t allowType, uint32_t value) {
    return Run<CKSChangeCategoryAllowTypeFunc>(category, allowType, value);
}

int AddFriendToCategory(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t category,
                        uint32_t value) {
    return Run<CKSAddFriendToCategoryFunc>(k1, k2, k3, k4, category, value);
}

int DeleteFriendFromCategory(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t category,
                             uint32_t value) {
    return Run<CKSDeleteFriendFromCategoryFunc>(k1, k2, k3, k4, category, value);
}

int MoveFriendCategory(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t from, uint32_t to,
                       uint32_t value) {
    return Run<CKSMoveFriendCategoryFunc>(k1, k2, k3, k4, from, to, value);
}

int BlockFriend(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t block) {
    return Run<CKSBlockFriendFunc>(k1, k2, k3, k4, block);
}

int ChangeFriendMemoEx(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, const char* memo) {
    return Run<CKSChangeFriendMemoExFunc>(k1, k2, k3, k4, memo);
}

int ConfirmNewFriend(uint32_t a, uint32_t b) {
    return Run<CKSConfirmNewFriendFunc>(a, b, 0u);
}

int RequestNewFriend(const char* name, const char* text, uint32_t /*unused*/, uint32_t a, uint32_t b,
                     uint32_t c, uint32_t d) {
    CKSRequestNewFriendFunc request;
    CKSRequestNewFriendData& data = request.m_data;
    kit::CopyText(data.m_szField2, name);
    kit::CopyText(data.m_szField11, text);
    data.m_nField3 = b;
    data.m_nField4 = a;
    data.m_nField6 = a;
    data.m_nField5 = d;
    data.m_nField7 = c;
    data.m_nField10 = 0;
    data.m_nField12 = 0;
    return static_cast<int>(KSCallRequest(request));
}

int GetFriendInfo(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, CKSFriendInfo* out) {
    CKSGetFriendInfoFunc request(k1, k2, k3, k4);
    if (KSCallRequest(request) == 0)
        return 0;
    if (out != nullptr)
        *out = request.m_friend;
    return 1;
}

int GetFriendList(std::vector<CKSCateFriendInfo>* categories, std::vector<CKSFriendInfo>* friends, int all) {
    return FriendList(categories, friends, all != 0 ? 0 : 0xFFFFFFFF, 0);
}

int GetFriendListEx(std::vector<CKSCateFriendInfo>* categories, std::vector<CKSFriendInfo>* friends,
                    uint32_t value1, uint32_t value2) {
    return FriendList(categories, friends, value1, value2);
}

int GetRejectedUserList(std::vector<CKSRejectedUser>* out) {
    CKSGetRejectedUserListFunc request;
    if (KSCallRequest(request) == 0)
        return 0;
    if (out != nullptr)
        *out = request.m_users;
    return 1;
}

int AppendRejectedUser(const CKSRejectedUser& user) {
    return Run<CKSAppendRejectedUserFunc>(user);
}

int RemoveRejectedUser(const CKSRejectedUser& user) {
    return Run<CKSRemoveRejectedUserFunc>(user);
}

int ChangeMyInfo(uint32_t value1, const char* text64, const char* text32, uint32_t value10) {
    return Run<CKSChangeMyInfoFunc>(value1, text64, text32, value10, 0u);
}

int ChangeMyInfoBit01(uint32_t value) {
    return ChangeMyInfo(value, nullptr, nullptr, 0xFFFFFFFF);
}

int ChangeMyInfoBit02(const char* text) {
    return ChangeMyInfo(0, text, nullptr, 0xFFFFFFFF);
}

int ChangeMyInfoBit04(const char* text) {
    return ChangeMyInfo(0, nullptr, text, 0xFFFFFFFF);
}

int ChangeMyInfoBit10(uint32_t value) {
    return ChangeMyInfo(0, nullptr, nullptr, value);
}

int ChangeNickname(uint32_t value1, uint32_t value2, const char* nickname) {
    return RunWithText<CKSChangeNicknameFunc>(nickname, value1, value2, nickname);
}

int ChangeMetaData(uint32_t value1, uint32_t value2, const char* metaData) {
    return RunWithText<CKSChangeMetaDataFunc>(metaData, value1, value2, metaData);
}

int ChangeMyLevel(uint32_t value1, uint32_t value2) {
    return Run<CKSChangeMyLevelFunc>(value1, value2);
}

int ChangeMyPosition(const char* position) {
    return Run<CKSChangeMyPositionFunc>(position);
}

int GetUserInfo(const char* userId, uint32_t value) {
    return Run<CKSGetUserInfoFunc>(userId, value);
}

int LoginVirtual(const char* name, uint32_t value, const char* text) {
    return Run<CKSLoginVirtualFunc>(name, value, text);
}

int LogoutVirtual() {
    return Run<CKSLogoutVirtualFunc>();
}

int RemoveMyVirtualUser(const KSIdPair* id) {
    return Run<CKSRemoveMyVirtualUserFunc>(id);
}

int CharacterLogin(const char* name, uint32_t value3, uint32_t value4) {
    return Run<CKSCharacterLoginFunc>(name, value3, value4);
}

int CharacterLogout(const char* name, uint32_t value3, uint32_t value4) {
    return Run<CKSCharacterLogoutFunc>(name, value3, value4);
}

int CharacterRemove(const KSIdPair* id, const char* name, uint32_t value) {
    return CharacterById<CKSCharacterRemoveFunc>(id, name, value);
}

int CharacterChangeName(const KSIdPair* id, const char* name, uint32_t value) {
    return name != nullptr ? CharacterById<CKSCharacterChangeNameFunc>(id, name, value) : 0;
}

int CharacterLogin64(const char* name, uint64_t id, uint32_t value) {
    return Run<CKSCharacterLogin64Func>(name, id, value);
}

int CharacterLogout64(const char* name, uint64_t id, uint32_t value) {
    return Run<CKSCharacterLogout64Func>(name, id, value);
}

int CharacterRemove64(const char* name, uint64_t id, uint32_t value) {
    return Run<CKSCharacterRemove64Func>(name, id, value);
}

int CharacterChangeName64(const char* name, uint64_t id, uint32_t value) {
    return RunWithText<CKSCharacterChangeName64Func>(name, name, id, value);
}
