// The note and message records: wire forms with the note date and the
// bytes kept in wider members, the date words that never travel, the
// bounded texts and the conversions between the two note forms.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSChatRoomRecords.h"
#include "Upgrader/kit/model/KSNoteRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace kittest;

// Checks the byte layouts of the two note forms, the long note, message, report and notification
// records, and what each of them keeps or loses on a round trip through Written and ReadRecord. It
// also checks the conversions between the flat form, with its ;-joined name list, and the
// character form, with its character list. FilledNote gives each test the same populated flat
// note. The dates use the SYSTEMTIME word order: year, month, day of week, day, hour, minute,
// second, milliseconds. Z gives n zero bytes as hex.
std::string Z(size_t n) {
    return Hex(Zeros(n));
}

// The nested record's length 0x13a = 314 matches its zero body.
const std::string kDefaultAvatar = "01 02 69 61 3a 01 00 00 " + Z(314);

CKSNoteInfo FilledNote() {
    CKSNoteInfo note;
    note.m_nField1 = 1;
    note.m_nField2 = 2;
    note.m_nField3 = 3;
    note.m_nCharacterCode = 4;
    note.m_nCharacterValue = 5;
    // 300 does not fit the single byte the wire gives this field. It travels as 300 mod 256 = 44.
    note.m_nField6 = 300;
    // Day of week 5 and milliseconds 999 are set so the tests can show that the wire drops them.
    note.m_time = {2026, 12, 5, 11, 16, 7, 38, 999};
    std::strcpy(note.m_szNameList, "a;b");
    std::strcpy(note.m_szCharacterName, "c");
    std::strcpy(note.m_szCharacterSecondName, "d");
    std::strcpy(note.m_szField11, "e");
    std::strcpy(note.m_szField13, "f");
    return note;
}

TEST(KitNoteRecords, NoteWireForm) {
    EXPECT_EQ(Hex(Written(CKSNoteInfo())), "01 01 69 6e 64 01 00 00 " + Z(34) + " " + kDefaultAvatar);

    const CKSNoteInfo note = FilledNote();
    const Bytes written = Written(note);
    // The length 0x172 = 370 is the default 356 plus 6 bytes for "a;b" and 2 each for "c", "d",
    // "e" and "f". The date is written as 2026 (ea 07), 12, 11, 16, 7 and 38, with no day of week
    // or milliseconds. Field 12 stays a single 00 between "e" and "f".
    EXPECT_EQ(Hex(written), "01 01 69 6e 72 01 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 "
                            "05 00 00 00 2c ea 07 0c 0b 10 07 26 0c 61 00 3b 00 62 00 04 63 00 04 64 00 "
                            "04 65 00 00 04 66 00 " +
                                kDefaultAvatar);

    // The byte comes back zero-extended; the day of week and the
    // milliseconds are not sent, so a reader keeps its own.
    CKSNoteInfo back;
    back.m_time.wDayOfWeek = 3;
    back.m_time.wMilliseconds = 500;
    ASSERT_TRUE(ReadRecord(back, written));
    // 44 is the low byte of the 300 that was written.
    EXPECT_EQ(back.m_nField6, 44u);
    EXPECT_EQ(back.m_time.wYear, 2026);
    EXPECT_EQ(back.m_time.wSecond, 38);
    EXPECT_EQ(back.m_time.wDayOfWeek, 3);
    EXPECT_EQ(back.m_time.wMilliseconds, 500);
    EXPECT_STREQ(back.m_szNameList, "a;b");
    CKSNoteInfo fresh;
    ASSERT_TRUE(ReadRecord(fresh, written));
    // A default-constructed reader starts with those two words at zero.
    EXPECT_EQ(fresh.m_time.wDayOfWeek, 0);
    EXPECT_EQ(fresh.m_time.wMilliseconds, 0);

    // Assignment copies what the wire leaves out too.
    CKSNoteInfo assigned;
    assigned = note;
    EXPECT_EQ(assigned.m_time.wDayOfWeek, 5);
    EXPECT_EQ(assigned.m_time.wMilliseconds, 999);
    EXPECT_EQ(assigned.m_nField6, 300u);
}

TEST(KitNoteRecords, CharacterFormWireForm) {
    const std::string defaultCharacter = "01 01 72 63 0a 00 00 00 " + Z(10);
    // The outer length 0x2e = 46 is 24 zero bytes, the 18-byte character record and a 4-byte zero
    // list count.
    EXPECT_EQ(Hex(Written(CKSNoteInfo2())),
              "01 01 32 6e 2e 00 00 00 " + Z(24) + " " + defaultCharacter + " " + Z(4));

    CKSNoteInfo2 note;
    note.m_nField1 = 1;
    note.m_time = {2026, 12, 5, 11, 16, 7, 38, 999};
    // 0x105 goes out as its low byte 05 and comes back as 5.
    note.m_nField5 = 0x105;
    note.m_nField6 = 6;
    std::strcpy(note.m_szField8, "h");
    note.m_character = CKSCharacter(7, "n", nullptr, 9);
    note.m_characterList.assign(2, CKSCharacter(8, "m", nullptr, 0));
    const std::string listed = "01 01 72 63 0c 00 00 00 00 08 00 00 00 00 00 00 00 04 6d 00";
    const Bytes written = Written(note);
    // Length 0x5a = 90: 12 bytes of numbers, 7 of date, 05 06 00, "h", an empty 00, the 20-byte
    // character record, the count 2 and two 20-byte listed records.
    EXPECT_EQ(Hex(written),
              "01 01 32 6e 5a 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 ea 07 0c 0b 10 07 26 "
              "05 06 00 04 68 00 00 01 01 72 63 0c 00 00 00 00 07 00 00 00 09 00 00 00 04 6e 00 "
              "02 00 00 00 " +
                  listed + " " + listed);

    CKSNoteInfo2 back;
    // The five pre-sized entries must be replaced by the two read from the record.
    back.m_characterList.resize(5);
    ASSERT_TRUE(ReadRecord(back, written));
    EXPECT_EQ(back.m_nField5, 5u);
    ASSERT_EQ(back.m_characterList.size(), 2u);
    EXPECT_STREQ(back.m_characterList[1].m_szName, "m");
    EXPECT_EQ(back.m_character.m_nField3, 9u);
}

TEST(KitNoteRecords, MessageReportAndNotification) {
    CKSNoteInfoEx longNote;
    longNote.m_nValue = 0x0102;
    std::strcpy(longNote.m_szText, "t");
    // Length 7 is the dword 0x0102 written little-endian plus 04 74 00 for "t".
    EXPECT_EQ(Hex(Written(longNote)), "01 01 65 6e 07 00 00 00 02 01 00 00 04 74 00");

    const std::string t5000(5000, 'q');
    const CKSMessageData message(9, t5000.c_str());
    // The message text is cut to 4095 characters.
    EXPECT_EQ(std::string(message.m_szText), t5000.substr(0, 4095));
    EXPECT_STREQ(CKSMessageData(1, nullptr).m_szText, "");
    EXPECT_EQ(Hex(Written(CKSMessageData(3, "m"))), "01 01 64 6d 07 00 00 00 03 00 00 00 04 6d 00");

    CKSReportInfo report;
    report.m_nField1 = 0x101;
    report.m_nField2 = 2;
    report.m_nField3 = 3;
    report.m_nField4 = 4;
    std::strcpy(report.m_szField5, "a");
    std::strcpy(report.m_szField7, "b");
    report.m_nField8 = 8;
    std::strcpy(report.m_szField9, "c");
    // Length 0x18 = 24: fields 1 and 2 as single bytes, dwords 3 and 4, "a", an empty 00, "b",
    // dword 8 and "c".
    EXPECT_EQ(Hex(Written(report)),
              "01 01 69 72 18 00 00 00 01 02 03 00 00 00 04 00 00 00 04 61 00 00 04 62 00 "
              "08 00 00 00 04 63 00");

    // A report passes the tag test of a room information, which reads its
    // bytes in its own layout.
    CKSChatRoomInfo room;
    EXPECT_TRUE(ReadRecord(room, Written(report)));
    // The room reads the report's bytes 01 02 03 00 as one dword 0x00030201. It reads the next 00
    // 00 04 00 as 0x00040000.
    EXPECT_EQ(room.m_nField1, 0x00030201u);
    EXPECT_EQ(room.m_nField2, 0x00040000u);

    // The year goes as a u32 and comes back into its 16-bit word.
    CKSCustomNotifyData data;
    data.m_nField1 = 1;
    data.m_nField2 = 0x0000000300000002;
    data.m_nField5 = 5;
    std::strcpy(data.m_szField10, "x");
    data.m_date = {2026, 12, 5, 11, 16, 7, 38, 999};
    data.m_nField12 = 12;
    const std::string body = "01 00 00 00 02 00 00 00 03 00 00 00 " + Z(8) + " 05 00 00 00 00 00 00 00 " +
                             Z(8) + " 00 00 04 78 00 ";
    // Length 0x33 = 51 is the 41-byte body plus the year as u32, month, day and the dword 12.
    // Hour, minute, second and milliseconds are not written.
    EXPECT_EQ(Hex(Written(data)), "01 01 6e 63 33 00 00 00 " + body + "ea 07 00 00 0c 0b 0c 00 00 00");
    CKSCustomNotifyData back;
    back.m_date.wHour = 4;
    // The year dword 0x00010007 keeps only its low 16 bits, 7. The hour preset to 4 survives
    // because it is not on the wire.
    ASSERT_TRUE(ReadRecord(back, Record(0x636E, FromHex((body + "07 00 01 00 02 03 0c 00 00 00").c_str()))));
    EXPECT_EQ(back.m_date.wYear, 7);
    EXPECT_EQ(back.m_date.wMonth, 2);
    EXPECT_EQ(back.m_date.wDay, 3);
    EXPECT_EQ(back.m_date.wHour, 4);
    EXPECT_EQ(back.m_nField12, 12u);
    EXPECT_STREQ(back.m_szField10, "x");
}

TEST(KitNoteRecords, CharacterFormFromTheFlatForm) {
    CKSNoteInfo note = FilledNote();
    std::strcpy(note.m_szNameList, "x;;yy;z");
    note.m_nCharacterCode = 7;
    // Each non-empty name of "x;;yy;z" becomes a list character carrying the character code 7, and
    // the empty name is skipped. The main character takes "c" as its first text, "d" as its name,
    // 7 as its value and the character value 5 as field 3. Fields 11 and 13 become fields 7 and 9,
    // and fields 5 and 6 start at zero.
    const CKSNoteInfo2 converted(note);
    EXPECT_EQ(converted.m_nField3, 3u);
    EXPECT_EQ(converted.m_time.wMilliseconds, 999);
    EXPECT_EQ(converted.m_nField5, 0u);
    EXPECT_EQ(converted.m_nField6, 0u);
    EXPECT_STREQ(converted.m_szField7, "e");
    EXPECT_STREQ(converted.m_szField9, "f");
    EXPECT_STREQ(converted.m_character.m_szField1, "c");
    EXPECT_EQ(converted.m_character.m_nValue, 7u);
    EXPECT_EQ(converted.m_character.m_nField3, 5u);
    EXPECT_STREQ(converted.m_character.m_szName, "d");
    ASSERT_EQ(converted.m_characterList.size(), 3u);
    const char* const names[] = {"x", "yy", "z"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(converted.m_characterList[i].m_szName, names[i]);
        EXPECT_EQ(converted.m_characterList[i].m_nValue, 7u);
        EXPECT_EQ(converted.m_characterList[i].m_nField3, 0u);
        EXPECT_STREQ(converted.m_characterList[i].m_szField1, "");
    }

    // Assigned into an existing object: its old list and bytes go.
    CKSNoteInfo2 target;
    target.m_nField5 = 5;
    target.m_characterList.resize(4);
    note.m_szNameList[0] = '\0';
    target = note;
    EXPECT_TRUE(target.m_characterList.empty());
    EXPECT_EQ(target.m_nField5, 0u);
    // Assignment must leave the record header words intact; 0x6E320101 is the 01 01 32 6e header
    // read little-endian.
    EXPECT_EQ(target.HeaderWord(), 0x6E320101u);
    EXPECT_EQ(target.m_character.HeaderWord(), 0x63720101u);
}

TEST(KitNoteRecords, FlatFormFromTheCharacterForm) {
    CKSNoteInfo2 source;
    source.m_nField1 = 1;
    source.m_nField3 = 3;
    source.m_nField5 = 5;
    source.m_nField6 = 6;
    source.m_time = {2026, 12, 5, 11, 16, 7, 38, 999};
    std::strcpy(source.m_szField7, "seven");
    std::strcpy(source.m_szField9, "nine");
    source.m_character = CKSCharacter(7, 8, "second", "first");
    // The main character's value 7 and field 3 value 8 become the character code and value. Its
    // field 5 of 5 becomes field 6, and its first text and name become the two character names.
    // With no list characters, the name list is empty.
    const CKSNoteInfo alone(source);
    EXPECT_STREQ(alone.m_szNameList, "");
    EXPECT_EQ(alone.m_nField1, 1u);
    EXPECT_EQ(alone.m_nField3, 3u);
    EXPECT_EQ(alone.m_nCharacterCode, 7u);
    EXPECT_EQ(alone.m_nCharacterValue, 8u);
    EXPECT_EQ(alone.m_nField6, 5u);
    EXPECT_EQ(alone.m_time.wMilliseconds, 999);
    EXPECT_STREQ(alone.m_szCharacterName, "first");
    EXPECT_STREQ(alone.m_szCharacterSecondName, "second");
    EXPECT_STREQ(alone.m_szField11, "seven");
    EXPECT_STREQ(alone.m_szField13, "nine");

    source.m_characterList = {CKSCharacter(1, "ab", "x", 0), CKSCharacter(2, "cd", "y", 0)};
    // Only the list characters' names are joined, "ab;cd", not their other texts "x" and "y".
    EXPECT_STREQ(CKSNoteInfo(source).m_szNameList, "ab;cd");

    // Joining stops at the first name that no longer fits: 40 names of 24
    // characters and their separators take 999 bytes, the next separator
    // still fits, the next name does not.
    source.m_characterList.assign(42, CKSCharacter(1, std::string(24, 'n').c_str(), nullptr, 0));
    const CKSNoteInfo bounded(source);
    const std::string joined(bounded.m_szNameList);
    // 40 × 24 characters plus 39 separators is 999 bytes, and the 40th separator makes 1000.
    EXPECT_EQ(joined.size(), 1000u);
    EXPECT_EQ(joined.back(), ';');

    // Back to the character form: only the second names came through.
    source.m_characterList.resize(2);
    const CKSNoteInfo2 again{CKSNoteInfo(source)};
    ASSERT_EQ(again.m_characterList.size(), 2u);
    // Each list character takes the main character's value 7 as the character code on the way
    // back.
    EXPECT_EQ(again.m_characterList[0].m_nValue, 7u);
    EXPECT_EQ(again.m_nField5, 0u);
}

TEST(KitNoteRecords, FirstCharacter) {
    CKSNoteInfo2 note;
    // The second call replaces the first entry instead of adding one. All four values of the new
    // character land in that single entry.
    note.SetFirstCharacter(CKSCharacter(1, "a", nullptr, 0));
    note.SetFirstCharacter(CKSCharacter(2, "b", "f", 3));
    ASSERT_EQ(note.m_characterList.size(), 1u);
    EXPECT_EQ(note.m_characterList[0].m_nValue, 2u);
    EXPECT_EQ(note.m_characterList[0].m_nField3, 3u);
    EXPECT_STREQ(note.m_characterList[0].m_szName, "b");
    EXPECT_STREQ(note.m_characterList[0].m_szField1, "f");
}

} // namespace
