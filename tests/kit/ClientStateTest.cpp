// The client state against the kscogame stand-in: the cached own-user
// information, the guild presence list, the client calls and the lock.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "standins/kscogame/StandinControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace {

using namespace kittest;

class KitClientState : public ::testing::Test {
protected:
    void SetUp() override { KSStandin_Reset(); }
    // The hook is cleared first because it may point at a probe local to the test that just ended.
    void TearDown() override {
        KSStandin_SetCallHook(nullptr, nullptr);
        EXPECT_EQ(KSStandin_BadFrees(), 0u);
        EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
        KSStandin_Reset();
    }

    // Queues the reply of the own-information request.
    static void QueueMyInfo(const CKSRealUserInfo& info, uint32_t returned = 1, uint32_t result = 1) {
        // The reply block is the written info record followed by 8+8+4+4+1 = 25 zero bytes; the
        // defaults of 1 and 1 make the successful case.
        const Bytes block = Concat({Written(info), Zeros(8 + 8 + 4 + 4 + 1)});
        KSStandin_QueueResult(0x2001, static_cast<int>(returned), KSSTANDIN_PLACE_OFFERED, result,
                              block.data(), static_cast<uint32_t>(block.size()), KSSTANDIN_LENGTH_AUTO);
    }

    // Sets distinct values in the fields the getters read back; strcpy needs `id` to fit
    // m_szUserId.
    static CKSRealUserInfo User(const char* id, uint64_t key) {
        CKSRealUserInfo info;
        std::strcpy(info.m_szUserId, id);
        info.m_nUserKey = key;
        std::strcpy(info.m_szName, "own name");
        info.m_nField12 = 0x12;
        std::strcpy(info.m_szField17, "seventeen");
        info.m_date = {2024, 2, 0, 29, 0, 0, 0, 0};
        info.m_byField26 = 7;
        return info;
    }

    static CKSGuildOnlineInfoEx Guild(uint32_t high, int32_t low, uint32_t extra, uint32_t value) {
        // The arguments are reordered into the summary: `value` ends up in m_nField2, and lookups
        // take the low part first, then the high part.
        return CKSGuildOnlineInfoEx(KSGuildSummary{value, extra, high, low}, {});
    }

    // Each test gets its own state object, separate from the one GetInstance returns.
    CKSClientState m_state;
};

TEST_F(KitClientState, EmptyUntilTheOwnInformationArrives) {
    ASSERT_NE(CKSClientState::GetInstance(), nullptr);
    EXPECT_STREQ(m_state.GetMyUserId(), "");
    EXPECT_EQ(m_state.GetMyUserKey(), 0u);
    EXPECT_STREQ(m_state.GetMyInfoText(), "");
    // The record's version is 2 before any information arrives and again after ResetMyInfo.
    EXPECT_EQ(m_state.m_myInfo.m_byVersion, 2);
}

TEST_F(KitClientState, GetMyInfoFillsTheCache) {
    // The key's upper 32 bits are 5, which GetMyUserKeyHigh must return.
    QueueMyInfo(User("abc", 0x0000000500000007));
    const CKSRealUserInfo got = m_state.GetMyInfo();
    ASSERT_EQ(KSStandin_CallCount(), 1u);
    KSStandinCall call{};
    KSStandin_GetCall(0, &call);
    EXPECT_EQ(call.code, 0x2001u);
    // Only the frame bytes after the first 8 and before the last 4 are compared.
    EXPECT_EQ(Hex(call.frame + 8, call.frameLength - 12), "01 01 6f 66 04 00 00 00 00 00 00 00");

    EXPECT_STREQ(m_state.GetMyUserId(), "abc");
    // The returned copy must match the cache byte for byte.
    EXPECT_EQ(Written(got), Written(m_state.m_myInfo));
    EXPECT_EQ(got.m_byField26, 7);
    EXPECT_EQ(m_state.GetMyUserKey(), 0x0000000500000007u);
    EXPECT_EQ(m_state.GetMyUserKeyHigh(), 5u);
    EXPECT_STREQ(m_state.GetMyInfoText(), "own name");
    EXPECT_EQ(m_state.GetMyInfoField12(), 0x12u);
    EXPECT_STREQ(m_state.GetMyInfoField17(), "seventeen");
    KSDateTime date{};
    EXPECT_EQ(m_state.GetMyDateTimeGroup(date).wDay, 29);
    EXPECT_EQ(date.wYear, 2024);

    // A refused call, or a result of 0, leaves the cache; the copy is still
    // handed out.
    QueueMyInfo(User("other", 1), 0);
    // The first queued result is refused and the second has result 0; the two loop passes consume
    // one each.
    QueueMyInfo(User("other", 1), 1, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(m_state.GetMyInfo().m_szUserId, "abc");
        EXPECT_STREQ(m_state.GetMyUserId(), "abc");
    }

    // A guild entry is added first so the reset can be seen to empty the guild list as well.
    m_state.UpdateGuildOnlineInfo(Guild(1, 2, 3, 4));
    m_state.ResetMyInfo();
    EXPECT_STREQ(m_state.GetMyUserId(), "");
    EXPECT_EQ(m_state.GetMyUserKey(), 0u);
    EXPECT_EQ(m_state.GetMyInfoField12(), 0u);
    EXPECT_STREQ(m_state.GetMyInfoField17(), "");
    EXPECT_EQ(m_state.GetMyDateTimeGroup(date).wYear, 0);
    EXPECT_TRUE(m_state.m_guildOnlineList.empty());
    EXPECT_EQ(m_state.m_myInfo.m_byVersion, 2);
}

// While the platform library works on a request, another thread can take
// the client state's lock. (Were the lock held, the other thread would go on
// only after the call, and the wait below would time out.)
struct LockProbe {
    CKSClientState* state;
    std::thread other;
    std::promise<void> taken;
    std::future_status status = std::future_status::deferred;
};

// Runs inside the library while it handles a call. For the own-information request it starts a
// thread that takes the state's lock through FindGuildOnlineInfo, and waits up to ten seconds for
// that thread to signal.
void KSCO_CALL TakeTheLockElsewhere(uint32_t code, void* user) {
    LockProbe* probe = static_cast<LockProbe*>(user);
    if (code != 0x2001)
        return;
    // The future is taken before the thread starts, so set_value cannot race with get_future.
    std::future<void> taken = probe->taken.get_future();
    probe->other = std::thread([probe] {
        CKSGuildOnlineInfoEx out;
        probe->state->FindGuildOnlineInfo(1, 2, out);
        probe->taken.set_value();
    });
    // The result is stored for the test, which also joins the thread; the hook returns without
    // joining.
    probe->status = taken.wait_for(std::chrono::seconds(10));
}

TEST_F(KitClientState, NoLockAcrossTheBridge) {
    LockProbe probe{&m_state};
    KSStandin_SetCallHook(TakeTheLockElsewhere, &probe);
    QueueMyInfo(User("abc", 1));
    m_state.GetMyInfo();
    // A joinable thread proves the hook saw the 0x2001 request.
    ASSERT_TRUE(probe.other.joinable());
    probe.other.join();
    EXPECT_EQ(probe.status, std::future_status::ready);
    EXPECT_STREQ(m_state.GetMyUserId(), "abc");
}

TEST_F(KitClientState, GuildPresenceList) {
    // The third entry matches the first on high 2 and low 7 but differs in `extra`, so only high
    // and low form the key.
    m_state.UpdateGuildOnlineInfo(Guild(2, 7, 9, 1));
    m_state.UpdateGuildOnlineInfo(Guild(2, -1, 9, 2));
    m_state.UpdateGuildOnlineInfo(Guild(2, 7, 8, 3)); // same key: replaces the first
    ASSERT_EQ(m_state.m_guildOnlineList.size(), 2u);
    EXPECT_EQ(m_state.m_guildOnlineList[0].m_nField2, 3u);

    CKSGuildOnlineInfoEx out;
    ASSERT_TRUE(m_state.FindGuildOnlineInfo(7, 2, out));
    EXPECT_EQ(out.m_nField2, 3u);
    // The entry stored with low -1 is found by passing 0xFFFFFFFF, the same 32 bits.
    ASSERT_TRUE(m_state.FindGuildOnlineInfo(0xFFFFFFFF, 0xFFFFFFFF, out));
    EXPECT_EQ(out.m_nField2, 2u);
    // Set to a marker so the failed lookup below can be seen to leave `out` unchanged.
    out.m_nField2 = 77;
    EXPECT_FALSE(m_state.FindGuildOnlineInfo(7, 3, out));
    EXPECT_EQ(out.m_nField2, 77u);

    // The triple lists extra, high, low; extra 9 misses below although high and low match.
    ASSERT_TRUE(m_state.FindGuildOnlineInfoByKey(KSGuildKeyTriple{8, 2, 7}, out));
    EXPECT_EQ(out.m_nField2, 3u);
    EXPECT_FALSE(m_state.FindGuildOnlineInfoByKey(KSGuildKeyTriple{9, 2, 7}, out));

    // Two entries with one key: the first in list order.
    m_state.m_guildOnlineList.push_back(Guild(2, 7, 8, 4));
    ASSERT_TRUE(m_state.FindGuildOnlineInfo(7, 2, out));
    EXPECT_EQ(out.m_nField2, 3u);

    m_state.ClearGuildOnlineList();
    EXPECT_FALSE(m_state.FindGuildOnlineInfo(7, 2, out));
}

TEST_F(KitClientState, VirtualUserList) {
    CKSVirtualUserInfo user;
    user.m_id = {3, 4};
    std::strcpy(user.m_szName, "v");
    // The block holds a count of 1 followed by one record.
    const Bytes block = Concat({Dword(1), Written(user)});
    KSStandin_QueueResult(0x1105, 1, KSSTANDIN_PLACE_OWN, 1, block.data(),
                          static_cast<uint32_t>(block.size()), KSSTANDIN_LENGTH_AUTO);
    // Starts with three elements; a success must replace them with the single record.
    std::vector<CKSVirtualUserInfo> out(3);
    EXPECT_EQ(m_state.GetMyVirtualUserList(out, 0x55), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_id, (KSIdPair{3, 4}));
    EXPECT_STREQ(out[0].m_szName, "v");
    KSStandinCall call{};
    KSStandin_GetCall(0, &call);
    EXPECT_EQ(call.code, 0x1105u);
    // The 0x55 passed as the second argument appears in the frame's bytes 16 to 23.
    EXPECT_EQ(Hex(call.frame + 16, 8), "00 00 00 00 55 00 00 00");

    // Result 0 comes first, then a refusal; both must return 0 and leave the two-element vector as
    // it was.
    KSStandin_QueueResult(0x1105, 1, KSSTANDIN_PLACE_OFFERED, 0, block.data(),
                          static_cast<uint32_t>(block.size()), KSSTANDIN_LENGTH_AUTO);
    KSStandin_QueueResult(0x1105, 0, KSSTANDIN_PLACE_OFFERED, 1, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
    for (int i = 0; i < 2; ++i) {
        std::vector<CKSVirtualUserInfo> kept(2);
        EXPECT_EQ(m_state.GetMyVirtualUserList(kept, 0), 0);
        EXPECT_EQ(kept.size(), 2u);
    }
}

TEST_F(KitClientState, SetLocale) {
    // With the option call failing, SetLocale returns 0 and sends no request.
    KSStandin_SetOptionResult(KSSTANDIN_OPTION_LOCALE, 0);
    EXPECT_EQ(m_state.SetLocale(1042), 0);
    EXPECT_EQ(KSStandin_CallCount(), 0u);

    KSStandin_SetOptionResult(KSSTANDIN_OPTION_LOCALE, 1);
    EXPECT_EQ(m_state.SetLocale(1042), 1);
    // One option call per SetLocale, so the second one, at index 1, belongs to the successful
    // call.
    ASSERT_EQ(KSStandin_OptionCallCount(), 2u);
    KSStandinOptionCall option{};
    KSStandin_GetOptionCall(1, &option);
    EXPECT_EQ(option.option, KSSTANDIN_OPTION_LOCALE);
    EXPECT_EQ(option.arg1, 1042);
    ASSERT_EQ(KSStandin_CallCount(), 1u);
    KSStandinCall call{};
    KSStandin_GetCall(0, &call);
    EXPECT_EQ(call.code, 0x2104u);
    // 1042 is 0x412, written little-endian as "12 04" in the request's frame.
    EXPECT_EQ(Hex(call.frame + 16, 12), "00 00 00 00 12 04 00 00 00 00 00 00");
}

} // namespace
