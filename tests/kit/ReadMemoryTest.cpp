// The memory that reading a received frame takes, measured by this
// program's own operator new: list replies and events of records that are
// little more than their headers, whose elements take kilobytes each, fail
// within a bounded memory through the bridge and the event handler, and so
// does a read that runs out of memory; well-formed lists, lists of lists
// among them, still read whole. Events booked while memory runs out come
// back with the client state whole.
#include "tests/kit/CallsTestUtil.h"

#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/client/KSEventHandler.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/model/KSChatRoomEvents.h"
#include "Upgrader/kit/model/KSFriendFuncs.h"
#include "Upgrader/kit/model/KSMessageEvents.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"
#include "tests/support/TestAllocator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace {

using namespace kittest;

constexpr size_t kMiB = 1 << 20;
// What reading one received frame may take at most, with room to spare.
constexpr size_t kBound = 64 * kMiB;

using testalloc::Ceiling;

// The peak of the bytes held while `run` ran, above what was held before.
template <class Run> size_t PeakWhile(Run&& run) {
    const size_t mark = testalloc::Mark();
    run();
    return testalloc::PeakSince(mark);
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

// Well-formed games with their texts read whole: a few hundred, and more
// than the budget's base alone pays for.
TEST_F(KitReadMemory, WellFormedGameListReadsWhole) {
    ASSERT_GT(1500 * KSFootprint<CKSGameInfo>(), KS_READ_BUDGET_BASE);
    for (uint32_t games : {400u, 1500u}) {
        CKSGetGameListFunc sent;
        for (uint32_t i = 0; i < games; ++i) {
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
            EXPECT_EQ(KSCallRequest(request), 7u) << games;
            ASSERT_EQ(request.m_gameList.m_games.size(), games);
            const CKSGameInfo& last = request.m_gameList.m_games.back();
            EXPECT_EQ(last.m_nField1, games - 1);
            EXPECT_EQ(last.m_szField4, "Game number " + std::to_string(games - 1));
            EXPECT_EQ(std::strlen(last.m_szField6), 200u);
        }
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

// The reply block of a friend list: its categories, as written, and no
// friends outside them.
Bytes FriendListBlock(const std::vector<CKSCateFriendInfo>& categories) {
    Bytes block = Dword(static_cast<uint32_t>(categories.size()));
    for (const CKSCateFriendInfo& category : categories) {
        const Bytes record = Written(category);
        block.insert(block.end(), record.begin(), record.end());
    }
    return Concat({block, Dword(0)});
}

// The frame's heads around a reply block: its own 12 bytes, the reply
// record's 8 and the result.
constexpr uint32_t kReplyHeads = 24;

// A friend list whose first category holds as many default friends as the
// budget pays for once but not twice, and whose second is an empty record:
// the second starts as a copy of the first without its friends, which its
// own read replaces (it ends with none), so the list reads whole, within
// about one budget and the frame, in the offered buffer and in one of the
// library's own.
TEST_F(KitReadMemory, CategoryPaidForOnceReadsWithinTheBound) {
    const auto block = [](uint32_t friends) {
        CKSCateFriendInfo full;
        full.m_friends.resize(friends);
        return Concat({Dword(2), Written(full), Record(full.m_wTag, {}), Dword(0)});
    };
    const uint64_t perFriend = KSFootprint<CKSFriendInfo>();
    const uint64_t categories = 2 * KSFootprint<CKSCateFriendInfo>();
    const auto wirePerFriend = static_cast<uint32_t>(Written(CKSFriendInfo()).size());
    const auto empty = static_cast<uint32_t>(kReplyHeads + block(0).size());
    for (const auto& [placement, cap] : {std::pair{KSSTANDIN_PLACE_OFFERED, KS_REPLY_BUFFER_SIZE},
                                         std::pair{KSSTANDIN_PLACE_OWN, KS_REPLY_OWN_MAX}}) {
        // As many friends as the frame holds and the budget pays for once.
        uint32_t friends = (cap - empty) / wirePerFriend;
        const auto budget = [&] { return KSReadBudget(empty + friends * wirePerFriend - KS_FRAME_OVERHEAD); };
        while (categories + friends * perFriend > budget())
            --friends;
        ASSERT_GT(categories + 2 * friends * perFriend, budget());
        const Bytes reply = block(friends);
        ASSERT_EQ(KSStandin_QueueResult(0x4001, 1, placement, 1, reply.data(),
                                        static_cast<uint32_t>(reply.size()), KSSTANDIN_LENGTH_AUTO),
                  1);
        uint32_t result = 0;
        size_t first = 0, second = 1;
        const size_t peak = PeakWhile([&] {
            CKSGetFriendListFunc request;
            result = KSCallRequest(request);
            if (request.m_categories.size() == 2) {
                first = request.m_categories[0].m_friends.size();
                second = request.m_categories[1].m_friends.size();
            }
        });
        const uint64_t frame = kReplyHeads + reply.size();
        EXPECT_EQ(result, 1u) << cap;
        EXPECT_EQ(first, friends) << cap;
        EXPECT_EQ(second, 0u) << cap;
        EXPECT_LT(peak, budget() + 2 * frame)
            << cap << ": " << friends << " friends, " << peak / kMiB << " MiB";
        std::printf("friend list of %u friends in a %u-byte frame: peak %.1f MiB, budget %.1f MiB\n", friends,
                    static_cast<unsigned>(frame), peak / double(kMiB), budget() / double(kMiB));
    }
}

// Friend lists of several categories read whole, whatever the order and the
// number of the categories: named friends in categories of different sizes,
// and categories of friends with a key, an id and a text as large as the
// largest reply of the library's own allows (0 friends each: as many as
// fit).
TEST_F(KitReadMemory, FriendListsOfSeveralCategoriesReadWhole) {
    struct Case {
        std::vector<uint32_t> sizes;
        bool keyed;
    } cases[] = {
        {{2000, 5}, false},
        {{3000, 5}, false},
        {{3100, 5}, false},
        {{5000, 5}, false},
        {{1, 5000}, false},
        {{2500, 2500}, false},
        {{0}, true},
        {{0, 0}, true},
        {{0, 0, 0}, true},
        {{0, 0, 0, 0}, true},
        {{0, 0, 0, 0, 0, 0}, true},
        {{0, 0, 0, 0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        CKSFriendInfo one;
        if (c.keyed) {
            one.m_nUserKey = 0x123456789;
            kit::CopyText(one.m_szUserId, "user0001");
            kit::CopyText(one.m_szField20, "abcdefgh");
        } else {
            kit::CopyText(one.m_szUserId, "friend");
        }
        // Friends in each category: as given, or as many as fit.
        std::vector<uint32_t> sizes = c.sizes;
        if (sizes[0] == 0) {
            std::vector<CKSCateFriendInfo> empty(sizes.size());
            const size_t room = KS_REPLY_OWN_MAX - kReplyHeads - FriendListBlock(empty).size();
            const size_t each = room / sizes.size() / Written(one).size();
            sizes.assign(sizes.size(), static_cast<uint32_t>(each));
        }
        std::vector<CKSCateFriendInfo> categories(sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i) {
            categories[i].m_nField1 = static_cast<uint32_t>(i);
            categories[i].m_friends.assign(sizes[i], one);
        }
        const Bytes reply = FriendListBlock(categories);
        categories.clear();
        ASSERT_LE(kReplyHeads + reply.size(), KS_REPLY_OWN_MAX);
        KSStandin_QueueResult(0x4001, 1, KSSTANDIN_PLACE_OWN, 7, reply.data(),
                              static_cast<uint32_t>(reply.size()), KSSTANDIN_LENGTH_AUTO);
        CKSGetFriendListFunc request;
        EXPECT_EQ(KSCallRequest(request), 7u) << sizes.size() << " categories of " << sizes[0];
        EXPECT_EQ(request.m_categories.size(), sizes.size());
        if (request.m_categories.size() != sizes.size())
            continue;
        for (size_t i = 0; i < sizes.size(); ++i) {
            const CKSCateFriendInfo& category = request.m_categories[i];
            EXPECT_EQ(category.m_nField1, i);
            ASSERT_EQ(category.m_friends.size(), sizes[i]) << sizes.size() << " categories, " << i;
            EXPECT_STREQ(category.m_friends.back().m_szUserId, one.m_szUserId);
            EXPECT_EQ(category.m_friends.back().m_nUserKey, one.m_nUserKey);
            EXPECT_STREQ(category.m_friends.back().m_szField20, one.m_szField20);
        }
    }
}

// Guild presence for a key, with a name and a number of default members.
CKSGuildOnlineInfoEx Guild(uint64_t key, const char* name, uint32_t members) {
    CKSGuildOnlineInfoEx guild;
    guild.m_nGuildKey = key;
    kit::CopyText(guild.m_szGuildName, name);
    guild.m_nMemberCount = members;
    guild.m_memberList.resize(members);
    return guild;
}

// The client state's guild list, each entry as written.
std::vector<Bytes> GuildList() {
    std::vector<Bytes> list;
    for (const CKSGuildOnlineInfoEx& guild : CKSClientState::GetInstance()->m_guildOnlineList)
        list.push_back(Written(guild));
    return list;
}

// Guild presence events booked while each allocation in turn fails, for a
// guild the client state has and for a new one: nothing escapes, the frame
// goes back once, and the guild list is as it was, or holds the event's
// guild whole, or (an event that could not be read) the default guild.
TEST_F(KitReadMemory, GuildEventsBookedWhileEachAllocationFails) {
    CKSClientState* state = CKSClientState::GetInstance();
    ASSERT_NE(state, nullptr);
    const CKSGuildOnlineInfoEx old = Guild(5, "old", 3);
    const CKSGuildOnlineInfoEx events[] = {Guild(5, "new", 4), Guild(6, "other", 2)};
    for (const CKSGuildOnlineInfoEx& event : events) {
        const auto start = [&] {
            state->ResetMyInfo();
            state->UpdateGuildOnlineInfo(old);
        };
        start();
        const std::vector<Bytes> before = GuildList();
        std::vector<Bytes> unread = before;
        unread.push_back(Written(CKSGuildOnlineInfoEx()));
        state->UpdateGuildOnlineInfo(event);
        const std::vector<Bytes> booked = GuildList();
        const Bytes record = Written(CKSGuildOnlineInfoExEvent(event));

        for (long failAt = 1;; ++failAt) {
            start();
            uint8_t* frame = KSStandin_AllocateFrame(record.data(), static_cast<uint32_t>(record.size()));
            ASSERT_NE(frame, nullptr);
            CKSEventHandler handler;
            testalloc::FailIn(failAt);
            handler.OnEventReceived(CKSGuildOnlineInfoExEvent::kCode, frame);
            const bool failed = !testalloc::FailurePending();
            testalloc::FailIn(0);
            EXPECT_EQ(KSStandin_LiveBuffers(), 0u) << failAt;
            const std::vector<Bytes> now = GuildList();
            EXPECT_TRUE(now == before || now == booked || now == unread) << "allocation " << failAt;
            if (!failed) {
                EXPECT_EQ(now, booked);
                EXPECT_GT(failAt, 3);
                break;
            }
        }
    }
    state->ResetMyInfo();
}

// Events of up to a mebibyte each, for ten guilds: each books a guild of
// tens of thousands of members, nearly as many as its frame's budget pays for.
struct GuildEvents {
    static constexpr int kGuilds = 10;
    uint32_t members = 0;
    std::vector<Bytes> records;
    GuildEvents() {
        // As many empty members as the frame's budget pays for, nearly.
        const uint64_t each = KSFootprint<CKSGuildMemberInfo>();
        members = static_cast<uint32_t>(KSReadBudget(KS_EVENT_FRAME_MAX) * 9 / 10 / each);
        members = std::min(members, (KS_EVENT_FRAME_MAX - 64) / 8);
        for (int i = 1; i <= kGuilds; ++i) {
            const Bytes info = Record(CKSGuildOnlineInfoEx().m_wTag,
                                      Concat({Dword(static_cast<uint32_t>(i)), Dword(0), Dword(0),
                                              Dword(members), Bytes{0}, Bytes{0, 0}, Dword(members),
                                              EmptyRecords(CKSGuildMemberInfo().m_wTag, members), Dword(0)}));
            records.push_back(Record(KS_TAG_EVENT, info));
        }
    }
    // Delivers every event, the frames made beforehand; true when every
    // frame went back and every guild booked is whole: one the events
    // named, with all its members, or the default guild of an event that
    // could not be read.
    bool DeliverAll(const std::vector<uint8_t*>& frames) const {
        for (uint8_t* frame : frames) {
            CKSEventHandler handler;
            handler.OnEventReceived(CKSGuildOnlineInfoExEvent::kCode, frame);
        }
        bool whole = KSStandin_LiveBuffers() == 0 && KSStandin_BadFrees() == 0;
        for (const CKSGuildOnlineInfoEx& guild : CKSClientState::GetInstance()->m_guildOnlineList) {
            const bool named = guild.m_nGuildKey >= 1 && guild.m_nGuildKey <= kGuilds &&
                               guild.m_memberList.size() == members && guild.m_nMemberCount == members;
            whole = whole && (named || (guild.m_nGuildKey == 0 && guild.m_memberList.empty()));
        }
        return whole;
    }
    std::vector<uint8_t*> Frames() const {
        std::vector<uint8_t*> frames;
        for (const Bytes& record : records)
            frames.push_back(KSStandin_AllocateFrame(record.data(), static_cast<uint32_t>(record.size())));
        return frames;
    }
};

// The events into a program whose memory runs out half-way: every event
// comes back with its frame given back, and the guild list holds whole
// guilds only.
TEST_F(KitReadMemory, GuildEventsWhileMemoryRunsOut) {
    const GuildEvents events;
    ASSERT_GT(events.members, 50000u);
    const std::vector<uint8_t*> frames = events.Frames();
    bool whole = false;
    {
        Ceiling ceiling(100 * kMiB);
        whole = events.DeliverAll(frames);
    }
    EXPECT_TRUE(whole);
    const size_t booked = CKSClientState::GetInstance()->m_guildOnlineList.size();
    EXPECT_GT(booked, 0u);
    EXPECT_LT(booked, static_cast<size_t>(GuildEvents::kGuilds));
    CKSClientState::GetInstance()->ResetMyInfo();
}

#if !defined(_WIN32)
// Delivers the events with the process's address space limited to 150 MiB
// more than it takes now, a limit every allocator meets, and ends the
// process: 0 when the events came back whole.
[[noreturn]] void DeliverUnderAnAddressSpaceLimit(const GuildEvents& events) {
    const std::vector<uint8_t*> frames = events.Frames();
    unsigned long kib = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr)
            std::sscanf(line, "VmSize: %lu kB", &kib);
        std::fclose(status);
    }
    const rlim_t limit = kib * 1024 + 150 * kMiB;
    const rlimit space{limit, limit};
    if (kib == 0 || setrlimit(RLIMIT_AS, &space) != 0)
        std::_Exit(2);
    std::_Exit(events.DeliverAll(frames) ? 0 : 1);
}

// The same in a process of its own under that limit: it ends normally.
TEST_F(KitReadMemory, GuildEventsUnderAnAddressSpaceLimit) {
    const GuildEvents events;
    EXPECT_EXIT(DeliverUnderAnAddressSpaceLimit(events), ::testing::ExitedWithCode(0), "");
}
#endif

} // namespace
