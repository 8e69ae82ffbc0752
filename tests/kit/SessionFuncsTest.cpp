// The general-session and chat-session requests: codes, names, defaults,
// the session key as the request parameter, the byte that travels on both
// sides and the replies with the session's description and members.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSSessionFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;

std::string Z(size_t n) {
    return Hex(Zeros(n));
}

// CheckFuncDefaults checks each row's code and class name and compares the two default bodies
// given for it.
TEST(KitSessionFuncs, CodesNamesAndDefaults) {
    // The serialized default CKSSessionInfo: an eight-byte header and then 53 zero bytes.
    const std::string info = "01 01 69 73 35 00 00 00 " + Z(53);
    FuncDefaults cases[] = {
        {std::make_unique<CKSGSRegisterCallbackFunc>(), 0xC001, "CKSGSRegisterCallbackFunc", Z(8), ""},
        {std::make_unique<CKSGSWantCloseFunc>(), 0xC002, "CKSGSWantCloseFunc", "00", "00"},
        {std::make_unique<CKSGSGetSessionInfoFunc>(), 0xC003, "CKSGSGetSessionInfoFunc", "",
         info + " " + Z(4)},
        {std::make_unique<CKSGSSetServingProcessIDFunc>(), 0xC004, "CKSGSSetServingProcessIDFunc", Z(4), ""},
        {std::make_unique<CKSGSGetMemberListFunc>(), 0xC005, "CKSGSGetMemberListFunc", "", Z(4)},
        {std::make_unique<CKSGSInviteUserFunc>(), 0xC006, "CKSGSInviteUserFunc", Z(16), ""},
        {std::make_unique<CKSGSGetInviteCandidateListFunc>(), 0xC007, "CKSGSGetInviteCandidateListFunc", "",
         Z(4)},
        {std::make_unique<CKSGSInviteUserExFunc>(), 0xC008, "CKSGSInviteUserExFunc", Z(24), ""},
        {std::make_unique<CKSCSSendChatMessageFunc>(), 0xC101, "CKSCSSendChatMessageFunc",
         "01 01 6d 63 1d 00 00 00 " + Z(8) + " 01 01 69 61 05 00 00 00 " + Z(5) + " 00 00 00 00 " + Z(4), ""},
    };
    CheckFuncDefaults(cases);
}

// Every general-session and chat request takes the session key first and stores it in m_nParam. On
// the request side it leads the body.
TEST(KitSessionFuncs, SessionKeyLeadsTheRequest) {
    // In the request bodies this id is written low word first, as 01 and then 02.
    const uint64_t id = 0x0000000200000001;
    CKSChatMessage message;
    message.m_nField1 = 1;
    std::strcpy(message.m_szName, "n");
    struct Case {
        std::unique_ptr<CKSFunc> f;
        std::string body; // the whole request-side body
    } cases[] = {
        {std::make_unique<CKSGSRegisterCallbackFunc>(7, 1, 2), "07 00 00 00 01 00 00 00 02 00 00 00"},
        {std::make_unique<CKSGSWantCloseFunc>(7, 0), "07 00 00 00 00"},
        {std::make_unique<CKSGSGetSessionInfoFunc>(7), "07 00 00 00"},
        {std::make_unique<CKSGSSetServingProcessIDFunc>(7, 0x1234), "07 00 00 00 34 12 00 00"},
        {std::make_unique<CKSGSGetMemberListFunc>(7), "07 00 00 00"},
        {std::make_unique<CKSGSInviteUserFunc>(7, id, 3, 4),
         "07 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"},
        {std::make_unique<CKSGSGetInviteCandidateListFunc>(7), "07 00 00 00"},
        // The last value as its low and then its high word.
        {std::make_unique<CKSGSInviteUserExFunc>(7, id, 3, 4, id),
         "07 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 01 00 00 00 02 00 00 00"},
        // The message is copied into the request.
        {std::make_unique<CKSCSSendChatMessageFunc>(7, message), "07 00 00 00 " + Hex(Written(message))},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.f->m_nParam, 7u) << c.f->GetClassName();
        // m_bRequest picks the request-side layout. The same object writes a different body when
        // it is cleared.
        c.f->m_bRequest = 1;
        EXPECT_EQ(BodyHex(*c.f), c.body) << c.f->GetClassName();
    }
}

// 0x105 keeps only its low byte, 05, on both sides. On the reply side, m_nResult takes the key's
// place.
TEST(KitSessionFuncs, WantCloseByteOnBothSides) {
    CKSGSWantCloseFunc close(7, 0x105);
    close.m_bRequest = 1;
    EXPECT_EQ(BodyHex(close), "07 00 00 00 05");
    close.m_bRequest = 0;
    close.m_nResult = 1;
    EXPECT_EQ(BodyHex(close), "01 00 00 00 05");

    CKSGSWantCloseFunc reply(7, 0);
    // The reply layout is a u32 result and then the byte, so 0xFF lands in m_nValue.
    ASSERT_TRUE(ReadRecord(reply, Record(KS_TAG_FUNC, FromHex("01 00 00 00 ff"))));
    EXPECT_EQ(reply.m_nResult, 1u);
    EXPECT_EQ(reply.m_nValue, 0xFFu);
}

TEST(KitSessionFuncs, RepliesWithDescriptionAndMembers) {
    CKSSessionInfo info;
    info.m_nType = 4;
    info.m_nField12 = 12;
    CKSSessionMemberInfo member;
    member.m_nUserKey = 0x0000000900000008;
    CKSGSGetSessionInfoFunc get(7);
    // The reply is laid out as result 1, the info record, a member count of 2 and then both member
    // records.
    ASSERT_TRUE(ReadRecord(get, Record(KS_TAG_FUNC, Concat({Dword(1), Written(info), Dword(2),
                                                            Written(member), Written(member)}))));
    EXPECT_EQ(get.m_info.m_nType, 4u);
    EXPECT_EQ(get.m_info.m_nField12, 12u);
    ASSERT_EQ(get.m_members.size(), 2u);
    // The second member's 64-bit key survives whole, which shows both halves are read.
    EXPECT_EQ(get.m_members[1].m_nUserKey, 0x0000000900000008u);

    // A count of 0 empties the list.
    CKSGSGetMemberListFunc members(7);
    // The list is filled beforehand so the read can show it replaces the list rather than
    // appending to it.
    members.m_members.resize(3);
    // A result of 1 followed by a member count of 0.
    ASSERT_TRUE(ReadRecord(members, Record(KS_TAG_FUNC, FromHex("01 00 00 00 00 00 00 00"))));
    EXPECT_TRUE(members.m_members.empty());

    CKSFriendInfo candidate;
    std::strcpy(candidate.m_szUserId, "c");
    CKSGSGetInviteCandidateListFunc candidates(7);
    ASSERT_TRUE(
        ReadRecord(candidates, Record(KS_TAG_FUNC, Concat({Dword(1), Dword(1), Written(candidate)}))));
    ASSERT_EQ(candidates.m_candidates.size(), 1u);
    EXPECT_STREQ(candidates.m_candidates[0].m_szUserId, "c");
    // The candidate read back carries version 3 from its record.
    EXPECT_EQ(candidates.m_candidates[0].m_byVersion, 3);
}

} // namespace
