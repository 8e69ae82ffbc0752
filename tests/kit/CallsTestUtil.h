// Helpers of the client-call tests against the kscogame stand-in.
#pragma once

#include "tests/kit/ModelTestUtil.h"

#include "standins/kscogame/StandinControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kittest {

class KitCalls : public ::testing::Test {
protected:
    void SetUp() override { KSStandin_Reset(); }
    void TearDown() override {
        EXPECT_EQ(KSStandin_BadFrees(), 0u);
        EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
        KSStandin_Reset();
    }
};

// Queues the reply of one call: what the library returns, the request's
// result and the reply block.
inline void Queue(uint32_t code, int returned, uint32_t result, const Bytes& block = {}) {
    KSStandin_QueueResult(code, returned, KSSTANDIN_PLACE_OFFERED, result, block.data(),
                          static_cast<uint32_t>(block.size()), KSSTANDIN_LENGTH_AUTO);
}

// The reply block of a request object as written on the reply side.
inline Bytes ReplyBlock(CKSFunc& f) {
    return FromHex(SideHex(f, 0).c_str());
}

// The code and the request block of the last call.
struct Sent {
    uint32_t code = 0;
    std::string block;
};

inline Sent LastCall() {
    KSStandinCall call{};
    if (KSStandin_CallCount() == 0 || !KSStandin_GetCall(KSStandin_CallCount() - 1, &call) || !call.frameOk)
        return {};
    // Frame head, record header and length, then the request parameter.
    return {call.code, Hex(call.frame + 20, call.frameLength - 24)};
}

inline std::string RequestHex(CKSFunc&& f) {
    return SideHex(f, 1);
}

// One client call: what it sends, and whether it returns the call's value.
struct CallCase {
    const char* name;
    std::function<uint32_t()> call;
    uint32_t code;
    std::string block;
    bool returnsResult;
};

// Runs each call once accepted (result 0x11) and once refused (0).
inline void CheckCalls(const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        KSStandin_Reset();
        Queue(c.code, 1, 0x11);
        const uint32_t got = c.call();
        const Sent sent = LastCall();
        EXPECT_EQ(KSStandin_CallCount(), 1u);
        EXPECT_EQ(sent.code, c.code);
        EXPECT_EQ(sent.block, c.block);
        if (c.returnsResult) {
            EXPECT_EQ(got, 0x11u);
        }
        Queue(c.code, 0, 0x11);
        EXPECT_EQ(c.call(), 0u);
    }
}

} // namespace kittest
