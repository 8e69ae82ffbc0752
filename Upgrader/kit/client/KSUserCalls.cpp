/*
 * Thin wrappers that turn each user, friend, category, character and virtual-user call into one
 * request object of the matching class and return the value the bridge call gave. Most forward
 * their arguments unchanged through kit::RunCall, whose uint32_t result becomes the int returned.
 * A few check a text for null first and return 0 without building a request, RequestNewFriend
 * fills its request's fields by hand, and the info and list reads go through helpers that take
 * reply members out. No state is kept between calls.
 */
#include "Upgrader/kit/client/KSUserCalls.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSFriendFuncs.h"
#include "Upgrader/kit/model/KSMyInfoFuncs.h"

namespace {

// The pair a character call sends: {0, 0} for a null one.
KSIdPair PairOrNone(const KSIdPair* id) {
    return id != nullptr ? *id : KSIdPair{};
}

} // namespace

// Arguments reach CKSAddCategoryFunc's constructor in the order given, and the bridge value comes
// back unchanged, as with every plain wrapper below.
int AddCategory(uint32_t value1, uint32_t value2, const char* name, uint32_t value4, uint32_t value5) {
    return kit::RunCall<CKSAddCategoryFunc>(value1, value2, name, value4, value5);
}

int DeleteCategory(uint32_t category, uint32_t value) {
    return kit::RunCall<CKSDeleteCategoryFunc>(category, value);
}

int ChangeCategoryName(uint32_t category, const char* name, uint32_t value) {
    return kit::RunCall<CKSChangeCategoryNameFunc>(category, name, value);
}

int ChangeCategoryProperty(uint32_t category, uint32_t property, uint32_t value) {
    return kit::RunCall<CKSChangeCategoryPropertyFunc>(category, property, value);
}

int ChangeCategoryAllowType(uint32_t category, uint32_t allowType, uint32_t value) {
    return kit::RunCall<CKSChangeCategoryAllowTypeFunc>(category, allowType, value);
}

// k1 to k4 are the friend's key, passed ahead of the category arguments in each friend call here.
int AddFriendToCategory(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t category,
                        uint32_t value) {
    return kit::RunCall<CKSAddFriendToCategoryFunc>(k1, k2, k3, k4, category, value);
}

int DeleteFriendFromCategory(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t category,
                             uint32_t value) {
    return kit::RunCall<CKSDeleteFriendFromCategoryFunc>(k1, k2, k3, k4, category, value);
}

int MoveFriendCategory(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t from, uint32_t to,
                       uint32_t value) {
    return kit::RunCall<CKSMoveFriendCategoryFunc>(k1, k2, k3, k4, from, to, value);
}

int BlockFriend(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t block) {
    return kit::RunCall<CKSBlockFriendFunc>(k1, k2, k3, k4, block);
}

int ChangeFriendMemoEx(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, const char* memo) {
    return kit::RunCall<CKSChangeFriendMemoExFunc>(k1, k2, k3, k4, memo);
}

// The request takes a third argument that callers cannot set; it is always 0 here.
int ConfirmNewFriend(uint32_t a, uint32_t b) {
    return kit::RunCall<CKSConfirmNewFriendFunc>(a, b, 0u);
}

int RequestNewFriend(const char* name, const char* text, uint32_t /*unused*/, uint32_t a, uint32_t b,
                     uint32_t c, uint32_t d) {
    // Built by hand rather than through RunCall. `a` is written to two fields, so
    // RequestNewFriend(n, t, 9, 1, 2, 3, 4) gives Field3 = 2, Field4 = Field6 = 1, Field5 = 4 and
    // Field7 = 3, and the 9 goes nowhere.
    CKSRequestNewFriendFunc request;
    CKSRequestNewFriendData& data = request.m_data;
    kit::CopyText(data.m_szField2, name);
    kit::CopyText(data.m_szField11, text);
    data.m_nField3 = b;
    data.m_nField4 = a;
    data.m_nField6 = a;
    data.m_nField5 = d;
    data.m_nField7 = c;
    // Fields 10 and 12 are set to 0 here, whatever the request's constructor left in them.
    data.m_nField10 = 0;
    data.m_nField12 = 0;
    return static_cast<int>(KSCallRequest(request));
}

int GetFriendInfo(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, CKSFriendInfo* out) {
    return kit::FetchReply(&CKSGetFriendInfoFunc::m_friend, out, k1, k2, k3, k4);
}

int GetFriendList(std::vector<CKSCateFriendInfo>* categories, std::vector<CKSFriendInfo>* friends, int all) {
    // all = 1 asks GetFriendListEx for (0, 0), and all = 0 asks for (0xFFFFFFFF, 0).
    return GetFriendListEx(categories, friends, all != 0 ? 0 : 0xFFFFFFFF, 0);
}

int GetFriendListEx(std::vector<CKSCateFriendInfo>* categories, std::vector<CKSFriendInfo>* friends,
                    uint32_t value1, uint32_t value2) {
    const auto take = [&](const CKSGetFriendListFunc& reply) {
        kit::HandOver(categories, reply.m_categories);
        kit::HandOver(friends, reply.m_friends);
    };
    // Any nonzero value RunAndTake gives is folded to 1, so this returns only 1 or 0.
    return kit::RunAndTake<CKSGetFriendListFunc>(take, value1, value2) != 0 ? 1 : 0;
}

int GetRejectedUserList(std::vector<CKSRejectedUser>* out) {
    return kit::FetchReply(&CKSGetRejectedUserListFunc::m_users, out);
}

int AppendRejectedUser(const CKSRejectedUser& user) {
    return kit::RunCall<CKSAppendRejectedUserFunc>(user);
}

int RemoveRejectedUser(const CKSRejectedUser& user) {
    return kit::RunCall<CKSRemoveRejectedUserFunc>(user);
}

int ChangeMyInfo(uint32_t value1, const char* text64, const char* text32, uint32_t value10) {
    // The fifth constructor argument is fixed at 0.
    return kit::RunCall<CKSChangeMyInfoFunc>(value1, text64, text32, value10, 0u);
}

// Each Bit wrapper passes one input and gives the other slots 0, null, null or 0xFFFFFFFF by
// position; Bit10 alone sends the caller's value in the last slot.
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
    return nickname != nullptr ? kit::RunCall<CKSChangeNicknameFunc>(value1, value2, nickname) : 0;
}

int ChangeMetaData(uint32_t value1, uint32_t value2, const char* metaData) {
    return metaData != nullptr ? kit::RunCall<CKSChangeMetaDataFunc>(value1, value2, metaData) : 0;
}

int ChangeMyLevel(uint32_t value1, uint32_t value2) {
    return kit::RunCall<CKSChangeMyLevelFunc>(value1, value2);
}

int ChangeMyPosition(const char* position) {
    return kit::RunCall<CKSChangeMyPositionFunc>(position);
}

int GetUserInfo(const char* userId, uint32_t value) {
    return kit::RunCall<CKSGetUserInfoFunc>(userId, value);
}

int LoginVirtual(const char* name, uint32_t value, const char* text) {
    return kit::RunCall<CKSLoginVirtualFunc>(name, value, text);
}

int LogoutVirtual() {
    return kit::RunCall<CKSLogoutVirtualFunc>();
}

// The pointer goes to the request constructor as is; unlike CharacterRemove, no {0, 0} pair is put
// in for null here.
int RemoveMyVirtualUser(const KSIdPair* id) {
    return kit::RunCall<CKSRemoveMyVirtualUserFunc>(id);
}

int CharacterLogin(const char* name, uint32_t value3, uint32_t value4) {
    return kit::RunCall<CKSCharacterLoginFunc>(name, value3, value4);
}

int CharacterLogout(const char* name, uint32_t value3, uint32_t value4) {
    return kit::RunCall<CKSCharacterLogoutFunc>(name, value3, value4);
}

int CharacterRemove(const KSIdPair* id, const char* name, uint32_t value) {
    // The pair is split into its two halves for the request, and a null id gives nFirst = nSecond
    // = 0. The name is not checked for null.
    const KSIdPair pair = PairOrNone(id);
    return kit::RunCall<CKSCharacterRemoveFunc>(pair.nFirst, pair.nSecond, name, value);
}

int CharacterChangeName(const KSIdPair* id, const char* name, uint32_t value) {
    // The name check comes first, so a null name returns 0 even when id is also null, and
    // PairOrNone never runs.
    if (name == nullptr)
        return 0;
    const KSIdPair pair = PairOrNone(id);
    return kit::RunCall<CKSCharacterChangeNameFunc>(pair.nFirst, pair.nSecond, name, value);
}

// The 64-bit variants take the name first and one 64-bit id instead of a pair, and pass them to
// the request in that order.
int CharacterLogin64(const char* name, uint64_t id, uint32_t value) {
    return kit::RunCall<CKSCharacterLogin64Func>(name, id, value);
}

int CharacterLogout64(const char* name, uint64_t id, uint32_t value) {
    return kit::RunCall<CKSCharacterLogout64Func>(name, id, value);
}

int CharacterRemove64(const char* name, uint64_t id, uint32_t value) {
    return kit::RunCall<CKSCharacterRemove64Func>(name, id, value);
}

int CharacterChangeName64(const char* name, uint64_t id, uint32_t value) {
    return name != nullptr ? kit::RunCall<CKSCharacterChangeName64Func>(name, id, value) : 0;
}
