/*
 * The process-wide client state lives here: a singleton made on first use in memory from
 * ksplat::Allocate, option setters that go to the function caller first, and for the locale then
 * to a platform request, and an own-info cache and guild-presence list guarded by m_cs. Each
 * platform request runs before the lock is taken, so only the copy into the shared state happens
 * under it.
 */
#include "Upgrader/kit/client/KSClientState.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSLauncherFuncs.h"
#include "Upgrader/kit/model/KSMyInfoFuncs.h"

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace {

// Set only by GetInstance, and still null after a failed allocation, so the next GetInstance tries
// again.
CKSClientState* g_pClientState = nullptr;

// Puts `value` in the place of `entry` whole. A record's assignment copies
// through the wire form and can run out of memory half-way; a move cannot.
template <class R> void Replace(R& entry, R&& value) noexcept {
    // Replace destroys the entry before building the new one in its place, so the move must not
    // throw; otherwise the list would keep a destroyed object.
    static_assert(std::is_nothrow_move_constructible_v<R>);
    std::destroy_at(&entry);
    std::construct_at(&entry, std::move(value));
}

} // namespace

CKSClientState* CKSClientState::GetInstance() {
    if (g_pClientState == nullptr) {
        // The instance is placed in raw memory and is never freed, so its destructor never runs.
        void* block = ksplat::Allocate(sizeof(CKSClientState));
        if (block != nullptr)
            g_pClientState = new (block) CKSClientState;
    }
    return g_pClientState;
}

int CKSClientState::SetPatchOption(int value) {
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    return caller != nullptr ? caller->SetPatchOption(value) : 0;
}

int CKSClientState::SetUseFriendModuleOption(int value) {
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    return caller != nullptr ? caller->SetUseFriendModuleOption(value) : 0;
}

int CKSClientState::SetLocaleAndRegion(int locale, int region) {
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    // A missing caller or a refused library call returns 0 at once, and no locale request is made.
    if (caller == nullptr || caller->SetLocaleAndRegion(locale, region) == 0)
        return 0;
    return kit::RunCall<CKSSetLocaleFunc>(static_cast<uint32_t>(locale), static_cast<uint32_t>(region));
}

int CKSClientState::SetLocale(int locale) {
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    if (caller == nullptr || caller->SetLocale(locale) == 0)
        return 0;
    return kit::RunCall<CKSSetLocaleFunc>(static_cast<uint32_t>(locale), 0u);
}

CKSRealUserInfo CKSClientState::GetMyInfo() {
    CKSGetMyInfoFunc request;
    // The request runs without the lock, so a slow platform call never holds up readers of the
    // cache; its result then decides whether the cache is overwritten.
    const uint32_t result = KSCallRequest(request);
    CKSAutoLock lock(&m_cs);
    if (result != 0)
        m_myInfo = request.m_myInfo;
    return m_myInfo;
}

void CKSClientState::ResetMyInfo() {
    CKSAutoLock lock(&m_cs);
    m_myInfo = CKSRealUserInfo();
    m_guildOnlineList.clear();
}

void CKSClientState::ClearGuildOnlineList() {
    CKSAutoLock lock(&m_cs);
    m_guildOnlineList.clear();
}

void CKSClientState::UpdateGuildOnlineInfo(const CKSGuildOnlineInfoEx& info) {
    // The copy is made before anything changes, and goes in whole: when
    // memory runs out, the list stays as it was.
    CKSGuildOnlineInfoEx copy(info);
    CKSAutoLock lock(&m_cs);
    for (CKSGuildOnlineInfoEx& entry : m_guildOnlineList) {
        if (entry.m_nGuildKey == info.m_nGuildKey) {
            Replace(entry, std::move(copy));
            return;
        }
    }
    // push_back may reallocate and throw std::bad_alloc; because the record's move cannot throw,
    // the vector then keeps its old contents.
    m_guildOnlineList.push_back(std::move(copy));
}

BOOL CKSClientState::FindGuildOnlineInfo(uint32_t keyLow, uint32_t keyHigh, CKSGuildOnlineInfoEx& out) {
    CKSAutoLock lock(&m_cs);
    for (const CKSGuildOnlineInfoEx& entry : m_guildOnlineList) {
        // The stored key is compared word by word with the two given words, and the first match is
        // returned.
        if (KSKeyLow(entry.m_nGuildKey) == keyLow && KSKeyHigh(entry.m_nGuildKey) == keyHigh) {
            out = entry;
            return 1;
        }
    }
    return 0;
}

BOOL CKSClientState::FindGuildOnlineInfoByKey(const KSGuildKeyTriple& key, CKSGuildOnlineInfoEx& out) {
    CKSAutoLock lock(&m_cs);
    for (const CKSGuildOnlineInfoEx& entry : m_guildOnlineList) {
        if (entry.GetKey() == key) {
            out = entry;
            return 1;
        }
    }
    return 0;
}

int CKSClientState::GetMyVirtualUserList(std::vector<CKSVirtualUserInfo>& out, uint32_t value) {
    // Returns 1 and replaces `out` with the reply's list when the call's value is nonzero, else 0
    // with `out` unchanged; the cache and lock are not touched.
    return kit::FetchReply(&CKSGetMyVirtualUserListFunc::m_users, out, value);
}
