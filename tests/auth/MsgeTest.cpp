// The message layer: frames, named fields, text conversions.
#include "Upgrader/auth/AuthText.h"
#include "Upgrader/auth/Msge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian, low byte first; the cast to unsigned keeps negative values from shifting in sign
// bits.
void Put32(Bytes& out, int32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// UTF-16LE, low byte first, with no terminator added.
void PutText(Bytes& out, const std::u16string& text) {
    for (char16_t unit : text) {
        out.push_back(static_cast<uint8_t>(unit));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

// A frame with the given header and `payload` after it.
Bytes Frame(int32_t code, int32_t length, const Bytes& payload = {}) {
    // The length is written as given and need not match the payload; several cases below depend on
    // a mismatch.
    Bytes out;
    Put32(out, code);
    Put32(out, length);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// GetSize counts the header too, so these are the whole frame's bytes.
Bytes FrameBytes(const CMsge& msg) {
    return Bytes(msg.GetFrame(), msg.GetFrame() + msg.GetSize());
}

std::u16string FieldText(const CMsge& msg) {
    return std::u16string(msg.GetFieldText());
}

TEST(VersionCheck, DefaultVersionIsThe82ByteFrame) {
    CMsge msg;
    ASSERT_TRUE(MakeVersionCheck(msg, u"VER_BR_1001.99"));
    // The payload starts with its own copy of the code and the length.
    Bytes expected = {0x00, 0x00, 0x01, 0x00, 0x4A, 0x00, 0x00, 0x00,  // code, length 74
                      0x00, 0x00, 0x01, 0x00, 0x4A, 0x00, 0x00, 0x00}; // nCode, nLength
    PutText(expected, u"VER_BR_1001.99");
    // 16 + 28 bytes of version text, then zeros up to 82: the version field holds 32 units plus a
    // terminator, 66 bytes, so 8 + 66 = 74 payload bytes.
    expected.resize(82, 0x00); // terminator, then zeros
    EXPECT_EQ(msg.GetCode(), AUTH_VERSION_CHECK);
    EXPECT_EQ(FrameBytes(msg), expected);
}

TEST(VersionCheck, LongVersionIsCutTo32Characters) {
    // 40 units in, only the first 32 kept; the frame stays 82 bytes.
    const std::u16string longVersion(40, u'7');
    CMsge msg;
    ASSERT_TRUE(MakeVersionCheck(msg, longVersion.c_str()));
    ASSERT_EQ(msg.GetSize(), 82);
    Bytes expected = Frame(AUTH_VERSION_CHECK, 74);
    Put32(expected, AUTH_VERSION_CHECK);
    Put32(expected, 74);
    PutText(expected, longVersion.substr(0, 32));
    expected.resize(82, 0x00);
    EXPECT_EQ(FrameBytes(msg), expected);

    // The cut never leaves half of a surrogate pair.
    std::u16string pair = std::u16string(31, u'a') + u"\U0001F600" + u"b";
    ASSERT_TRUE(MakeVersionCheck(msg, pair.c_str()));
    EXPECT_EQ(msg.GetFrame()[16 + 2 * 31], 0x00);
    EXPECT_EQ(msg.GetFrame()[16 + 2 * 31 + 1], 0x00);

    // A null version still produces the full 82-byte frame.
    ASSERT_TRUE(MakeVersionCheck(msg, nullptr));
    EXPECT_EQ(msg.GetSize(), 82);
}

TEST(NamedFields, LastAddedGoesOutFirst) {
    CMsge msg;
    msg.SetCode(0x1234);
    msg.AddField(u"A", u"1");
    msg.AddField(u"B", u"2");
    ASSERT_TRUE(msg.BuildNamedFrame());
    // 16 payload bytes are 8 units: two names, two values and four separators.
    Bytes expected = Frame(0x1234, 16);
    PutText(expected, u"B\x0001"
                      u"2\x0001"
                      u"A\x0001"
                      u"1\x0001");
    EXPECT_EQ(FrameBytes(msg), expected);

    // The lists were used up: building again gives the empty 8-byte frame.
    ASSERT_TRUE(msg.BuildNamedFrame());
    EXPECT_EQ(FrameBytes(msg), Frame(0x1234, 0));
}

TEST(NamedFields, NumbersTravelAsSignedDecimalText) {
    CMsge msg;
    // Written as -2147483647 - 1 because 2147483648 does not fit in int; the minimum must still
    // print with its sign.
    msg.AddIntField(u"i", -2147483647 - 1);
    msg.AddLongField(u"l", 2735);
    msg.AddInt64Field(u"q", -9223372036854775807LL - 1);
    ASSERT_TRUE(msg.BuildNamedFrame());
    EXPECT_EQ(FieldText(msg), u"q\x0001-9223372036854775808\x0001"
                              u"l\x0001"
                              u"2735\x0001"
                              u"i\x0001-2147483648\x0001");
}

TEST(NamedFields, TextOver4096BytesIsRefused) {
    struct Case {
        size_t valueUnits;
        bool accepted;
    };
    // "A", U+0001, value, U+0001: 2045 units of value make 4096 bytes.
    for (Case c : {Case{2045, true}, Case{2046, false}}) {
        CMsge msg;
        msg.AddField(u"A", std::u16string(c.valueUnits, u'v').c_str());
        EXPECT_EQ(msg.BuildNamedFrame(), c.accepted) << c.valueUnits;
        // A refused build leaves an empty frame of size 0.
        EXPECT_EQ(msg.GetSize(), c.accepted ? 4104 : 0);
    }

    // Far past the field text: the joining stops at its end.
    CMsge msg;
    // Four fields of over 3000 units each; the failed build also leaves the field text empty.
    for (int i = 0; i < 4; ++i)
        msg.AddField(u"name", std::u16string(3000, u'x').c_str());
    EXPECT_FALSE(msg.BuildNamedFrame());
    EXPECT_EQ(msg.GetSize(), 0);
    EXPECT_EQ(FieldText(msg), u"");
}

TEST(NamedFields, LoginRequestLayout) {
    CMsge msg;
    ASSERT_TRUE(MakeLoginMessage(msg, u"player", u"secret"));
    EXPECT_EQ(msg.GetCode(), AUTH_LOGIN);
    const std::u16string text = u"nUserNum\x0001"
                                u"2735\x0001nAuthType\x0001"
                                u"1\x0001nProVer\x0001"
                                u"1028\x0001"
                                u"chUserPW\x0001secret\x0001"
                                u"chUserID\x0001player\x0001";
    // The length is twice the unit count, 71 × 2 = 142.
    Bytes expected = Frame(AUTH_LOGIN, static_cast<int32_t>(2 * text.size()));
    PutText(expected, text);
    EXPECT_EQ(FrameBytes(msg), expected);

    // A user id that does not fit leaves nothing to send.
    EXPECT_FALSE(MakeLoginMessage(msg, std::u16string(3000, u'u').c_str(), u"pw"));
    EXPECT_EQ(msg.GetSize(), 0);
}

TEST(NamedFields, ParseKeepsPairsAndFindsTheLaterName) {
    Bytes payload;
    // Split at U+0001, the pieces are "", X, 1, "", Y, 2, X, 3, Z. The empty pieces make no pair,
    // giving X=1, Y=2, X=3, and Z without a value.
    PutText(payload, u"\x0001X\x0001"
                     u"1\x0001\x0001Y\x0001"
                     u"2\x0001X\x0001"
                     u"3\x0001Z");
    // The length equals the bytes given, so nothing remains.
    const Bytes frame = Frame(0x4200, static_cast<int32_t>(payload.size()), payload);
    CMsge msg;
    int32_t remaining = -1;
    ASSERT_TRUE(msg.ReadNamedFrame(frame.data(), frame.size(), &remaining));
    EXPECT_EQ(remaining, 0);
    ASSERT_TRUE(msg.ParseNamedFields());
    EXPECT_EQ(msg.GetFieldCount(), 3); // the name Z without a value is dropped
    // With two X fields, the later value is the one found.
    EXPECT_EQ(std::u16string(msg.FindField(u"X")), u"3");
    EXPECT_EQ(std::u16string(msg.FindField(u"Y")), u"2");
    // A missing name and a null name both give an empty text, not null.
    EXPECT_EQ(std::u16string(msg.FindField(u"Z")), u"");
    EXPECT_EQ(std::u16string(msg.FindField(nullptr)), u"");
}

TEST(NamedFields, ReadNamedFrameStaysInsideBothBuffers) {
    Bytes text;
    PutText(text, u"k\x0001v\x0001");
    struct Case {
        const char* what;
        Bytes frame;
        bool result;
        int32_t remaining;
    };
    // 8 of 20 payload bytes are held, so 12 remain.
    Bytes part = Frame(7, 20, text); // 8 of the 20 payload bytes are here
    Bytes halfUnit = part;
    // 9 bytes are held, so 11 remain, though the ninth byte is only half a unit.
    halfUnit.push_back('x'); // and the low byte of the next unit
    // An odd declared length of 9 with 9 bytes held counts as whole.
    Bytes oddWhole = Frame(7, 9, text);
    oddWhole.push_back('x');
    // The text ends at its zero unit; the frame lacks the 14 bytes not held.
    Bytes stopped = Frame(7, 20, {'k', 0, 0, 0, 'v', 0});
    // A 9000-byte payload is past the field text buffer; the read still succeeds, with nothing
    // counted as remaining.
    Bytes huge = Frame(7, 9000, Bytes(9000, 'a'));
    const Case cases[] = {
        {"whole", Frame(7, 8, text), true, 0},      {"partial", part, true, 12},
        {"half a unit held", halfUnit, true, 11},   {"odd length, whole", oddWhole, true, 0},
        {"zero unit", stopped, true, 14},           {"empty", Frame(7, 0), true, 0},
        {"code 0", Frame(0, 8, text), false, 0},    {"negative length", Frame(7, -8, text), false, 0},
        {"short header", Bytes{1, 2, 3}, false, 0}, {"past the field text", huge, true, 0},
    };
    for (const Case& c : cases) {
        CMsge msg;
        int32_t remaining = -1;
        EXPECT_EQ(msg.ReadNamedFrame(c.frame.data(), c.frame.size(), &remaining), c.result) << c.what;
        EXPECT_EQ(remaining, c.remaining) << c.what;
    }
}

TEST(ReadFrame, ReplyPayloadLandsAtTheStartOfTheBuffer) {
    Bytes payload(600, 0);
    const auto put = [&](size_t at, int32_t v) { std::memcpy(&payload[at], &v, 4); };
    // Payload offsets: nAllow at 8, nErrorCode at 12, nAuthPort at 536, chAuthIP at 540, matching
    // the offsets the ClientSock test reads after the 8-byte header.
    put(8, 0);
    put(12, ERROR_USER_LIMIT);
    put(536, 9000);
    const char16_t ip[] = u"127.0.0.1";
    std::memcpy(&payload[540], ip, sizeof ip);
    const Bytes frame = Frame(AUTH_VERSION_CHECK_REPLY, 600, payload);

    CMsge msg;
    int32_t remaining = -1;
    ASSERT_TRUE(msg.ReadFrame(frame.data(), frame.size(), &remaining));
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(msg.GetCode(), AUTH_VERSION_CHECK_REPLY);
    const auto* reply = reinterpret_cast<const VERSION_CHECK_REPLY*>(msg.GetBuffer());
    EXPECT_EQ(reply->nAllow, 0);
    EXPECT_EQ(reply->nErrorCode, ERROR_USER_LIMIT);
    EXPECT_EQ(reply->nAuthPort, 9000);
    EXPECT_EQ(ToAnsiString(reply->chAuthIP, 0), "127.0.0.1");
}

TEST(ReadFrame, CopiesNoMoreThanTheFrameOrTheBufferHolds) {
    struct Case {
        const char* what;
        Bytes frame;
        bool result;
        int32_t held; // payload bytes the message holds afterwards
    };
    const Case cases[] = {
        {"whole", Frame(5, 3, Bytes{1, 2, 3}), true, 3},
        {"length past the bytes given", Frame(5, 500, Bytes{1, 2, 3}), true, 3},
        {"payload past the frame buffer", Frame(5, 5000, Bytes(5000, 0xEE)), true, 4096},
        {"code 0", Frame(0, 3, Bytes{1, 2, 3}), false, 0},
        {"negative length", Frame(5, -1, Bytes{1, 2, 3}), false, 0},
        {"short header", Bytes{5, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        CMsge msg;
        EXPECT_EQ(msg.ReadFrame(c.frame.data(), c.frame.size()), c.result) << c.what;
        if (!c.result)
            continue;
        EXPECT_EQ(msg.GetLength(), c.held) << c.what;
        // Everything after the payload is zero, so a text read from the buffer
        // always ends inside it.
        for (size_t i = static_cast<size_t>(c.held); i < CMsge::kFrameBytes; ++i)
            ASSERT_EQ(msg.GetBuffer()[i], 0) << c.what << " at " << i;
    }
}

// A version-check reply payload: allow, error, patch text, port and the IP
// text after them (the texts as given, terminators included or not).
Bytes ReplyPayload(int32_t allow, int32_t error, const std::u16string& patch, int32_t port,
                   const std::u16string& ip) {
    // The layout is 8 leading zero bytes, allow at 8, error at 12, and the patch text from 16. The
    // port takes the last 4 bytes of the fixed part, and the IP text follows.
    Bytes out(8, 0);
    Put32(out, allow);
    Put32(out, error);
    PutText(out, patch);
    // The fixed part is 540 bytes, as the "fixed fields only" case shows; the patch field runs
    // from 16 to 536, 520 bytes, exactly the 260 units of fullPatch.
    out.resize(VERSION_CHECK_REPLY_FIXED - 4, 0);
    Put32(out, port);
    PutText(out, ip);
    return out;
}

TEST(VersionCheckReply, ReadOnlyWithinThePayload) {
    const std::u16string fullPatch(260, u'p');
    struct Case {
        const char* what;
        Bytes frame;
        bool result;
        VersionCheckReply expected;
    };
    const Bytes accept = ReplyPayload(1, 0, u"", 9000, std::u16string(u"10.0.0.7") + u'\0');
    const Bytes patch = ReplyPayload(0, 3, std::u16string(u"-patch now") + u'\0', 0, u"");
    const Bytes unterminated = ReplyPayload(0, 0, fullPatch, 0x00410041, u"1.2.3.4");
    const auto cut = [](Bytes payload, size_t length) {
        payload.resize(length, 0);
        return payload;
    };
    // A length of 546 leaves 6 IP bytes, "1.2"; 545 leaves 5 bytes, only 2 whole units, "1.".
    // Below 540 the fixed fields are incomplete and the read is refused.
    const Case cases[] = {
        {"acceptance",
         Frame(AUTH_VERSION_CHECK_REPLY, int32_t(accept.size()), accept),
         true,
         {1, 0, u"", 9000, u"10.0.0.7"}},
        {"patch text",
         Frame(AUTH_VERSION_CHECK_REPLY, int32_t(patch.size()), patch),
         true,
         {0, 3, u"-patch now", 0, u""}},
        // Texts without terminators end with their field and with the payload.
        {"unterminated texts",
         Frame(AUTH_VERSION_CHECK_REPLY, int32_t(unterminated.size()), unterminated),
         true,
         {0, 0, fullPatch, 0x00410041, u"1.2.3.4"}},
        {"IP text cut by the length",
         Frame(AUTH_VERSION_CHECK_REPLY, 546, unterminated),
         true,
         {0, 0, fullPatch, 0x00410041, u"1.2"}},
        {"odd length",
         Frame(AUTH_VERSION_CHECK_REPLY, 545, unterminated),
         true,
         {0, 0, fullPatch, 0x00410041, u"1."}},
        {"fixed fields only",
         Frame(AUTH_VERSION_CHECK_REPLY, 540, cut(patch, 540)),
         true,
         {0, 3, u"-patch now", 0, u""}},
        // Too short for the fixed fields: not a reply at all.
        {"one byte short", Frame(AUTH_VERSION_CHECK_REPLY, 539, cut(accept, 539)), false, {}},
        {"header only", Frame(AUTH_VERSION_CHECK_REPLY, 16, cut(accept, 16)), false, {}},
        {"length past the bytes given", Frame(AUTH_VERSION_CHECK_REPLY, 600, cut(accept, 100)), false, {}},
        {"another code", Frame(AUTH_VERSION_CHECK_REPLY + 1, int32_t(accept.size()), accept), false, {}},
    };
    for (const Case& c : cases) {
        CMsge msg;
        // ReadFrame's own result is ignored; ReadVersionCheckReply alone decides what counts as a
        // reply.
        msg.ReadFrame(c.frame.data(), c.frame.size());
        VersionCheckReply reply;
        ASSERT_EQ(ReadVersionCheckReply(msg, &reply), c.result) << c.what;
        if (!c.result)
            continue;
        EXPECT_EQ(reply.nAllow, c.expected.nAllow) << c.what;
        EXPECT_EQ(reply.nErrorCode, c.expected.nErrorCode) << c.what;
        EXPECT_EQ(reply.patchArg, c.expected.patchArg) << c.what;
        EXPECT_EQ(reply.nAuthPort, c.expected.nAuthPort) << c.what;
        EXPECT_EQ(reply.authIP, c.expected.authIP) << c.what;
    }
}

TEST(FrameChecks, CompleteAndInProtocol) {
    struct Case {
        Bytes bytes;
        bool complete;
        bool checked; // against a limit of 4088
        size_t size;
    };
    // A frame declaring 4 bytes with only 2 present is incomplete, yet CheckFrame accepts it and
    // reports its full size of 12. A byte past a declared length of 2 leaves the frame complete at
    // 10 bytes. -1, 4089 (one over the limit) and a 7-byte header are refused.
    const Case cases[] = {
        {Frame(1, 0), true, true, 8},
        {Frame(1, 4, Bytes{1, 2}), false, true, 12},
        {Frame(1, 2, Bytes{1, 2, 3}), true, true, 10},
        {Frame(1, -1, Bytes(8, 0)), false, false, 0},
        {Frame(1, 4089), false, false, 0},
        {Bytes{1, 0, 0, 0, 0, 0, 0}, false, false, 0},
    };
    for (const Case& c : cases) {
        size_t size = 0;
        EXPECT_EQ(CMsge::IsFrameComplete(c.bytes.data(), c.bytes.size(), &size), c.complete);
        if (c.complete) {
            EXPECT_EQ(size, c.size);
        }
        size = 0;
        EXPECT_EQ(CMsge::CheckFrame(c.bytes.data(), c.bytes.size(), &size, AUTH_MAX_RECV_PAYLOAD), c.checked);
        if (c.checked) {
            EXPECT_EQ(size, c.size);
        }
    }
}

TEST(Payload, OverTheLimitIsRefused) {
    CMsge msg;
    msg.SetCode(3);
    const Bytes payload(4097, 1);
    // Exactly 4096 payload bytes are accepted (a 4104-byte frame). 4097 and -1 are refused, and
    // the refusal empties the frame to size 0.
    EXPECT_TRUE(msg.SetPayload(payload.data(), 4096));
    EXPECT_EQ(msg.GetSize(), 4104);
    EXPECT_FALSE(msg.SetPayload(payload.data(), 4097));
    EXPECT_FALSE(msg.SetPayload(payload.data(), -1));
    EXPECT_EQ(msg.GetSize(), 0);
}

TEST(MsgException, TextIsCutToFitWithATerminator) {
    EXPECT_STREQ(CMsgException().GetText(), "");
    EXPECT_STREQ(CMsgException("send failed").GetText(), "send failed");
    const std::string longText(300, 'e');
    // 300 characters are cut to 199, keeping room for the terminator.
    EXPECT_EQ(std::string(CMsgException(longText.c_str()).GetText()), longText.substr(0, 199));
}

TEST(TextConversion, CodePageZeroRoundTrip) {
    // Null input gives an empty string in both directions.
    EXPECT_EQ(ToAnsiString(nullptr, 0), "");
    EXPECT_EQ(ToWideString(nullptr, 0), u"");
    EXPECT_EQ(ToAnsiString(u"", 0), "");
    EXPECT_EQ(ToWideString("VER_BR_1001.99", 0), u"VER_BR_1001.99");
    EXPECT_EQ(ToAnsiString(u"192.168.10.20", 0), "192.168.10.20");
    // With an unknown code page nothing is converted, so the result is empty.
    EXPECT_EQ(ToAnsiString(u"x", 12345), "") << "an unknown code page converts nothing";
}

TEST(Trace, ReturnsThePrintedCount) {
    // 28 characters are printed: "[OnGameLauncherProgress]" (24), a space, "42" and the newline.
    EXPECT_EQ(PrintTrace("[OnGameLauncherProgress] %i\n", 42), 28);
}

} // namespace
