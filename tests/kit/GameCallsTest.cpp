// The platform-program, path, URL, game, game-log and Wiselog client calls
// against the kscogame stand-in: what each sends, what it copies out and the
// failure paths.
#include "tests/kit/CallsTestUtil.h"

#include "Upgrader/kit/client/KSGameCalls.h"
#include "Upgrader/kit/model/KSGameLogFuncs.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace kittest;

// Builds a get-URL request with the five members that every kind sets from its trailing arguments.
// Each GetUrlEx case then sets only its own kind's members, so its expected bytes match the call's
// only if the call fills every member from the right argument.
CKSGetUrlExFunc Url(uint32_t kind, uint32_t byte1, uint32_t byte2, uint32_t byte3, uint32_t value6) {
    CKSGetUrlExFunc f;
    f.m_nKind = kind;
    f.m_nByte1 = byte1;
    f.m_nByte2 = byte2;
    f.m_nByte3 = byte3;
    f.m_nField6 = value6;
    return f;
}

// One output buffer shared by every text-returning case. The lambdas capture nothing, so they can
// only reach a buffer like this one, which outlives Cases() and is still there when CheckCalls
// runs them.
char g_output[KS_URL_BUFFER]; // the calls' output

// Each case gives the call, a lambda that makes it, the request code and the expected request
// bytes. Most of those bytes come from RequestHex of the request the call should build from the
// same arguments, so a swapped or dropped argument shows up as a difference. Literal hex is used
// where the call sends a fixed or narrowed value instead.
std::vector<CallCase> Cases() {
    std::vector<CallCase> cases = {
        {"ExecutePatcher", [] { return ExecutePatcher("a", "b", "c", 4, 5); }, 0x8001,
         RequestHex(CKSExecutePatcherFunc("a", "b", "c", 4, 5)), true},
        {"ExecuteLauncher", [] { return ExecuteLauncher(1, 2, "c", 4); }, 0x8002,
         RequestHex(CKSExecuteLauncherFunc(1, 2, "c", 4)), true},
        {"ExecuteHGXLauncher", [] { return ExecuteHGXLauncher(1, 2, "c", 4, "e"); }, 0x8016,
         RequestHex(CKSExecuteHGXLauncherFunc(1, 2, "c", 4, "e")), true},
        {"ExecuteHGXInstaller", [] { return ExecuteHGXInstaller(1, 2, 3, "d", "e", "f"); }, 0x8020,
         RequestHex(CKSExecuteHGXInstallerFunc(1, 2, 3, "d", "e", "f")), true},
        {"GetPath", [] { return uint32_t(GetPath(g_output) != nullptr); }, 0x8005, "00 00 00 00", false},
        {"GetPathKind2", [] { return uint32_t(GetPathKind2(g_output) != nullptr); }, 0x8005, "02 00 00 00",
         false},
        {"GetGameFullName", [] { return GetGameFullName(7, g_output); }, 0x800E, "07 00 00 00", false},
        {"GetGameShortName", [] { return GetGameShortName(7, g_output); }, 0x800F, "07 00 00 00", false},
        {"GetGameFriendTitle", [] { return GetGameFriendTitle(7, g_output); }, 0x8010, "07 00 00 00", false},
        {"GetGameServerName", [] { return GetGameServerName(7, 8, g_output); }, 0x8011,
         "07 00 00 00 08 00 00 00", false},
        {"GetGameList",
         [] {
             // The game-list request has an empty body, and the list is local to the lambda, so
             // this case checks only the code, the empty request and the returned status.
             CKSGameListData out;
             return GetGameList(out);
         },
         0x8008, "", false},
        {"GetGameServerList",
         [] {
             std::vector<CKSGameServerCode> out;
             return GetGameServerList(7, out);
         },
         0x800D, "07 00 00 00", false},
        // The byte 0, not the request's default 1.
        {"GetSupportGameList",
         [] {
             std::vector<CKSGameCode> out;
             return GetSupportGameList(out);
         },
         0x800C, "00", false},
        {"GameLogInitialize", [] { return GameLogInitialize("a", "b", "c"); }, 0xF010,
         RequestHex(CKSGameLogInitializeFunc("a", "b", "c")), true},
        {"GameLogFinalize", [] { return GameLogFinalize(); }, 0xF011, "", true},
        {"GameLogWriteStageLog", [] { return GameLogWriteStageLog(3, "stage"); }, 0xF012,
         RequestHex(CKSGameLogWriteStageLogFunc(3, "stage")), true},
        {"GameLogWriteErrorLog", [] { return GameLogWriteErrorLog(3, "error"); }, 0xF013,
         RequestHex(CKSGameLogWriteErrorLogFunc(3, "error")), true},
        // Only the low 16 bits travel.
        {"LogReportSync", [] { return LogReportSync(0x12345678); }, 0x801A, "78 56", true},
        {"WriteToWiselog", [] { return WriteToWiselog("wise"); }, 0x801F,
         RequestHex(CKSWriteToWiselogFunc("wise")), true},
    };

    // The values mirror GetUrlExKind1's arguments in order: 9 as the kind-1 value, 3 and "four" as
    // fields 3 and 4, then 5, 6, 7 and 8 for the three bytes and field 6.
    CKSGetUrlExFunc kind1 = Url(1, 5, 6, 7, 8);
    kind1.m_nKind1Value = 9;
    kind1.m_nField3 = 3;
    std::strcpy(kind1.m_szField4, "four");
    cases.push_back({"GetUrlExKind1", [] { return GetUrlExKind1(9, g_output, 3, "four", 5, 6, 7, 8); },
                     0x8009, RequestHex(std::move(kind1)), false});
    CKSGetUrlExFunc kind2 = Url(2, 5, 6, 7, 8);
    kind2.m_nKind2Value = 9;
    cases.push_back({"GetUrlExKind2", [] { return GetUrlExKind2(9, g_output, 5, 6, 7, 8); }, 0x8009,
                     RequestHex(std::move(kind2)), false});
    CKSGetUrlExFunc kind3 = Url(3, 5, 6, 7, 8);
    // GetUrlExKind3(1, 2, ...) packs its first argument into the low half and its second into the
    // high half, so 1 and 2 become 0x0000000200000001.
    kind3.m_nKind3Value = 0x0000000200000001;
    cases.push_back({"GetUrlExKind3", [] { return GetUrlExKind3(1, 2, g_output, 5, 6, 7, 8); }, 0x8009,
                     RequestHex(std::move(kind3)), false});
    // The first byte is 1 whatever the arguments.
    CKSGetUrlExFunc kind4 = Url(4, 1, 6, 7, 8);
    // GetUrlExKind4 takes its text and only three trailing numbers, 6, 7 and 8. The first byte
    // stays the fixed 1 set just above.
    std::strcpy(kind4.m_szKind4Text, "page");
    cases.push_back({"GetUrlExKind4", [] { return GetUrlExKind4("page", g_output, 6, 7, 8); }, 0x8009,
                     RequestHex(std::move(kind4)), false});
    return cases;
}

// CheckCalls runs every case from Cases(), including the four URL kinds appended after the list.
TEST_F(KitCalls, EachGameCallSendsItsRequestAndReturnsTheResult) {
    CheckCalls(Cases());
}

// A reply of one text, as the request `f` writes it on the reply side.
template <class F, class Owner, size_t N>
Bytes TextReply(F&& f, char (Owner::*text)[N], const std::string& value) {
    // The value is cut to the request's own array of N bytes before the block is made. This way an
    // overlong value reaches the call already bounded, as the reply side would send it.
    ksplat::BoundedCopy(f.*text, N, value.c_str());
    return ReplyBlock(f);
}

TEST_F(KitCalls, TextRepliesAreCopiedBounded) {
    // A 200-character name is far beyond the caller's buffer. The extra byte past
    // KS_GAME_NAME_BUFFER holds a sentinel 'x', which must survive the copy.
    const std::string longName(200, 'n');
    char name[KS_GAME_NAME_BUFFER + 1];
    name[KS_GAME_NAME_BUFFER] = 'x';
    Queue(0x800E, 1, 1, TextReply(CKSGetGameFullNameFunc(), &CKSGetGameFullNameFunc::m_szName, longName));
    EXPECT_EQ(GetGameFullName(1, name), 1u);
    // Of the 200 characters, 127 arrive and the sentinel stays 'x', so the copy stops inside the
    // caller's buffer.
    EXPECT_EQ(std::string(name), longName.substr(0, 127));
    EXPECT_EQ(name[KS_GAME_NAME_BUFFER], 'x');

    // A failed call leaves the buffer untouched; a null buffer makes no request.
    std::strcpy(name, "kept");
    // The reply has a second flag of 0, so GetGameShortName returns 0 and the buffer keeps "kept".
    Queue(0x800F, 1, 0, TextReply(CKSGetGameShortNameFunc(), &CKSGetGameShortNameFunc::m_szName, "short"));
    EXPECT_EQ(GetGameShortName(1, name), 0u);
    EXPECT_STREQ(name, "kept");
    EXPECT_EQ(GetGameServerName(1, 2, nullptr), 0u);
    EXPECT_EQ(GetUrlExKind2(1, nullptr, 0, 0, 0, 0), 0u);
    EXPECT_EQ(GetUrlExKind4(nullptr, name, 0, 0, 0), 0u);
    EXPECT_EQ(KSStandin_CallCount(), 2u);

    char url[KS_URL_BUFFER];
    Queue(0x8009, 1, 1, TextReply(CKSGetUrlExFunc(), &CKSGetUrlExFunc::m_szUrl, "http://x/y"));
    EXPECT_EQ(GetUrlExKind2(1, url, 0, 0, 0, 0), 1u);
    EXPECT_STREQ(url, "http://x/y");

    // The session-ID call differs from the name calls on failure. With a first flag of 0, it
    // empties the buffer instead of keeping "old". It returns the caller's pointer in both cases,
    // and null for a null buffer.
    char id[KS_SESSION_ID_BUFFER] = "old";
    Queue(0xF014, 1, 1,
          TextReply(CKSGameLogGetSessionIDFunc(), &CKSGameLogGetSessionIDFunc::m_szSessionId, "sid"));
    EXPECT_EQ(GameLogGetSessionID(id), id);
    EXPECT_STREQ(id, "sid");
    Queue(0xF014, 0, 1);
    EXPECT_EQ(GameLogGetSessionID(id), id);
    EXPECT_STREQ(id, "");
    EXPECT_EQ(GameLogGetSessionID(nullptr), nullptr);
}

TEST_F(KitCalls, BannerAndGameButtonPaths) {
    // One path reply is queued again before each call that asks for the path, because every banner
    // or button path makes its own path request.
    const Bytes path = TextReply(CKSGetPathFunc(), &CKSGetPathFunc::m_szPath, "C:\\P");
    char buffer[KS_PATH_BUFFER];
    Queue(0x8005, 1, 1, path);
    EXPECT_STREQ(GetBannerFilePath("http://host/img/c.png", buffer), "C:\\P\\Banner\\c.png");
    Queue(0x8005, 1, 1, path);
    EXPECT_STREQ(GetGameButtonFilePath("c.png", buffer), "C:\\P\\GameButton\\c.png");

    // A double-byte character whose trail byte is "/" is not a separator
    // (where the code page has double-byte characters).
    char lead = 0;
    // This finds the first lead byte of the current code page in 0x81–0xFE. Where there is none,
    // the double-byte case is skipped. With a lead byte L, the URL "a/bL/c" must keep "bL/c"
    // whole, not just "c".
    for (unsigned b = 0x81; b <= 0xFE && lead == 0; ++b)
        if (ksplat::IsLeadByte(static_cast<unsigned char>(b)))
            lead = static_cast<char>(b);
    if (lead != 0) {
        const std::string tail = std::string("b") + lead + "/c";
        Queue(0x8005, 1, 1, path);
        EXPECT_EQ(std::string(GetBannerFilePath(("a/" + tail).c_str(), buffer)), "C:\\P\\Banner\\" + tail);
    }

    // A failed path request leaves the folder name alone; GetPath gives null.
    Queue(0x8005, 0, 1, path);
    // With a first flag of 0, no base path is copied, so the directory is "\Banner" alone.
    EXPECT_STREQ(GetBannerDirectory(buffer), "\\Banner");
    Queue(0x8005, 1, 0, path);
    // With a second flag of 0, GetPath returns null and also empties the buffer.
    EXPECT_EQ(GetPath(buffer), nullptr);
    EXPECT_STREQ(buffer, "");

    // A long path and URL stay within the buffer.
    Queue(0x8005, 1, 1, TextReply(CKSGetPathFunc(), &CKSGetPathFunc::m_szPath, std::string(259, 'p')));
    // A 259-character base plus a 501-character URL would far overrun the buffer. The result still
    // stays at 259 characters.
    const std::string longUrl = "/" + std::string(500, 'u');
    EXPECT_EQ(std::strlen(GetBannerFilePath(longUrl.c_str(), buffer)), 259u);
}

TEST(KitGameCalls, CreateDirectoryPathCreatesEveryFolderBeforeABackslash) {
    // The thread ID in the folder name keeps concurrent test runs from sharing a folder.
    // remove_all clears leftovers from an earlier run.
    const std::string name = "ivpath" + std::to_string(ksplat::CurrentThreadId());
    const std::filesystem::path where = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(where);
    std::string base = std::filesystem::temp_directory_path().string();
    // Trailing separators are stripped so the joined path has no doubled separator before the
    // name.
    while (!base.empty() && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();

    // Each component followed by a backslash is created, so a and b exist. The last component, c,
    // has no backslash after it and is not created.
    CreateDirectoryPath((base + "\\" + name + "\\a\\b\\c").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(where / "a" / "b"));
    EXPECT_FALSE(std::filesystem::exists(where / "a" / "b" / "c"));

    // A path longer than the work copy creates nothing.
    const std::string longPath = base + "\\" + name + "\\long\\" + std::string(300, 'x');
    // A 300-character last component makes the whole path too long, so not even the "long" folder
    // before it is made. The null call only has to return without failing.
    CreateDirectoryPath(longPath.c_str());
    EXPECT_FALSE(std::filesystem::exists(where / "long"));
    CreateDirectoryPath(nullptr);
    std::filesystem::remove_all(where);
}

TEST_F(KitCalls, ListsAndTokens) {
    CKSGetSupportGameListFunc games;
    games.m_games.resize(2);
    // The reply carries two default game codes, so a successful call yields two entries.
    Queue(0x800C, 1, 1, ReplyBlock(games));
    std::vector<CKSGameCode> out;
    EXPECT_EQ(GetSupportGameList(out), 1u);
    EXPECT_EQ(out.size(), 2u);
    Queue(0x800C, 0, 1, ReplyBlock(games));
    out.clear();
    // On a failed call the list stays as the caller cleared it, and the call returns 0.
    EXPECT_EQ(GetSupportGameList(out), 0u);
    EXPECT_TRUE(out.empty());

    CKSGetGameTokenFunc token;
    token.m_nToken = 0x55;
    token.m_nValue = 0x66;
    uint32_t value = 0;
    Queue(0x1113, 1, 1, ReplyBlock(token));
    // The returned value is the reply's token, 0x55. The out value receives 0x66, and the request
    // carries only the name "t".
    EXPECT_EQ(GetGameToken("t", &value), 0x55u);
    EXPECT_EQ(value, 0x66u);
    EXPECT_EQ(LastCall().block, RequestHex(CKSGetGameTokenFunc("t")));
    // The token comes back whatever the call gave; the value only on success.
    value = 0;
    Queue(0x1113, 1, 0, ReplyBlock(token));
    // With a second flag of 0, the token still comes back, but value keeps its 0. With a first
    // flag of 0, even the token is 0.
    EXPECT_EQ(GetGameToken("t", &value), 0x55u);
    EXPECT_EQ(value, 0u);
    Queue(0x1113, 0, 1, ReplyBlock(token));
    EXPECT_EQ(GetGameToken("t", &value), 0u);
}

} // namespace
