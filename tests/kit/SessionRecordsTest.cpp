// The session and file records and the session-opening requests: wire
// forms, codes, names, defaults and the blocks their constructors build.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSSessionOpenFuncs.h"
#include "Upgrader/kit/model/KSSessionRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;

std::string Z(size_t n) {
    return Hex(Zeros(n));
}

// The serialized default of the record that closes every member record. The length field 0x13A
// (314) matches its 314 zero bytes.
const std::string kDefaultAvatar = "01 02 69 61 3a 01 00 00 " + Z(314);

// Each record's default form is an eight-byte header and then a body whose byte count sits in the
// header. For CKSSessionInfo that is 0x35 = 53 = 9*4 + 1 + 2*8.
TEST(KitSessionRecords, DefaultWireForms) {
    struct Case {
        std::unique_ptr<CKSSerializable> r;
        std::string record;
    } cases[] = {
        // Nine u32, a byte and two u64.
        {std::make_unique<CKSSessionInfo>(), "01 01 69 73 35 00 00 00 " + Z(53)},
        {std::make_unique<CKSSessionMemberInfo>(),
         "01 01 6d 73 59 01 00 00 " + Z(8) + " 00 00 " + Z(8) + " 00 00 00 00 00 " + kDefaultAvatar},
        {std::make_unique<CKSSessionMemberList>(), "01 01 6c 6d 04 00 00 00 00 00 00 00"},
        {std::make_unique<CKSRequestSessionData>(), "01 01 73 72 0a 00 00 00 " + Z(10)},
        {std::make_unique<CKSFileEvent>(), "01 01 65 66 12 00 00 00 " + Z(18)},
        {std::make_unique<CKSFilePath>(), "01 01 70 66 01 00 00 00 00"},
    };
    // Written serializes the whole record, header included, unlike BodyHex.
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Written(*c.r)), c.record);
}

// Fields travel in declaration order. Narrow fields drop their high bytes, and 64-bit fields go
// low word first.
TEST(KitSessionRecords, FilledRecordsTravelInFieldOrder) {
    CKSSessionInfo info;
    info.m_nType = 1;
    info.m_nField4 = 0x1FF; // a byte on the wire
    // On the wire this becomes 02 00 00 00 and then 03 00 00 00.
    info.m_nField7 = 0x0000000300000002;
    info.m_nField12 = 0x0c;
    // The parts add up to the 53-byte body: 4 + 8 + 1 + 8 + 8 + 20 + 4.
    const std::string infoBody =
        "01 00 00 00 " + Z(8) + " ff " + Z(8) + " 02 00 00 00 03 00 00 00 " + Z(20) + " 0c 00 00 00";
    EXPECT_EQ(BodyHex(info), infoBody);
    CKSSessionInfo infoBack;
    // Only the low byte of 0x1FF travelled, so the read gives back 0xFF while the 64-bit field
    // comes back whole.
    ASSERT_TRUE(ReadRecord(infoBack, Written(info)));
    EXPECT_EQ(infoBack.m_nField4, 0xFFu);
    EXPECT_EQ(infoBack.m_nField7, 0x0000000300000002u);

    CKSFileEvent event;
    event.m_nField1 = 1;
    // A string is written as a prefix byte, its characters and a zero byte, not as a fixed-size
    // buffer. "f" therefore gives 04 66 00.
    std::strcpy(event.m_szField2, "f");
    event.m_nField5 = 5;
    event.m_nField6 = 6;
    // m_nField6 takes a single byte at the end of the body.
    EXPECT_EQ(BodyHex(event), "01 00 00 00 04 66 00 " + Z(8) + " 05 00 00 00 06");

    CKSRequestSessionData data;
    data.m_nField2 = 2;
    std::strcpy(data.m_szField4, "d");
    // An empty string costs one byte, which makes the default body 4 + 4 + 1 + 1 = 10 bytes. With
    // "d" it takes three bytes, for 12 in all.
    EXPECT_EQ(BodyHex(data), "00 00 00 00 02 00 00 00 00 04 64 00");
}

TEST(KitSessionRecords, MemberKeepsItsKeyAndCopiesWhole) {
    CKSSessionMemberInfo member;
    // The key has its top bit set, and it is written low word first: 01 00 00 00 and then 02 00 00
    // 80.
    member.m_nUserKey = 0x8000000200000001;
    std::strcpy(member.m_szField2, "a");
    std::strcpy(member.m_szField3, "b");
    member.m_nField4 = 4;
    std::strcpy(member.m_szField6, "c");
    member.m_nField7 = 7;
    EXPECT_EQ(BodyHex(member), "01 00 00 00 02 00 00 80 04 61 00 04 62 00 04 00 00 00 " + Z(4) +
                                   " 04 63 00 07 00 00 00 " + kDefaultAvatar);

    CKSSessionMemberInfo back;
    ASSERT_TRUE(ReadRecord(back, Written(member)));
    EXPECT_EQ(back.m_nUserKey, 0x8000000200000001u);
    EXPECT_STREQ(back.m_szField6, "c");

    CKSSessionMemberInfo assigned;
    // Copy assignment and move construction must both reproduce the exact bytes of the original.
    assigned = member;
    EXPECT_EQ(Written(assigned), Written(member));
    const CKSSessionMemberInfo moved(std::move(assigned));
    EXPECT_EQ(Written(moved), Written(member));
    EXPECT_EQ(Written(assigned), Written(member)); // the source is left as it was

    // A member list reads every member and drops what it held.
    CKSSessionMemberList list;
    // Two identical members are written with a count in front of them.
    list.m_members.assign(2, member);
    CKSSessionMemberList listBack;
    // The read list starts with five entries, so ending with two shows the read replaced them.
    listBack.m_members.resize(5);
    ASSERT_TRUE(ReadRecord(listBack, Written(list)));
    ASSERT_EQ(listBack.m_members.size(), 2u);
    EXPECT_EQ(listBack.m_members[1].m_nUserKey, 0x8000000200000001u);
}

// The requests that open a session share CheckFuncDefaults with the session requests. Most replies
// default to two zero u32 fields, and the multi-chat requests default to one.
TEST(KitSessionOpenFuncs, CodesNamesAndDefaults) {
    const std::string replies = Z(8);
    FuncDefaults cases[] = {
        {std::make_unique<CKSRequestChatSessionFunc>(), 0xA001, "CKSRequestChatSessionFunc", Z(20), replies},
        {std::make_unique<CKSRequestChatSessionExFunc>(), 0xA00B, "CKSRequestChatSessionExFunc", Z(28),
         replies},
        {std::make_unique<CKSRequestWBSessionFunc>(), 0xA004, "CKSRequestWBSessionFunc", Z(24), replies},
        {std::make_unique<CKSRequestWBSessionExFunc>(), 0xA00E, "CKSRequestWBSessionExFunc", Z(32), replies},
        {std::make_unique<CKSRequestMultiChatSessionFunc>(), 0xA002, "CKSRequestMultiChatSessionFunc", Z(16),
         Z(4)},
        {std::make_unique<CKSRequestMultiChatSessionExFunc>(), 0xA00C, "CKSRequestMultiChatSessionExFunc",
         Z(16), Z(4)},
        {std::make_unique<CKSRequestFileUploadSessionFunc>(), 0xA003, "CKSRequestFileUploadSessionFunc",
         Z(24), replies},
        {std::make_unique<CKSRequestFileUploadSessionExFunc>(), 0xA00D, "CKSRequestFileUploadSessionExFunc",
         Z(32), replies},
        {std::make_unique<CKSReplySessionRequestFunc>(), 0xA005, "CKSReplySessionRequestFunc", Z(13), ""},
        // Its second field is 2.
        {std::make_unique<CKSRequestSessionToOtherFunc>(), 0xA008, "CKSRequestSessionToOtherFunc",
         "00 00 00 00 02 00 00 00 " + Z(12) + " 00 " + Z(12), replies},
    };
    CheckFuncDefaults(cases);
}

TEST(KitSessionOpenFuncs, ChatSessionOnBothSides) {
    // Unlike the session requests, these constructors leave m_nParam at 0 and put every argument
    // into the request block.
    CKSRequestChatSessionFunc chat(0x0000000200000001, 1, 2, 0);
    EXPECT_EQ(chat.m_nParam, 0u);
    chat.m_bRequest = 1;
    // The body is the zero param, the id low word first (01, then 02), then 1, 2 and the final 0.
    EXPECT_EQ(BodyHex(chat), "00 00 00 00 01 00 00 00 02 00 00 00 01 00 00 00 02 00 00 00 00 00 00 00");
    chat.m_bRequest = 0;
    chat.m_nResult = 3;
    // On the reply side the result 3 leads, followed by the two reply fields, still 0.
    EXPECT_EQ(BodyHex(chat), "03 00 00 00 00 00 00 00 00 00 00 00");

    // The reply fields are read back on the reply side.
    CKSRequestChatSessionFunc reply;
    // A result of 1 and then the two reply fields, 5 and 6.
    ASSERT_TRUE(ReadRecord(reply, Record(KS_TAG_FUNC, FromHex("01 00 00 00 05 00 00 00 06 00 00 00"))));
    EXPECT_EQ(reply.m_nResult, 1u);
    EXPECT_EQ(reply.m_nReply1, 5u);
    EXPECT_EQ(reply.m_nReply2, 6u);
}

TEST(KitSessionOpenFuncs, ConstructorsFillTheRequestBlock) {
    // Both ids are written low word first, as idHex shows for the first.
    const uint64_t id = 0x0000000200000001, second = 0x0000000600000005;
    const std::string idHex = "01 00 00 00 02 00 00 00";
    const std::vector<CKSMultiChatTarget> targets = {{id, 3, 4}, {second, 7, 8}};
    const std::vector<CKSMultiChatTargetEx> targetsEx = {{id, 3, 4, 5, 6}};
    CKSFilePath path;
    std::strcpy(path.m_szPath, "p");
    const std::string pathRecord = "01 01 70 66 03 00 00 00 04 70 00";
    const std::string t40(40, 't');
    struct Case {
        std::unique_ptr<CKSFunc> f;
        std::string request;
    } cases[] = {
        {std::make_unique<CKSRequestChatSessionExFunc>(id, 3, 4, id, 9),
         idHex + " 03 00 00 00 04 00 00 00 " + idHex + " 09 00 00 00"},
        {std::make_unique<CKSRequestWBSessionFunc>(id, 3, 4, 5, 6),
         idHex + " 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00"},
        {std::make_unique<CKSRequestWBSessionExFunc>(id, 3, 4, second, 7, 8),
         idHex + " 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 08 00 00 00"},
        // The last argument travels before the plain targets.
        {std::make_unique<CKSRequestMultiChatSessionFunc>(1, 2, targets, 9),
         "01 00 00 00 02 00 00 00 09 00 00 00 02 00 00 00 " + idHex + " 03 00 00 00 04 00 00 00 " +
             "05 00 00 00 06 00 00 00 07 00 00 00 08 00 00 00"},
        {std::make_unique<CKSRequestMultiChatSessionExFunc>(1, 2, targetsEx, 9),
         "01 00 00 00 02 00 00 00 09 00 00 00 01 00 00 00 " + idHex +
             " 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00"},
        {std::make_unique<CKSRequestFileUploadSessionFunc>(CKSFileUploadSessionParam{id, 3, 4, 0, {path}}),
         idHex + " 03 00 00 00 04 00 00 00 00 00 00 00 01 00 00 00 " + pathRecord},
        {std::make_unique<CKSRequestFileUploadSessionExFunc>(
             CKSFileUploadSessionExParam{id, 3, 4, second, 0, {path, path}}),
         idHex + " 03 00 00 00 04 00 00 00 05 00 00 00 06 00 00 00 00 00 00 00 02 00 00 00 " + pathRecord +
             " " + pathRecord},
        // The answer is a byte; the field before it is always 0.
        {std::make_unique<CKSReplySessionRequestFunc>(id, 0x105), idHex + " 00 00 00 00 05"},
        // Value form and list form; the text cut to 31 bytes.
        {std::make_unique<CKSRequestSessionToOtherFunc>(1, 1, 3, 4, "x", 0, 7u),
         "01 00 00 00 01 00 00 00 00 00 00 00 03 00 00 00 04 00 00 00 04 78 00 00 00 00 00 " + Z(4) +
             " 07 00 00 00"},
        {std::make_unique<CKSRequestSessionToOtherFunc>(2, 1, 3, 4, t40.c_str(), 5,
                                                        std::vector<CKSFilePath>{path}),
         "02 00 00 00 01 00 00 00 00 00 00 00 03 00 00 00 04 00 00 00 7c " + Repeat("74 00", 31) +
             " 05 00 00 00 01 00 00 00 " + pathRecord + " 00 00 00 00"},
        {std::make_unique<CKSRequestSessionToOtherFunc>(1, 1, 0, 0, nullptr, 0, 0u),
         "01 00 00 00 01 00 00 00 " + Z(12) + " 00 " + Z(12)},
    };
    // Each constructor must leave m_nParam at 0. SideHex(*c.f, 1) gives the request-side body,
    // which is compared with the expected block.
    for (Case& c : cases) {
        EXPECT_EQ(c.f->m_nParam, 0u) << c.f->GetClassName();
        EXPECT_EQ(SideHex(*c.f, 1), c.request) << c.f->GetClassName();
    }
}

TEST(KitSessionOpenFuncs, ReadersMirrorTheWriters) {
    // 0x1FE is written as its low byte only, so 0xFE is what is read back.
    CKSReplySessionRequestFunc answer(1, 0x1FE);
    answer.m_bRequest = 1;
    CKSReplySessionRequestFunc answerBack;
    // The reader also needs m_bRequest set, so that it parses the request layout the writer used.
    answerBack.m_bRequest = 1;
    ASSERT_TRUE(ReadRecord(answerBack, Written(answer)));
    EXPECT_EQ(answerBack.m_nAnswer, 0xFEu);

    // A target count beyond the bytes there: the list ends with them.
    CKSRequestMultiChatSessionFunc multi;
    multi.m_bRequest = 1;
    // The four pre-filled targets show the read replaces the list rather than appending to it.
    multi.m_targets.resize(4);
    // The layout is four u32 values (the third is 3), a count of 0x7FFFFFFF, and then 16 bytes
    // that hold exactly one target: id 5, then 6 and 7.
    ASSERT_TRUE(
        ReadRecord(multi, Record(KS_TAG_FUNC, FromHex("00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 "
                                                      "ff ff ff 7f 05 00 00 00 00 00 00 00 06 00 00 00 "
                                                      "07 00 00 00"))));
    EXPECT_EQ(multi.m_nValue3, 3u);
    // The read still succeeds, and the list stops at the one target whose bytes are present.
    ASSERT_EQ(multi.m_targets.size(), 1u);
    EXPECT_EQ(multi.m_targets[0].nId, 5u);
    EXPECT_EQ(multi.m_targets[0].nValue3, 7u);
}

} // namespace
