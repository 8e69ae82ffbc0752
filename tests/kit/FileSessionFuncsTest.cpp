// The file-transfer, whiteboard and file requests: codes, names, defaults,
// session keys, cut texts and messages, and the replies they read.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/model/KSFileSessionFuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace kittest;

// Turns n zero bytes into the spaced hex form that the expected blocks use.
std::string Z(size_t n) {
    return Hex(Zeros(n));
}

// Each case gives a default-constructed request, its code and its class name, then the hex of its
// request side and of its reply side. An empty string means that side writes nothing, as for
// requests that only read a reply.
TEST(KitFileSessionFuncs, CodesNamesAndDefaults) {
    FuncDefaults cases[] = {
        {std::make_unique<CKSFUDSGetFileEventFunc>(), 0xC201, "CKSFUDSGetFileEventFunc", "", Z(4)},
        {std::make_unique<CKSFUSSendFileFunc>(), 0xC202, "CKSFUSSendFileFunc", "00", ""},
        {std::make_unique<CKSFUSControlFunc>(), 0xC203, "CKSFUSControlFunc", Z(8), ""},
        {std::make_unique<CKSFDSControlFunc>(), 0xC301, "CKSFDSControlFunc", Z(8), ""},
        {std::make_unique<CKSFDSGetDownloadDirFunc>(), 0xC302, "CKSFDSGetDownloadDirFunc", "", "00"},
        {std::make_unique<CKSFDSSetDownloadDirFunc>(), 0xC303, "CKSFDSSetDownloadDirFunc", "00", ""},
        {std::make_unique<CKSWSSendWBMessageFunc>(), 0xC401, "CKSWSSendWBMessageFunc", Z(5), ""},
        {std::make_unique<CKSWSGetAssocSerialKeyFunc>(), 0xC402, "CKSWSGetAssocSerialKeyFunc", "", Z(4)},
        {std::make_unique<CKSDownloadFileFunc>(), 0x800A, "CKSDownloadFileFunc", "00 00", ""},
        // The reply side carries only the reply's text.
        {std::make_unique<CKSUploadFileFunc>(), 0x800B, "CKSUploadFileFunc", "00 00 00 00", "00"},
    };
    CheckFuncDefaults(cases);
}

// Requests built with a session key carry it in m_nParam. Their request side holds only what the
// constructor was given after that key. The two file requests take no key, so their parameter
// stays 0.
TEST(KitFileSessionFuncs, SessionKeyAndRequestBlocks) {
    // Longer than the 259 characters the download directory keeps.
    const std::string t300(300, 'p');
    const uint8_t message[] = {0xb1, 0xb2, 0xb3};
    struct Case {
        std::unique_ptr<CKSFunc> f;
        uint32_t param;
        std::string request;
    } cases[] = {
        {std::make_unique<CKSFUDSGetFileEventFunc>(7), 7, ""},
        {std::make_unique<CKSFUSSendFileFunc>(7, "ab"), 7, "08 61 00 62 00"},
        {std::make_unique<CKSFUSSendFileFunc>(7, nullptr), 7, "00"},
        // The two controls differ only in their codes.
        {std::make_unique<CKSFUSControlFunc>(7, 2, 9), 7, "02 00 00 00 09 00 00 00"},
        {std::make_unique<CKSFDSControlFunc>(7, 2, 9), 7, "02 00 00 00 09 00 00 00"},
        {std::make_unique<CKSFDSGetDownloadDirFunc>(7), 7, ""},
        // A path of 300 characters is kept and sent as its first 259.
        {std::make_unique<CKSFDSSetDownloadDirFunc>(7, t300.c_str()), 7, "0d 04 " + Repeat("70 00", 259)},
        {std::make_unique<CKSWSSendWBMessageFunc>(7, 5, message, 3), 7, "05 00 00 00 0c b1 b2 b3"},
        {std::make_unique<CKSWSSendWBMessageFunc>(7, 5, nullptr, 3), 7, "05 00 00 00 00"},
        {std::make_unique<CKSWSGetAssocSerialKeyFunc>(7), 7, ""},
        {std::make_unique<CKSDownloadFileFunc>("a", nullptr), 0, "04 61 00 00"},
        {std::make_unique<CKSUploadFileFunc>("a", "b", "c", 0x102), 0, "04 61 00 04 62 00 04 63 00 02"},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.f->m_nParam, c.param) << c.f->GetClassName();
        // The expected strings start after the parameter, so a request that holds nothing beyond
        // its key compares equal to the empty string.
        EXPECT_EQ(SideHex(*c.f, 1), c.request) << c.f->GetClassName();
    }
    // A send request starts with nothing sent, whatever text it carries.
    EXPECT_EQ(CKSFUSSendFileFunc(7, "ab").m_nSent, 0u);
}

TEST(KitFileSessionFuncs, WhiteboardMessageIsCutTo32768Bytes) {
    const std::vector<uint8_t> big(40000, 0x5a);
    // Forty thousand bytes are offered, and the request keeps only the first 32768 in m_nLength.
    auto f = std::make_unique<CKSWSSendWBMessageFunc>(1, 2, big.data(), 40000);
    EXPECT_EQ(f->m_nLength, 32768u);
    const std::string block = SideHex(*f, 1);
    // Three hex characters per byte, less the final space, over the 4-byte value 2, a 4-byte count
    // and the 32768 data bytes.
    EXPECT_EQ(block.size(), 3 * (4 + 4 + 32768) - 1);
    // The count word is 0x00020002. Its low two bits select the four-byte form, and shifting it
    // right by two gives 0x8000. One-byte counts follow the same shift, as 0x0c for three bytes in
    // the case above.
    EXPECT_EQ(block.substr(0, 24), "02 00 00 00 02 00 02 00 "); // a four-byte count of 0x8000
    EXPECT_EQ(block.substr(block.size() - 5), "5a 5a");
}

TEST(KitFileSessionFuncs, Replies) {
    CKSFileEvent event;
    event.m_nField1 = 3;
    std::strcpy(event.m_szField2, "e");
    CKSFUDSGetFileEventFunc events(1);
    events.m_events.resize(3);
    // The reply is a result of 1, a count of 2 and two event records. The list was sized to 3
    // first, to show that the count and not the old size decides.
    ASSERT_TRUE(ReadRecord(
        events, Record(KS_TAG_FUNC, Concat({Dword(1), Dword(2), Written(event), Written(event)}))));
    ASSERT_EQ(events.m_events.size(), 2u);
    EXPECT_STREQ(events.m_events[1].m_szField2, "e");

    // A directory longer than the array is kept as its first 259 bytes.
    const std::string dir(300, 'd');
    CKSFDSGetDownloadDirFunc get(1);
    // The two-byte count 0x04b1, marked by its low bits 01, shifted right by two is 300
    // characters. The array keeps only the first 259.
    ASSERT_TRUE(
        ReadRecord(get, Record(KS_TAG_FUNC, FromHex(("01 00 00 00 b1 04 " + Repeat("64 00", 300)).c_str()))));
    EXPECT_EQ(std::string(get.m_szDirectory), dir.substr(0, 259));

    CKSWSGetAssocSerialKeyFunc serial(1);
    // The serial key follows the result 1 as a four-byte value, 0x2a.
    ASSERT_TRUE(ReadRecord(serial, Record(KS_TAG_FUNC, FromHex("01 00 00 00 2a 00 00 00"))));
    EXPECT_EQ(serial.m_nSerialKey, 42u);

    CKSUploadFileFunc upload("a", "b", "c", 1);
    // The reply holds only the result and the text r. Reading it leaves the request texts that the
    // constructor set, as the next check shows.
    ASSERT_TRUE(ReadRecord(upload, Record(KS_TAG_FUNC, FromHex("01 00 00 00 04 72 00"))));
    EXPECT_STREQ(upload.m_szReply, "r");
    EXPECT_STREQ(upload.m_szText1, "a");
}

} // namespace
