// The kscogame stand-in through the library's own functions. In the win32
// build this program imports kscogame.dll at load time through the import
// library made from kscogame.def, so merely starting proves that import.
#include "standins/kscogame/StandinControl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The locale request (1024, 900) as the kit sends it.
const Bytes kLocaleRequest = {0x34, 0xca, 0x1f, 0x00, 0x14, 0x00, 0x00, 0x00, 0x01, 0x01, 0x6f,
                              0x66, 0x0c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04,
                              0x00, 0x00, 0x84, 0x03, 0x00, 0x00, 0x9e, 0x11, 0x8a, 0x00};
// A request whose body holds only the request parameter.
const Bytes kBareRequest = {0x34, 0xca, 0x1f, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x01, 0x01, 0x6f, 0x66,
                            0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9e, 0x11, 0x8a, 0x00};
// Reply frames: result 1 and an empty reply block; result 1 and installed 1.
const Bytes kResultOnlyReply = {0x34, 0xca, 0x1f, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x01, 0x01, 0x6f, 0x66,
                                0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x9e, 0x11, 0x8a, 0x00};
// This reply is 28 bytes, one more than the 27-byte offer used below.
const Bytes kInstalledReply = {0x34, 0xca, 0x1f, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0x01,
                               0x6f, 0x66, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                               0x01, 0x00, 0x00, 0x00, 0x9e, 0x11, 0x8a, 0x00};

// Overwrites consecutive bytes from `offset` in a copy and returns that copy; callers keep offsets
// within the frame.
Bytes Patched(Bytes frame, size_t offset, std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes)
        frame[offset++] = b;
    return frame;
}

// reply and length start as the offered buffer and its size, and afterwards hold what the library
// reported. bytes stays empty when the report is not read.
struct Outcome {
    int returned;
    unsigned char* reply;
    uint32_t length;
    Bytes bytes; // the reply frame as reported, when it is there to read
};

// Resetting the library on both sides keeps queues, scripted options, call logs and buffer counts
// from passing between tests.
class Standin : public ::testing::Test {
protected:
    void SetUp() override { KSStandin_Reset(); }
    void TearDown() override { KSStandin_Reset(); }

    // Calls the library; the reply is copied out when `read` says the
    // reported length is to be trusted.
    Outcome Call(uint32_t code, Bytes frame, uint32_t offeredLength = sizeof(offered), bool read = true) {
        // 0xEE marks every byte the library did not write; the checks for an untouched offer rely
        // on it.
        std::fill(std::begin(offered), std::end(offered), 0xEE);
        Outcome o{0, offered, offeredLength, {}};
        // The library gets pointers to reply and length as in-out values: the offer goes in, and
        // the reply it chose comes out.
        o.returned = KSCO_CallKSFunc(code, frame.data(), &o.reply, &o.length);
        // Only a reply whose reported length fits within 256 bytes is copied, so a reported length
        // larger than the offer is never read.
        if (read && o.reply != nullptr && o.length <= sizeof(offered))
            o.bytes.assign(o.reply, o.reply + o.length);
        return o;
    }

    // Fetches the newest recorded request call, failing the test if it cannot.
    KSStandinCall LastCall() {
        KSStandinCall c{};
        EXPECT_EQ(KSStandin_GetCall(KSStandin_CallCount() - 1, &c), 1);
        return c;
    }

    // The buffer offered to every call.
    unsigned char offered[256];
};

std::string TempPath(const char* name) {
    return ::testing::TempDir() + "ksco_standin_" + name + ".txt";
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// An empty value removes the variable: through unsetenv on POSIX, and through "name=" passed to
// _putenv on Windows.
void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv((std::string(name) + "=" + value).c_str());
#else
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
#endif
}

TEST_F(Standin, ChecksEveryRequestFrame) {
    // check holds the library's verdict on the frame, "ok" for one that passes. The loop expects a
    // return of 1 only then, and the offer left as the reply either way. A good frame must be
    // recorded byte for byte; a bad one is recorded as null.
    struct Case {
        const char* name;
        Bytes frame;
        const char* check;
    } cases[] = {
        {"good", kLocaleRequest, "ok"},
        {"bare request", kBareRequest, "ok"},
        {"bad magic", Patched(kLocaleRequest, 0, {0x35}), "magic"},
        {"bad trailer", Patched(kLocaleRequest, 31, {0x01}), "trailer"},
        // Refused before anything past the 32 bytes is read.
        {"payload length past the frame", Patched(kLocaleRequest, 4, {0xf0, 0xff, 0xff, 0xff}), "length"},
        {"record length past the payload", Patched(kLocaleRequest, 12, {0x10}), "record-length"},
        {"record length short of the payload", Patched(kLocaleRequest, 12, {0x08}), "record-length"},
        {"no request parameter",
         {0x34, 0xca, 0x1f, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x01,
          0x6f, 0x66, 0x00, 0x00, 0x00, 0x00, 0x9e, 0x11, 0x8a, 0x00},
         "record-length"},
        {"payload shorter than a record header",
         {0x34, 0xca, 0x1f, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x9e, 0x11, 0x8a, 0x00},
         "record-length"},
        {"event tag", Patched(kLocaleRequest, 10, {0x6f, 0x65}), "tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool good = std::string(c.check) == "ok";
        Outcome o = Call(0x2104, c.frame);
        EXPECT_EQ(o.returned, good ? 1 : 0);
        EXPECT_EQ(o.reply, offered);
        KSStandinCall call = LastCall();
        EXPECT_EQ(call.code, 0x2104u);
        EXPECT_STREQ(call.check, c.check);
        EXPECT_EQ(call.frameOk, good ? 1 : 0);
        EXPECT_EQ(call.returned, o.returned);
        if (good)
            EXPECT_EQ(Bytes(call.frame, call.frame + call.frameLength), c.frame);
        else
            EXPECT_EQ(call.frame, nullptr);
    }

    // Null reply and length pointers are recorded as "arguments", and a null frame with valid
    // out-values as "null". Neither leaves a buffer allocated.
    EXPECT_EQ(KSCO_CallKSFunc(0x2104, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(LastCall().check, "arguments");
    unsigned char* reply = offered;
    uint32_t length = sizeof(offered);
    EXPECT_EQ(KSCO_CallKSFunc(0x2104, nullptr, &reply, &length), 0);
    EXPECT_STREQ(LastCall().check, "null");
    EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
}

// Every reply here fits the offer, so each is written into it and no buffer stays live. 0x8017
// answers installed; the others, including an unknown code, answer a bare result of 1.
TEST_F(Standin, DefaultRepliesLetTheLauncherRoadSucceed) {
    struct Case {
        uint32_t code;
        const Bytes& request;
        const Bytes& reply;
    } cases[] = {
        {0x2104, kLocaleRequest, kResultOnlyReply},
        {0x8017, kBareRequest, kInstalledReply},
        {0x8015, kBareRequest, kResultOnlyReply},
        {0x1234, kBareRequest, kResultOnlyReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Outcome o = Call(c.code, c.request);
        EXPECT_EQ(o.returned, 1);
        EXPECT_EQ(o.reply, offered);
        EXPECT_EQ(o.bytes, c.reply);
    }
    EXPECT_EQ(KSStandin_CallCount(), 4u);
    EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
}

TEST_F(Standin, ReplyThatDoesNotFitTheOfferGoesToAnOwnBuffer) {
    // With 27 bytes offered, the 28-byte reply cannot fit. The library allocates its own buffer,
    // reports the true length, leaves the offer untouched, and counts the buffer as live until
    // KSCO_MemoryFree returns 1.
    Outcome o = Call(0x8017, kBareRequest, 27);
    EXPECT_EQ(o.returned, 1);
    ASSERT_NE(o.reply, offered);
    EXPECT_EQ(o.length, 28u);
    EXPECT_EQ(Bytes(o.reply, o.reply + o.length), kInstalledReply);
    EXPECT_EQ(offered[0], 0xEE);
    EXPECT_EQ(KSStandin_LiveBuffers(), 1u);
    EXPECT_EQ(KSCO_MemoryFree(o.reply), 1);
    EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
    EXPECT_EQ(KSStandin_BadFrees(), 0u);
}

TEST_F(Standin, QueuedRepliesArePlacedAsAsked) {
    const unsigned char notInstalled[4] = {0, 0, 0, 0};
    const Bytes notInstalledReply = Patched(kInstalledReply, 20, {0x00});
    const Bytes junk = {0xde, 0xad};

    // QueueResult builds a reply frame from a result and a body and places it where asked; here
    // the four zero bytes give the not-installed reply.
    ASSERT_EQ(
        KSStandin_QueueResult(0x8017, 1, KSSTANDIN_PLACE_OFFERED, 1, notInstalled, 4, KSSTANDIN_LENGTH_AUTO),
        1);
    Outcome o = Call(0x8017, kBareRequest);
    EXPECT_EQ(o.returned, 1);
    EXPECT_EQ(o.reply, offered);
    EXPECT_EQ(o.bytes, notInstalledReply);

    ASSERT_EQ(
        KSStandin_QueueResult(0x8017, 1, KSSTANDIN_PLACE_OWN, 1, notInstalled, 4, KSSTANDIN_LENGTH_AUTO), 1);
    o = Call(0x8017, kBareRequest);
    EXPECT_NE(o.reply, offered);
    EXPECT_EQ(o.bytes, notInstalledReply);
    EXPECT_EQ(offered[0], 0xEE);
    EXPECT_EQ(KSStandin_LiveBuffers(), 1u);
    EXPECT_EQ(KSCO_MemoryFree(o.reply), 1);

    // PLACE_NULL answers with a null reply and zero length.
    ASSERT_EQ(KSStandin_QueueReply(0x8017, 1, KSSTANDIN_PLACE_NULL, nullptr, 0, KSSTANDIN_LENGTH_AUTO), 1);
    o = Call(0x8017, kBareRequest);
    EXPECT_EQ(o.returned, 1);
    EXPECT_EQ(o.reply, nullptr);
    EXPECT_EQ(o.length, 0u);

    // PLACE_NONE leaves reply and length as offered, so all 256 bytes still read 0xEE.
    ASSERT_EQ(KSStandin_QueueReply(0x8017, 0, KSSTANDIN_PLACE_NONE, nullptr, 0, KSSTANDIN_LENGTH_AUTO), 1);
    o = Call(0x8017, kBareRequest);
    EXPECT_EQ(o.returned, 0);
    EXPECT_EQ(o.reply, offered);
    EXPECT_EQ(o.length, sizeof(offered));
    EXPECT_EQ(o.bytes, Bytes(sizeof(offered), 0xEE));

    // Raw bytes, any return value and a reported length that is not the truth.
    ASSERT_EQ(KSStandin_QueueReply(0x8017, 2, KSSTANDIN_PLACE_OWN, junk.data(), 2, 7), 1);
    // The copy is skipped because the reported 7 bytes exceed the 2 actually placed.
    o = Call(0x8017, kBareRequest, sizeof(offered), false);
    EXPECT_EQ(o.returned, 2);
    EXPECT_EQ(o.length, 7u);
    EXPECT_EQ(Bytes(o.reply, o.reply + 2), junk);
    EXPECT_EQ(KSCO_MemoryFree(o.reply), 1);

    // The queue is empty again: the default answer returns.
    EXPECT_EQ(Call(0x8017, kBareRequest).bytes, kInstalledReply);
    EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
    // A placement of 4 is refused with 0.
    EXPECT_EQ(KSStandin_QueueReply(0x8017, 1, 4, nullptr, 0, 0), 0);
}

TEST_F(Standin, QueuesAreFirstInFirstOutPerCodeAndABadFrameConsumesNothing) {
    ASSERT_EQ(KSStandin_QueueResult(0x2104, 1, KSSTANDIN_PLACE_OFFERED, 7, nullptr, 0, KSSTANDIN_LENGTH_AUTO),
              1);
    ASSERT_EQ(KSStandin_QueueResult(0x2104, 1, KSSTANDIN_PLACE_OFFERED, 8, nullptr, 0, KSSTANDIN_LENGTH_AUTO),
              1);
    // The bad-magic call is refused without consuming the queue, and 0x8015, which has no queue,
    // gets its default. Then 0x2104 takes 7, then 8, then its default, with the result showing at
    // offset 16.
    EXPECT_EQ(Call(0x2104, Patched(kLocaleRequest, 0, {0})).returned, 0);
    EXPECT_EQ(Call(0x8015, kBareRequest).bytes, kResultOnlyReply);
    EXPECT_EQ(Call(0x2104, kLocaleRequest).bytes, Patched(kResultOnlyReply, 16, {7}));
    EXPECT_EQ(Call(0x2104, kLocaleRequest).bytes, Patched(kResultOnlyReply, 16, {8}));
    EXPECT_EQ(Call(0x2104, kLocaleRequest).bytes, kResultOnlyReply);
}

TEST_F(Standin, OptionFunctionsAnswerAsScriptedAndAreRecorded) {
    // Unscripted option calls return 1. SetOptionResult scripts one option's return value, and the
    // count value itself is refused.
    EXPECT_EQ(KSCO_SetPatchOption(0), 1);
    ASSERT_EQ(KSStandin_SetOptionResult(KSSTANDIN_OPTION_LOCALE_AND_REGION, 0), 1);
    ASSERT_EQ(KSStandin_SetOptionResult(KSSTANDIN_OPTION_USE_HGX, 5), 1);
    EXPECT_EQ(KSStandin_SetOptionResult(KSSTANDIN_OPTION_COUNT, 1), 0);
    EXPECT_EQ(KSCO_SetLocaleAndRegion(1024, 900), 0);
    EXPECT_EQ(KSCO_SetLocale(1046), 1);
    EXPECT_EQ(KSCO_SetUseHGXOption(1), 5);
    EXPECT_EQ(KSCO_SetUseFriendModuleOption(-1), 1);
    EXPECT_EQ(KSCO_SetVersionFileUrlA("http://host/version.txt"), 1);
    EXPECT_EQ(KSCO_SetVersionFileUrlA(nullptr), 1);

    struct Expected {
        int option, arg1, arg2;
        const char* text;
        int returned;
    } expected[] = {
        {KSSTANDIN_OPTION_PATCH, 0, 0, nullptr, 1},
        {KSSTANDIN_OPTION_LOCALE_AND_REGION, 1024, 900, nullptr, 0},
        {KSSTANDIN_OPTION_LOCALE, 1046, 0, nullptr, 1},
        {KSSTANDIN_OPTION_USE_HGX, 1, 0, nullptr, 5},
        {KSSTANDIN_OPTION_USE_FRIEND_MODULE, -1, 0, nullptr, 1},
        {KSSTANDIN_OPTION_VERSION_FILE_URL, 0, 0, "http://host/version.txt", 1},
        {KSSTANDIN_OPTION_VERSION_FILE_URL, 0, 0, nullptr, 1},
    };
    // Every option call is logged in order, with its arguments, its text copied or null, and the
    // value returned.
    ASSERT_EQ(KSStandin_OptionCallCount(), std::size(expected));
    for (uint32_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        KSStandinOptionCall call{};
        ASSERT_EQ(KSStandin_GetOptionCall(i, &call), 1);
        EXPECT_EQ(call.option, expected[i].option);
        EXPECT_EQ(call.arg1, expected[i].arg1);
        EXPECT_EQ(call.arg2, expected[i].arg2);
        EXPECT_EQ(call.returned, expected[i].returned);
        if (expected[i].text == nullptr)
            EXPECT_EQ(call.text, nullptr);
        else
            EXPECT_STREQ(call.text, expected[i].text);
    }
    KSStandinOptionCall none{};
    // An index past the log returns 0.
    EXPECT_EQ(KSStandin_GetOptionCall(std::size(expected), &none), 0);
}

TEST_F(Standin, CountsLiveBuffersAndBadFrees) {
    const unsigned char record[8] = {0x01, 0x01, 0x6f, 0x65, 0x00, 0x00, 0x00, 0x00};
    // AllocateFrame wraps the 8-byte record in a 20-byte frame (8-byte header, 4-byte trailer),
    // while AllocateBytes copies raw bytes. Both count as live buffers.
    unsigned char* event = KSStandin_AllocateFrame(record, 8);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(Bytes(event, event + 20), (Bytes{0x34, 0xca, 0x1f, 0x00, 0x08, 0x00, 0x00, 0x00, 0x01, 0x01,
                                               0x6f, 0x65, 0x00, 0x00, 0x00, 0x00, 0x9e, 0x11, 0x8a, 0x00}));
    unsigned char* raw = KSStandin_AllocateBytes(record, 3);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(Bytes(raw, raw + 3), Bytes(record, record + 3));
    EXPECT_EQ(KSStandin_LiveBuffers(), 2u);

    EXPECT_EQ(KSCO_MemoryFree(event), 1);
    EXPECT_EQ(KSStandin_LiveBuffers(), 1u);
    EXPECT_EQ(KSStandin_BadFrees(), 0u);
    // A second free, a pointer never handed out, and null each return 0 and count as a bad free,
    // three in all.
    EXPECT_EQ(KSCO_MemoryFree(event), 0);   // twice
    EXPECT_EQ(KSCO_MemoryFree(offered), 0); // never handed out
    EXPECT_EQ(KSCO_MemoryFree(nullptr), 0);
    EXPECT_EQ(KSStandin_BadFrees(), 3u);

    // The reset also zeroes the bad-free count and the call log.
    KSStandin_Reset(); // frees what is still live
    EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
    EXPECT_EQ(KSStandin_BadFrees(), 0u);
    EXPECT_EQ(KSStandin_CallCount(), 0u);
}

TEST_F(Standin, ScriptQueuesRepliesAndIgnoresMalformedLines) {
    // The script mixes well-formed lines with malformed ones. The good lines use hex or decimal
    // codes, CRLF endings, leading whitespace and trailing # notes. Only the good lines' effects
    // show in the calls below.
    const std::string path = TempPath("script");
    WriteFile(path, "# the game manager is missing once\r\n"
                    "0x8017 result=1 body=00000000   # not installed\r\n"
                    "8452 return=0\n" // 0x2104
                    "0x8015 frame=DEADbeef place=own length=9\n"
                    "\t option SetLocaleAndRegion=0\n"
                    "option SetLocale=-3\n"
                    "\n"
                    "0x2104 result=1 body=0\n"
                    "0x2104 colour=1\n"
                    "0x2104 result\n"
                    "0x8017 frame=00 result=1\n"
                    "option NoSuch=1\n"
                    "option SetPatchOption=abc\n"
                    "option SetPatchOption=0 extra\n"
                    "0x1ffffffff\n"
                    "0x2104 place=somewhere\n"
                    "0x2104 return=2147483648\n"
                    "0x8017 body=zz");
    EXPECT_EQ(KSStandin_LoadScript(path.c_str()), 11);
    std::remove(path.c_str());

    // The first 0x8017 takes the queued not-installed reply; once the queue is empty, the default
    // installed reply returns.
    EXPECT_EQ(Call(0x8017, kBareRequest).bytes, Patched(kInstalledReply, 20, {0x00}));
    EXPECT_EQ(Call(0x8017, kBareRequest).bytes, kInstalledReply);
    EXPECT_EQ(Call(0x2104, kLocaleRequest).returned, 0);
    EXPECT_EQ(Call(0x2104, kLocaleRequest).returned, 1);
    // The frame line places de ad be ef in an own buffer with a reported length of 9, so only its
    // 4 real bytes are read.
    Outcome o = Call(0x8015, kBareRequest, sizeof(offered), false);
    EXPECT_EQ(o.returned, 1);
    EXPECT_EQ(o.length, 9u);
    EXPECT_EQ(Bytes(o.reply, o.reply + 4), (Bytes{0xde, 0xad, 0xbe, 0xef}));
    EXPECT_EQ(KSCO_MemoryFree(o.reply), 1);
    EXPECT_EQ(KSCO_SetLocaleAndRegion(1024, 900), 0);
    EXPECT_EQ(KSCO_SetLocale(1), -3);
    // SetPatchOption still answers 1, since neither of its script lines took effect.
    EXPECT_EQ(KSCO_SetPatchOption(0), 1);

    // A missing file or a null path yields -1.
    EXPECT_EQ(KSStandin_LoadScript(TempPath("missing").c_str()), -1);
    EXPECT_EQ(KSStandin_LoadScript(nullptr), -1);
}

TEST_F(Standin, EnvironmentGivesTheCallLogAndTheScript) {
    const std::string log = TempPath("log"), script = TempPath("envscript");
    std::remove(log.c_str());
    // The script's second line is malformed and shows up in the log as ignored.
    WriteFile(script, "0x2104 return=0\nnonsense\n");
    SetEnv("KSCO_STANDIN_LOG", log);
    SetEnv("KSCO_STANDIN_SCRIPT", script);
    KSStandin_Reset(); // the environment is read at the next call

    EXPECT_EQ(KSCO_SetPatchOption(0), 1);
    // Answers 1 because the reset dropped the earlier scripted option and this script sets none.
    EXPECT_EQ(KSCO_SetLocaleAndRegion(1024, 900), 1);
    EXPECT_EQ(Call(0x2104, kLocaleRequest).returned, 0);
    EXPECT_EQ(Call(0x8017, kBareRequest).returned, 1);
    // Byte 23 is the last byte of the 24-byte request, inside its trailer, so the frame fails the
    // trailer check and no record is logged.
    EXPECT_EQ(Call(0x8017, Patched(kBareRequest, 23, {0x01})).returned, 0);
    EXPECT_EQ(KSCO_MemoryFree(nullptr), 0);
    EXPECT_EQ(KSCO_SetVersionFileUrlA("a\"b\x01"), 1);
    // Clearing both variables and resetting again keeps later tests from logging or loading this
    // script.
    SetEnv("KSCO_STANDIN_LOG", "");
    SetEnv("KSCO_STANDIN_SCRIPT", "");
    KSStandin_Reset();

    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::remove(log.c_str());
    std::remove(script.c_str());
    // The log has one line per event: ignored script lines, option calls with their arguments,
    // request calls with the check and the record in hex, and bad frees. Texts are quoted, with
    // the quote and control bytes escaped as \x codes.
    EXPECT_EQ(text.str(), "script line 2 ignored\n"
                          "option SetPatchOption 0 return=1\n"
                          "option SetLocaleAndRegion 1024 900 return=1\n"
                          "call 0x2104 ok return=0 record=01016f660c000000000000000004000084030000\n"
                          "call 0x8017 ok return=1 record=01016f660400000000000000\n"
                          "call 0x8017 bad:trailer return=0\n"
                          "free bad\n"
                          "option SetVersionFileUrlA \"a\\x22b\\x01\" return=1\n");
}

TEST_F(Standin, HookRunsBeforeTheCallAndMayCallBackIn) {
    struct Seen {
        uint32_t code = 0;
        int inner = 0;
    } seen;
    // The hook gets the call's code and the user pointer, and may call into the library itself.
    // Its SetLocale call returns 1 and is logged as the single option call, while the outer call
    // still returns 1.
    KSStandin_SetCallHook(
        [](uint32_t code, void* user) {
            auto* s = static_cast<Seen*>(user);
            s->code = code;
            s->inner = KSCO_SetLocale(7);
        },
        &seen);
    EXPECT_EQ(Call(0x8015, kBareRequest).returned, 1);
    EXPECT_EQ(seen.code, 0x8015u);
    EXPECT_EQ(seen.inner, 1);
    EXPECT_EQ(KSStandin_OptionCallCount(), 1u);
}

} // namespace
