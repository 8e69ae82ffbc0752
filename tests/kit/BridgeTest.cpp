// The bridge, the start-up option calls and the launcher-road client calls,
// against the kscogame stand-in (in the win32 build through kscogame.dll).
#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/client/KSLauncherCalls.h"
#include "Upgrader/kit/core/KSFields.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/model/KSLauncherFuncs.h"
#include "Upgrader/kit/platform/Platform.h"
#include "standins/kscogame/StandinControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace kittest;

// Runs before every test: the process-wide objects are not there yet, so
// their failed creation can be seen once.
class FirstUse : public ::testing::Environment {
public:
    // Each FailNextAllocations(1) makes the creation after it fail: the singletons come back null,
    // the game-manager check reads 0 and the patch option returns 0. Since the next GetInstance
    // succeeds, a failed creation is not kept.
    void SetUp() override {
        KSStandin_Reset();
        ksplat::FailNextAllocations(1);
        EXPECT_EQ(CKSFuncCaller::GetInstance(), nullptr);
        ksplat::FailNextAllocations(1);
        EXPECT_EQ(IsHGXInstalled(), 0u);
        ksplat::FailNextAllocations(1);
        EXPECT_EQ(CKSClientState::GetInstance(), nullptr);
        CKSClientState* state = CKSClientState::GetInstance();
        ASSERT_NE(state, nullptr);
        ksplat::FailNextAllocations(1);
        EXPECT_EQ(state->SetPatchOption(0), 0);
        // Zero clears any pending failure before the counts are checked.
        ksplat::FailNextAllocations(0);
        EXPECT_EQ(KSStandin_CallCount(), 0u);
        EXPECT_EQ(KSStandin_OptionCallCount(), 0u);
        // Created now, and kept.
        CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
        ASSERT_NE(caller, nullptr);
        // A second GetInstance gives the same object.
        EXPECT_EQ(CKSFuncCaller::GetInstance(), caller);
    }
};
// Registered during static initialisation; gtest takes ownership of the environment and runs its
// SetUp before the tests.
const auto* const g_firstUse = ::testing::AddGlobalTestEnvironment(new FirstUse);

class KitBridge : public ::testing::Test {
protected:
    void SetUp() override { KSStandin_Reset(); }
    void TearDown() override {
        EXPECT_EQ(KSStandin_BadFrees(), 0u);
        EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
        KSStandin_Reset();
    }

    // Dereferenced without a check, because the global environment has already created and kept
    // the instance.
    static CKSFuncCaller& Bridge() { return *CKSFuncCaller::GetInstance(); }

    // Returns the recorded call at index; a missing index fails the expectation and yields a
    // zeroed record.
    static KSStandinCall CallAt(uint32_t index) {
        KSStandinCall c{};
        EXPECT_EQ(KSStandin_GetCall(index, &c), 1);
        return c;
    }
};

TEST_F(KitBridge, StartUpSendsTheLocaleFrame) {
    CKSClientState* state = CKSClientState::GetInstance();
    EXPECT_EQ(state->SetPatchOption(0), 1);
    EXPECT_EQ(state->SetLocaleAndRegion(1024, 900), 1);
    EXPECT_EQ(IsHGXInstalled(), 1u);

    // Option calls are recorded in the order they are made.
    ASSERT_EQ(KSStandin_OptionCallCount(), 2u);
    KSStandinOptionCall o{};
    KSStandin_GetOptionCall(0, &o);
    EXPECT_EQ(o.option, KSSTANDIN_OPTION_PATCH);
    EXPECT_EQ(o.arg1, 0);
    KSStandin_GetOptionCall(1, &o);
    EXPECT_EQ(o.option, KSSTANDIN_OPTION_LOCALE_AND_REGION);
    EXPECT_EQ(o.arg1, 1024);
    EXPECT_EQ(o.arg2, 900);

    ASSERT_EQ(KSStandin_CallCount(), 2u);
    KSStandinCall locale = CallAt(0);
    EXPECT_EQ(locale.code, 0x2104u);
    EXPECT_TRUE(locale.frameOk);
    // 1024 and 900 appear as 00 04 00 00 and 84 03 00 00. Both length fields are 8 larger than in
    // the check frame below (0x14 against 0x0c, 0x0c against 0x04): those two dwords.
    EXPECT_EQ(Hex(locale.frame, locale.frameLength),
              "34 ca 1f 00 14 00 00 00 01 01 6f 66 0c 00 00 00 00 00 00 00 "
              "00 04 00 00 84 03 00 00 9e 11 8a 00");
    KSStandinCall check = CallAt(1);
    EXPECT_EQ(check.code, 0x8017u);
    EXPECT_EQ(Hex(check.frame, check.frameLength),
              "34 ca 1f 00 0c 00 00 00 01 01 6f 66 04 00 00 00 00 00 00 00 "
              "9e 11 8a 00");
}

TEST_F(KitBridge, LocaleRequestOnlyAfterTheOptionSucceeded) {
    KSStandin_SetOptionResult(KSSTANDIN_OPTION_LOCALE_AND_REGION, 0);
    // With the option refused, the request is never sent.
    EXPECT_EQ(CKSClientState::GetInstance()->SetLocaleAndRegion(1024, 900), 0);
    EXPECT_EQ(KSStandin_OptionCallCount(), 1u);
    EXPECT_EQ(KSStandin_CallCount(), 0u);

    // The option succeeds and the request is refused: the request's result.
    KSStandin_SetOptionResult(KSSTANDIN_OPTION_LOCALE_AND_REGION, 1);
    // The library returns 1, and the reply in the offered buffer holds result 0.
    KSStandin_QueueResult(0x2104, 1, KSSTANDIN_PLACE_OFFERED, 0, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
    EXPECT_EQ(CKSClientState::GetInstance()->SetLocaleAndRegion(1024, 900), 0);
    // Counts are not reset between the two attempts: the first added none, this one adds one.
    EXPECT_EQ(KSStandin_CallCount(), 1u);
}

// The game-manager check under every kind of reply.
TEST_F(KitBridge, GameManagerCheckReplies) {
    const Bytes installed = Dword(1), notInstalled = Dword(0);
    // A function record holding result dword 1 and installed dword 1; the variants below each
    // break one part of it.
    const Bytes good = MakeFrame(Record(KS_TAG_FUNC, Concat({Dword(1), installed})));
    Bytes badMagic = good;
    badMagic[0] ^= 0xFF;
    Bytes badTrailer = good;
    badTrailer.back() ^= 0xFF;
    const Bytes otherTag = MakeFrame(Record(KS_TAG_EVENT, Concat({Dword(1), installed})));
    const Bytes shortBody = MakeFrame(Record(KS_TAG_FUNC, Dword(1)));
    // Replies padded out to the largest frame read from a buffer of the
    // library's own, and one byte more.
    const auto padded = [&](uint32_t frameSize) {
        // A 28-byte frame carries this eight-byte body, so frameSize - 28 padding bytes make the
        // frame exactly frameSize bytes.
        return MakeFrame(Record(KS_TAG_FUNC, Concat({Dword(1), installed, Bytes(frameSize - 28)})));
    };
    // A frame that fills the offered buffer but whose length field claims
    // four bytes more: its trailer would lie past the buffer.
    Bytes claimsPastTheBuffer = padded(KS_REPLY_BUFFER_SIZE);
    const uint32_t claimed = KS_REPLY_BUFFER_SIZE - KS_FRAME_OVERHEAD + 4;
    // Offset 4 holds the length field, as in the frames sent above.
    std::memcpy(claimsPastTheBuffer.data() + 4, &claimed, 4);
    // returned is what the library call returns, placement where the reply lies, reported the
    // length handed back, and expected what the check reports.
    struct Case {
        const char* name;
        int returned;
        int placement;
        Bytes frame;
        uint32_t reported;
        uint32_t expected;
    } cases[] = {
        {"offered buffer", 1, KSSTANDIN_PLACE_OFFERED, good, KSSTANDIN_LENGTH_AUTO, 1},
        {"library's own buffer", 1, KSSTANDIN_PLACE_OWN, good, KSSTANDIN_LENGTH_AUTO, 1},
        {"not installed", 1, KSSTANDIN_PLACE_OFFERED,
         MakeFrame(Record(KS_TAG_FUNC, Concat({Dword(1), notInstalled}))), KSSTANDIN_LENGTH_AUTO, 0},
        {"result 0", 1, KSSTANDIN_PLACE_OFFERED,
         MakeFrame(Record(KS_TAG_FUNC, Concat({Dword(0), installed}))), KSSTANDIN_LENGTH_AUTO, 0},
        {"library result 0", 0, KSSTANDIN_PLACE_OFFERED, good, KSSTANDIN_LENGTH_AUTO, 0},
        {"library result 2", 2, KSSTANDIN_PLACE_OFFERED, good, KSSTANDIN_LENGTH_AUTO, 0},
        {"bad magic", 1, KSSTANDIN_PLACE_OFFERED, badMagic, KSSTANDIN_LENGTH_AUTO, 0},
        {"bad magic, own buffer", 1, KSSTANDIN_PLACE_OWN, badMagic, KSSTANDIN_LENGTH_AUTO, 0},
        {"bad trailer", 1, KSSTANDIN_PLACE_OFFERED, badTrailer, KSSTANDIN_LENGTH_AUTO, 0},
        {"another tag", 1, KSSTANDIN_PLACE_OFFERED, otherTag, KSSTANDIN_LENGTH_AUTO, 0},
        {"short reply", 1, KSSTANDIN_PLACE_OFFERED, shortBody, KSSTANDIN_LENGTH_AUTO, 0},
        {"null reply", 1, KSSTANDIN_PLACE_NULL, good, KSSTANDIN_LENGTH_AUTO, 0},
        {"reported length cuts the frame", 1, KSSTANDIN_PLACE_OWN, good, 20, 0},
        {"largest own reply", 1, KSSTANDIN_PLACE_OWN, padded(KS_REPLY_OWN_MAX), KSSTANDIN_LENGTH_AUTO, 1},
        {"own reply too large", 1, KSSTANDIN_PLACE_OWN, padded(KS_REPLY_OWN_MAX + 1), KSSTANDIN_LENGTH_AUTO,
         0},
        // The offered buffer bounds the read whatever length the library
        // reports.
        {"offered buffer full, longer length reported", 1, KSSTANDIN_PLACE_OFFERED,
         padded(KS_REPLY_BUFFER_SIZE), KS_REPLY_OWN_MAX, 1},
        {"offered frame claims past the buffer", 1, KSSTANDIN_PLACE_OFFERED, claimsPastTheBuffer,
         KS_REPLY_OWN_MAX, 0},
    };
    for (const Case& c : cases) {
        KSStandin_Reset();
        KSStandin_QueueReply(0x8017, c.returned, c.placement, c.frame.data(),
                             static_cast<uint32_t>(c.frame.size()), c.reported);
        EXPECT_EQ(IsHGXInstalled(), c.expected) << c.name;
        EXPECT_EQ(KSStandin_CallCount(), 1u) << c.name;
        EXPECT_EQ(KSStandin_LiveBuffers(), 0u) << c.name; // an own buffer is freed exactly once
        EXPECT_EQ(KSStandin_BadFrees(), 0u) << c.name;
    }
}

// A refused call reads nothing: the request keeps its direction and values.
TEST_F(KitBridge, RefusedCallReadsNothing) {
    // A null request is refused at once.
    EXPECT_EQ(Bridge().Call(nullptr), 0u);
    CKSIsHGXInstalledFunc request;
    request.m_nResult = 5;
    request.m_bInstalled = 6;
    // The library returns 0, so the queued result 1 is never read.
    KSStandin_QueueResult(0x8017, 0, KSSTANDIN_PLACE_OFFERED, 1, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
    EXPECT_EQ(Bridge().Call(&request), 0u);
    // m_bRequest still 1 shows the direction was not switched for reading.
    EXPECT_EQ(request.m_bRequest, 1u);
    EXPECT_EQ(request.m_nResult, 5u);
    EXPECT_EQ(request.m_bInstalled, 6u);

    // A reply of another record: 0, not the request's earlier result.
    const Bytes event = MakeFrame(Record(KS_TAG_EVENT, Dword(1)));
    // The library returns 1, and the frame holds an event record.
    KSStandin_QueueReply(0x8017, 1, KSSTANDIN_PLACE_OFFERED, event.data(),
                         static_cast<uint32_t>(event.size()), KSSTANDIN_LENGTH_AUTO);
    EXPECT_EQ(Bridge().Call(&request), 0u);
    // This time the direction is switched to the reply before the read fails, yet m_nResult keeps
    // 5.
    EXPECT_EQ(request.m_bRequest, 0u);
    EXPECT_EQ(request.m_nResult, 5u);
}

TEST_F(KitBridge, RequestThatCannotBeWrittenIsNotSent) {
    CKSSetLocaleFunc request(1024, 900);
    ksplat::FailNextAllocations(1); // the request frame's block
    EXPECT_EQ(Bridge().Call(&request), 0u);
    ksplat::FailNextAllocations(0);
    // With no frame to send, the library is never called.
    EXPECT_EQ(KSStandin_CallCount(), 0u);
}

TEST_F(KitBridge, BridgeWithoutAReplyBufferFails) {
    ksplat::FailNextAllocations(1);
    // A caller of its own, made while its one allocation fails, so it has no reply buffer.
    CKSFuncCaller without;
    ksplat::FailNextAllocations(0);
    EXPECT_EQ(without.m_pReplyBuffer, nullptr);
    CKSSetLocaleFunc request(1024, 900);
    EXPECT_EQ(without.Call(&request), 0u);
    // It refuses without calling the library.
    EXPECT_EQ(KSStandin_CallCount(), 0u);
}

// A call from inside a call on the same thread is refused; another thread
// waits for the lock instead.
struct Nested {
    // 99 marks a result that was never set.
    uint32_t sameThread = 99;
    uint32_t otherThread = 99;
    std::thread other;
    bool done = false;
};

void KSCO_CALL CallAgain(uint32_t code, void* user) {
    Nested* n = static_cast<Nested*>(user);
    if (code != 0x2104 || n->done)
        return;
    n->done = true;
    CKSSetLocaleFunc again(1, 2);
    // The same thread calling again is refused and returns 0.
    n->sameThread = CKSFuncCaller::GetInstance()->Call(&again);
    n->other = std::thread([n] {
        CKSSetLocaleFunc fromThread(3, 4);
        n->otherThread = CKSFuncCaller::GetInstance()->Call(&fromThread);
    });
}

TEST_F(KitBridge, CallInsideACall) {
    Nested n;
    KSStandin_SetCallHook(CallAgain, &n);
    CKSSetLocaleFunc request(1024, 900);
    EXPECT_EQ(Bridge().Call(&request), 1u);
    // Joined only after the outer call has returned and released the lock.
    n.other.join();
    KSStandin_SetCallHook(nullptr, nullptr);
    EXPECT_EQ(n.sameThread, 0u);
    EXPECT_EQ(n.otherThread, 1u);
    EXPECT_EQ(KSStandin_CallCount(), 2u);
}

// A request whose writer throws.
class ThrowingFunc final : public kit::Func<ThrowingFunc, 0x7777> {
public:
    static constexpr char kClassName[] = "ThrowingFunc";
    // Code 0x7777: the writer of its single request field throws and its reader does nothing, and
    // it has no reply fields.
    static auto RequestFields() {
        return kit::fields(kit::custom([](const ThrowingFunc&, CKSSerializableEncoder&,
                                          CKSSimpleStream&) { throw std::runtime_error("writer"); },
                                       [](ThrowingFunc&, CKSSerializableDecoder&, CKSSimpleStream&) {}));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// An exception leaves the lock: the next call, from this thread or another,
// goes through.
TEST_F(KitBridge, ExceptionLeavesTheLock) {
    ThrowingFunc throwing;
    // The exception leaves Call uncaught, and nothing is sent.
    EXPECT_THROW(Bridge().Call(&throwing), std::runtime_error);
    EXPECT_EQ(KSStandin_CallCount(), 0u);
    CKSSetLocaleFunc request(1, 2);
    EXPECT_EQ(Bridge().Call(&request), 1u);
    // A call from another thread must also go through, within ten seconds.
    auto other = std::async(std::launch::async, [] {
        CKSSetLocaleFunc fromThread(3, 4);
        return CKSFuncCaller::GetInstance()->Call(&fromThread);
    });
    ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(other.get(), 1u);
}

TEST_F(KitBridge, PatcherRequestOnTheWire) {
    const std::string t300(300, 'p'), t400(400, 'r'), t2000(2000, 'c');
    // Texts of 300, 400 and 2000 characters, each longer than the request's field holds.
    EXPECT_EQ(ExecuteHGXPatcher(7, t300.c_str(), t400.c_str(), t2000.c_str(), 1, 0, 0, nullptr, 0), 1u);
    ASSERT_EQ(KSStandin_CallCount(), 1u);
    KSStandinCall c = CallAt(0);
    EXPECT_EQ(c.code, 0x8015u);
    CKSSimpleStream s;
    // The recorded frame is read back into a fresh request, with the request flag set so the
    // request side is read.
    ASSERT_TRUE(s.Attach(c.frame, c.frameLength, 0));
    CKSExecuteHGXPatcherFunc sent;
    sent.m_bRequest = 1;
    ASSERT_TRUE(sent.Deserialize(s));
    EXPECT_EQ(sent.m_nGameCode, 7u);
    // Cut to 255, 255 and 1023 characters.
    EXPECT_EQ(std::string(sent.m_szPatchArg), t300.substr(0, 255));
    EXPECT_EQ(std::string(sent.m_szRootPath), t400.substr(0, 255));
    EXPECT_EQ(std::string(sent.m_szCommandLine), t2000.substr(0, 1023));
    EXPECT_EQ(sent.m_nArg5, 1u);
    EXPECT_STREQ(sent.m_szArg8, "");

    // A library return of 1 with reply result 0 makes the patcher call return 0.
    KSStandin_QueueResult(0x8015, 1, KSSTANDIN_PLACE_OFFERED, 0, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
    EXPECT_EQ(ExecuteHGXPatcher(7, "", "", "", 1, 0, 0, nullptr, 0), 0u);
}

TEST_F(KitBridge, OptionsPassThrough) {
    // Options without a set result return 1, as the friend-module and URL calls show; the locale
    // is set to fail and use-HGX to 7, which comes back unchanged.
    KSStandin_SetOptionResult(KSSTANDIN_OPTION_LOCALE, 0);
    KSStandin_SetOptionResult(KSSTANDIN_OPTION_USE_HGX, 7);
    EXPECT_EQ(Bridge().SetLocale(1042), 0);
    EXPECT_EQ(Bridge().SetUseHGXOption(1), 7);
    EXPECT_EQ(Bridge().SetUseFriendModuleOption(0), 1);
    // The client-state call reaches the same option and is recorded too.
    EXPECT_EQ(CKSClientState::GetInstance()->SetUseFriendModuleOption(1), 1);
    EXPECT_EQ(Bridge().SetVersionFileUrl("http://host/v.txt"), 1);
    struct Expected {
        int option, arg1;
    } expected[] = {{KSSTANDIN_OPTION_LOCALE, 1042},
                    {KSSTANDIN_OPTION_USE_HGX, 1},
                    {KSSTANDIN_OPTION_USE_FRIEND_MODULE, 0},
                    {KSSTANDIN_OPTION_USE_FRIEND_MODULE, 1},
                    {KSSTANDIN_OPTION_VERSION_FILE_URL, 0}};
    ASSERT_EQ(KSStandin_OptionCallCount(), 5u);
    // The five option calls in the order made; the URL call's arg1 is 0, and its text is checked
    // below.
    for (uint32_t i = 0; i < 5; ++i) {
        KSStandinOptionCall o{};
        KSStandin_GetOptionCall(i, &o);
        EXPECT_EQ(o.option, expected[i].option) << i;
        EXPECT_EQ(o.arg1, expected[i].arg1) << i;
    }
    KSStandinOptionCall url{};
    KSStandin_GetOptionCall(4, &url);
    EXPECT_STREQ(url.text, "http://host/v.txt");

    const unsigned char bytes[3] = {1, 2, 3};
    unsigned char* own = KSStandin_AllocateBytes(bytes, 3);
    EXPECT_EQ(KSStandin_LiveBuffers(), 1u);
    // Freed through the bridge, so TearDown finds no live buffer and no bad free.
    Bridge().MemoryFree(own);
}

} // namespace
