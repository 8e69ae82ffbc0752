// The note, report, notification, word-filter, news and guild client calls
// against the kscogame stand-in: the code and request block each sends, the
// values copied out of the reply, and the failure paths.
#include "tests/kit/CallsTestUtil.h"

#include "Upgrader/kit/client/KSNoteCalls.h"
#include "Upgrader/kit/model/KSGuildFuncs.h"
#include "Upgrader/kit/model/KSNoteFuncs.h"
#include "Upgrader/kit/model/KSReportFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace kittest;

// The same message fills the hand-built expected request and is passed to the call, so the two can
// be compared byte for byte.
CKSChatMessage Message() {
    CKSChatMessage m;
    m.m_nField1 = 3;
    std::strcpy(m.m_szName, "speaker");
    std::strcpy(m.m_szField7, "hello");
    return m;
}

// Plays the same role as Message for the custom notification: it builds the expected request and
// is also the call's argument.
CKSCustomNotifyData Notify() {
    CKSCustomNotifyData d;
    d.m_nField1 = 4;
    d.m_nField2 = 0x0000000100000002;
    std::strcpy(d.m_szField10, "notice");
    return d;
}

// Each case gives a label, a lambda that makes the client call, the code expected on the wire and
// the expected request block. The final flag is false exactly on the three calls whose return
// value is a size or a reply value.
std::vector<CallCase> Cases() {
    std::vector<CallCase> cases = {
        {"CheckNews", [] { return CheckNews(1, 2, 3); }, 0x200D, "01 00 00 00 02 00 00 00 03 00 00 00", true},
        {"RequestNews", [] { return RequestNews(); }, 0x200C, "", true},
        {"ProcessNoteMode0", [] { return ProcessNoteMode0(7); }, 0x6003, "00 07 00 00 00", true},
        {"ProcessNoteMode1", [] { return ProcessNoteMode1(7); }, 0x6003, "01 07 00 00 00", true},
        {"ProcessNoteMode2", [] { return ProcessNoteMode2(7); }, 0x6003, "02 07 00 00 00", true},
        {"SendRefreshMessage", [] { return SendRefreshMessage(9); }, 0x1107, "09 00 00 00", true},
        // Key high 2, low 7; the byte b; then 0, the key's extra word and a.
        {"MonitorGuildOnlineInfoEx",
         [] {
             // Here 7 and 2 lead the block, 1 is the byte, and 0, 9 and 4 follow.
             return MonitorGuildOnlineInfoEx({9, 2, 7}, 4, 1);
         },
         0x7004, "07 00 00 00 02 00 00 00 01 00 00 00 00 09 00 00 00 04 00 00 00", true},
        // A low word with its top bit set fills the high word with ones.
        {"MonitorGuildOnlineInfoEx negative low",
         [] {
             // The given high word 2 therefore never reaches the wire.
             return MonitorGuildOnlineInfoEx({0, 2, 0x80000000}, 0, 0);
         },
         0x7004, "00 00 00 80 ff ff ff ff 00 " + Hex(Zeros(12)), true},
        {"MonitorGuildOnlineInfoExValues",
         [] { return MonitorGuildOnlineInfoExValues(0x0000000200000007, 1); }, 0x7004,
         "07 00 00 00 02 00 00 00 01 " + Hex(Zeros(12)), true},
        {"GetNoteBox", [] { return uint32_t(GetNoteBox(1, 5).size()); }, 0x6001, "01 05 00 00 00 00 00 00 00",
         false},
        {"GetNoteBox2",
         [] {
             std::vector<CKSNoteInfo2> out;
             // GetNoteBox2 returns the call's result and puts the notes into out.
             return GetNoteBox2(1, 5, out);
         },
         0x6005, "01 05 00 00 00 00 00 00 00", true},
        {"GetMyGuildListEx", [] { return uint32_t(GetMyGuildListEx().m_guildList.size()); }, 0x7003, "",
         false},
    };

    // c = 0 sends neither c nor d.
    CKSSendNoteMsgFunc plain;
    plain.m_nValue = 6;
    plain.m_note.m_nField2 = 1;
    plain.m_note.m_nField3 = 2;
    std::strcpy(plain.m_note.m_szNameList, "ann,bob");
    std::strcpy(plain.m_note.m_szField11, "body");
    std::strcpy(plain.m_note.m_szField12, "s1");
    std::strcpy(plain.m_note.m_szField13, "s2");
    // The expected block leaves the character code and value unset, so the trailing 5 must not be
    // sent when c is 0.
    cases.push_back({"SendNoteMsg c=0",
                     [] { return SendNoteMsg(1, 2, 6, "ann,bob", "body", "s1", "s2", 0, 5); }, 0x6002,
                     RequestHex(std::move(plain)), true});
    CKSSendNoteMsgFunc character;
    character.m_nValue = 6;
    character.m_note.m_nField2 = 1;
    character.m_note.m_nField3 = 2;
    character.m_note.m_nCharacterCode = 3;
    character.m_note.m_nCharacterValue = 5;
    std::strcpy(character.m_note.m_szNameList, "ann");
    // The null body and the empty texts are expected on the wire as empty texts.
    cases.push_back({"SendNoteMsg c=3", [] { return SendNoteMsg(1, 2, 6, "ann", nullptr, "", "", 3, 5); },
                     0x6002, RequestHex(std::move(character)), true});

    CKSSendNoteExMsgFunc ex;
    ex.m_note.m_nValue = 8;
    std::strcpy(ex.m_note.m_szText, "extended");
    cases.push_back({"SendNoteExMsg", [] { return SendNoteExMsg(8, "extended"); }, 0x9004,
                     RequestHex(std::move(ex)), true});

    CKSSendAccuseNoteMsgFunc accuse;
    accuse.m_report.m_nField2 = 4;
    std::strcpy(accuse.m_report.m_szField6, "why");
    accuse.m_report.m_nField8 = 9;
    cases.push_back({"SendAccuseNoteMsg", [] { return SendAccuseNoteMsg(4, "why", 9); }, 0x6006,
                     RequestHex(std::move(accuse)), true});

    CKSSendReportMsgFunc report;
    report.m_report.m_nField1 = 1;
    report.m_report.m_nField2 = 2;
    report.m_report.m_nField3 = 3;
    report.m_report.m_nField4 = 4;
    std::strcpy(report.m_report.m_szField5, "who");
    std::strcpy(report.m_report.m_szField6, "what");
    std::strcpy(report.m_report.m_szField7, "log");
    std::strcpy(report.m_report.m_szField9, "last");
    // The call's argument order differs from the field order. The three texts go to fields 5 to 7,
    // then 3 and 4 go to fields 3 and 4, and the last text goes to field 9.
    cases.push_back({"SendReportMsg", [] { return SendReportMsg(1, 2, "who", "what", "log", 3, 4, "last"); },
                     0x9005, RequestHex(std::move(report)), true});

    CKSCustomNotifyFunc notify;
    notify.m_data = Notify();
    cases.push_back(
        {"CustomNotify", [] { return CustomNotify(Notify()); }, 0x9006, RequestHex(std::move(notify)), true});
    CKSCustomNotifyFunc values;
    values.m_data.m_nField1 = 4;
    std::strcpy(values.m_data.m_szField10, "notice");
    values.m_data.m_nField12 = 5;
    // The value form sets only fields 1, 10 and 12, so unlike CustomNotify it leaves the 64-bit
    // field 2 at its default.
    cases.push_back({"CustomNotifyValues", [] { return CustomNotifyValues(4, "notice", 5); }, 0x9006,
                     RequestHex(std::move(values)), true});

    CKSDownloadGuildMarkFileFunc mark;
    mark.m_nField1 = 2;
    mark.m_nField2 = 0x0000000300000004;
    std::strcpy(mark.m_szField3, "mark.bmp");
    // The 64-bit value goes to m_nField2 unsplit.
    cases.push_back({"DownloadGuildMarkFile",
                     [] { return DownloadGuildMarkFile(2, 0x0000000300000004, "mark.bmp"); }, 0x801D,
                     RequestHex(std::move(mark)), true});

    CKSSendGuildChatMessageFunc chat;
    chat.m_nGuildKey = 0x0000000500000006;
    chat.m_message = Message();
    cases.push_back({"SendGuildChatMessage",
                     [] { return SendGuildChatMessage(0x0000000500000006, Message()); }, 0x7005,
                     RequestHex(std::move(chat)), true});

    // RestrictedWords sends this mode-1 request with the text.
    CKSRestrictedWordsFunc words(1, 0, "bad word");
    cases.push_back({"RestrictedWords", [] { return RestrictedWords("bad word"); }, 0x8018,
                     RequestHex(std::move(words)), false});
    return cases;
}

TEST_F(KitCalls, EachNoteCallSendsItsRequestAndReturnsTheResult) {
    // CheckCalls runs each case and compares what was sent and what was returned.
    CheckCalls(Cases());
}

TEST_F(KitCalls, NoteBoxesCopyTheReplyOnlyOnSuccess) {
    CKSGetNoteBoxFunc reply;
    reply.m_noteList.resize(2);
    reply.m_noteList[1].m_nField2 = 0x42;
    Queue(0x6001, 1, 1, ReplyBlock(reply));
    // GetNoteBox returns the reply's whole list by value, including the marker in the second
    // entry.
    const std::vector<CKSNoteInfo> notes = GetNoteBox(0, 0);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].m_nField2, 0x42u);

    CKSGetNoteBox2Func reply2;
    reply2.m_noteList.resize(1);
    reply2.m_noteList[0].m_nField3 = 0x24;
    // Out starts with three entries, so a single entry afterwards shows that the reply replaced
    // the list rather than being appended to it.
    std::vector<CKSNoteInfo2> out(3);
    Queue(0x6005, 1, 1, ReplyBlock(reply2));
    EXPECT_EQ(GetNoteBox2(0, 0, out), 1u);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_nField3, 0x24u);

    // A refused call leaves the output as it was.
    Queue(0x6005, 0, 1, ReplyBlock(reply2));
    // Restores three entries so that the unchanged size shows nothing was copied.
    out.resize(3);
    EXPECT_EQ(GetNoteBox2(0, 0, out), 0u);
    EXPECT_EQ(out.size(), 3u);
}

TEST_F(KitCalls, GuildListIsCopiedFromTheReply) {
    CKSGetMyGuildListExFunc reply;
    reply.m_guilds.m_guildList.resize(1);
    reply.m_guilds.m_guildList[0].m_nGuildKey = 0x0000000700000008;
    std::strcpy(reply.m_guilds.m_guildList[0].m_szField2, "vale");
    Queue(0x7003, 1, 1, ReplyBlock(reply));
    const CKSGuildListExInfo guilds = GetMyGuildListEx();
    ASSERT_EQ(guilds.m_guildList.size(), 1u);
    EXPECT_EQ(guilds.m_guildList[0].m_nGuildKey, 0x0000000700000008u);
    EXPECT_STREQ(guilds.m_guildList[0].m_szField2, "vale");
}

// The reply of the word filter: its value and, in filter mode, the text.
Bytes WordsReply(uint32_t mode, uint32_t value, const char* text) {
    CKSRestrictedWordsFunc reply(mode, 0, text);
    reply.m_nReply = value;
    return ReplyBlock(reply);
}

TEST_F(KitCalls, RestrictedWords) {
    // When both queue flags are 1, the reply value 7 is returned. With the third flag 0, the call
    // returns 0 instead.
    Queue(0x8018, 1, 1, WordsReply(1, 7, nullptr));
    EXPECT_EQ(RestrictedWords("word"), 7u);
    Queue(0x8018, 1, 0, WordsReply(1, 7, nullptr));
    EXPECT_EQ(RestrictedWords("word"), 0u);
    EXPECT_EQ(RestrictedWords(nullptr), 0u);
    // Only two calls reach the server, so a null text returns 0 without sending anything.
    EXPECT_EQ(KSStandin_CallCount(), 2u);
}

TEST_F(KitCalls, FilterRestrictedWordsCopiesTheFilteredTextBounded) {
    char text[16] = "abc";
    Queue(0x8018, 1, 1, WordsReply(2, 1, "ABCDEFGHIJKLMNOPQRST"));
    // A size of 10 leaves room for 9 characters and the terminator, so the 20-character filtered
    // text arrives cut to "ABCDEFGHI".
    EXPECT_EQ(FilterRestrictedWords(text, 10), 1u);
    EXPECT_STREQ(text, "ABCDEFGHI");
    // What is sent is the mode-2 request carrying the buffer's current text.
    EXPECT_EQ(LastCall().block, RequestHex(CKSRestrictedWordsFunc(2, 0, "abc")));

    // A reply value of 0, or a failed call, leaves the text as it was.
    std::strcpy(text, "abc");
    Queue(0x8018, 1, 1, WordsReply(2, 0, "x"));
    EXPECT_EQ(FilterRestrictedWords(text, sizeof text), 0u);
    Queue(0x8018, 0, 1, WordsReply(2, 1, "x"));
    EXPECT_EQ(FilterRestrictedWords(text, sizeof text), 0u);
    EXPECT_STREQ(text, "abc");

    EXPECT_EQ(FilterRestrictedWords(nullptr, 10), 0u);
    // Three calls were made, so the null buffer sent nothing.
    EXPECT_EQ(KSStandin_CallCount(), 3u);
}

TEST_F(KitCalls, SendReportMsgWithoutItsLastTextSendsNothing) {
    EXPECT_EQ(SendReportMsg(1, 2, "a", "b", "c", 3, 4, ""), 0u);
    EXPECT_EQ(SendReportMsg(1, 2, "a", "b", "c", 3, 4, nullptr), 0u);
    // An empty or null last text returns 0 before any call is made.
    EXPECT_EQ(KSStandin_CallCount(), 0u);
}

} // namespace
