// The memory that reading a received frame takes, measured by this
// program's own operator new: list replies and events of records that are
// little more than their headers, whose elements take kilobytes each, fail
// within a bounded memory through the bridge and the event handler, and so
// does a read that runs out of memory; a well-formed list still reads whole.
#include "tests/kit/CallsTestUtil.h"

#include "Upgrader/kit/client/KSEventHandler.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/model/KSChatRoomEvents.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace {

// The bytes held through operator new, their peak, and a ceiling above
// which operator new fails.
std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};
std::atomic<size_t> g_ceiling{SIZE_MAX};

// Each block carries its size in front.
constexpr size_t kHead = alignof(std::max_align_t);

void* Take(size_t bytes) noexcept {
    const size_t held = g_held.fetch_add(bytes) + bytes;
    if (held > g_ceiling.load()) {
        g_held.fetch_sub(bytes);
        return nullptr;
    }
    size_t peak = g_peak.load();
    while (held > peak && !g_peak.compare_exchange_weak(peak, held))
        ;
    auto* block = static_cast<unsigned char*>(std::malloc(kHead + bytes));
    if (block == nullptr) {
        g_held.fetch_sub(bytes);
        return nullptr;
    }
    std::memcpy(block, &bytes, sizeof bytes);
    return block + kHead;
}

void Give(void* p) noexcept {
    if (p == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(p) - kHead;
    size_t bytes;
    std::memcpy(&bytes, block, sizeof bytes);
    g_held.fetch_sub(bytes);
    std::free(block);
}

void* TakeOrThrow(size_t bytes) {
    if (void* p = Take(bytes))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t bytes) {
    return TakeOrThrow(bytes);
}
void* operator new[](size_t bytes) {
    return TakeOrThrow(bytes);
}
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    return Take(bytes);
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
    return Take(bytes);
}
void operator delete(void* p) noexcept {
    Give(p);
}
void operator delete[](void* p) noexcept {
    Give(p);
}
void operator delete(void* p, size_t) noexcept {
    Give(p);
}
void operator delete[](void* p, size_t) noexcept {
    Give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Give(p);
}

namespace {

using namespace kittest;

constexpr size_t kMiB = 1 << 20;
// What reading one received frame may take at most, with room to spare.
constexpr size_t kBound = 64 * kMiB;

// The peak of the bytes held while `run` ran, above what was held before.
template <class Run> size_t PeakWhile(Run&& run) {
    const size_t before = g_held.load();
    g_peak.store(before);
    run();
    return g_peak.load() - before;
}

// Lets operator new hold at most `bytes` more than it holds now.
struct Ceiling {
    explicit Ceiling(size_t bytes) { g_ceiling.store(g_held.load() + bytes); }
    ~Ceiling() { g_ceiling.store(SIZE_MAX); }
};

// `n` empty records of `tag`: just their headers.
Bytes EmptyRecords(uint16_t tag, uint32_t n) {
    Bytes out;
    out.reserve(8 * static_cast<size_t>(n));
    const Bytes one = Record(tag, {});
    for (uint32_t i = 0; i < n; ++i)
        out.insert(out.end(), one.begin(), one.end());
    return out;
}

// The reply block of a game list: the list record, its count and `games`.
Bytes GameListBlock(uint32_t count, const Bytes& games) {
    return Record(CKSGameListData().m_wTag, Concat({Dword(count), games}));
}

// Empty game records that make a reply frame of `frameBytes` bytes (the
// frame's 36 bytes of heads around them).
uint32_t GamesInFrame(uint32_t frameBytes) {
    return (frameBytes - 36) / 8;
}

class KitReadMemory : public KitCalls {};

// Game lists of empty records through the bridge: 65,537 of them (a frame
// of 524,332 bytes) would be 346 MB of game records (5,280 bytes each), the
// largest reply the offered buffer takes 692 MB. Each fails within the
// bound.
TEST_F(KitReadMemory, ListRepliesOfEmptyRecordsFailWithinTheBound) {
    struct Case {
        const char* name;
        uint32_t games;
        int placement;
    } cases[] = {
        {"65,537 games, offered buffer", 65537, KSSTANDIN_PLACE_OFFERED},
        {"the offered buffer full", GamesInFrame(KS_REPLY_BUFFER_SIZE), KSSTANDIN_PLACE_OFFERED},
        {"65,537 games, library's own buffer", 65537, KSSTANDIN_PLACE_OWN},
        {"the largest reply of the library's own", GamesInFrame(KS_REPLY_OWN_MAX), KSSTANDIN_PLACE_OWN},
    };
    for (const Case& c : cases) {
        const Bytes block = GameListBlock(c.games, EmptyRecords(CKSGameInfo().m_wTag, c.games));
        ASSERT_EQ(KSStandin_QueueResult(0x8008, 1, c.placement, 1, block.data(),
                                        static_cast<uint32_t>(block.size()), KSSTANDIN_LENGTH_AUTO),
                  1)
            << c.name;
        uint32_t result = 1;
        const size_t peak = PeakWhile([&] {
            CKSGetGameListFunc request;
            result = KSCallRequest(request);
        });
        EXPECT_EQ(result, 0u) << c.name;
        EXPECT_LT(peak, kBound) << c.name << ": " << peak / kMiB << " MiB";
    }
}

// A few hundred games with their texts read whole.
TEST_F(KitReadMemory, WellFormedGameListReadsWhole) {
    CKSGetGameListFunc sent;
    for (uint32_t i = 0; i < 400; ++i) {
        CKSGameInfo game;
        game.m_nField1 = i;
        std::snprintf(game.m_szField4, sizeof game.m_szField4, "Game number %u", i);
        std::memset(game.m_szField6, 'x', 200);
        sent.m_gameList.m_games.push_back(game);
    }
    const Bytes block = FromHex(SideHex(sent, 0).c_str());
    for (int placement : {KSSTANDIN_PLACE_OFFERED, KSSTANDIN_PLACE_OWN}) {
        KSStandin_QueueResult(0x8008, 1, placement, 7, block.data(), static_cast<uint32_t>(block.size()),
                              KSSTANDIN_LENGTH_AUTO);
        CKSGetGameListFunc request;
        EXPECT_EQ(KSCallRequest(request), 7u);
        ASSERT_EQ(request.m_gameList.m_games.size(), 400u);
        EXPECT_EQ(request.m_gameList.m_games[399].m_nField1, 399u);
        EXPECT_STREQ(request.m_gameList.m_games[399].m_szField4, "Game number 399");
        EXPECT_EQ(std::strlen(request.m_gameList.m_games[399].m_szField6), 200u);
    }
}

// A read that runs out of memory is a failed read: the call gives 0, a
// buffer of the library's own is still freed, and the bridge goes on.
TEST_F(KitReadMemory, ReplyReadOutOfMemoryFails) {
    const Bytes block = GameListBlock(65537, EmptyRecords(CKSGameInfo().m_wTag, 65537));
    for (int placement : {KSSTANDIN_PLACE_OFFERED, KSSTANDIN_PLACE_OWN}) {
        KSStandin_QueueResult(0x8008, 1, placement, 1, block.data(), static_cast<uint32_t>(block.size()),
                              KSSTANDIN_LENGTH_AUTO);
        CKSGetGameListFunc request;
        {
            Ceiling ceiling(2 * kMiB);
            EXPECT_EQ(KSCallRequest(request), 0u);
        }
        KSStandin_QueueResult(0x8008, 1, placement, 5, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
        CKSGetGameListFunc next;
        EXPECT_EQ(KSCallRequest(next), 5u);
    }
}

// What the handler was given.
class MemberHandler : public CKSEventHandler {
public:
    void OnCRChatRoomMember(CKSEvent* e) override {
        auto* event = static_cast<CKSCRChatRoomMemberEvent*>(e);
        ++calls;
        members = event->m_members.size();
        key = event->m_nKey;
    }
    int calls = 0;
    size_t members = 0;
    uint32_t key = 0;
};

// A member event of a mebibyte of empty member records (each member takes
// 584 bytes, 76 MB in all), read whole or into a program short of memory:
// it is dispatched as an event that could not be read, with its default
// values, and its frame goes back to the library.
TEST_F(KitReadMemory, OversizedListEventsAreDispatchedUnread) {
    const uint32_t members = (KS_EVENT_FRAME_MAX - 32) / 8;
    const Bytes record = Record(
        KS_TAG_EVENT,
        Concat({Dword(9), Dword(1), Dword(members), EmptyRecords(CKSChatRoomMemberInfo().m_wTag, members)}));
    ASSERT_EQ(record.size() + KS_FRAME_OVERHEAD, KS_EVENT_FRAME_MAX);
    for (bool shortOfMemory : {false, true}) {
        uint8_t* frame = KSStandin_AllocateFrame(record.data(), static_cast<uint32_t>(record.size()));
        ASSERT_NE(frame, nullptr);
        MemberHandler handler;
        const size_t peak = PeakWhile([&] {
            std::optional<Ceiling> ceiling;
            if (shortOfMemory)
                ceiling.emplace(2 * kMiB);
            handler.OnEventReceived(0x9004, frame);
        });
        EXPECT_EQ(handler.calls, 1);
        EXPECT_EQ(handler.members, 0u);
        EXPECT_EQ(handler.key, 0u);
        EXPECT_LT(peak, kBound) << peak / kMiB << " MiB";
    }
}

} // namespace
