// The note, report, notification, word-filter, news and guild requests:
// codes, names, defaults, the blocks their constructors build, the note-box
// replies and the restricted-words reply chosen by the request's mode.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSGuildFuncs.h"
#include "Upgrader/kit/model/KSNoteFuncs.h"
#include "Upgrader/kit/model/KSReportFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;

// Pins each note, report, notify, word-filter, news and guild request to its function code, class
// name, default blocks and the request blocks its constructors write, then reads hand-built
// replies back through the note-box, word-filter and guild-list requests. Expected bytes are hex
// text: Z gives n zero bytes, and each default record opens with an eight-byte header whose last
// four bytes are a little-endian body length. SideHex writes one side of a request, 1 for the
// request block and 0 for the reply block as the cases use it. ReadRecord parses a tagged record
// into an object and reports whether it was accepted.
std::string Z(size_t n) {
    return Hex(Zeros(n));
}

// The outer length 0x164 = 356 counts the 34 zero bytes, the nested record's 8-byte header and its
// 314-byte body, whose own length is 0x13a = 314.
const std::string kDefaultNote = "01 01 69 6e 64 01 00 00 " + Z(34) + " 01 02 69 61 3a 01 00 00 " + Z(314);
// Length 0x0a = 10, matching the ten zero bytes after the header.
const std::string kDefaultCharacter = "01 01 72 63 0a 00 00 00 " + Z(10);
// Length 0x12 = 18, the zero body of a report with no texts.
const std::string kDefaultReport = "01 01 69 72 12 00 00 00 " + Z(18);
// Length 0x31 = 49, the all-zero body of a notification.
const std::string kDefaultNotify = "01 01 6e 63 31 00 00 00 " + Z(49);
// The outer length 0x1d = 29 covers 8 zero bytes, the nested 8-byte header, the nested body of 5
// and 8 more zero bytes. So the 13 zeros split as 5 nested and 8 outer.
const std::string kDefaultChatMessage =
    "01 01 6d 63 1d 00 00 00 " + Z(8) + " 01 01 69 61 05 00 00 00 " + Z(13);

// Each row holds a fresh object, its expected function code, class name, default request hex and
// default reply hex. An empty string means that side writes no bytes.
TEST(KitNoteFuncs, CodesNamesAndDefaults) {
    // Both note-box requests share this default request block: a byte 2, a dword of all ones and a
    // zero dword.
    const std::string box = "02 ff ff ff ff 00 00 00 00";
    FuncDefaults cases[] = {
        {std::make_unique<CKSGetNoteBoxFunc>(), 0x6001, "CKSGetNoteBoxFunc", box, Z(5)},
        {std::make_unique<CKSGetNoteBox2Func>(), 0x6005, "CKSGetNoteBox2Func", box, Z(5)},
        {std::make_unique<CKSSendNoteMsgFunc>(), 0x6002, "CKSSendNoteMsgFunc", "00 " + kDefaultNote, ""},
        {std::make_unique<CKSProcessNoteFunc>(), 0x6003, "CKSProcessNoteFunc", Z(5), ""},
        // The character form's field 6 is 1 from the start, its field 5 0.
        {std::make_unique<CKSSendNoteInfoFunc>(), 0x6004, "CKSSendNoteInfoFunc",
         "00 01 01 32 6e 2e 00 00 00 " + Z(20) + " 01 00 00 00 " + kDefaultCharacter + " " + Z(4), ""},
        {std::make_unique<CKSSendAccuseNoteMsgFunc>(), 0x6006, "CKSSendAccuseNoteMsgFunc", kDefaultReport,
         ""},
        {std::make_unique<CKSSendNoteExMsgFunc>(), 0x9004, "CKSSendNoteExMsgFunc",
         "01 01 65 6e 05 00 00 00 " + Z(5), ""},
        {std::make_unique<CKSSendReportMsgFunc>(), 0x9005, "CKSSendReportMsgFunc", kDefaultReport, ""},
        {std::make_unique<CKSCustomNotifyFunc>(), 0x9006, "CKSCustomNotifyFunc", kDefaultNotify, ""},
        {std::make_unique<CKSSendRefreshMessageFunc>(), 0x1107, "CKSSendRefreshMessageFunc", Z(4), ""},
        {std::make_unique<CKSRestrictedWordsFunc>(), 0x8018, "CKSRestrictedWordsFunc",
         "01 00 00 00 00 00 00 00 00", Z(4)},
        {std::make_unique<CKSRequestNewsFunc>(), 0x200C, "CKSRequestNewsFunc", "", ""},
        {std::make_unique<CKSCheckNewsFunc>(), 0x200D, "CKSCheckNewsFunc", Z(12), ""},
        {std::make_unique<CKSGetMyGuildListExFunc>(), 0x7003, "CKSGetMyGuildListExFunc", "",
         "01 01 6c 65 04 00 00 00 00 00 00 00"},
        {std::make_unique<CKSMonitorGuildOnlineInfoFunc>(), 0x7002, "CKSMonitorGuildOnlineInfoFunc", Z(9),
         ""},
        {std::make_unique<CKSMonitorGuildOnlineInfoExFunc>(), 0x7004, "CKSMonitorGuildOnlineInfoExFunc",
         Z(21), ""},
        {std::make_unique<CKSSendGuildChatMessageFunc>(), 0x7005, "CKSSendGuildChatMessageFunc",
         Z(88) + " 00 " + kDefaultChatMessage, ""},
        {std::make_unique<CKSDownloadGuildMarkFileFunc>(), 0x801D, "CKSDownloadGuildMarkFileFunc", Z(13), ""},
    };
    // Checks every row's code, name and both default sides.
    CheckFuncDefaults(cases);
}

// Serializes a whole frame rather than one side.
TEST(KitNoteFuncs, ProcessNoteFrame) {
    CKSProcessNoteFunc f(1, 5);
    // With m_bRequest set, Serialize writes the request side. This puts the block 01 05 00 00 00
    // built from the constructor's 1 and 5 at the end of the inner record.
    f.m_bRequest = 1;
    CKSSimpleStream s;
    f.Serialize(s);
    // The 0x11 = 17 bytes after the frame's first header are the inner 8-byte header and its
    // 9-byte body of four zero bytes plus the five-byte block.
    EXPECT_EQ(FrameHex(s),
              "34 ca 1f 00 11 00 00 00 01 01 6f 66 09 00 00 00 00 00 00 00 01 05 00 00 00 9e 11 8a 00");
}

// Worked cases in the table. 258 = 0x102 keeps only its low byte 2. A 3000-character text is cut
// to 2047 two-byte characters, so the body length 0x1004 = 4100 is the 4-byte value, two prefix
// bytes and 4094 text bytes. Strings go as a prefix and two bytes per character, such as 04 72 00
// for "r", and a null text as a single 00. The two-argument guild monitor keeps the low byte of
// 0x102 and leaves its dword zero. 64-bit keys are written low dword first.
TEST(KitNoteFuncs, ConstructorsFillTheRequestBlock) {
    const std::string t3000(3000, 'x');
    struct Case {
        std::unique_ptr<CKSFunc> f;
        std::string request;
    } cases[] = {
        {std::make_unique<CKSGetNoteBoxFunc>(258, 7), "02 07 00 00 00 00 00 00 00"},
        {std::make_unique<CKSGetNoteBoxFunc>(1, 2, 3), "01 02 00 00 00 03 00 00 00"},
        {std::make_unique<CKSGetNoteBox2Func>(0, 2, 3), "00 02 00 00 00 03 00 00 00"},
        {std::make_unique<CKSProcessNoteFunc>(2, 9), "02 09 00 00 00"},
        {std::make_unique<CKSSendNoteExMsgFunc>(4, t3000.c_str()),
         "01 01 65 6e 04 10 00 00 04 00 00 00 fd 1f " + Repeat("78 00", 2047)},
        {std::make_unique<CKSSendNoteExMsgFunc>(4, nullptr), "01 01 65 6e 05 00 00 00 04 00 00 00 00"},
        {std::make_unique<CKSSendAccuseNoteMsgFunc>(0x102, "r", 8),
         "01 01 69 72 14 00 00 00 00 02 " + Z(8) + " 00 04 72 00 00 08 00 00 00 00"},
        // The report's field 8 is never set by the report request.
        {std::make_unique<CKSSendReportMsgFunc>(1, 2, "a", "b", "c", 3, 4, "d"),
         "01 01 69 72 1a 00 00 00 01 02 03 00 00 00 04 00 00 00 04 61 00 04 62 00 04 63 00 " + Z(4) +
             " 04 64 00"},
        {std::make_unique<CKSSendReportMsgFunc>(1, 2, nullptr, nullptr, nullptr, 3, 4, nullptr),
         "01 01 69 72 12 00 00 00 01 02 03 00 00 00 04 00 00 00 " + Z(8)},
        {std::make_unique<CKSCustomNotifyFunc>(1, "n", 2),
         "01 01 6e 63 33 00 00 00 01 00 00 00 " + Z(32) + " 00 00 04 6e 00 " + Z(6) + " 02 00 00 00"},
        {std::make_unique<CKSSendRefreshMessageFunc>(6), "06 00 00 00"},
        {std::make_unique<CKSCheckNewsFunc>(1, 2, 3), "01 00 00 00 02 00 00 00 03 00 00 00"},
        {std::make_unique<CKSRestrictedWordsFunc>(2, 3, nullptr), "02 00 00 00 03 00 00 00 00"},
        {std::make_unique<CKSRestrictedWordsFunc>(1, 0, "w"), "01 00 00 00 00 00 00 00 04 77 00"},
        {std::make_unique<CKSMonitorGuildOnlineInfoFunc>(1, 0x102), "01 00 00 00 02 00 00 00 00"},
        {std::make_unique<CKSMonitorGuildOnlineInfoFunc>(1, 2, 3), "01 00 00 00 02 03 00 00 00"},
        {std::make_unique<CKSMonitorGuildOnlineInfoExFunc>(0x0000000200000007, 1),
         "07 00 00 00 02 00 00 00 01 " + Z(12)},
        {std::make_unique<CKSMonitorGuildOnlineInfoExFunc>(1, 2, 3),
         "01 " + Z(7) + " 02 03 00 00 00 " + Z(8)},
        {std::make_unique<CKSMonitorGuildOnlineInfoExFunc>(1, 2, 3, 4, 5),
         "01 " + Z(7) + " 02 03 00 00 00 04 00 00 00 05 00 00 00"},
        {std::make_unique<CKSDownloadGuildMarkFileFunc>(1, 0x0000000300000002, "g"),
         "01 00 00 00 02 00 00 00 03 00 00 00 04 67 00"},
    };
    // Streaming the class name makes a failing row identify itself.
    for (Case& c : cases)
        EXPECT_EQ(SideHex(*c.f, 1), c.request) << c.f->GetClassName();

    const std::string t2000(2000, 'n');
    // The 2000-character name list must come back cut to 1023 characters. The null text becomes an
    // empty string. The first two numbers land in fields 2 and 3, while field 1 and the character
    // code stay zero.
    const CKSSendNoteMsgFunc plain(1, 2, t2000.c_str(), "body", nullptr, "x", 0x109);
    EXPECT_EQ(plain.m_nValue, 0x109u);
    EXPECT_EQ(plain.m_note.m_nField1, 0u);
    EXPECT_EQ(plain.m_note.m_nField2, 1u);
    EXPECT_EQ(plain.m_note.m_nField3, 2u);
    EXPECT_EQ(plain.m_note.m_nCharacterCode, 0u);
    EXPECT_EQ(std::strlen(plain.m_note.m_szNameList), 1023u);
    EXPECT_STREQ(plain.m_note.m_szField11, "body");
    EXPECT_STREQ(plain.m_note.m_szField12, "");
    EXPECT_STREQ(plain.m_note.m_szField13, "x");
    // The nine-argument form also takes a character code and value, here 3 and 4.
    CKSSendNoteMsgFunc withCharacter(1, 2, 3, 4, "a;b", nullptr, "s", nullptr, 5);
    EXPECT_EQ(withCharacter.m_note.m_nCharacterCode, 3u);
    EXPECT_EQ(withCharacter.m_note.m_nCharacterValue, 4u);
    const std::string request = SideHex(withCharacter, 1);
    // The value byte 5 comes before the note record. Its length 0x16c = 364 is the default 356
    // plus 6 bytes for "a;b" and 2 for "s" over their single-00 empty forms.
    const std::string head = "05 01 01 69 6e 6c 01 00 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 "
                             "04 00 00 00 00 " +
                             Z(7) + " 0c 61 00 3b 00 62 00 00 00 00 04 73 00 00 01 02 69 61";
    // Only the prefix up to the nested record's header is compared.
    EXPECT_EQ(request.substr(0, head.size()), head);

    CKSNoteInfo note;
    note.m_nCharacterCode = 7;
    note.m_nField6 = 9;
    std::strcpy(note.m_szNameList, "p;q");
    // Field 5 comes out 0 and field 6 comes out 1 whatever the flat note held, here 9. The "p;q"
    // list splits into two characters.
    const CKSSendNoteInfoFunc info(note, 3);
    EXPECT_EQ(info.m_nValue, 3u);
    EXPECT_EQ(info.m_note.m_nField5, 0u);
    EXPECT_EQ(info.m_note.m_nField6, 1u);
    EXPECT_EQ(info.m_note.m_characterList.size(), 2u);

    CKSCustomNotifyData data;
    data.m_nField7 = 7;
    data.m_date.wMilliseconds = 8;
    // The notification constructor keeps every data field, including the date's milliseconds.
    const CKSCustomNotifyFunc notify(data);
    EXPECT_EQ(notify.m_data.m_nField7, 7u);
    EXPECT_EQ(notify.m_data.m_date.wMilliseconds, 8);
}

// Ten values between the key and the byte, whether given or not.
TEST(KitNoteFuncs, GuildChatMessage) {
    const uint64_t values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0000000B0000000A};
    CKSChatMessage message;
    message.m_nField1 = 3;
    std::strcpy(message.m_szName, "n");
    // The key 0x0000000200000001 is written low dword first, and the tenth value likewise as 0a
    // then 0b. The chat record's length 0x1f = 31 is the default 29 plus 2 bytes for the name "n".
    CKSSendGuildChatMessageFunc f(0x0000000200000001, 0x0c, values, message);
    std::string tenValues;
    for (int i = 1; i <= 9; ++i)
        tenValues += "0" + std::to_string(i) + " 00 00 00 00 00 00 00 ";
    tenValues += "0a 00 00 00 0b 00 00 00";
    EXPECT_EQ(SideHex(f, 1), "01 00 00 00 02 00 00 00 " + tenValues + " 0c 01 01 6d 63 1f 00 00 00 03 " +
                                 Z(7) + " 01 01 69 61 05 00 00 00 " + Z(5) + " 04 6e 00 " + Z(7));

    // With no values, key 5 is written as 05 and 87 zero bytes. That makes the same 88 bytes as
    // the default, 8 for the key and 80 for the ten values.
    CKSSendGuildChatMessageFunc withoutValues(5, 1, nullptr, CKSChatMessage());
    EXPECT_EQ(SideHex(withoutValues, 1), "05 " + Z(87) + " 01 " + kDefaultChatMessage);
}

TEST(KitNoteFuncs, NoteBoxReplies) {
    // No notes: the list is emptied and the byte after it still read.
    CKSGetNoteBoxFunc empty;
    // Pre-filling the list shows that reading a reply replaces its entries rather than appending.
    empty.m_noteList.resize(2);
    // The body holds a result dword 1, a note count of 0 and the trailing byte 7.
    ASSERT_TRUE(ReadRecord(empty, Record(KS_TAG_FUNC, FromHex("01 00 00 00 00 00 00 00 07"))));
    EXPECT_TRUE(empty.m_noteList.empty());
    EXPECT_EQ(empty.m_nField5, 7u);

    CKSGetNoteBox2Func box;
    // A result dword 1, a count of 2, two character-form notes whose first bytes are 5 and 6, and
    // a trailing byte 3.
    const Bytes reply = FromHex(("01 00 00 00 02 00 00 00 01 01 32 6e 2e 00 00 00 05 " + Z(23) + " " +
                                 kDefaultCharacter + " " + Z(4) + " 01 01 32 6e 2e 00 00 00 06 " + Z(23) +
                                 " " + kDefaultCharacter + " " + Z(4) + " 03")
                                    .c_str());
    ASSERT_TRUE(ReadRecord(box, Record(KS_TAG_FUNC, reply)));
    EXPECT_EQ(box.m_nResult, 1u);
    ASSERT_EQ(box.m_noteList.size(), 2u);
    EXPECT_EQ(box.m_noteList[0].m_nField1, 5u);
    EXPECT_EQ(box.m_noteList[1].m_nField1, 6u);
    EXPECT_EQ(box.m_nField5, 3u);
}

// The reply's text is there only in mode 2, whatever the reply value.
TEST(KitNoteFuncs, RestrictedWordsReplyByMode) {
    struct Case {
        uint32_t mode;
        const char* reply;
        bool textRead;
    } cases[] = {
        {1, "01 00 00 00 05 00 00 00", false},
        {2, "01 00 00 00 05 00 00 00 08 6f 00 6b 00", true},
        {3, "01 00 00 00 00 00 00 00", false},
    };
    for (const Case& c : cases) {
        CKSRestrictedWordsFunc f(c.mode, 0, "in");
        // The reply is decoded by hand here so the stream position can be checked against the
        // record's bounds.
        AttachedStream a(Record(KS_TAG_FUNC, FromHex(c.reply)));
        {
            CKSSerializableDecoder decoder(&a.stream, f);
            ASSERT_TRUE(decoder.m_bOk);
            EXPECT_TRUE(f.DeserializeFields(decoder, a.stream)) << c.mode;
            // The fields must consume exactly the record's body: with text in mode 2 and without
            // it in modes 1 and 3.
            EXPECT_EQ(a.stream.m_nPosition, decoder.m_nStart + decoder.m_nLength) << c.mode;
        }
        // Outside mode 2 the request's own text "in" is left untouched.
        EXPECT_STREQ(f.m_text.GetString(), c.textRead ? "ok" : "in") << c.mode;
        // Dropping the first 12 hex characters skips the reply's first dword. The reply side
        // writes back the rest: the reply value and, in mode 2 only, the text.
        EXPECT_EQ(SideHex(f, 0), Hex(FromHex(c.reply)).substr(12)) << c.mode;
    }

    // A filter request built without a text gets its buffer from the reply.
    CKSRestrictedWordsFunc unallocated(2, 0, nullptr);
    // A null text leaves the request with no buffer at all, not an empty one.
    EXPECT_FALSE(unallocated.m_text.HasBuffer());
    ASSERT_TRUE(ReadRecord(unallocated, Record(KS_TAG_FUNC, FromHex("01 00 00 00 01 00 00 00 04 7a 00"))));
    EXPECT_STREQ(unallocated.m_text.GetString(), "z");
    EXPECT_EQ(unallocated.m_nReply, 1u);
}

TEST(KitNoteFuncs, GuildListReply) {
    CKSGetMyGuildListExFunc refused;
    // An event-tagged record is refused, and the guild list is left empty.
    EXPECT_FALSE(ReadRecord(refused, Record(KS_TAG_EVENT, Dword(1))));
    EXPECT_TRUE(refused.m_guilds.m_guildList.empty());

    const Bytes guild =
        FromHex(("01 01 65 67 19 00 00 00 07 00 00 00 02 00 00 00 00 00 09 00 00 00 " + Z(11)).c_str());
    CKSGetMyGuildListExFunc list;
    ASSERT_TRUE(
        ReadRecord(list, Record(KS_TAG_FUNC, Concat({Dword(1), Record(0x656C, Concat({Dword(1), guild}))}))));
    ASSERT_EQ(list.m_guilds.m_guildList.size(), 1u);
    EXPECT_EQ(list.m_guilds.m_guildList[0].m_nGuildKey, 0x0000000200000007u);
    EXPECT_EQ(list.m_guilds.m_guildList[0].m_nField4, 9u);
}

} // namespace
