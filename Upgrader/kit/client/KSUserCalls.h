// The client calls for users, friends, categories, characters, virtual
// users and rejected users. Each runs one request through the bridge and
// returns its value: nonzero on success, 0 when the library refused the
// call or there is no bridge; outputs are then left as they were.
#pragma once

#include "Upgrader/kit/model/KSFriendRecords.h"
#include "Upgrader/kit/model/KSUserInfo.h"

#include <cstdint>
#include <vector>

// Categories.
int AddCategory(uint32_t value1, uint32_t value2, const char* name, uint32_t value4, uint32_t value5);
int DeleteCategory(uint32_t category, uint32_t value);
int ChangeCategoryName(uint32_t category, const char* name, uint32_t value);
int ChangeCategoryProperty(uint32_t category, uint32_t property, uint32_t value);
int ChangeCategoryAllowType(uint32_t category, uint32_t allowType, uint32_t value);

// Friends, named by their four-part key.
int AddFriendToCategory(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t category,
                        uint32_t value);
int DeleteFriendFromCategory(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t category,
                             uint32_t value);
int MoveFriendCategory(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t from, uint32_t to,
                       uint32_t value);
int BlockFriend(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, uint32_t block);
int ChangeFriendMemoEx(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, const char* memo);
int ConfirmNewFriend(uint32_t a, uint32_t b);
// `unused` has no effect.
int RequestNewFriend(const char* name, const char* text, uint32_t unused, uint32_t a, uint32_t b, uint32_t c,
                     uint32_t d);
// 1 after filling *out (when not null), 0 on failure.
int GetFriendInfo(uint64_t k1, uint32_t k2, uint32_t k3, uint64_t k4, CKSFriendInfo* out);
// 1 after filling the lists (those not null), 0 on failure. `all` nonzero
// asks for every category.
int GetFriendList(std::vector<CKSCateFriendInfo>* categories, std::vector<CKSFriendInfo>* friends, int all);
int GetFriendListEx(std::vector<CKSCateFriendInfo>* categories, std::vector<CKSFriendInfo>* friends,
                    uint32_t value1, uint32_t value2);

// Rejected users.
int GetRejectedUserList(std::vector<CKSRejectedUser>* out);
int AppendRejectedUser(const CKSRejectedUser& user);
int RemoveRejectedUser(const CKSRejectedUser& user);

// The own user's information; a null text or a value of 0 (0xFFFFFFFF for
// the last) is not sent.
int ChangeMyInfo(uint32_t value1, const char* text64, const char* text32, uint32_t value10);
int ChangeMyInfoBit01(uint32_t value);
int ChangeMyInfoBit02(const char* text);
int ChangeMyInfoBit04(const char* text);
int ChangeMyInfoBit10(uint32_t value);
// A null text makes no request and gives 0.
int ChangeNickname(uint32_t value1, uint32_t value2, const char* nickname);
int ChangeMetaData(uint32_t value1, uint32_t value2, const char* metaData);
int ChangeMyLevel(uint32_t value1, uint32_t value2);
int ChangeMyPosition(const char* position);
int GetUserInfo(const char* userId, uint32_t value);

// Virtual users.
int LoginVirtual(const char* name, uint32_t value, const char* text);
int LogoutVirtual();
int RemoveMyVirtualUser(const KSIdPair* id);

// Game characters. A null pair sends {0, 0}; the renames make no request
// for a null name and give 0.
int CharacterLogin(const char* name, uint32_t value3, uint32_t value4);
int CharacterLogout(const char* name, uint32_t value3, uint32_t value4);
int CharacterRemove(const KSIdPair* id, const char* name, uint32_t value);
int CharacterChangeName(const KSIdPair* id, const char* name, uint32_t value);
int CharacterLogin64(const char* name, uint64_t id, uint32_t value);
int CharacterLogout64(const char* name, uint64_t id, uint32_t value);
int CharacterRemove64(const char* name, uint64_t id, uint32_t value);
int CharacterChangeName64(const char* name, uint64_t id, uint32_t value);
