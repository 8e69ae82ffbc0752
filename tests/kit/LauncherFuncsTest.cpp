// The launcher-road requests: their wire forms on both sides.
#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/model/KSLauncherFuncs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kittest;

// The request written as the bridge writes it, as a whole frame.
std::string RequestFrame(CKSFunc& f) {
    // The request flag is set first because Serialize writes the request-side layout only when it
    // is on. FrameHex then finishes the frame and dumps it.
    f.m_bRequest = 1;
    CKSSimpleStream s;
    f.Serialize(s);
    return FrameHex(s);
}

TEST(KitLauncherFuncs, Identity) {
    CKSSetLocaleFunc locale;
    CKSIsHGXInstalledFunc installed;
    CKSExecuteHGXPatcherFunc patcher;
    // All three requests share one header word and start with zero flag, result and parameter.
    // Only the code and class name tell them apart.
    struct Case {
        CKSFunc& f;
        uint32_t code;
        const char* name;
    } cases[] = {{locale, 0x2104, "CKSSetLocaleFunc"},
                 {installed, 0x8017, "CKSIsHGXInstalledFunc"},
                 {patcher, 0x8015, "CKSExecuteHGXPatcherFunc"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.f.m_nCode, c.code);
        EXPECT_STREQ(c.f.GetClassName(), c.name);
        EXPECT_EQ(c.f.m_bRequest, 0u);
        EXPECT_EQ(c.f.m_nResult, 0u);
        EXPECT_EQ(c.f.m_nParam, 0u);
        EXPECT_EQ(c.f.HeaderWord(), 0x666F0101u);
    }
}

TEST(KitLauncherFuncs, LocaleFrame) {
    CKSSetLocaleFunc byDefault;
    EXPECT_EQ(byDefault.m_nLocale, 1u);
    EXPECT_EQ(byDefault.m_nRegion, 0u);

    // After the request parameter dword, 1024 and 900 appear as 00 04 00 00 and 84 03 00 00.
    CKSSetLocaleFunc f(1024, 900);
    EXPECT_EQ(RequestFrame(f), "34 ca 1f 00 14 00 00 00 01 01 6f 66 0c 00 00 00 00 00 00 00 "
                               "00 04 00 00 84 03 00 00 9e 11 8a 00");
    // The reply carries the result alone.
    CKSSetLocaleFunc reply(1024, 900);
    // The reply body is just the result dword, so m_nLocale keeps the 1024 given at construction.
    AttachedStream a(Record(KS_TAG_FUNC, Dword(1)));
    ASSERT_TRUE(reply.Deserialize(a.stream));
    EXPECT_EQ(reply.m_nResult, 1u);
    EXPECT_EQ(reply.m_nLocale, 1024u);
}

TEST(KitLauncherFuncs, GameManagerCheck) {
    CKSIsHGXInstalledFunc f;
    EXPECT_EQ(RequestFrame(f), "34 ca 1f 00 0c 00 00 00 01 01 6f 66 04 00 00 00 00 00 00 00 9e 11 8a 00");
    // Clearing the request flag switches Serialize to the reply layout: the result, then the
    // installed flag.
    f.m_bRequest = 0;
    f.m_nResult = 1;
    f.m_bInstalled = 1;
    CKSSimpleStream reply;
    f.Serialize(reply);
    EXPECT_EQ(PayloadHex(reply), "01 01 6f 66 08 00 00 00 01 00 00 00 01 00 00 00");

    struct Case {
        const char* name;
        Bytes body;
        uint32_t result, installed;
    } cases[] = {
        {"installed", Concat({Dword(1), Dword(1)}), 1, 1},
        {"not installed", Concat({Dword(1), Dword(0)}), 1, 0},
        {"short reply", Dword(1), 1, 0},
        {"three bytes of the flag", Concat({Dword(1), {1, 0, 0}}), 1, 0},
    };
    // A reply that stops before the flag, or after only three of its bytes, still reads without
    // error, and the flag stays 0.
    for (const Case& c : cases) {
        CKSIsHGXInstalledFunc read;
        AttachedStream a(Record(KS_TAG_FUNC, c.body));
        ASSERT_TRUE(read.Deserialize(a.stream)) << c.name;
        EXPECT_EQ(read.m_nResult, c.result) << c.name;
        EXPECT_EQ(read.m_bInstalled, c.installed) << c.name;
    }
}

TEST(KitLauncherFuncs, PatcherTextsAreCutToTheirCapacity) {
    CKSExecuteHGXPatcherFunc byDefault;
    EXPECT_EQ(byDefault.m_nArg5, 1u);
    EXPECT_STREQ(byDefault.m_szCommandLine, "");

    const std::string t300(300, 'p'), t400(400, 'r'), t2000(2000, 'c'), t50(50, 'e');
    // The four texts are cut to 255, 255, 1023 and 31 characters.
    CKSExecuteHGXPatcherFunc f(77, t300.c_str(), t400.c_str(), t2000.c_str(), 1, 0, 0, t50.c_str(), 5);
    EXPECT_EQ(std::string(f.m_szPatchArg), t300.substr(0, 255));
    EXPECT_EQ(std::string(f.m_szRootPath), t400.substr(0, 255));
    EXPECT_EQ(std::string(f.m_szCommandLine), t2000.substr(0, 1023));
    EXPECT_EQ(std::string(f.m_szArg8), t50.substr(0, 31));

    f.m_bRequest = 1;
    CKSSimpleStream s;
    f.Serialize(s);
    s.Rewind();
    // The request is read back field by field: the parameter, the game code 77, and three wide
    // texts at their cut lengths. Then come 1, 0, 0, the 31-unit text and 5. Ending at the frame's
    // end shows nothing else was written.
    CKSSerializableDecoder dec(&s, KS_TAG_FUNC);
    EXPECT_EQ(dec.ReadDword(), 0u); // request parameter
    EXPECT_EQ(dec.ReadDword(), 77u);
    for (size_t units : {255u, 255u, 1023u}) {
        const char16_t* text = dec.ReadWideString();
        EXPECT_EQ(std::u16string(text).size(), units);
    }
    EXPECT_EQ(dec.ReadDword(), 1u);
    EXPECT_EQ(dec.ReadDword(), 0u);
    EXPECT_EQ(dec.ReadDword(), 0u);
    EXPECT_EQ(std::u16string(dec.ReadWideString()).size(), 31u);
    EXPECT_EQ(dec.ReadDword(), 5u);
    EXPECT_EQ(s.m_nPosition, s.FrameEnd());
}

TEST(KitLauncherFuncs, PatcherNullTexts) {
    // A null eighth argument is written as an empty string between the three dwords and the last
    // one.
    CKSExecuteHGXPatcherFunc f(9, "arg", "C:\\Iron Vale", "launcher.exe", 1, 0, 0, nullptr, 0);
    f.m_bRequest = 1;
    CKSSimpleStream s;
    f.Serialize(s);
    // ... u32 1, u32 0, u32 0, an empty string, u32 0.
    EXPECT_EQ(Hex(s.m_pBuffer + s.FrameEnd() - 17, 17), "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

    // Null texts become empty strings, so construction never fails on them.
    CKSExecuteHGXPatcherFunc none(1, nullptr, nullptr, nullptr, 1, 0, 0, nullptr, 0);
    EXPECT_STREQ(none.m_szPatchArg, "");
}

// On the reply side only the result is read; the request members stay.
TEST(KitLauncherFuncs, PatcherReplyReadsOnlyTheResult) {
    // The 0xFFFFFFFF after the result is ignored. The constructed members all keep their values.
    CKSExecuteHGXPatcherFunc f(9, "arg", "root", "cmd", 1, 2, 3, "eight", 4);
    AttachedStream a(Record(KS_TAG_FUNC, Concat({Dword(1), Dword(0xFFFFFFFF)})));
    ASSERT_TRUE(f.Deserialize(a.stream));
    EXPECT_EQ(f.m_nResult, 1u);
    EXPECT_EQ(f.m_nGameCode, 9u);
    EXPECT_STREQ(f.m_szPatchArg, "arg");
    EXPECT_STREQ(f.m_szArg8, "eight");
    EXPECT_EQ(f.m_nArg9, 4u);
}

} // namespace
