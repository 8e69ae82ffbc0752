// The P2P message record and requests: peer ids high word first, data
// lengths sent twice and capped at 4096 bytes, at most 32 targets, the
// replies preset until an answer arrives.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSP2PFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kittest;

// Checks the P2P message record and the login, send, logout and multi-send requests: their codes,
// names, default blocks, the blocks their constructors write and their round trips. Data longer
// than 4096 bytes is cut by the constructors, copies and assignment alike. Target arrays are cut
// to 32 entries, and null arrays leave a zero count or length whatever count was passed. Z gives n
// zero bytes as hex.
std::string Z(size_t n) {
    return Hex(Zeros(n));
}

// Both ids have distinct high and low dwords, so the expected bytes show which half is written
// first.
const uint64_t kFirst = 0x0000000100000002, kSecond = 0x0000000300000004;

TEST(KitP2PFuncs, MessageWireForm) {
    const CKSP2PMessage message(&kFirst, &kSecond, "ab", 2);
    const char* const record = "01 01 6d 72 17 00 00 00 "
                               "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 " // ids, high word first
                               "02 00 00 00 08 61 62";                            // the length twice
    // Length 0x17 = 23 is 16 id bytes, the 4-byte length, the count byte 08 and the two data
    // bytes.
    EXPECT_EQ(Hex(Written(message)), record);

    CKSP2PMessage back;
    ASSERT_TRUE(ReadRecord(back, FromHex(record)));
    EXPECT_EQ(back.m_nFirstId, kFirst);
    EXPECT_EQ(back.m_nSecondId, kSecond);
    EXPECT_EQ(back.m_nLength, 2u);
    EXPECT_EQ(back.m_abData[1], 'b');

    const CKSP2PMessage nothing(nullptr, nullptr, nullptr, 7);
    // Null ids write as zeros, and null data gives length 0 despite the 7 passed, leaving a lone
    // 00 count.
    EXPECT_EQ(BodyHex(nothing), Z(20) + " 00");
}

TEST(KitP2PFuncs, DataIsCappedAt4096Bytes) {
    std::vector<uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i);
    auto message = std::make_unique<CKSP2PMessage>(&kFirst, &kSecond, data.data(), 5000);
    EXPECT_EQ(message->m_nLength, 4096u);
    const std::string body = BodyHex(*message);
    // The first 48 hex characters are the 16 id bytes, so the length field follows at that offset.
    EXPECT_EQ(body.substr(48, 17), "00 10 00 00 01 40"); // 4096 as u32 and as a count
    // 16 id bytes, 4 length bytes, 2 count bytes and 4096 data bytes, at three hex characters each
    // less the last space.
    EXPECT_EQ(body.size(), 3 * (16 + 4 + 2 + 4096) - 1);

    // The copies take at most 4096 bytes, whatever the length member says.
    message->m_nLength = 5000;
    const auto copy = std::make_unique<CKSP2PMessage>(*message);
    EXPECT_EQ(copy->m_nLength, 4096u);
    EXPECT_EQ(copy->m_abData[4095], static_cast<uint8_t>(4095));
    EXPECT_EQ(copy->m_nSecondId, kSecond);
    auto assigned = std::make_unique<CKSP2PMessage>();
    *assigned = *message;
    EXPECT_EQ(assigned->m_nLength, 4096u);
    EXPECT_EQ(Written(*assigned), Written(*copy));
}

TEST(KitP2PFuncs, CodesNamesAndDefaults) {
    // Length 0x15 = 21 is the 16 zero id bytes, a zero length and an empty 00 count.
    const std::string message = "01 01 6d 72 15 00 00 00 " + Z(21);
    const std::string replies = "ff ff ff ff 00 00 00 00";
    FuncDefaults cases[] = {
        {std::make_unique<CKSP2PLoginFunc>(), 0x3001, "CKSP2PLoginFunc", "00", "ff ff ff ff"},
        {std::make_unique<CKSP2PSendDataFunc>(), 0x3002, "CKSP2PSendDataFunc", message + " " + Z(8), replies},
        {std::make_unique<CKSP2PLogoutFunc>(), 0x3003, "CKSP2PLogoutFunc", "", "ff ff ff ff"},
        {std::make_unique<CKSP2PMultiSendDataFunc>(), 0x3004, "CKSP2PMultiSendDataFunc",
         Z(16) + " 00 " + Z(4), replies},
    };
    CheckFuncDefaults(cases);
}

TEST(KitP2PFuncs, LoginAndSendDataConstructors) {
    const std::string t2000(2000, 'l');
    CKSP2PLoginFunc login(t2000.c_str());
    // A 2000-character login is cut to 1023 characters, and the reply is preset to all ones.
    EXPECT_EQ(std::strlen(login.m_strLogin.GetString()), 1023u);
    EXPECT_EQ(login.m_nReply, 0xFFFFFFFFu);
    CKSP2PLoginFunc named("ab");
    EXPECT_EQ(SideHex(named, 1), "08 61 00 62 00");
    CKSP2PLoginFunc unnamed(static_cast<const char*>(nullptr));
    // A null login leaves no buffer.
    EXPECT_FALSE(unnamed.m_strLogin.HasBuffer());
    EXPECT_EQ(CKSP2PLoginFunc(5u).m_nReply, 5u);

    const CKSP2PMessage message(&kFirst, &kSecond, "m", 1);
    const std::string record = Hex(Written(message));
    auto plain = std::make_unique<CKSP2PSendDataFunc>(message, 9);
    EXPECT_EQ(plain->m_nParam, 0u);
    // The plain form writes the message record, a zero dword and the value 9.
    EXPECT_EQ(SideHex(*plain, 1), record + " 00 00 00 00 09 00 00 00");
    auto keyed = std::make_unique<CKSP2PSendDataFunc>(7, message, 9);
    keyed->m_bRequest = 1;
    // The keyed form writes its key 7 before the message.
    EXPECT_EQ(BodyHex(*keyed), "07 00 00 00 " + record + " 01 00 00 00 09 00 00 00");
    // The reply side carries only the result and the two reply fields.
    keyed->m_bRequest = 0;
    EXPECT_EQ(BodyHex(*keyed), "00 00 00 00 ff ff ff ff 00 00 00 00");
    EXPECT_EQ(CKSP2PSendDataFunc(5u).m_nReply1, 5u);
}

TEST(KitP2PFuncs, MultiSendCapsTargetsAndData) {
    std::vector<uint64_t> targets(40);
    for (size_t i = 0; i < targets.size(); ++i)
        targets[i] = (static_cast<uint64_t>(i) << 32) | 0xA0;
    const std::vector<uint8_t> data(5000, 0x77);
    auto multi = std::make_unique<CKSP2PMultiSendDataFunc>(&kFirst, targets.data(), 40, data.data(), 5000, 9);
    // 40 targets are cut to 32, 5000 data bytes to 4096, and the reply is preset to all ones.
    EXPECT_EQ(multi->m_nTargetCount, 32u);
    EXPECT_EQ(multi->m_nLength, 4096u);
    EXPECT_EQ(multi->m_nReply1, 0xFFFFFFFFu);
    const std::string block = SideHex(*multi, 1);
    std::string ids;
    for (uint32_t i = 0; i < 32; ++i)
        ids += Hex(Dword(i)) + " a0 00 00 00 ";
    // 8 bytes of source id, the count 0x20 = 32 and 32 ids of 8 bytes each. Each id goes high
    // dword first, so target i appears as i then a0.
    EXPECT_EQ(block.substr(0, 3 * (8 + 4 + 256)), "01 00 00 00 02 00 00 00 20 00 00 00 " + ids);
    EXPECT_EQ(block.substr(3 * (8 + 4 + 256), 17), "00 10 00 00 01 40");
    // The block ends with the last 0x77 data byte and then the value 9.
    EXPECT_EQ(block.substr(block.size() - 14), "77 09 00 00 00");

    auto back = std::make_unique<CKSP2PMultiSendDataFunc>();
    back->m_bRequest = 1;
    ASSERT_TRUE(ReadRecord(*back, Written(*multi)));
    EXPECT_EQ(back->m_nTargetCount, 32u);
    EXPECT_EQ(back->m_aTargets[31].nId, targets[31]);
    EXPECT_EQ(back->m_nValue, 9u);

    // One target, and none from a null array.
    CKSP2PMultiSendDataFunc single(&kFirst, &kSecond, 1, "d", 1, 0);
    // One target, length 1, the data "d" as 04 64, and the value 0.
    EXPECT_EQ(SideHex(single, 1), "01 00 00 00 02 00 00 00 01 00 00 00 03 00 00 00 04 00 00 00 "
                                  "01 00 00 00 04 64 00 00 00 00");
    CKSP2PMultiSendDataFunc none(&kFirst, nullptr, 3, nullptr, 3, 0);
    // A null target array gives a zero count despite the 3 passed. Null data gives a zero length.
    EXPECT_EQ(none.m_nTargetCount, 0u);
    EXPECT_EQ(none.m_nLength, 0u);
}

} // namespace
