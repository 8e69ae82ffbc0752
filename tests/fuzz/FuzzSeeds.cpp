// Writes the seed corpus of the fuzz targets, one folder each under the
// folder given: a valid input for every class of the kit (both blocks of
// every request), for every event code of the event factory's table, for
// the reply of every request of the request factory's table through the
// bridge, and a frame of each kind of the authentication protocol, whole and
// received in pieces. Every field of a kit object has a value of its own,
// so nested records, lists and gated fields are on the wire. Besides, a
// list reply and a list event of over half a megabyte each, a reply of
// lists in lists near the largest reply the bridge reads, and texts for the
// text conversion targets.
//
//   fuzz_seeds <folder>
#include "tests/fuzz/KitClassTable.h"

#include "Upgrader/auth/Msge.h"
#include "Upgrader/kit/client/KSEventHandler.h"
#include "Upgrader/kit/client/KSFactory.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/model/KSChatRoomEvents.h"
#include "Upgrader/kit/model/KSFriendFuncs.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"
#include "Upgrader/kit/platform/Platform.h"
#include "standins/kscogame/StandinControl.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace {

using kitfuzz::Bytes;

void Put32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes StreamFrame(const Bytes& record) {
    Bytes out;
    Put32(out, KS_FRAME_MAGIC);
    Put32(out, static_cast<uint32_t>(record.size()));
    out.insert(out.end(), record.begin(), record.end());
    Put32(out, KS_FRAME_TRAILER);
    return out;
}

class Corpus {
public:
    explicit Corpus(std::filesystem::path root) : m_root(std::move(root)) {}

    bool Write(const std::string& target, const std::string& name, const Bytes& bytes) {
        std::filesystem::create_directories(m_root / target);
        std::ofstream out(m_root / target / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }

private:
    std::filesystem::path m_root;
};

// A double-byte character of the native build's code page.
constexpr char kDoubleByte[] = "\xB0\xA1";

std::string Name(const char* kind, uint32_t number, const char* suffix = "") {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04x%s", kind, static_cast<unsigned>(number), suffix);
    return name;
}

// Class mode of the decode target: the class index, the side and the
// record's format byte, then its body.
bool DecodeSeeds(Corpus& corpus) {
    const auto classes = kitfuzz::KitClasses();
    bool ok = true;
    for (size_t index = 0; index < classes.size(); ++index) {
        const bool isRequest = dynamic_cast<CKSFunc*>(classes[index].make(false).get()) != nullptr;
        for (bool requestSide : {false, true}) {
            if (requestSide && !isRequest)
                continue;
            const Bytes record = kitfuzz::WrittenRecord(*classes[index].filled(requestSide));
            Bytes seed = {static_cast<uint8_t>(4 | (requestSide ? 8 : 0)), static_cast<uint8_t>(index),
                          static_cast<uint8_t>(index >> 8), record[0]};
            seed.insert(seed.end(), record.begin() + 8, record.end());
            ok &= corpus.Write("fuzz_kit_decode",
                               Name("class", static_cast<uint32_t>(index),
                                    !isRequest    ? ""
                                    : requestSide ? "-request"
                                                  : "-reply"),
                               seed);
        }
    }
    return ok;
}

// The filled object of the class that a factory line makes.
template <class Base> std::unique_ptr<CKSSerializable> FilledLike(Base* made, bool requestSide) {
    static const auto byType = [] {
        std::map<std::type_index, const kitfuzz::KitClass*> map;
        for (const kitfuzz::KitClass& c : kitfuzz::KitClasses()) {
            const auto object = c.make(false);
            const CKSSerializable& made = *object;
            map.emplace(typeid(made), &c);
        }
        return map;
    }();
    const auto it = byType.find(typeid(*made));
    return it == byType.end() ? nullptr : it->second->filled(requestSide);
}

bool EventSeeds(Corpus& corpus) {
    bool ok = true;
    for (const auto& line : kit::EventFactoryTable()) {
        std::unique_ptr<CKSEvent> made{line.make()};
        const auto filled = FilledLike(made.get(), false);
        if (filled == nullptr) {
            std::fprintf(stderr, "fuzz_seeds: event 0x%x is not in the class table\n", line.code);
            ok = false;
            continue;
        }
        Bytes seed;
        Put32(seed, line.code);
        seed.push_back(0);
        const Bytes record = kitfuzz::WrittenRecord(*filled);
        seed.insert(seed.end(), record.begin(), record.end());
        ok &= corpus.Write("fuzz_kit_events", Name("event", line.code), seed);
    }
    return ok;
}

// The reply target: the request's line, placed in the offered buffer with
// its own length, the reply frame.
bool ReplySeeds(Corpus& corpus) {
    bool ok = true;
    const auto table = kit::FuncFactoryTable();
    for (size_t index = 0; index < table.size(); ++index) {
        std::unique_ptr<CKSFunc> made{table[index].make()};
        const auto filled = FilledLike(made.get(), false);
        if (filled == nullptr) {
            std::fprintf(stderr, "fuzz_seeds: request 0x%x is not in the class table\n", table[index].code);
            ok = false;
            continue;
        }
        Bytes seed = {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), 0, 0, 0, 0, 0};
        const Bytes frame = StreamFrame(kitfuzz::WrittenRecord(*filled));
        seed.insert(seed.end(), frame.begin(), frame.end());
        ok &= corpus.Write("fuzz_kit_reply", Name("reply", table[index].code), seed);
    }
    return ok;
}

// The reply target's control bytes for the request of `code`, with the
// reply in the offered buffer.
Bytes ReplySeedHead(uint32_t code) {
    Bytes head = {0, 0, 0, 0, 0, 0, 0};
    const auto table = kit::FuncFactoryTable();
    for (size_t index = 0; index < table.size(); ++index)
        if (table[index].code == code) {
            head[0] = static_cast<uint8_t>(index);
            head[1] = static_cast<uint8_t>(index >> 8);
        }
    return head;
}

// A game list reply of 2,000 games (about 0.6 MiB), placed in the offered
// buffer, and a channel's member list event of 2,500 members (about
// 0.55 MiB): lists long enough for faults that only large frames show. Each
// element has values of its own; one text of each holds a double-byte
// character. (More and smaller elements in as many bytes only cost time: a
// run of 3,000 games took a quarter longer, one of 10,000 members nearly
// twice as long, in the sanitizer build.)
constexpr uint32_t kLargeGameList = 2000;
constexpr uint32_t kLargeMemberList = 2500;

bool LargeListSeeds(Corpus& corpus) {
    CKSGetGameListFunc reply;
    reply.m_bRequest = 0;
    reply.m_nResult = 1;
    reply.m_gameList.m_games.resize(kLargeGameList);
    for (uint32_t i = 0; i < kLargeGameList; ++i) {
        CKSGameInfo& game = reply.m_gameList.m_games[i];
        game.m_nField1 = 0x1000 + i;
        game.m_nField2 = i % 7;
        std::snprintf(game.m_szField3, sizeof game.m_szField3, "G%04u", i);
        std::snprintf(game.m_szField4, sizeof game.m_szField4, "Game %u %s", i, kDoubleByte);
        std::snprintf(game.m_szField5, sizeof game.m_szField5, "1.0.%u", i);
        std::snprintf(game.m_szField6, sizeof game.m_szField6, "C:\\Games\\G%04u\\Game.exe", i);
        std::snprintf(game.m_szField7, sizeof game.m_szField7, "-game %u", i);
        std::snprintf(game.m_szField8, sizeof game.m_szField8, "http://games.example/%u", i);
        game.m_byField9 = static_cast<uint8_t>(i);
        game.m_nField10 = i * 3;
        std::snprintf(game.m_szField11, sizeof game.m_szField11, "G%04u.ico", i);
        std::snprintf(game.m_szField12, sizeof game.m_szField12,
                      "Game %u of the catalogue, with its patch notes", i);
        game.m_nField13 = i & 1;
    }
    Bytes replySeed = ReplySeedHead(CKSGetGameListFunc::kCode);
    const Bytes replyFrame = StreamFrame(kitfuzz::WrittenRecord(reply));
    replySeed.insert(replySeed.end(), replyFrame.begin(), replyFrame.end());

    std::vector<CKSChannelMemberInfo> members(kLargeMemberList);
    for (uint32_t i = 0; i < kLargeMemberList; ++i) {
        char text[128];
        members[i].m_nUserKeyHigh = 0x10000 + i;
        members[i].m_nField2 = i % 5;
        std::snprintf(text, sizeof text, "member%05u", i);
        members[i].m_strName = text;
        std::snprintf(
            text, sizeof text,
            "away %u %s: in game G%04u on the second server of the east region, back in ten minutes or so", i,
            kDoubleByte, i % 2000);
        members[i].m_strField4 = text;
        members[i].m_nField5 = i;
    }
    const CKSChannelMemberInfoListEvent event(0x4321, members);
    Bytes eventSeed;
    Put32(eventSeed, CKSChannelMemberInfoListEvent::kCode);
    eventSeed.push_back(0);
    const Bytes record = kitfuzz::WrittenRecord(event);
    eventSeed.insert(eventSeed.end(), record.begin(), record.end());

    // Both must fit what the frames allow (the offered buffer; the event
    // frame cap with the frame's own words).
    if (replyFrame.size() > KS_REPLY_BUFFER_SIZE || record.size() + KS_FRAME_OVERHEAD > KS_EVENT_FRAME_MAX) {
        std::fprintf(stderr, "fuzz_seeds: a large list seed is over its frame cap\n");
        return false;
    }
    return corpus.Write("fuzz_kit_reply", Name("reply", CKSGetGameListFunc::kCode, "-large"), replySeed) &&
           corpus.Write("fuzz_kit_events", Name("event", CKSChannelMemberInfoListEvent::kCode, "-large"),
                        eventSeed);
}

// A record of `object`'s kind: `body` behind its header word and length.
Bytes RecordOf(const CKSSerializable& object, const Bytes& body) {
    Bytes out;
    Put32(out, object.HeaderWord());
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A count, then `count` records of `element`'s kind that hold nothing but
// their header.
Bytes EmptyRecords(const CKSSerializable& element, uint32_t count) {
    Bytes out;
    Put32(out, count);
    const Bytes empty = RecordOf(element, {});
    for (uint32_t i = 0; i < count; ++i)
        out.insert(out.end(), empty.begin(), empty.end());
    return out;
}

// Lists of records that hold nothing but their 8-byte header, each of which
// is an element of kilobytes in memory: a game list reply of 65,537 games (a
// frame of 524,332 bytes, 346 MB of games) and a channel's member list event
// that fills the event frame cap. Reading them must stop at the frame's
// read budget.
bool EmptyRecordListSeeds(Corpus& corpus) {
    Bytes replySeed = ReplySeedHead(CKSGetGameListFunc::kCode);
    Bytes replyBody;
    Put32(replyBody, 1);
    const Bytes games = RecordOf(CKSGameListData(), EmptyRecords(CKSGameInfo(), 65537));
    replyBody.insert(replyBody.end(), games.begin(), games.end());
    const Bytes replyFrame = StreamFrame(RecordOf(CKSGetGameListFunc(), replyBody));
    replySeed.insert(replySeed.end(), replyFrame.begin(), replyFrame.end());

    Bytes eventSeed;
    Put32(eventSeed, CKSChannelMemberInfoListEvent::kCode);
    eventSeed.push_back(0);
    Bytes eventBody;
    Put32(eventBody, 0x4321);
    const uint32_t members = (KS_EVENT_FRAME_MAX - KS_FRAME_OVERHEAD - 16) / 8;
    const Bytes list = EmptyRecords(CKSChannelMemberInfo(), members);
    eventBody.insert(eventBody.end(), list.begin(), list.end());
    const Bytes eventRecord = RecordOf(CKSChannelMemberInfoListEvent(), eventBody);
    eventSeed.insert(eventSeed.end(), eventRecord.begin(), eventRecord.end());

    if (replyFrame.size() != 524332 || eventRecord.size() + KS_FRAME_OVERHEAD > KS_EVENT_FRAME_MAX) {
        std::fprintf(stderr, "fuzz_seeds: an empty-record list seed is not the size it should be\n");
        return false;
    }
    return corpus.Write("fuzz_kit_reply", Name("reply", CKSGetGameListFunc::kCode, "-empty-records"),
                        replySeed) &&
           corpus.Write("fuzz_kit_events",
                        Name("event", CKSChannelMemberInfoListEvent::kCode, "-empty-records"), eventSeed);
}

// A friend list reply whose first category holds as many friends (default
// ones) as the largest reply of the library's own has room for, and whose
// second category is an empty record, which starts as a copy of the first
// without its friends (its own read replaces them, and it ends with none):
// a list in a list at the largest size the bridge reads. In a buffer of the
// library's own.
bool NestedListSeed(Corpus& corpus) {
    const Bytes category = RecordOf(CKSCateFriendInfo(), {});
    const auto perFriend = static_cast<uint32_t>(kitfuzz::WrittenRecord(CKSFriendInfo()).size());
    const auto reply = [&](uint32_t friends) {
        CKSCateFriendInfo full;
        full.m_friends.resize(friends);
        Bytes body;
        Put32(body, 1);
        Put32(body, 2);
        const Bytes first = kitfuzz::WrittenRecord(full);
        body.insert(body.end(), first.begin(), first.end());
        body.insert(body.end(), category.begin(), category.end());
        Put32(body, 0);
        return StreamFrame(RecordOf(CKSGetFriendListFunc(), body));
    };
    const auto empty = static_cast<uint32_t>(reply(0).size());
    const Bytes frame = reply((KS_REPLY_OWN_MAX - empty) / perFriend);
    Bytes seed = ReplySeedHead(CKSGetFriendListFunc::kCode);
    seed[2] = KSSTANDIN_PLACE_OWN;
    seed.insert(seed.end(), frame.begin(), frame.end());
    if (frame.size() > KS_REPLY_OWN_MAX || frame.size() + perFriend <= KS_REPLY_OWN_MAX) {
        std::fprintf(stderr, "fuzz_seeds: the nested list seed is not the size it should be\n");
        return false;
    }
    return corpus.Write("fuzz_kit_reply", Name("reply", CKSGetFriendListFunc::kCode, "-nested-lists"), seed);
}

// The text targets: texts of lengths around the conversion blocks and the
// stack buffers, and one with a four-byte count, ASCII and with a
// double-byte character, to widen (from the stream's start) and to narrow
// (into a buffer one larger than the text).
bool TextSeeds(Corpus& corpus) {
    bool ok = true;
    for (uint32_t n : {0u, 5u, 8u, 9u, 17u, 40u, 65u, 257u, 1000u, 20000u}) {
        for (bool ascii : {true, false}) {
            std::string text;
            for (uint32_t i = 0; i < n; ++i)
                text += static_cast<char>('a' + i % 26);
            if (!ascii && n >= 2)
                text.replace(n / 2 - 1, 2, kDoubleByte);
            Bytes widen = {0, 0, 0};
            widen.insert(widen.end(), text.begin(), text.end());
            std::u16string units(text.size(), u'\0');
            units.resize(ksplat::AnsiToUtf16(text.data(), text.size(), units.data()));
            const uint32_t size = static_cast<uint32_t>(units.size()) + 1;
            Bytes narrow = {1, static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)};
            for (char16_t unit : units)
                narrow.insert(narrow.end(), {uint8_t(unit), uint8_t(unit >> 8)});
            const char* kind = ascii ? "-ascii" : "-double-byte";
            for (const char* target : {"fuzz_kit_text", "fuzz_kit_text_scalar"}) {
                ok &= corpus.Write(target, Name("widen", n, kind), widen);
                ok &= corpus.Write(target, Name("narrow", n, kind), narrow);
            }
        }
    }
    return ok;
}

Bytes FrameOf(const CMsge& msg) {
    return Bytes(msg.GetFrame(), msg.GetFrame() + msg.GetSize());
}

bool AuthSeeds(Corpus& corpus) {
    CMsge msg;
    MakeVersionCheck(msg, u"VER_BR_1001.99");
    const Bytes versionCheck = FrameOf(msg);
    MakeLoginMessage(msg, u"player", u"secret");
    const Bytes login = FrameOf(msg);
    msg.Clear();
    msg.SetCode(AUTH_EMPTY_REQUEST);
    msg.BuildNamedFrame();
    const Bytes empty = FrameOf(msg);

    // The reply accepting the client: its payload repeats code and length,
    // then allow, error, patch argument, port and address.
    Bytes payload;
    Put32(payload, AUTH_VERSION_CHECK_REPLY);
    Put32(payload, 0);
    Put32(payload, 1);
    Put32(payload, 0);
    payload.resize(VERSION_CHECK_REPLY_FIXED - 4, 0);
    Put32(payload, 9000);
    for (char c : std::string("127.0.0.1"))
        payload.insert(payload.end(), {static_cast<uint8_t>(c), 0});
    payload.insert(payload.end(), {0, 0});
    const uint32_t length = static_cast<uint32_t>(payload.size());
    std::memcpy(payload.data() + 4, &length, 4);
    msg.Clear();
    msg.SetCode(AUTH_VERSION_CHECK_REPLY);
    msg.SetPayload(payload.data(), static_cast<int32_t>(payload.size()));
    const Bytes reply = FrameOf(msg);

    bool ok = true;
    const std::pair<const char*, const Bytes*> frames[] = {{"version-check", &versionCheck},
                                                           {"version-check-reply", &reply},
                                                           {"login", &login},
                                                           {"empty-request", &empty}};
    for (const auto& [name, frame] : frames) {
        ok &= corpus.Write("auth_msg_fuzz", name, *frame);
        // The blocking receives: the named receive in pieces of 7 bytes that
        // the peer closes after, and the single receive.
        Bytes pieces = {0, 6};
        pieces.insert(pieces.end(), frame->begin(), frame->end());
        ok &= corpus.Write("auth_receive_fuzz", std::string(name) + "-in-pieces", pieces);
        Bytes once = {1, 255};
        once.insert(once.end(), frame->begin(), frame->end());
        ok &= corpus.Write("auth_receive_fuzz", std::string(name) + "-once", once);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    Corpus corpus(argv[1]);
    bool ok = DecodeSeeds(corpus);
    ok = EventSeeds(corpus) && ok;
    ok = ReplySeeds(corpus) && ok;
    ok = LargeListSeeds(corpus) && ok;
    ok = EmptyRecordListSeeds(corpus) && ok;
    ok = NestedListSeed(corpus) && ok;
    ok = TextSeeds(corpus) && ok;
    ok = AuthSeeds(corpus) && ok;
    return ok ? 0 : 1;
}
