// The account, configuration, user and friend client calls against the
// kscogame stand-in: the request each one sends, what it hands back from a
// reply, and what it does when the library refuses or there is no bridge.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/client/KSAccountCalls.h"
#include "Upgrader/kit/client/KSUserCalls.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/model/KSFriendFuncs.h"
#include "Upgrader/kit/model/KSLoginFuncs.h"
#include "Upgrader/kit/model/KSMyInfoFuncs.h"
#include "Upgrader/kit/model/KSStartupFuncs.h"
#include "Upgrader/kit/platform/Platform.h"
#include "standins/kscogame/StandinControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kittest;

// Runs first: without a bridge nothing is sent, nothing is copied out and
// the calls fail as their callers expect.
class NoBridge : public ::testing::Environment {
public:
    // Each case runs with the next allocation set to fail, and must return its expected value
    // without any request reaching the library. The buffer and the friend record are then checked
    // for what the failed calls did to them, and GetInstance must still give an instance once
    // allocation is allowed again.
    void SetUp() override {
        KSStandin_Reset();
        // Seeded with text so that the empty string checked after the loop proves a failed getter
        // wrote to the buffer rather than leaving it alone.
        char buffer[8] = "keep";
        CKSFriendInfo info;
        // Snapshot of the record's written bytes, compared after the loop to show GetFriendInfo
        // copied nothing into it.
        const std::string before = Hex(Written(info));
        struct Case {
            const char* name;
            // Every call is widened to uint64_t so that integer, pointer-as-bool and 64-bit
            // results share one column; GetKestrelPassport is turned into 0 or 1 by comparing with
            // nullptr.
            std::function<uint64_t()> call;
            uint64_t expected;
        } cases[] = {
            {"Initialize", [] { return Initialize(1); }, 0},
            {"GetVersion", [] { return GetVersion(); }, 0},
            {"LoginAuth", [] { return LoginAuth("id", "pw"); }, kKSNoAuthReply},
            {"GetKestrelPassport", [&] { return GetKestrelPassport(buffer) != nullptr; }, 0},
            {"GetFriendInfo", [&] { return GetFriendInfo(1, 2, 3, 4, &info); }, 0},
            {"ChangeMyInfoBit02", [] { return ChangeMyInfoBit02("x"); }, 0},
        };
        // The buffer and info are shared by all cases, so their checks after the loop cover every
        // call that touches them.
        for (const Case& c : cases) {
            // Armed again before each call, so every case meets a failed allocation, not only the
            // first.
            ksplat::FailNextAllocations(1);
            EXPECT_EQ(c.call(), c.expected) << c.name;
        }
        // Setting the count to 0 keeps a failure still armed from reaching the tests that follow.
        ksplat::FailNextAllocations(0);
        EXPECT_STREQ(buffer, ""); // a failed getter empties its buffer
        EXPECT_EQ(Hex(Written(info)), before);
        // No case may have reached the library.
        EXPECT_EQ(KSStandin_CallCount(), 0u);
        ASSERT_NE(CKSFuncCaller::GetInstance(), nullptr);
    }
};
// gtest takes ownership of the environment; assigning the result to a namespace-scope constant
// registers it during static initialisation, before any test runs.
const auto* const g_noBridge = ::testing::AddGlobalTestEnvironment(new NoBridge);

class KitClientCalls : public ::testing::Test {
protected:
    void SetUp() override { KSStandin_Reset(); }
    // Every buffer the library handed out must have been freed exactly as allowed, or the counts
    // here are nonzero; the reset then clears queued results for the next test.
    void TearDown() override {
        EXPECT_EQ(KSStandin_BadFrees(), 0u);
        EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
        KSStandin_Reset();
    }
};

// The code and frame of a request; code 0 for no request.
struct Sent {
    // The loop in RequestsSent treats code 0 as "no request may be sent".
    uint32_t code = 0;
    // Held as hex text so a mismatch prints readable bytes.
    std::string frame;
};

// As the bridge writes it: the request side.
template <class F> Sent Of(F& request) {
    // Taken by non-const reference because the flag is set here; 1 selects the request side, while
    // ReplyBlock sets 0 for the reply side.
    request.m_bRequest = 1;
    // The expected frame is built from the same written record the client should send, wrapped by
    // MakeFrame, and compared with the frame the library recorded.
    return {F::kCode, Hex(MakeFrame(Written(request)))};
}

// Builds the Func from the forwarded arguments; the u suffixes in the table keep literals
// unsigned, matching the unsigned fields those constructors take.
template <class F, class... A> Sent Req(A&&... args) {
    F request(std::forward<A>(args)...);
    return Of(request);
}

const Sent kNothing{};

// The reply block of a request whose reply side `fill` has set.
template <class F> Bytes ReplyBlock(F& reply) {
    // With the flag at 0 the record writes its reply side.
    reply.m_bRequest = 0;
    const Bytes w = Written(reply);
    // The first 12 written bytes are dropped; the rest is what RepliesHandedBack queues as the
    // library's reply, so a 40-byte record gives a 28-byte block.
    return Bytes(w.begin() + 12, w.end());
}

TEST_F(KitClientCalls, RequestsSent) {
    // Forty bytes, longer than the 31 the RequestNewFriend case expects after cutting.
    const std::string name40(40, 'n');
    char buffer[1024];
    // The CharacterRemove and CharacterChangeName cases expect these two halves as separate
    // arguments 0x11u and 0x22u; RemoveMyVirtualUser gets the pair's address.
    const KSIdPair pair{0x11, 0x22};
    CKSConnConfig config("host", 80, "relay", 81, 0, "extra", 82);
    // Two entries with different fields set, so a dropped, repeated or swapped entry changes the
    // frame.
    std::vector<CKSServerEntry> servers(2);
    servers[0].m_nValue2 = 8;
    servers[0].m_address.m_strHost = "server";
    servers[1].m_nValue1 = 9;
    CKSRejectedUser rejected;
    // Filled so the record's contents, not just its presence, must match in the Append and Remove
    // frames.
    Filler().Record(rejected);
    const uint8_t passport[3] = {1, 2, 3};
    // Every byte of the three values differs, so any swap, truncation or wrong byte order of a
    // 64-bit argument shows in the hex.
    const uint64_t k1 = 0x0102030405060708, k4 = 0x1112131415161718, id64 = 0x2122232425262728;

    struct Case {
        const char* name;
        std::function<void()> call;
        // Either a frame built by Req or Of, or kNothing for a call that must send no request.
        Sent expected;
    } cases[] = {
        {"Initialize", [] { Initialize(5); }, Req<CKSInitializeFunc>(5u, 0x80000000u)},
        {"RegisterCallback", [] { RegisterCallback(5, 6); }, Req<CKSRegisterCallbackFunc>(5u, 6u)},
        {"ResetCallback", [] { ResetCallback(5); }, Req<CKSResetCallbackFunc>(5u)},
        {"BringForwardStandAloneMsg", [] { BringForwardStandAloneMsg(5); },
         Req<CKSBringForwardStandAloneMsgFunc>()},
        {"MinimizeAll", [] { MinimizeAll(1); }, Req<CKSMinimizeAllFunc>(1u)},
        {"GetVersion", [] { GetVersion(); }, Req<CKSGetVersionFunc>(0u)},
        {"GetVersionKind1", [] { GetVersionKind1(); }, Req<CKSGetVersionFunc>(1u)},
        {"LoginAuthWithPassport", [] { LoginAuthWithPassport("pp", 7); }, Req<CKSLoginAuthFunc>("pp", 7u)},
        {"LoginAuth: position 5 is 1, position 6 is 0", [] { LoginAuth("id", "pw"); },
         [] {
             // No constructor sets position 5, so the expected record is built with the
             // three-argument constructor and the field is set by hand.
             CKSLoginAuthFunc f("id", "pw", 0u);
             f.m_nField5 = 1;
             return Of(f);
         }()},
        {"LoginAuthEx: position 5 is 0", [] { LoginAuthEx("id", "pw", 6, "t7", 8); },
         Req<CKSLoginAuthFunc>("id", "pw", 6u, "t7", 8u)},
        {"LoginAuthMatrix", [] { LoginAuthMatrix("m1", "m2"); }, Req<CKSLoginAuthMatrixFunc>("m1", "m2")},
        {"LoginPassport", [&] { LoginPassport("a", "b", passport, 3, 7, 8); },
         Req<CKSLoginPassportFunc>("a", "b", passport, 3u, 7u, 8u)},
        {"LoginMessenger", [] { LoginMessenger(4); }, Req<CKSLoginMessengerFunc>(4u)},
        {"LogoutMessenger", [] { LogoutMessenger(); }, Req<CKSLogoutMessengerFunc>()},
        {"LogoutAuth", [] { LogoutAuth(); }, Req<CKSLogoutAuthFunc>()},
        {"LogoutAuth2", [] { LogoutAuth2(); }, Req<CKSLogoutAuthFunc>()},
        {"LogoutAuthFlag", [] { LogoutAuthFlag(); }, Req<CKSLogoutAuthFunc>(0u, 1u)},
        {"IsGuestIDPassport", [] { IsGuestIDPassport("g"); }, Req<CKSIsGuestIDPassportFunc>("g")},
        {"GetKestrelPassport", [&] { GetKestrelPassport(buffer); }, Req<CKSGetKestrelPassportFunc>(0u)},
        {"GetKestrelPassportFlag", [&] { GetKestrelPassportFlag(buffer); },
         Req<CKSGetKestrelPassportFunc>(1u)},
        {"GetMatrixInfo", [&] { GetMatrixInfo(buffer); }, Req<CKSGetMatrixInfoFunc>()},
        {"GetKtHWID", [&] { GetKtHWID(buffer); }, Req<CKSGetKtHWIDFunc>()},
        {"ChangeConfigBit01 of 0 sends mask 0", [] { ChangeConfigBit01(0); }, Req<CKSChangeConfigFunc>()},
        {"ChangeConfigBit01", [] { ChangeConfigBit01(3); },
         Req<CKSChangeConfigFunc>(3u, 0u, 0u, 0u, nullptr)},
        {"ChangeConfigBit02", [] { ChangeConfigBit02(3); },
         Req<CKSChangeConfigFunc>(0u, 3u, 0u, 0u, nullptr)},
        {"ChangeConfigBit04", [] { ChangeConfigBit04(3); },
         Req<CKSChangeConfigFunc>(0u, 0u, 3u, 0u, nullptr)},
        {"ChangeConfigBit08", [] { ChangeConfigBit08(3); },
         Req<CKSChangeConfigFunc>(0u, 0u, 0u, 3u, nullptr)},
        {"GetConfigBit01", [] { GetConfigBit01(); }, Req<CKSGetConfigFunc>(1u)},
        {"GetConfigBit02", [] { GetConfigBit02(); }, Req<CKSGetConfigFunc>(2u)},
        {"GetConfigBit04", [] { GetConfigBit04(); }, Req<CKSGetConfigFunc>(4u)},
        {"GetConfigBit08", [] { GetConfigBit08(); }, Req<CKSGetConfigFunc>(8u)},
        {"ChangeLocalConfig", [] { ChangeLocalConfig(3, "lc"); }, Req<CKSChangeLocalConfigFunc>(3u, "lc")},
        {"GetLocalConfig", [&] { GetLocalConfig(3, buffer); }, Req<CKSGetLocalConfigFunc>(3u)},
        {"GetCount asks with 2", [] { GetCount(); }, Req<CKSGetCountFunc>(2u)},
        {"GetSessionValue", [&] { GetSessionValue("key", buffer); }, Req<CKSGetSessionValueFunc>("key")},
        {"SetSessionValue", [] { SetSessionValue("k", "v", 0); }, Req<CKSSetSessionValueFunc>("k", "v", 0u)},
        {"SetConnConfig", [&] { SetConnConfig(config); }, Req<CKSSetConnConfigFunc>(config)},
        {"SetServerInfo", [&] { SetServerInfo(servers); }, Req<CKSSetServerInfoFunc>(servers)},
        {"AddCategory", [] { AddCategory(1, 2, "cat", 4, 5); },
         Req<CKSAddCategoryFunc>(1u, 2u, "cat", 4u, 5u)},
        {"DeleteCategory", [] { DeleteCategory(1, 2); }, Req<CKSDeleteCategoryFunc>(1u, 2u)},
        {"ChangeCategoryName", [] { ChangeCategoryName(1, "c", 3); },
         Req<CKSChangeCategoryNameFunc>(1u, "c", 3u)},
        {"ChangeCategoryProperty", [] { ChangeCategoryProperty(1, 2, 3); },
         Req<CKSChangeCategoryPropertyFunc>(1u, 2u, 3u)},
        {"ChangeCategoryAllowType", [] { ChangeCategoryAllowType(1, 2, 3); },
         Req<CKSChangeCategoryAllowTypeFunc>(1u, 2u, 3u)},
        {"AddFriendToCategory", [&] { AddFriendToCategory(k1, 2, 3, k4, 5, 6); },
         Req<CKSAddFriendToCategoryFunc>(k1, 2u, 3u, k4, 5u, 6u)},
        {"DeleteFriendFromCategory", [&] { DeleteFriendFromCategory(k1, 2, 3, k4, 5, 6); },
         Req<CKSDeleteFriendFromCategoryFunc>(k1, 2u, 3u, k4, 5u, 6u)},
        {"MoveFriendCategory", [&] { MoveFriendCategory(k1, 2, 3, k4, 5, 6, 7); },
         Req<CKSMoveFriendCategoryFunc>(k1, 2u, 3u, k4, 5u, 6u, 7u)},
        {"BlockFriend", [&] { BlockFriend(k1, 2, 3, k4, 1); }, Req<CKSBlockFriendFunc>(k1, 2u, 3u, k4, 1u)},
        {"ChangeFriendMemoEx", [&] { ChangeFriendMemoEx(k1, 2, 3, k4, "memo"); },
         Req<CKSChangeFriendMemoExFunc>(k1, 2u, 3u, k4, "memo")},
        {"ConfirmNewFriend", [] { ConfirmNewFriend(1, 2); }, Req<CKSConfirmNewFriendFunc>(1u, 2u, 0u)},
        {"RequestNewFriend: name cut to 31 bytes, a twice, third argument unused",
         [&] { RequestNewFriend(name40.c_str(), "hello", 99, 0xA, 0xB, 0xC, 0xD); },
         [&] {
             // Traces the argument mapping: 0xA lands in fields 4 and 6, 0xB in field 3, 0xC in
             // field 7 and 0xD in field 5, while 99 appears nowhere.
             CKSRequestNewFriendData d;
             // Only the first 31 of the 40 bytes are expected in the name field.
             kit::CopyText(d.m_szField2, std::string(31, 'n').c_str());
             kit::CopyText(d.m_szField11, "hello");
             d.m_nField3 = 0xB;
             d.m_nField4 = d.m_nField6 = 0xA;
             d.m_nField5 = 0xD;
             d.m_nField7 = 0xC;
             // The data record is wrapped in its Func and written through Of, like every other
             // expected request.
             CKSRequestNewFriendFunc f(d);
             return Of(f);
         }()},
        {"GetFriendInfo", [&] { GetFriendInfo(k1, 2, 3, k4, nullptr); },
         Req<CKSGetFriendInfoFunc>(k1, 2u, 3u, k4)},
        {"GetFriendList flag 1", [] { GetFriendList(nullptr, nullptr, 1); },
         Req<CKSGetFriendListFunc>(0u, 0u)},
        {"GetFriendList flag 0", [] { GetFriendList(nullptr, nullptr, 0); },
         Req<CKSGetFriendListFunc>(0xFFFFFFFFu, 0u)},
        {"GetFriendListEx", [] { GetFriendListEx(nullptr, nullptr, 5, 6); },
         Req<CKSGetFriendListFunc>(5u, 6u)},
        {"GetRejectedUserList", [] { GetRejectedUserList(nullptr); }, Req<CKSGetRejectedUserListFunc>()},
        {"AppendRejectedUser", [&] { AppendRejectedUser(rejected); },
         Req<CKSAppendRejectedUserFunc>(rejected)},
        {"RemoveRejectedUser", [&] { RemoveRejectedUser(rejected); },
         Req<CKSRemoveRejectedUserFunc>(rejected)},
        {"ChangeMyInfo", [] { ChangeMyInfo(1, "t64", "t32", 4); },
         Req<CKSChangeMyInfoFunc>(1u, "t64", "t32", 4u, 0u)},
        {"ChangeMyInfoBit01", [] { ChangeMyInfoBit01(7); },
         Req<CKSChangeMyInfoFunc>(7u, nullptr, nullptr, 0xFFFFFFFFu, 0u)},
        {"ChangeMyInfoBit02", [] { ChangeMyInfoBit02("t"); },
         Req<CKSChangeMyInfoFunc>(0u, "t", nullptr, 0xFFFFFFFFu, 0u)},
        {"ChangeMyInfoBit04", [] { ChangeMyInfoBit04("t"); },
         Req<CKSChangeMyInfoFunc>(0u, nullptr, "t", 0xFFFFFFFFu, 0u)},
        {"ChangeMyInfoBit10", [] { ChangeMyInfoBit10(0); },
         Req<CKSChangeMyInfoFunc>(0u, nullptr, nullptr, 0u, 0u)},
        {"ChangeNickname", [] { ChangeNickname(1, 2, "nick"); }, Req<CKSChangeNicknameFunc>(1u, 2u, "nick")},
        {"ChangeMetaData", [] { ChangeMetaData(1, 2, "meta"); }, Req<CKSChangeMetaDataFunc>(1u, 2u, "meta")},
        {"ChangeMyLevel", [] { ChangeMyLevel(1, 2); }, Req<CKSChangeMyLevelFunc>(1u, 2u)},
        {"ChangeMyPosition", [] { ChangeMyPosition("pos"); }, Req<CKSChangeMyPositionFunc>("pos")},
        {"GetUserInfo", [] { GetUserInfo("user", 2); }, Req<CKSGetUserInfoFunc>("user", 2u)},
        {"LoginVirtual", [] { LoginVirtual("v", 2, "t"); }, Req<CKSLoginVirtualFunc>("v", 2u, "t")},
        {"LogoutVirtual sends two zeros", [] { LogoutVirtual(); }, Req<CKSLogoutVirtualFunc>(0u, 0u)},
        {"RemoveMyVirtualUser", [&] { RemoveMyVirtualUser(&pair); }, Req<CKSRemoveMyVirtualUserFunc>(&pair)},
        {"CharacterLogin", [] { CharacterLogin("c", 2, 3); }, Req<CKSCharacterLoginFunc>("c", 2u, 3u)},
        {"CharacterLogout", [] { CharacterLogout("c", 2, 3); }, Req<CKSCharacterLogoutFunc>("c", 2u, 3u)},
        {"CharacterRemove with a null name sends an empty one", [&] { CharacterRemove(&pair, nullptr, 3); },
         Req<CKSCharacterRemoveFunc>(0x11u, 0x22u, "", 3u)},
        {"CharacterRemove with a null pair sends zeros", [] { CharacterRemove(nullptr, "c", 3); },
         Req<CKSCharacterRemoveFunc>(0u, 0u, "c", 3u)},
        {"CharacterChangeName", [&] { CharacterChangeName(&pair, "c", 3); },
         Req<CKSCharacterChangeNameFunc>(0x11u, 0x22u, "c", 3u)},
        {"CharacterLogin64", [&] { CharacterLogin64("c", id64, 3); },
         Req<CKSCharacterLogin64Func>("c", id64, 3u)},
        {"CharacterLogout64", [&] { CharacterLogout64("c", id64, 3); },
         Req<CKSCharacterLogout64Func>("c", id64, 3u)},
        {"CharacterRemove64", [&] { CharacterRemove64("c", id64, 3); },
         Req<CKSCharacterRemove64Func>("c", id64, 3u)},
        {"CharacterChangeName64", [&] { CharacterChangeName64("c", id64, 3); },
         Req<CKSCharacterChangeName64Func>("c", id64, 3u)},
        // Calls that make no request.
        {"ChangeNickname of null", [] { EXPECT_EQ(ChangeNickname(1, 2, nullptr), 0); }, kNothing},
        {"ChangeMetaData of null", [] { EXPECT_EQ(ChangeMetaData(1, 2, nullptr), 0); }, kNothing},
        {"CharacterChangeName of null", [&] { EXPECT_EQ(CharacterChangeName(&pair, nullptr, 3), 0); },
         kNothing},
        {"CharacterChangeName64 of null", [&] { EXPECT_EQ(CharacterChangeName64(nullptr, id64, 3), 0); },
         kNothing},
        {"GetKtHWID into null", [] { EXPECT_EQ(GetKtHWID(nullptr), nullptr); }, kNothing},
        {"GetKestrelPassport into null", [] { EXPECT_EQ(GetKestrelPassport(nullptr), nullptr); }, kNothing},
        {"GetMatrixInfo into null", [] { EXPECT_EQ(GetMatrixInfo(nullptr), nullptr); }, kNothing},
        {"GetLocalConfig into null", [] { EXPECT_EQ(GetLocalConfig(1, nullptr), 0u); }, kNothing},
        {"GetSessionValue into null", [] { EXPECT_EQ(GetSessionValue("k", nullptr), 0u); }, kNothing},
    };
    // One reset per case, so the call count and call 0 belong to this case alone.
    for (const Case& c : cases) {
        KSStandin_Reset();
        c.call();
        // Cases whose call returns early must leave the library untouched.
        if (c.expected.code == 0) {
            EXPECT_EQ(KSStandin_CallCount(), 0u) << c.name;
            continue;
        }
        // ASSERT stops here so GetCall(0) is never read when nothing was recorded.
        ASSERT_EQ(KSStandin_CallCount(), 1u) << c.name;
        KSStandinCall sent{};
        KSStandin_GetCall(0, &sent);
        EXPECT_EQ(sent.code, c.expected.code) << c.name;
        // The library must first accept the frame as well formed; `check` says why when it does
        // not.
        ASSERT_EQ(sent.frameOk, 1) << c.name << ": " << sent.check;
        // Byte-for-byte comparison against the hand-built expected frame.
        EXPECT_EQ(Hex(sent.frame, sent.frameLength), c.expected.frame) << c.name;
    }
}

// Reply values handed back: on success (result 7), when the library accepts
// with result 0, and when it refuses.
TEST_F(KitClientCalls, RepliesHandedBack) {
    // Three thousand bytes, longer than the 1024-byte buffer, so the passport cases show the cut
    // at 1023 characters plus the terminator.
    const std::string longText(3000, 'p');
    char buffer[1024];
    // A buffer's text after `ret`; "#" marks bytes left as they were.
    auto Text = [&](bool ok) { return std::string(ok ? "ok:" : "fail:") + buffer; };
    // Fills the buffer with '#' and ends it after the first, so an untouched buffer reads "#"
    // while a written one shows only its text; GetLocalConfig failing therefore yields "fail:#".
    auto Fresh = [&] {
        std::memset(buffer, '#', sizeof buffer);
        buffer[1] = '\0';
    };

    CKSGetVersionFunc version;
    version.m_nVersion = 0x0102030405060708;
    // The four values 0x11, 0x22, 0x33 and 0x44 come back in decimal as 17, 34, 51 and 68, one per
    // GetConfigBit getter.
    CKSGetConfigFunc config(0xF);
    config.m_nValue1 = 0x11;
    config.m_nValue2 = 0x22;
    config.m_nValue3 = 0x33;
    config.m_nValue4 = 0x44;
    CKSGetCountFunc count;
    // 0x1234 is expected back as 4660.
    count.m_nCount = 0x1234;
    CKSLoginAuthFunc auth;
    // Expected both on success and with result 0; the refused column holds a value the call
    // produces itself, not this reply.
    auth.m_nReply = 5;
    CKSLoginAuthMatrixFunc matrixLogin;
    matrixLogin.m_nReply = 6;
    CKSGetKestrelPassportFunc passport;
    kit::CopyText(passport.m_szText, longText.c_str());
    CKSGetMatrixInfoFunc matrix;
    matrix.m_strText = "matrix";
    CKSGetKtHWIDFunc hwid;
    hwid.m_strText = "hw-id";
    CKSGetLocalConfigFunc local;
    kit::CopyText(local.m_szText, "local");
    CKSGetSessionValueFunc session;
    kit::CopyText(session.m_szValue, "session");
    CKSGetFriendInfoFunc friendInfo;
    Filler().Record(friendInfo.m_friend);
    CKSGetFriendListFunc friendList;
    // Filled lists whose records make up the expected success string of both friend-list cases.
    Filler().Request(friendList);
    CKSGetRejectedUserListFunc rejectedList;
    Filler().Request(rejectedList);

    CKSFriendInfo info;
    // Each destination starts with one default element, so a success shows it replaced and a
    // failure shows it kept.
    std::vector<CKSCateFriendInfo> cats(1);
    std::vector<CKSFriendInfo> friends(1);
    std::vector<CKSRejectedUser> rejected(1);
    // Gives the element count, then the hex of each record, separated by "|".
    auto Records = [](const auto& list) {
        std::string out = std::to_string(list.size());
        for (const auto& r : list)
            out += "|" + Hex(Written(r));
        return out;
    };
    // Prefixes the call's result so result and both lists are compared in one string.
    auto Lists = [&](int r) { return std::to_string(r) + ":" + Records(cats) + ":" + Records(friends); };
    auto FreshLists = [&] {
        cats.assign(1, CKSCateFriendInfo());
        friends.assign(1, CKSFriendInfo());
    };
    // Built while cats and friends each hold their single default element, which is what a failed
    // call must leave.
    const std::string emptyLists = "0:" + Records(cats) + ":" + Records(friends);
    // A success must return 1 and replace both lists with the reply's lists.
    const std::string gotLists =
        "1:" + Records(friendList.m_categories) + ":" + Records(friendList.m_friends);
    // A failed GetFriendInfo must return 0 and leave a default record.
    const std::string emptyInfo = "0:" + Hex(Written(info));

    struct Case {
        const char* name;
        uint32_t code;
        Bytes reply;
        std::function<std::string()> call;
        // Expected strings for the three queued results in order: success with result 7,
        // acceptance with result 0, and refusal.
        std::string ok, resultZero, refused;
    } cases[] = {
        {"GetVersion", CKSGetVersionFunc::kCode, ReplyBlock(version),
         [] { return std::to_string(GetVersion()); }, std::to_string(0x0102030405060708), "0", "0"},
        {"GetVersionKind1", CKSGetVersionFunc::kCode, ReplyBlock(version),
         [] { return std::to_string(GetVersionKind1()); }, std::to_string(0x0102030405060708), "0", "0"},
        {"GetConfigBit01", CKSGetConfigFunc::kCode, ReplyBlock(config),
         [] { return std::to_string(GetConfigBit01()); }, "17", "0", "0"},
        {"GetConfigBit02", CKSGetConfigFunc::kCode, ReplyBlock(config),
         [] { return std::to_string(GetConfigBit02()); }, "34", "0", "0"},
        {"GetConfigBit04", CKSGetConfigFunc::kCode, ReplyBlock(config),
         [] { return std::to_string(GetConfigBit04()); }, "51", "0", "0"},
        {"GetConfigBit08", CKSGetConfigFunc::kCode, ReplyBlock(config),
         [] { return std::to_string(GetConfigBit08()); }, "68", "0", "0"},
        {"GetCount", CKSGetCountFunc::kCode, ReplyBlock(count), [] { return std::to_string(GetCount()); },
         "4660", "0", "0"},
        // The authentication logins hand back their reply whatever the result.
        {"LoginAuthWithPassport", CKSLoginAuthFunc::kCode, ReplyBlock(auth),
         [] { return std::to_string(LoginAuthWithPassport("p", 1)); }, "5", "5", "20000"},
        {"LoginAuth", CKSLoginAuthFunc::kCode, ReplyBlock(auth),
         [] { return std::to_string(LoginAuth("a", "b")); }, "5", "5", "20000"},
        {"LoginAuthEx", CKSLoginAuthFunc::kCode, ReplyBlock(auth),
         [] { return std::to_string(LoginAuthEx("a", "b", 1, "c", 2)); }, "5", "5", "20000"},
        {"LoginAuthMatrix", CKSLoginAuthMatrixFunc::kCode, ReplyBlock(matrixLogin),
         [] { return std::to_string(LoginAuthMatrix("a", "b")); }, "6", "6", "20000"},
        // Text getters: the buffer returned on success, emptied on failure.
        {"GetKestrelPassport cuts to 1023", CKSGetKestrelPassportFunc::kCode, ReplyBlock(passport),
         [&] {
             // The same buffer serves all three calls of a case, so it is refilled before each
             // one.
             Fresh();
             // A getter counts as successful when it hands back the buffer it was given.
             return Text(GetKestrelPassport(buffer) == buffer);
         },
         "ok:" + longText.substr(0, 1023), "fail:", "fail:"},
        {"GetKestrelPassportFlag", CKSGetKestrelPassportFunc::kCode, ReplyBlock(passport),
         [&] {
             Fresh();
             return Text(GetKestrelPassportFlag(buffer) == buffer);
         },
         "ok:" + longText.substr(0, 1023), "fail:", "fail:"},
        {"GetMatrixInfo", CKSGetMatrixInfoFunc::kCode, ReplyBlock(matrix),
         [&] {
             Fresh();
             return Text(GetMatrixInfo(buffer) == buffer);
         },
         "ok:matrix", "fail:", "fail:"},
        {"GetKtHWID", CKSGetKtHWIDFunc::kCode, ReplyBlock(hwid),
         [&] {
             Fresh();
             // Unlike the other text getters, this one returns the buffer even with result 0 or
             // refusal, emptied, hence "ok:" in both columns.
             return Text(GetKtHWID(buffer) == buffer);
         },
         "ok:hw-id", "ok:", "ok:"},
        // These leave the buffer untouched on failure.
        {"GetLocalConfig", CKSGetLocalConfigFunc::kCode, ReplyBlock(local),
         [&] {
             Fresh();
             // These getters report success by returning 1.
             return Text(GetLocalConfig(1, buffer) == 1);
         },
         "ok:local", "fail:#", "fail:#"},
        {"GetSessionValue", CKSGetSessionValueFunc::kCode, ReplyBlock(session),
         [&] {
             Fresh();
             return Text(GetSessionValue("k", buffer) == 1);
         },
         "ok:session", "fail:#", "fail:#"},
        // Records and lists: 1 on any nonzero result, untouched on failure.
        {"GetFriendInfo", CKSGetFriendInfoFunc::kCode, ReplyBlock(friendInfo),
         [&] {
             // Cleared before each call so a record left by the previous call cannot pass for this
             // one's output.
             info = CKSFriendInfo();
             const int r = GetFriendInfo(1, 2, 3, 4, &info);
             return std::to_string(r) + ":" + Hex(Written(info));
         },
         "1:" + Hex(Written(friendInfo.m_friend)), emptyInfo, emptyInfo},
        {"GetFriendList", CKSGetFriendListFunc::kCode, ReplyBlock(friendList),
         [&] {
             FreshLists();
             return Lists(GetFriendList(&cats, &friends, 1));
         },
         gotLists, emptyLists, emptyLists},
        {"GetFriendListEx", CKSGetFriendListFunc::kCode, ReplyBlock(friendList),
         [&] {
             FreshLists();
             return Lists(GetFriendListEx(&cats, &friends, 1, 2));
         },
         gotLists, emptyLists, emptyLists},
        {"GetRejectedUserList", CKSGetRejectedUserListFunc::kCode, ReplyBlock(rejectedList),
         [&] {
             // Back to one default element, the state a failed call must leave.
             rejected.assign(1, CKSRejectedUser());
             const int r = GetRejectedUserList(&rejected);
             return std::to_string(r) + ":" + Records(rejected);
         },
         "1:" + Records(rejectedList.m_users), "0:" + Records(std::vector<CKSRejectedUser>(1)),
         "0:" + Records(std::vector<CKSRejectedUser>(1))},
    };
    // Each case queues three results and consumes one per call, in order.
    for (const Case& c : cases) {
        const auto size = static_cast<uint32_t>(c.reply.size());
        // Reset once per case, so the call count checked at the end covers exactly these three
        // calls.
        KSStandin_Reset();
        // The library returns 1 with result 7: the success column.
        KSStandin_QueueResult(c.code, 1, KSSTANDIN_PLACE_OFFERED, 7, c.reply.data(), size,
                              KSSTANDIN_LENGTH_AUTO);
        EXPECT_EQ(c.call(), c.ok) << c.name;
        // The library returns 1 but the result is 0.
        KSStandin_QueueResult(c.code, 1, KSSTANDIN_PLACE_OFFERED, 0, c.reply.data(), size,
                              KSSTANDIN_LENGTH_AUTO);
        EXPECT_EQ(c.call(), c.resultZero) << c.name << " (result 0)";
        // The library returns 0, refusing the call even though a reply block is offered.
        KSStandin_QueueResult(c.code, 0, KSSTANDIN_PLACE_OFFERED, 7, c.reply.data(), size,
                              KSSTANDIN_LENGTH_AUTO);
        EXPECT_EQ(c.call(), c.refused) << c.name << " (refused)";
        // Each of the three calls must have sent exactly one request.
        EXPECT_EQ(KSStandin_CallCount(), 3u) << c.name;
    }
}

} // namespace
