// The chat-room object, the session objects and the session domain's free
// calls, against the kscogame stand-in: what each call sends, what it hands
// back, what it copies out and what a refused call leaves.
#include "tests/kit/ModelTestUtil.h"

#include "Upgrader/kit/client/KSChatRoomSession.h"
#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/client/KSSessionCalls.h"
#include "Upgrader/kit/client/KSSessions.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/model/KSChatRoomFuncs.h"
#include "Upgrader/kit/model/KSFileSessionFuncs.h"
#include "Upgrader/kit/model/KSMyInfoFuncs.h"
#include "Upgrader/kit/model/KSP2PFuncs.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"
#include "Upgrader/kit/model/KSSessionFuncs.h"
#include "Upgrader/kit/platform/Platform.h"
#include "standins/kscogame/StandinControl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kittest;

// Before any test: without the bridge every call fails and nothing is sent.
class NoBridge : public ::testing::Environment {
public:
    // Runs once before any test. Each call is made right after FailNextAllocations(1), so its
    // first allocation fails. Every call must then give 0 and KSStandin must record no call. The
    // out values show what a failed call does: the directory is left alone, the upload reply is
    // emptied, and the multi-send value is zeroed.
    void SetUp() override {
        KSStandin_Reset();
        CKSCRChatRoom room;
        CKSChatRoomInfoEx info;
        CKSFDSFileDownloadSession download;
        download.SetSessionKey(9);
        // Both buffers start with text, so the checks below can tell a failed call that leaves its
        // buffer alone ("kept") from one that empties it ("stale" becomes "").
        char directory[KS_DOWNLOAD_DIR_SIZE] = "kept";
        char uploaded[KS_UPLOAD_REPLY_SIZE] = "stale";
        // Starts at 7 so the later check for 0 proves that the failed single multi-send wrote to
        // it.
        uint32_t second = 7;
        const uint64_t id = 1;
        // The two P2P calls report failure as 0xFFFFFFFF rather than 0. Their lambdas turn that
        // value into 0, so one EXPECT_EQ(…, 0) covers every entry.
        const std::function<uint32_t()> calls[] = {
            [&] { return room.Close(); },
            [&] { return room.GetRoomInfoEx(info); },
            [&] { return download.GetSessionInfo(); },
            [&] { return download.GetDownloadDir(directory); },
            [&] { return UploadFile("a", "b", "c", uploaded, 1); },
            [&] { return RequestChatSession(1, 2, 3); },
            [&] { return P2PLogout() == 0xFFFFFFFF ? 0u : 1u; },
            [&] { return P2PMultiSendDataSingle(&id, &id, "x", 1, &second, 0) == 0xFFFFFFFF ? 0u : 1u; },
        };
        for (const auto& call : calls) {
            // Only the call's first allocation is made to fail. The count is set again on each
            // pass, because each call uses up the armed failure.
            ksplat::FailNextAllocations(1);
            EXPECT_EQ(call(), 0u);
        }
        // Clears any armed failure, so later tests allocate normally.
        ksplat::FailNextAllocations(0);
        EXPECT_EQ(KSStandin_CallCount(), 0u);
        EXPECT_STREQ(directory, "kept");
        EXPECT_STREQ(uploaded, "");
        EXPECT_EQ(second, 0u);
        // The failed GetSessionInfo leaves the download object's own preset type. FreshObjects
        // shows that preset is 3, with types 1 to 4 for chat, upload, download and whiteboard.
        EXPECT_EQ(download.GetType(), 3u);
    }
};
// gtest takes ownership of the environment. The pointer is kept only so that registration happens
// during static initialization.
const auto* const g_noBridge = ::testing::AddGlobalTestEnvironment(new NoBridge);

// A request as the stand-in saw it: its code, its session key and the block
// after the key.
struct Sent {
    uint32_t code = 0;
    uint32_t key = 0xDEADBEEF;
    std::string block = "<none>";
};

// Reads the index-th recorded call. The session key is the 4 bytes at frame offset 16, and the
// block runs from offset 20 to 4 bytes before the frame end. A 24-byte frame therefore gives an
// empty block.
Sent SentAt(uint32_t index) {
    KSStandinCall c{};
    Sent s;
    if (KSStandin_GetCall(index, &c) != 1 || !c.frameOk)
        return s;
    s.code = c.code;
    // memcpy reads the key without assuming the frame bytes are aligned for a uint32_t.
    std::memcpy(&s.key, c.frame + 16, 4);
    s.block = Hex(c.frame + 20, c.frameLength - 24);
    return s;
}

// The request block that `f` writes.
template <class F> std::string Block(F&& f) {
    return SideHex(f, 1);
}

// Queues `reply` (its reply side) for its code.
void QueueReplyOf(CKSFunc& reply, int returned, uint32_t result) {
    // Setting m_bRequest to 0 makes the record write its reply side, that is the result and reply
    // fields. The request fields are not written, as the RequestBase test shows for m_nResult.
    reply.m_bRequest = 0;
    reply.m_nResult = result;
    const Bytes frame = MakeFrame(Written(reply));
    // The frame is queued under the record's own code, so the next call that sends that code
    // receives it. `returned` is what the library call itself reports; 0 means refused.
    KSStandin_QueueReply(reply.m_nCode, returned, KSSTANDIN_PLACE_OFFERED, frame.data(),
                         static_cast<uint32_t>(frame.size()), KSSTANDIN_LENGTH_AUTO);
}

// A record, a list of records or a text, as comparable text.
std::string View(const CKSSerializable& record) {
    // View turns a record, a vector or a C string into text. CheckFetch can then compare any out
    // value with the reply member in one EXPECT_EQ.
    return Hex(Written(record));
}
template <class T> std::string View(const std::vector<T>& list) {
    // A list reads as its count, then each element's hex. Two records give "2: <hex> <hex>", so a
    // wrong length shows even when the elements match.
    std::string out = std::to_string(list.size()) + ":";
    for (const T& element : list)
        out += " " + View(element);
    return out;
}
std::string View(const char* text) {
    return text;
}

// All four bytes differ, so byte order shows on the wire. The key is written as "04 03 02 01".
constexpr uint32_t kKey = 0x01020304;

class KitSessionCalls : public ::testing::Test {
protected:
    void SetUp() override {
        KSStandin_Reset();
        // Every object gets the same key, so each case can check the sent key against kKey. The
        // free calls send 0 instead.
        m_room.SetSessionKey(kKey);
        for (CKSGSGeneralSession* s : Sessions())
            s->SetSessionKey(kKey);
    }
    void TearDown() override {
        // After each test, every buffer KSStandin handed out must have been freed, exactly once
        // and to the right place.
        EXPECT_EQ(KSStandin_BadFrees(), 0u);
        EXPECT_EQ(KSStandin_LiveBuffers(), 0u);
        KSStandin_Reset();
    }

    std::vector<CKSGSGeneralSession*> Sessions() { return {&m_chat, &m_upload, &m_download, &m_wb}; }

    // Fills a reply of F with fresh values and queues it.
    template <class F> std::unique_ptr<F> QueueFilled(int returned = 1, uint32_t result = 1) {
        // The Filler gives each reply new values. The copy from a second reply can then be told
        // apart from the first.
        auto reply = std::make_unique<F>();
        m_filler.Request(*reply);
        QueueReplyOf(*reply, returned, result);
        return reply;
    }

    // A reading call: on success `out` takes the reply's `member` and the
    // call gives 1; refused or with result 0 it gives 0 and `out` stays.
    template <class F, class M, class Out>
    void CheckFetch(const char* name, M F::*member, Out& out, const std::function<uint32_t()>& call,
                    const char* block = "") {
        SCOPED_TRACE(name);
        // Clears earlier calls and queued replies, so SentAt(0) is this fetch's own request.
        KSStandin_Reset();
        const auto reply = QueueFilled<F>();
        // The first queued reply succeeds: the call returns 1 and `out` must equal the reply's
        // member.
        EXPECT_EQ(call(), 1u);
        EXPECT_EQ(View(out), View((*reply).*member));
        const Sent sent = SentAt(0);
        EXPECT_EQ(sent.code, reply->m_nCode);
        EXPECT_EQ(sent.key, kKey);
        EXPECT_EQ(sent.block, block);
        // Taken after the success. Both failure cases below must leave `out` exactly like this.
        const std::string before = View(out);
        // The reply is refilled with new values, so a wrongful copy on refusal would change
        // View(out). Here returned is 0, meaning refused.
        QueueFilled<F>(0, 1);
        EXPECT_EQ(call(), 0u);
        // Here the library call succeeds but the reply's result is 0; the call must still give 0
        // and copy nothing.
        QueueFilled<F>(1, 0);
        EXPECT_EQ(call(), 0u);
        EXPECT_EQ(View(out), before);
    }

    Filler m_filler;
    CKSCRChatRoom m_room;
    CKSCSChatSession m_chat;
    CKSFUSFileUploadSession m_upload;
    CKSFDSFileDownloadSession m_download;
    CKSWSWBSession m_wb;
};

// One fixed message used both in the calls and in the expected blocks they are compared against.
CKSChatMessage Message() {
    CKSChatMessage m;
    m.m_nField1 = 0x31;
    std::strcpy(m.m_szName, "name");
    std::strcpy(m.m_szField7, "hello");
    return m;
}

// Every call that hands back what the call gave: its code, session key and
// block; the reply's result passed through; 0 when the library refuses.
TEST_F(KitSessionCalls, CallsSendTheirRequestAndGiveTheResult) {
    // Passed by address; null pointers stand for fields that are left out. With every pointer
    // null, ChangeRoomInfo sends only a 4-byte zero block.
    const uint32_t v2 = 0x22, v8 = 0x88;
    const uint64_t v10 = 0x1010101010101010;
    uint64_t values[10];
    for (int i = 0; i < 10; ++i)
        values[i] = 0x100 + i;
    const CKSChatMessage message = Message();
    const std::vector<CKSMultiChatTarget> targets = {{0x55, 1, 2}, {0x66, 3, 4}};
    const std::vector<CKSMultiChatTargetEx> targetsEx = {{0x77, 1, 2, 3, 4}};
    std::vector<CKSFilePath> files(2);
    std::strcpy(files[0].m_szPath, "c:\\one");
    std::strcpy(files[1].m_szPath, "c:\\two");
    const std::string room = "04 03 02 01";
    const uint8_t wb[3] = {7, 8, 9};
    // Each case names the code, key and block its call must send. Free functions not tied to a
    // session send key 0.
    struct Case {
        const char* name;
        std::function<uint32_t()> call;
        uint32_t code;
        uint32_t key;
        std::string block;
    } cases[] = {
        {"room callback", [&] { return m_room.RegisterCallback(0x11, 0x22); }, 0xB001, kKey,
         "11 00 00 00 22 00 00 00"},
        {"room close", [&] { return m_room.Close(); }, 0xB002, kKey, ""},
        {"room change", [&] { return m_room.ChangeRoomInfo("topic", &v2, nullptr, &v8, nullptr, &v10); },
         0xB004, kKey, Block(CKSCRChangeRoomInfoFunc(kKey, "topic", &v2, nullptr, &v8, nullptr, &v10))},
        {"room change nothing",
         [&] { return m_room.ChangeRoomInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }, 0xB004,
         kKey, "00 00 00 00"},
        {"room invite", [&] { return m_room.InviteUser("who", "why"); }, 0xB007, kKey,
         Block(CKSCRInviteUserFunc(kKey, "who", "why"))},
        {"room ban", [&] { return m_room.BanUser(0x0000000700010000); }, 0xB008, kKey,
         "00 00 01 00 07 00 00 00"},
        {"room message", [&] { return m_room.SendChatMessage(values, message); }, 0xB009, kKey,
         Block(CKSCRSendChatMessageFunc(kKey, values, message))},
        {"room message, no values", [&] { return m_room.SendChatMessage(nullptr, message); }, 0xB009, kKey,
         Repeat("00", 80) + " " + Block(CKSCSSendChatMessageFunc(kKey, message))},
        {"create room",
         [&] { return CreateChatRoomEx(1, 2, 3, "five", "six", 7, 8, 9, "ten", "text", 11, 12); }, 0xA009, 0,
         Block(CKSCreateChatRoomExFunc(1, 2, 3, "five", "six", 7, 8, 9, "ten", "text", 11, 12))},
        {"join room", [&] { return JoinToChatRoomEx(1, 2, 3, "ten", "text", 6, 7, 8); }, 0xA00A, 0,
         Block(CKSJoinToChatRoomExFunc(1, 2, 3, "ten", "text", 6, 7, 8))},
        {"session callback", [&] { return m_chat.RegisterCallback(5, 6); }, 0xC001, kKey,
         "05 00 00 00 06 00 00 00"},
        {"want close", [&] { return m_wb.WantClose(); }, 0xC002, kKey, "00"},
        {"invite", [&] { return m_upload.InviteUser(0x1122334455667788, 3, 4); }, 0xC006, kKey,
         "88 77 66 55 44 33 22 11 03 00 00 00 04 00 00 00"},
        {"invite ex", [&] { return m_download.InviteUserEx(0x1122334455667788, 3, 4, 0x0000000900000008); },
         0xC008, kKey, "88 77 66 55 44 33 22 11 03 00 00 00 04 00 00 00 08 00 00 00 09 00 00 00"},
        {"chat message", [&] { return m_chat.SendChatMessage(message); }, 0xC101, kKey,
         Block(CKSCSSendChatMessageFunc(kKey, message))},
        {"send file", [&] { return m_upload.SendFile("c:\\f.txt"); }, 0xC202, kKey,
         Block(CKSFUSSendFileFunc(kKey, "c:\\f.txt"))},
        {"upload 1", [&] { return m_upload.ControlUpload1(0xAB); }, 0xC203, kKey, "01 00 00 00 ab 00 00 00"},
        {"upload 2", [&] { return m_upload.ControlUpload2(0xAB); }, 0xC203, kKey, "02 00 00 00 ab 00 00 00"},
        {"upload 3", [&] { return m_upload.ControlUpload3(0xAB); }, 0xC203, kKey, "03 00 00 00 ab 00 00 00"},
        {"download 1", [&] { return m_download.ControlDownload1(0xCD); }, 0xC301, kKey,
         "01 00 00 00 cd 00 00 00"},
        {"download 2", [&] { return m_download.ControlDownload2(0xCD); }, 0xC301, kKey,
         "02 00 00 00 cd 00 00 00"},
        {"download 3", [&] { return m_download.ControlDownload3(0xCD); }, 0xC301, kKey,
         "03 00 00 00 cd 00 00 00"},
        {"set directory", [&] { return m_download.SetDownloadDir("d:\\in"); }, 0xC303, kKey,
         Block(CKSFDSSetDownloadDirFunc(kKey, "d:\\in"))},
        {"whiteboard", [&] { return m_wb.SendWBMessage(5, wb, 3); }, 0xC401, kKey, "05 00 00 00 0c 07 08 09"},
        {"chat session", [&] { return RequestChatSession(0x55, 2, 3); }, 0xA001, 0,
         "55 00 00 00 00 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00"},
        {"chat session ex", [&] { return RequestChatSessionEx(0x55, 2, 3, 0x0000000500000004); }, 0xA00B, 0,
         "55 00 00 00 00 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 00 00 00 00"},
        {"multi chat", [&] { return RequestMultiChatSession(targets, 8, 9); }, 0xA002, 0,
         Block(CKSRequestMultiChatSessionFunc(8, 9, targets, 0))},
        {"multi chat ex", [&] { return RequestMultiChatSessionEx(targetsEx, 8, 9); }, 0xA00C, 0,
         Block(CKSRequestMultiChatSessionExFunc(8, 9, targetsEx, 0))},
        {"upload session", [&] { return RequestFileUploadSession(0x55, 2, 3, files); }, 0xA003, 0,
         Block(CKSRequestFileUploadSessionFunc(CKSFileUploadSessionParam{0x55, 2, 3, 0, files}))},
        {"upload session ex", [&] { return RequestFileUploadSessionEx(0x55, 2, 3, 4, files); }, 0xA00D, 0,
         Block(CKSRequestFileUploadSessionExFunc(CKSFileUploadSessionExParam{0x55, 2, 3, 4, 0, files}))},
        {"to other", [&] { return RequestSessionToOther("peer", 4, 5); }, 0xA008, 0,
         Block(CKSRequestSessionToOtherFunc(1, 1, 4, 5, "peer", 0, std::vector<CKSFilePath>{}))},
        {"to other with list", [&] { return RequestSessionToOtherWithList("peer", files, 4, 5); }, 0xA008, 0,
         Block(CKSRequestSessionToOtherFunc(2, 1, 4, 5, "peer", 0, files))},
        {"download file", [&] { return DownloadFile("from", "to"); }, 0x800A, 0,
         Block(CKSDownloadFileFunc("from", "to"))},
    };
    // Each call runs twice. The first time the call is accepted and its result 0x5A must come back
    // unchanged. The second time the call is refused and 0 must come back. Only the first
    // request's frame is checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KSStandin_Reset();
        // Queued results are used in order, per code: 0x5A with returned 1 first, then the same
        // value with returned 0.
        KSStandin_QueueResult(c.code, 1, KSSTANDIN_PLACE_OFFERED, 0x5A, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
        KSStandin_QueueResult(c.code, 0, KSSTANDIN_PLACE_OFFERED, 0x5A, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
        EXPECT_EQ(c.call(), 0x5Au);
        EXPECT_EQ(c.call(), 0u);
        // ASSERT stops the case if the calls sent more or fewer than two requests, before SentAt
        // reads calls that may not exist.
        ASSERT_EQ(KSStandin_CallCount(), 2u);
        const Sent sent = SentAt(0);
        EXPECT_EQ(sent.code, c.code);
        EXPECT_EQ(sent.key, c.key);
        EXPECT_EQ(sent.block, c.block);
    }
    // The value form ends with 0, the list form with the list and 0.
    EXPECT_NE(Block(CKSRequestSessionToOtherFunc(1, 1, 4, 5, "peer", 0, std::vector<CKSFilePath>{})),
              Block(CKSRequestSessionToOtherFunc(2, 1, 4, 5, "peer", 0, files)));
}

// The calls that copy reply data out, each through success, refusal and a
// result of 0.
TEST_F(KitSessionCalls, ReadingCallsCopyOnlyOnSuccess) {
    std::vector<CKSChatRoomMemberInfo> roomMembers;
    CheckFetch("room members", &CKSCRGetMemberListFunc::m_members, roomMembers,
               [&] { return m_room.GetMemberList(roomMembers); });
    CKSChatRoomMemberInfo roomMember;
    CheckFetch(
        "room member", &CKSCRGetMemberInfoFunc::m_member, roomMember,
        [&] { return m_room.GetMemberInfo(roomMember); }, "02 00 00 00"); // always 2
    CKSChatRoomInfoEx roomInfo;
    CheckFetch("room info", &CKSCRGetRoomInfoExFunc::m_roomInfo, roomInfo,
               [&] { return m_room.GetRoomInfoEx(roomInfo); });
    // After the two failed fetches, the room's cached info still holds the successful reply's
    // value.
    EXPECT_EQ(View(m_room.m_roomInfo), View(roomInfo));

    std::vector<CKSSessionMemberInfo> members;
    CheckFetch("session members", &CKSGSGetMemberListFunc::m_members, members,
               [&] { return m_chat.GetMemberList(members); });
    std::vector<CKSFriendInfo> candidates;
    CheckFetch("candidates", &CKSGSGetInviteCandidateListFunc::m_candidates, candidates,
               [&] { return m_wb.GetInviteCandidateList(candidates); });
    std::vector<CKSFileEvent> events;
    CheckFetch("upload events", &CKSFUDSGetFileEventFunc::m_events, events,
               [&] { return m_upload.GetFileEvent(events); });
    // The events vector is reused. The download fetch must overwrite the list the upload fetch
    // left there.
    CheckFetch("download events", &CKSFUDSGetFileEventFunc::m_events, events,
               [&] { return m_download.GetFileEvent(events); });
    char directory[KS_DOWNLOAD_DIR_SIZE] = {};
    // A pointer to the buffer, so View(const char*) shows its current contents each time
    // CheckFetch compares.
    const char* dirView = directory;
    CheckFetch("directory", &CKSFDSGetDownloadDirFunc::m_szDirectory, dirView,
               [&] { return m_download.GetDownloadDir(directory); });
    // Confirms the Filler gave a non-empty text, so the comparisons above did not pass on two
    // empty strings.
    EXPECT_NE(std::string(directory), "");

    // A successful list with no entry empties the out list.
    CKSCRGetMemberListFunc empty;
    // The list already holds members from the room fetch. A successful empty reply must clear
    // them, not leave them.
    QueueReplyOf(empty, 1, 1);
    EXPECT_EQ(m_room.GetMemberList(roomMembers), 1u);
    EXPECT_TRUE(roomMembers.empty());

    // The serial key: the reply's value, 0 when refused.
    KSStandin_Reset();
    CKSWSGetAssocSerialKeyFunc serial;
    serial.m_nSerialKey = 0x4242;
    // Two replies for the same code are used in queue order: first accepted, then refused.
    QueueReplyOf(serial, 1, 1);
    QueueReplyOf(serial, 0, 1);
    EXPECT_EQ(m_wb.GetAssocSerialKey(), 0x4242u);
    EXPECT_EQ(m_wb.GetAssocSerialKey(), 0u);
    EXPECT_EQ(SentAt(0).code, 0xC402u);
    EXPECT_EQ(SentAt(0).key, kKey);
}

// Texts longer than the caller's buffer arrive cut and terminated.
TEST_F(KitSessionCalls, TextsIntoCallerBuffersAreBounded) {
    // Its reply side is a single text. With its code changed to 0xC302 it serves as the
    // GetDownloadDir reply.
    CKSUploadFileFunc longReply; // its reply is one text, like the directory's
    const std::string long1000(1000, 'd');
    kit::CopyText(longReply.m_szReply, long1000.c_str());
    longReply.m_nCode = 0xC302;
    QueueReplyOf(longReply, 1, 1);
    // Four extra bytes filled with 'x' catch any write past KS_DOWNLOAD_DIR_SIZE. Only SIZE-1
    // chars and a terminator may land.
    char directory[KS_DOWNLOAD_DIR_SIZE + 4];
    std::memset(directory, 'x', sizeof directory);
    EXPECT_EQ(m_download.GetDownloadDir(directory), 1u);
    EXPECT_EQ(std::string(directory), long1000.substr(0, KS_DOWNLOAD_DIR_SIZE - 1));
    EXPECT_EQ(directory[KS_DOWNLOAD_DIR_SIZE], 'x');

    // The upload's text: whole on success, empty on failure.
    longReply.m_nCode = 0x800B;
    QueueReplyOf(longReply, 1, 1);
    QueueReplyOf(longReply, 0, 1);
    char out[KS_UPLOAD_REPLY_SIZE + 4];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(UploadFile("one", "two", "three", out, 1), 1u);
    EXPECT_EQ(std::string(out), long1000);
    // Index 1, because call 0 was the GetDownloadDir request; nothing was reset in between.
    EXPECT_EQ(SentAt(1).block, Block(CKSUploadFileFunc("one", "two", "three", 1)));
    EXPECT_EQ(UploadFile("one", "two", "three", out, 1), 0u);
    // The refused upload writes only a terminator at out[0]. The byte just past the buffer stays
    // 'x'.
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[KS_UPLOAD_REPLY_SIZE], 'x');
}

TEST_F(KitSessionCalls, FreshObjects) {
    // A new room has room key 0 and default-built room info.
    const CKSCRChatRoom room;
    EXPECT_EQ(room.GetRoomKey(), 0u);
    EXPECT_EQ(View(room.m_roomInfo), View(CKSChatRoomInfoEx()));
    const CKSGSGeneralSession* sessions[] = {&m_chat, &m_upload, &m_download, &m_wb};
    // Types are preset per class: chat 1, upload 2, download 3, whiteboard 4. No name is resolved
    // yet.
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sessions[i]->GetType(), i + 1);
        EXPECT_EQ(sessions[i]->m_bMyNameResolved, 0u);
        EXPECT_STREQ(sessions[i]->m_szDisplayName, "");
    }
    EXPECT_EQ(CKSWSWBSession().GetSessionKey(), 0u);

    // A fresh room sends key 0 until it is given one.
    CKSCRChatRoom fresh;
    // No reply is queued, yet the Close is still recorded with key 0. The second Close, after
    // SetSessionKey(77), carries 77, which GetRoomKey also gives.
    fresh.Close();
    fresh.SetSessionKey(77);
    fresh.Close();
    EXPECT_EQ(SentAt(0).key, 0u);
    EXPECT_EQ(SentAt(1).key, 77u);
    EXPECT_EQ(fresh.GetRoomKey(), 77u);
}

TEST_F(KitSessionCalls, SessionDescriptionCache) {
    // Key 0: no request, and the description all zero, its type too.
    CKSFUSFileUploadSession keyless;
    // With key 0, GetSessionInfo gives 1 without sending, and clears the description, so even the
    // upload preset type 2 reads 0.
    EXPECT_EQ(keyless.GetSessionInfo(), 1u);
    EXPECT_EQ(KSStandin_CallCount(), 0u);
    EXPECT_EQ(keyless.GetType(), 0u);

    // A fresh object's getters after a failed request: what the cache held.
    CKSGSGetSessionInfoFunc refused;
    QueueReplyOf(refused, 0, 1);
    // This getter sends a refresh request, recorded as call 0, which is refused. The byte reads 0
    // and the chat preset type 1 stays.
    EXPECT_EQ(m_chat.GetSessionInfoByte(), 0u);
    // GetType sends nothing. By the end the count is 8: calls 0 and 1, one failed refresh, four
    // getter refreshes and one successful one.
    EXPECT_EQ(m_chat.GetType(), 1u);

    CKSGSGetSessionInfoFunc reply;
    CKSSessionInfo& info = reply.m_info;
    info = {};
    // The values are picked so each getter's field is recognisable: 2 and 3 for the pair, 0xF4 for
    // the byte, 12 for the last field.
    info.m_nType = 9;
    info.m_nField2 = 2;
    info.m_nField3 = 3;
    info.m_nField4 = 0xF4;
    info.m_nField8 = 0x0000000800000088;
    info.m_nField9 = 9;
    info.m_nField10 = 10;
    info.m_nField12 = 12;
    QueueReplyOf(reply, 1, 1);
    EXPECT_EQ(m_chat.GetSessionInfo(), 1u);
    EXPECT_EQ(m_chat.GetType(), 9u);
    // A successful refresh copies the whole reply description into m_sessionInfo.
    EXPECT_EQ(View(m_chat.m_sessionInfo), View(info));
    EXPECT_EQ(SentAt(1).code, 0xC003u);
    EXPECT_EQ(SentAt(1).key, kKey);

    // Failed refreshes keep the cache; each getter reads it.
    QueueReplyOf(refused, 0, 1);
    EXPECT_EQ(m_chat.GetSessionInfo(), 0u);
    // One refused reply for each of the four getters below, since each sends its own refresh
    // (calls 3 to 6).
    for (int i = 0; i < 4; ++i)
        QueueReplyOf(refused, 0, 1);
    EXPECT_EQ(m_chat.GetSessionInfoPair(), std::make_pair(2u, 3u));
    EXPECT_EQ(m_chat.GetSessionInfoByte(), 0xF4u);
    EXPECT_EQ(m_chat.GetSessionInfoLast(), 12u);
    // The block carries fields 8, 9 and 10 from the cached description.
    const KSSessionInfoBlock block = m_chat.GetSessionInfoBlock();
    EXPECT_EQ(block.nField8, 0x0000000800000088u);
    EXPECT_EQ(block.nField9, 9u);
    EXPECT_EQ(block.nField10, 10u);

    // A successful refresh through a getter replaces the cache.
    info.m_nField12 = 0x120;
    QueueReplyOf(reply, 1, 1);
    // The getter's own refresh succeeds, so the new value 0x120 comes back at once. This is call
    // 7.
    EXPECT_EQ(m_chat.GetSessionInfoLast(), 0x120u);
    EXPECT_EQ(KSStandin_CallCount(), 8u);

    // Back to key 0: the cache cleared.
    m_chat.SetSessionKey(0);
    // Setting key 0 clears the cache without a request, so the count stays at 8.
    EXPECT_EQ(m_chat.GetSessionInfo(), 1u);
    EXPECT_EQ(View(m_chat.m_sessionInfo), View(CKSSessionInfo()));
    EXPECT_EQ(KSStandin_CallCount(), 8u);
}

TEST_F(KitSessionCalls, OtherMemberOfATwoMemberSession) {
    // The high and low words differ, so the member compare uses the full 64-bit key.
    constexpr uint64_t kOwn = 0x0000000A0000000B;
    CKSClientState* state = CKSClientState::GetInstance();
    ASSERT_NE(state, nullptr);
    state->m_myInfo.m_nUserKey = kOwn;
    auto member = [](uint64_t key) {
        CKSSessionMemberInfo m;
        m.m_nUserKey = key;
        std::snprintf(m.m_szField2, sizeof m.m_szField2, "u%llx", static_cast<unsigned long long>(key));
        return m;
    };
    struct Case {
        const char* name;
        int returned;
        std::vector<uint64_t> keys;
        uint64_t expected; // 0: a default member
    } cases[] = {
        {"own first", 1, {kOwn, 5}, 5},        {"own second", 1, {5, kOwn}, 5}, {"neither own", 1, {5, 6}, 5},
        {"three members", 1, {5, kOwn, 6}, 0}, {"one member", 1, {5}, 0},       {"refused", 0, {kOwn, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKSGSGetMemberListFunc reply;
        for (uint64_t key : c.keys)
            reply.m_members.push_back(member(key));
        QueueReplyOf(reply, c.returned, 1);
        // `out` starts as member 0x99, so a default result proves it was overwritten. The call
        // returns `out` itself.
        CKSSessionMemberInfo out = member(0x99);
        EXPECT_EQ(&m_chat.GetOtherMember(out), &out);
        EXPECT_EQ(View(out), View(c.expected != 0 ? member(c.expected) : CKSSessionMemberInfo()));
    }
    // Resets the shared client state's user key so later tests don't see kOwn.
    state->m_myInfo.m_nUserKey = 0;
}

TEST_F(KitSessionCalls, P2PCallsGiveTheReplyValues) {
    // No answer: the presets.
    KSStandin_QueueResult(0x3001, 0, KSSTANDIN_PLACE_OFFERED, 1, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
    KSStandin_QueueResult(0x3003, 0, KSSTANDIN_PLACE_OFFERED, 1, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
    EXPECT_EQ(P2PLogin("login"), 0xFFFFFFFFu);
    EXPECT_EQ(P2PLogout(), 0xFFFFFFFFu);
    EXPECT_EQ(SentAt(0).block, Block(CKSP2PLoginFunc("login")));
    EXPECT_EQ(SentAt(1).block, "");

    // The 5 given to this constructor is what P2PLogin hands back once the reply is accepted.
    CKSP2PLoginFunc login(5u);
    QueueReplyOf(login, 1, 1);
    EXPECT_EQ(P2PLogin("login"), 5u);
    CKSP2PLogoutFunc logout;
    logout.m_nReply = 6;
    QueueReplyOf(logout, 1, 1);
    EXPECT_EQ(P2PLogout(), 6u);

    // A send within a session: the key, the message and the value.
    KSStandin_Reset();
    const uint64_t first = 0x1112131415161718, second = 0x2122232425262728;
    const uint8_t data[4] = {1, 2, 3, 4};
    CKSP2PSendDataFunc sendReply(7u);
    QueueReplyOf(sendReply, 1, 1);
    EXPECT_EQ(P2PSendData(kKey, &first, &second, data, 4, 0x33), 7u);
    EXPECT_EQ(SentAt(0).code, 0x3002u);
    EXPECT_EQ(SentAt(0).key, kKey);
    EXPECT_EQ(SentAt(0).block,
              Block(CKSP2PSendDataFunc(kKey, CKSP2PMessage(&first, &second, data, 4), 0x33)));
    // A refused send gives 0xFFFFFFFF rather than the reply value.
    KSStandin_QueueResult(0x3002, 0, KSSTANDIN_PLACE_OFFERED, 1, nullptr, 0, KSSTANDIN_LENGTH_AUTO);
    EXPECT_EQ(P2PSendData(kKey, &first, &second, data, 4, 0x33), 0xFFFFFFFFu);

    // Multi-sends: the second reply value into *out.
    KSStandin_Reset();
    const uint64_t targets[3] = {0xA1, 0xA2, 0xA3};
    CKSP2PMultiSendDataFunc multiReply;
    multiReply.m_nReply1 = 8;
    multiReply.m_nReply2 = 9;
    // Three replies in order: the multi-send, the accepted single send and the refused single
    // send.
    QueueReplyOf(multiReply, 1, 1);
    QueueReplyOf(multiReply, 1, 1);
    QueueReplyOf(multiReply, 0, 1);
    uint32_t out = 0x77;
    // The call returns m_nReply1 (8) and stores m_nReply2 (9) in *out.
    EXPECT_EQ(P2PMultiSendData(&first, targets, 3, data, 4, &out, 0x44), 8u);
    EXPECT_EQ(out, 9u);
    EXPECT_EQ(SentAt(0).block, Block(CKSP2PMultiSendDataFunc(&first, targets, 3, data, 4, 0x44)));
    out = 0x77;
    EXPECT_EQ(P2PMultiSendDataSingle(&first, &targets[1], data, 4, &out, 0x44), 8u);
    EXPECT_EQ(out, 9u);
    // The id high word first, a count of 1 and exactly one target.
    EXPECT_EQ(SentAt(1).block.substr(0, 60), "14 13 12 11 18 17 16 15 01 00 00 00 00 00 00 00 a2 00 00 00 ");
    EXPECT_EQ(SentAt(1).block, Block(CKSP2PMultiSendDataFunc(&first, &targets[1], 1, data, 4, 0x44)));
    EXPECT_EQ(P2PMultiSendDataSingle(&first, &targets[1], data, 4, &out, 0x44), 0xFFFFFFFFu);
    // The refused single send also sets *out to 0.
    EXPECT_EQ(out, 0u);
}

} // namespace

namespace {

CKSSessionMemberInfo Member(uint64_t key, const char* name) {
    CKSSessionMemberInfo member;
    member.m_nUserKey = key;
    // The name lands in m_szField6, the field the display names are built from.
    std::snprintf(member.m_szField6, sizeof member.m_szField6, "%s", name);
    return member;
}

// Queues one accepted member-list reply with the given members.
void QueueMembers(std::vector<CKSSessionMemberInfo> members) {
    CKSGSGetMemberListFunc reply;
    reply.m_members = std::move(members);
    QueueReplyOf(reply, 1, 1);
}

// `returned` 0 makes the short-name call refused.
void QueueShortName(const char* name, int returned) {
    CKSGetGameShortNameFunc reply;
    std::snprintf(reply.m_szName, sizeof reply.m_szName, "%s", name);
    QueueReplyOf(reply, returned, 1);
}

} // namespace

TEST_F(KitSessionCalls, DisplayNames) {
    CKSClientState* state = CKSClientState::GetInstance();
    ASSERT_NE(state, nullptr);
    // The client state is shared, so its own-user info is saved here and restored at the end.
    const CKSRealUserInfo saved = state->m_myInfo;
    state->m_myInfo.m_nUserKey = 5;
    std::snprintf(state->m_myInfo.m_szName, sizeof state->m_myInfo.m_szName, "Ana");

    // Two members: the other one's name, then with the game's short name.
    QueueMembers({Member(5, "Ana"), Member(6, "Bia")});
    // Flag 0 gives the other member's name alone. Flag 1 appends "@" and the game's short name.
    EXPECT_STREQ(m_chat.BuildMemberDisplayName(0), "Bia");
    QueueMembers({Member(7, "Caio"), Member(5, "Ana")});
    QueueShortName("IV", 1);
    EXPECT_STREQ(m_chat.BuildMemberDisplayName(1), "Caio@IV");
    // A refused short name keeps the previous display name.
    QueueMembers({Member(5, "Ana"), Member(6, "Bia")});
    QueueShortName("IV", 0);
    // With the short name refused, the call returns the display name stored last time ("Caio@IV"),
    // not a name built from the new list.
    EXPECT_STREQ(m_chat.BuildMemberDisplayName(1), "Caio@IV");
    // Any other member count: "none", whatever the flag says.
    QueueMembers({Member(5, "Ana"), Member(6, "Bia"), Member(7, "Caio")});
    // Three members give a fixed text, whether the flag is 0 or 1.
    EXPECT_STREQ(m_chat.BuildMemberDisplayName(1), "\xBE\xF8\xC0\xBD");

    // The own name; in a virtual user's session, the virtual user's name.
    EXPECT_STREQ(m_upload.BuildMyDisplayName(0), "Ana");
    EXPECT_EQ(m_upload.m_bMyNameResolved, 0u);
    // Fields 2 and 3 of the description (11, 12) match the second user's id {11, 12} but not the
    // first's {11, 99}.
    m_wb.m_sessionInfo.m_nField2 = 11;
    m_wb.m_sessionInfo.m_nField3 = 12;
    m_wb.m_sessionInfo.m_nField11 = 3;
    CKSGetMyVirtualUserListFunc users;
    users.m_users.resize(2);
    users.m_users[0].m_id = {11, 99};
    users.m_users[1].m_id = {11, 12};
    std::snprintf(users.m_users[1].m_szName, sizeof users.m_users[1].m_szName, "Vera");
    QueueReplyOf(users, 1, 1);
    QueueShortName("IV", 1);
    EXPECT_STREQ(m_wb.BuildMyDisplayName(1), "Vera@IV");
    // Taking the virtual user's name sets m_bMyNameResolved to 1.
    EXPECT_EQ(m_wb.m_bMyNameResolved, 1u);

    // Restores the saved own-user info for later tests.
    state->m_myInfo = saved;
}
