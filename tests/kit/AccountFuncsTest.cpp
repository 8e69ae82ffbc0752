// The start-up, callback, window, login, logout and passport requests and
// the account and connection events: codes, names, defaults and the wire
// forms of their blocks.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSAccountEvents.h"
#include "Upgrader/kit/model/KSLoginFuncs.h"
#include "Upgrader/kit/model/KSStartupFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;

// Gives the hex of n zero bytes, so blocks made only of zero fields can be written short:
// ZeroHex(4) is one zero dword.
std::string ZeroHex(size_t n) {
    return Hex(Zeros(n));
}

// A counted text of `n` times the character c, as the wire carries it.
Bytes WireText(size_t n, char c) {
    // The count goes in one byte as n << 2 while n < 0x40, else in two bytes with the low bit set:
    // 1023 gives (4092 | 1) & 0xFF = fd and 1023 >> 6 = 0f, so fd 0f.
    Bytes out = n < 0x40 ? Bytes{uint8_t(n << 2)} : Bytes{uint8_t(n << 2 | 1), uint8_t(n >> 6)};
    // Each character then takes two bytes, itself and a zero, so "ab" follows its count 08 as 61
    // 00 62 00.
    for (size_t i = 0; i < n; ++i)
        out.insert(out.end(), {uint8_t(c), 0});
    return out;
}

TEST(KitAccountFuncs, CodesNamesAndDefaults) {
    // 20000 is 0x4E20, written low byte first.
    const std::string noReply = "20 4e 00 00"; // 20000 until a reply is read
    // Each row holds a default-made object, its code, its class name and two default blocks in
    // hex, the first for the request side and the second for the reply side; the login's
    // ZeroHex(14) is 1 + 1 for the empty texts, 4 for the u32 and 8 for the u64.
    FuncDefaults cases[] = {
        {std::make_unique<CKSInitFunc>(), 0x1001, "CKSInitFunc", "00 00 00 00 00 00 00 00 80", ""},
        {std::make_unique<CKSRegisterCallbackFunc>(), 0x1002, "CKSRegisterCallbackFunc", ZeroHex(8), ""},
        {std::make_unique<CKSResetCallbackFunc>(), 0x1003, "CKSResetCallbackFunc", ZeroHex(4), ""},
        {std::make_unique<CKSAttachToKSCOServerFunc>(), 0x1004, "CKSAttachToKSCOServerFunc",
         "00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00", ""},
        {std::make_unique<CKSDetachFromKSCOServerFunc>(), 0x1005, "CKSDetachFromKSCOServerFunc", ZeroHex(4),
         ""},
        {std::make_unique<CKSBringForwardStandAloneMsgFunc>(), 0x1006, "CKSBringForwardStandAloneMsgFunc", "",
         ""},
        {std::make_unique<CKSStartStandAloneMsgFunc>(), 0x1007, "CKSStartStandAloneMsgFunc", "00", ""},
        {std::make_unique<CKSInitClientObjectFunc>(), 0x1008, "CKSInitClientObjectFunc",
         "00 00 00 00 00 00 00 00 80 01", ""},
        {std::make_unique<CKSInitializeFunc>(), 0x1111, "CKSInitializeFunc", "00 00 00 00 00 00 00 80", ""},
        {std::make_unique<CKSMinimizeAllFunc>(), 0x8019, "CKSMinimizeAllFunc", "00", ""},
        {std::make_unique<CKSGetVersionFunc>(), 0x2102, "CKSGetVersionFunc", ZeroHex(4), ZeroHex(8)},
        {std::make_unique<CKSGetDomainFunc>(), 0x2101, "CKSGetDomainFunc", "", "00"},
        // two empty texts, u32, u64, then 0x10000
        {std::make_unique<CKSLoginFunc>(), 0x1101, "CKSLoginFunc", ZeroHex(14) + " 00 00 01 00", ""},
        {std::make_unique<CKSLogoutFunc>(), 0x1102, "CKSLogoutFunc", "00", "00"},
        // the same head, an empty block, 0x10000, 0x80000000, 0
        {std::make_unique<CKSLoginPassportFunc>(), 0x110A, "CKSLoginPassportFunc",
         ZeroHex(15) + " 00 00 01 00 00 00 00 80 00 00 00 00", ""},
        {std::make_unique<CKSLoginKestrelPassportFunc>(), 0x110C, "CKSLoginKestrelPassportFunc", ZeroHex(17),
         ""},
        {std::make_unique<CKSLoginMessengerFunc>(), 0x110D, "CKSLoginMessengerFunc", "00 00 00 80", ""},
        {std::make_unique<CKSLogoutMessengerFunc>(), 0x110E, "CKSLogoutMessengerFunc", "", ""},
        {std::make_unique<CKSLoginAuthFunc>(), 0x110F, "CKSLoginAuthFunc", ZeroHex(20), noReply},
        {std::make_unique<CKSLogoutAuthFunc>(), 0x1110, "CKSLogoutAuthFunc", ZeroHex(5), ""},
        {std::make_unique<CKSLoginAuthMatrixFunc>(), 0x1112, "CKSLoginAuthMatrixFunc", "00 00", noReply},
        {std::make_unique<CKSGetKestrelPassportFunc>(), 0x2105, "CKSGetKestrelPassportFunc", ZeroHex(4),
         "00"},
        {std::make_unique<CKSGetMatrixInfoFunc>(), 0x2106, "CKSGetMatrixInfoFunc", "", "00"},
        {std::make_unique<CKSGetKtHWIDFunc>(), 0x2107, "CKSGetKtHWIDFunc", "", "00"},
        {std::make_unique<CKSIsGuestIDPassportFunc>(), 0x801B, "CKSIsGuestIDPassportFunc", "00", ""},
    };
    // The rows carry no option value, so the loop below checks the option member on its own.
    CheckFuncDefaults(cases);
    // The two login requests made by default carry the request option 1.
    for (const FuncDefaults& c : cases) {
        // Only codes 0x1101 and 0x110A expect 1; every other row must hold 0.
        const bool login = c.code == 0x1101 || c.code == 0x110A;
        EXPECT_EQ(c.f->m_nOption, login ? 1u : 0u) << c.name;
    }
}

TEST(KitAccountFuncs, StartUpBlocks) {
    CKSInitFunc init(1, "ab", 3);
    // Dword 1, then "ab" as the counted text 08 61 00 62 00, then dword 3.
    EXPECT_EQ(SideHex(init, 1), "01 00 00 00 08 61 00 62 00 03 00 00 00");
    CKSInitClientObjectFunc client(1, "a", 2, 0x1FF);
    // The last argument 0x1FF goes out as the single byte ff: only its low byte is sent.
    EXPECT_EQ(SideHex(client, 1), "01 00 00 00 04 61 00 02 00 00 00 ff");
    CKSAttachToKSCOServerFunc attach(1, 2, 3, 4, 5);
    // The five values go out as five dwords in argument order.
    EXPECT_EQ(SideHex(attach, 1), "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00");
    CKSInitializeFunc initialize(6, 7);
    EXPECT_EQ(SideHex(initialize, 1), "06 00 00 00 07 00 00 00");

    // The value given to the bring-forward request is not sent.
    CKSBringForwardStandAloneMsgFunc forward(0x1234);
    EXPECT_EQ(SideHex(forward, 1), "");
    // The reply side is empty as well.
    EXPECT_EQ(SideHex(forward, 0), "");

    const std::string t2000(2000, 's');
    CKSStartStandAloneMsgFunc start(t2000.c_str());
    // The 2000 characters are cut to 1023 when copied into the fixed text.
    EXPECT_EQ(std::strlen(start.m_szText), 1023u);
    // 1023 is past 0x3F, so the count takes two bytes (fd 0f) before the 2046 bytes of text.
    EXPECT_EQ(SideHex(start, 1), Hex(WireText(1023, 's')));
    CKSStartStandAloneMsgFunc none(nullptr);
    // A null text is sent as an empty one: a lone zero count byte.
    EXPECT_EQ(SideHex(none, 1), "00");

    // The low byte of the value goes out, and comes back zero-extended.
    CKSMinimizeAllFunc minimize(0x1FF);
    EXPECT_EQ(SideHex(minimize, 1), "ff");
    CKSMinimizeAllFunc back;
    // With the request flag set, ReadRecord reads back the request side that was just written.
    back.m_bRequest = 1;
    ASSERT_TRUE(ReadRecord(back, Written(minimize)));
    EXPECT_EQ(back.m_nValue, 0xFFu);
}

TEST(KitAccountFuncs, StartUpReplies) {
    CKSGetVersionFunc version(1);
    EXPECT_EQ(SideHex(version, 1), "01 00 00 00");
    version.m_bRequest = 0;
    // Result dword 1, then the 64-bit version low byte first, 08 down to 01: twelve bytes in all.
    ASSERT_TRUE(ReadRecord(version, Record(KS_TAG_FUNC, FromHex("01 00 00 00 08 07 06 05 04 03 02 01"))));
    EXPECT_EQ(version.m_nResult, 1u);
    EXPECT_EQ(version.m_nVersion, 0x0102030405060708u);
    // The reply carries no kind, so m_nKind keeps the 1 given to the constructor.
    EXPECT_EQ(version.m_nKind, 1u);

    CKSGetDomainFunc domain;
    // Result 1, then the counted text 08 64 00 6e 00, two characters.
    ASSERT_TRUE(ReadRecord(domain, Record(KS_TAG_FUNC, FromHex("01 00 00 00 08 64 00 6e 00"))));
    EXPECT_STREQ(domain.m_szDomain, "dn");
    // A reply that ends early leaves the rest empty.
    CKSGetDomainFunc shortReply;
    // Two bytes are fewer than the four of the result dword, yet the read still succeeds with
    // nothing filled.
    ASSERT_TRUE(ReadRecord(shortReply, Record(KS_TAG_FUNC, FromHex("01 00"))));
    EXPECT_EQ(shortReply.m_nResult, 0u);
    EXPECT_STREQ(shortReply.m_szDomain, "");
}

TEST(KitAccountFuncs, LoginBlocks) {
    CKSLoginFunc login("ab", "c", 1, 2, 3);
    // Made with arguments, the login keeps request option 0, unlike the default-made login, which
    // carries 1.
    EXPECT_EQ(login.m_nOption, 0u);
    // After the texts "ab" and "c" come a zero dword and then 1, 2 and 3 as dwords; the 3 sits
    // where the default block has 0x10000.
    EXPECT_EQ(SideHex(login, 1), "08 61 00 62 00 04 63 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00");

    CKSLoginKestrelPassportFunc kestrel("k", 1, 2, 3);
    // The default is 17 bytes: one count byte and four dwords. With "k" the text becomes 04 6b 00,
    // and the dwords read 0, 1, 2, 3.
    EXPECT_EQ(SideHex(kestrel, 1), "04 6b 00 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00");

    struct Case {
        CKSLoginAuthFunc f;
        const char* block;
    } auth[] = {
        {CKSLoginAuthFunc("pp", 5),
         "01 00 00 00 08 70 00 70 00 00 00 00 00 00 00 05 00 00 00 00 00 00 00 00"},
        {CKSLoginAuthFunc("u", "p", 7),
         "02 00 00 00 00 04 75 00 04 70 00 00 00 00 00 07 00 00 00 00 00 00 00 00"},
        {CKSLoginAuthFunc("u", "p", 7, "x", 9),
         "02 00 00 00 00 04 75 00 04 70 00 00 00 00 00 07 00 00 00 04 78 00 09 00 00 00"},
    };
    // The one-string form starts with dword 1. The two-string forms start with dword 2 and an
    // empty text. The optional "x" and 9 fill a trailing text and dword, which otherwise go out as
    // 00 and a zero dword.
    for (Case& c : auth) {
        EXPECT_EQ(SideHex(c.f, 1), c.block);
        // Construction alone sets m_nReply to 20000 in every form.
        EXPECT_EQ(c.f.m_nReply, 20000u);
    }
    const std::string t100(100, 'i');
    CKSLoginAuthFunc cut(t100.c_str(), nullptr, 0);
    // The first argument lands in m_szField3, cut from 100 to 63 characters; the null second
    // argument leaves m_szField4 empty.
    EXPECT_EQ(std::strlen(cut.m_szField3), 63u);
    EXPECT_STREQ(cut.m_szField4, "");

    CKSLogoutAuthFunc logoutAuth(0x101, 2);
    // Only the low byte 01 of 0x101 is sent, then the dword 2.
    EXPECT_EQ(SideHex(logoutAuth, 1), "01 02 00 00 00");
    CKSIsGuestIDPassportFunc guest("g");
    EXPECT_EQ(SideHex(guest, 1), "04 67 00");
    CKSLoginMessengerFunc messenger(4);
    EXPECT_EQ(SideHex(messenger, 1), "04 00 00 00");

    // The matrix login fills only the strings it is given.
    CKSLoginAuthMatrixFunc matrix("a", nullptr);
    EXPECT_TRUE(matrix.m_strField1.HasBuffer());
    EXPECT_FALSE(matrix.m_strField2.HasBuffer());
    // The string without a buffer goes out as the empty text 00, after "a" as 04 61 00.
    EXPECT_EQ(SideHex(matrix, 1), "04 61 00 00");
}

TEST(KitAccountFuncs, PassportBlockHoldsAtMost4096Bytes) {
    Bytes passport(5000);
    for (size_t i = 0; i < passport.size(); ++i)
        passport[i] = static_cast<uint8_t>(i * 7);
    CKSLoginPassportFunc first("", "", passport.data(), 5000, 8, 9);
    // 5000 bytes are offered and 4096 are kept; in this form m_nField6 takes 0x10000.
    EXPECT_EQ(first.m_nPassportLength, 4096u);
    EXPECT_EQ(first.m_nField6, 0x10000u);
    // The last two head bytes count 4096 bytes: (4096 << 2 | 1) & 0xFF = 01 and 4096 >> 6 = 0x40.
    const Bytes head = FromHex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 40");
    const Bytes tail = FromHex("00 00 01 00 08 00 00 00 09 00 00 00");
    first.m_bRequest = 1;
    const Bytes request = Written(first);
    const Bytes expected = Concat({Dword(0), head, Bytes(passport.begin(), passport.begin() + 4096), tail});
    // The comparison starts eight bytes into the written record, so it covers the dword 0, the
    // head, the first 4096 passport bytes and the tail.
    EXPECT_EQ(Bytes(request.begin() + 8, request.end()), expected);

    // This form puts two more dwords, 1 and 2, before a three-byte passport: count 0c (3 << 2),
    // then bytes 0, 7 and 14 from i * 7.
    CKSLoginPassportFunc second("", "", 1, 2, passport.data(), 3, 6, 8);
    EXPECT_EQ(SideHex(second, 1),
              "00 00 00 00 00 00 01 00 00 00 02 00 00 00 0c 00 07 0e 06 00 00 00 00 00 00 80 "
              "08 00 00 00");
    CKSLoginPassportFunc none("", "", nullptr, 10, 0, 0);
    // A null passport keeps no length, whatever length is given.
    EXPECT_EQ(none.m_nPassportLength, 0u);

    // A longer block on the wire is passed over whole; 4096 bytes are kept.
    const Bytes longBlock = Concat({Dword(0), FromHex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 21 4e"),
                                    passport, FromHex("05 00 00 00 06 00 00 00 07 00 00 00")});
    CKSLoginPassportFunc back;
    back.m_bRequest = 1;
    ASSERT_TRUE(ReadRecord(back, Record(KS_TAG_FUNC, longBlock)));
    EXPECT_EQ(back.m_nPassportLength, 4096u);
    EXPECT_EQ(0, std::memcmp(back.m_abPassport, passport.data(), 4096));
    // 5, 6 and 7 follow the 5000 bytes, so reading them right shows the reader stepped over the
    // whole block, not just the 4096 it kept.
    EXPECT_EQ(back.m_nField6, 5u);
    EXPECT_EQ(back.m_nField7, 6u);
    EXPECT_EQ(back.m_nField8, 7u);
}

TEST(KitAccountFuncs, LoginReplies) {
    // The logout's byte travels on both sides.
    CKSLogoutFunc logout(0x1FF);
    EXPECT_EQ(SideHex(logout, 1), "ff");
    EXPECT_EQ(SideHex(logout, 0), "ff");
    // Result dword 1, then the byte 7.
    ASSERT_TRUE(ReadRecord(logout, Record(KS_TAG_FUNC, FromHex("01 00 00 00 07"))));
    EXPECT_EQ(logout.m_nValue, 7u);

    // The authentication reply is a member of its own; without a reply read
    // it stays 20000.
    CKSLoginAuthFunc auth("u", "p", 7, "x", 9);
    ASSERT_TRUE(ReadRecord(auth, Record(KS_TAG_FUNC, FromHex("01 00 00 00 05 00 00 00"))));
    // m_nReply takes the dword after the result; m_nField8 keeps the 9 given to the constructor.
    EXPECT_EQ(auth.m_nReply, 5u);
    EXPECT_EQ(auth.m_nField8, 9u);
    CKSLoginAuthMatrixFunc matrix;
    // A record with the event tag is refused, and m_nReply is left untouched.
    EXPECT_FALSE(ReadRecord(matrix, Record(KS_TAG_EVENT, FromHex("01 00 00 00 05 00 00 00"))));
    EXPECT_EQ(matrix.m_nReply, 20000u);

    CKSGetKestrelPassportFunc kestrel(1);
    EXPECT_EQ(SideHex(kestrel, 1), "01 00 00 00");
    kestrel.m_bRequest = 0;
    // Result 1, then the counted text "k".
    ASSERT_TRUE(ReadRecord(kestrel, Record(KS_TAG_FUNC, FromHex("01 00 00 00 04 6b 00"))));
    EXPECT_STREQ(kestrel.m_szText, "k");

    // The fixed-string replies get their own buffer and keep capacity - 1
    // characters.
    CKSGetMatrixInfoFunc info;
    // 1100 characters need a two-byte count; 1023 of them are kept.
    ASSERT_TRUE(ReadRecord(info, Record(KS_TAG_FUNC, Concat({Dword(1), WireText(1100, 'm')}))));
    EXPECT_TRUE(info.m_strText.HasBuffer());
    EXPECT_EQ(std::string(info.m_strText.GetString()), std::string(1023, 'm'));
    CKSGetKtHWIDFunc hwid;
    ASSERT_TRUE(ReadRecord(hwid, Record(KS_TAG_FUNC, Concat({Dword(1), WireText(70, 'h')}))));
    // 70 characters are cut to 63.
    EXPECT_EQ(std::string(hwid.m_strText.GetString()), std::string(63, 'h'));
}

TEST(KitAccountEvents, CodesNamesValuesAndSessionKeys) {
    // Each event class is made both with and without the value 5, so both bodies and the session
    // key can be compared.
    struct Case {
        std::unique_ptr<CKSEvent> byDefault, withFive;
        uint32_t code;
        const char* name;
        const char* body;    // the default body
        uint32_t sessionKey; // of the event made with 5
    };
    // Only the messenger reply reports its value as its session key; the closed events report 0.
    // Both auth closed events default to body 1, the other two to 0.
    Case cases[] = {
        {std::make_unique<CKSMessengerReplyEvent>(), std::make_unique<CKSMessengerReplyEvent>(5), 0x1001,
         "CKSMessengerReplyEvent", "00 00 00 00", 5},
        {std::make_unique<CKSMsgConnectionClosedEvent>(), std::make_unique<CKSMsgConnectionClosedEvent>(5),
         0x1002, "CKSMsgConnectionClosedEvent", "00 00 00 00", 0},
        {std::make_unique<CKSAuthConnectionClosedEvent>(), std::make_unique<CKSAuthConnectionClosedEvent>(5),
         0x1017, "CKSAuthConnectionClosedEvent", "01 00 00 00", 0},
        {std::make_unique<CKSAuthSecondaryConnectionClosedEvent>(),
         std::make_unique<CKSAuthSecondaryConnectionClosedEvent>(5), 0x1018,
         "CKSAuthSecondaryConnectionClosedEvent", "01 00 00 00", 0},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.byDefault->m_nCode, c.code) << c.name;
        EXPECT_STREQ(c.byDefault->GetClassName(), c.name);
        // All four events share this header word.
        EXPECT_EQ(c.byDefault->HeaderWord(), 0x656F0101u) << c.name;
        EXPECT_EQ(BodyHex(*c.byDefault), c.body) << c.name;
        // Made with 5, every event's body is just that dword.
        EXPECT_EQ(BodyHex(*c.withFive), "05 00 00 00") << c.name;
        EXPECT_EQ(c.withFive->GetSessionKey(), c.sessionKey) << c.name;
        // Setting the event parameter to 9 changes nothing that GetEventParam shows: it still
        // reads 0.
        c.withFive->SetEventParam(9);
        EXPECT_EQ(c.withFive->GetEventParam(), 0u) << c.name;
    }

    // An empty body leaves the value 0.
    CKSMessengerReplyEvent reply(3);
    // The event was made with 3, but after reading an empty body both its value and its session
    // key are 0, so the key follows the value read.
    ASSERT_TRUE(ReadRecord(reply, Record(KS_TAG_EVENT, {})));
    EXPECT_EQ(reply.m_nValue, 0u);
    EXPECT_EQ(reply.GetSessionKey(), 0u);
}

} // namespace
