// Two modes, chosen by bit 2 of the first byte.
//
// Decoder mode: attaches arbitrary bytes and reads them through every
// decoder operation, nested record scopes and lists, driven by a small
// script at the input's head:
//
//   byte 0      bit 0: attach the bytes as they are (else wrapped in a frame)
//               bit 1: borrow the buffer (else the stream copies it)
//   byte 1      script length (low 5 bits)
//   script      one operation a byte
//   the rest    the frame, or the payload to wrap
//
// Class mode: reads an arbitrary record body into an object of one of the
// kit's classes, then checks that writing it, reading that into a fresh
// object and writing again gives the same bytes, and that the copy through
// the wire form gives them too:
//
//   byte 0      bit 3: the request side of a request class
//   bytes 1, 2  the class, low byte first (modulo the number of classes)
//   byte 3      the record's format byte on the wire
//   the rest    the record body
#include "tests/kit/PatternClasses.h"
#include "tests/kit/TestRecords.h"

#include "Upgrader/kit/model/KSAccountEvents.h"
#include "Upgrader/kit/model/KSChannelFuncs.h"
#include "Upgrader/kit/model/KSChatRoomEvents.h"
#include "Upgrader/kit/model/KSChatRoomFuncs.h"
#include "Upgrader/kit/model/KSChatRoomRecords.h"
#include "Upgrader/kit/model/KSConfigFuncs.h"
#include "Upgrader/kit/model/KSFileSessionFuncs.h"
#include "Upgrader/kit/model/KSFriendEvents.h"
#include "Upgrader/kit/model/KSFriendFuncs.h"
#include "Upgrader/kit/model/KSFriendRecords.h"
#include "Upgrader/kit/model/KSGameLogFuncs.h"
#include "Upgrader/kit/model/KSGameRecords.h"
#include "Upgrader/kit/model/KSGuildFuncs.h"
#include "Upgrader/kit/model/KSGuildRecords.h"
#include "Upgrader/kit/model/KSLauncherFuncs.h"
#include "Upgrader/kit/model/KSLoginFuncs.h"
#include "Upgrader/kit/model/KSMessageEvents.h"
#include "Upgrader/kit/model/KSMyInfoFuncs.h"
#include "Upgrader/kit/model/KSP2PFuncs.h"
#include "Upgrader/kit/model/KSNoteFuncs.h"
#include "Upgrader/kit/model/KSNoteRecords.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"
#include "Upgrader/kit/model/KSReportFuncs.h"
#include "Upgrader/kit/model/KSStartupFuncs.h"
#include "Upgrader/kit/model/KSSessionEvents.h"
#include "Upgrader/kit/model/KSSessionFuncs.h"
#include "Upgrader/kit/model/KSSessionOpenFuncs.h"
#include "Upgrader/kit/model/KSSessionRecords.h"
#include "Upgrader/kit/model/KSUserInfo.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using kittest::TestLeaf;
using kittest::TestTree;

constexpr uint16_t kTags[] = {TestTree::kTag, TestLeaf::kTag, 0x7274};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void CheckTerminated(const char16_t* s) {
    if (s != nullptr)
        while (*s != 0)
            ++s;
}

void CheckTerminated(const char* s) {
    if (s != nullptr)
        Check(std::strlen(s) < 0x80000000u);
}

void RunOperation(uint8_t op, CKSSimpleStream& stream, CKSSimpleStreamDecoder& d,
                  std::vector<std::unique_ptr<CKSSerializableDecoder>>& scopes) {
    uint32_t size = op >> 4; // 0 to 15: sizes of the bounded reads
    char narrow[16];
    char16_t wide[16];
    uint8_t bytes[16];
    switch (op & 15) {
    case 0:
        d.ReadCount();
        break;
    case 1:
        d.ReadByte();
        break;
    case 2:
        d.ReadWord();
        break;
    case 3:
        d.ReadDword();
        break;
    case 4:
        d.ReadQword();
        break;
    case 5:
        std::memset(wide, 0, sizeof wide);
        d.ReadWideStringInto(wide, size);
        CheckTerminated(wide);
        break;
    case 6:
        CheckTerminated(d.ReadWideString());
        break;
    case 7:
        std::memset(narrow, 0, sizeof narrow);
        d.ReadAnsiStringInto(narrow, size);
        CheckTerminated(narrow);
        break;
    case 8:
        CheckTerminated(d.ReadAnsiString());
        break;
    case 9:
        std::memset(narrow, 0, sizeof narrow);
        d.ReadStringInto(narrow, size);
        CheckTerminated(narrow);
        break;
    case 10:
        CheckTerminated(d.ReadString());
        break;
    case 11:
        Check(d.ReadBytes(bytes, size) <= size);
        break;
    case 12:
        scopes.push_back(std::make_unique<CKSSerializableDecoder>(&stream, kTags[size % 3]));
        break;
    case 13:
        if (!scopes.empty())
            scopes.pop_back();
        break;
    case 14: {
        std::vector<TestLeaf> list;
        KSReadRecordVector(d, stream, list, size & 1);
        break;
    }
    default: {
        TestTree tree;
        tree.Deserialize(stream);
        Check(tree.blockLength <= sizeof tree.block);
        break;
    }
    }
    Check(stream.m_nPosition <= stream.FrameEnd() || !stream.IsValid());
}

using Maker = std::unique_ptr<CKSSerializable> (*)();

template <class T> std::unique_ptr<CKSSerializable> Make() {
    return std::make_unique<T>();
}

std::unique_ptr<CKSSerializable> MakeFunc() {
    return std::make_unique<CKSFunc>(0x1234, 1, 0, 0);
}
std::unique_ptr<CKSSerializable> MakeEvent() {
    return std::make_unique<CKSEvent>(0x1234, 1, 0, 0);
}

const Maker kClasses[] = {
    MakeFunc,
    MakeEvent,
    Make<CKSSetLocaleFunc>,
    Make<CKSIsHGXInstalledFunc>,
    Make<CKSExecuteHGXPatcherFunc>,
    Make<kittest::PatternLeaf>,
    Make<kittest::AllKinds>,
    Make<kittest::FamilyBase>,
    Make<kittest::FamilyMiddle>,
    Make<kittest::FamilyLeaf>,
    Make<kittest::GatedFunc>,
    Make<kittest::KeyedEvent>,
    Make<kittest::PlainEvent>,
    Make<kittest::GatedItem>,
    Make<kittest::TwoLists>,
    // user, friend-list, character and lookup records
    Make<CKSAvatarItemInfo>,
    Make<CKSAvatarFullInfo>,
    Make<CKSDefaultUserInfo>,
    Make<CKSRealUserInfo>,
    Make<CKSSelfUserInfo>,
    Make<CKSRealFriendInfo>,
    Make<CKSFriendInfo>,
    Make<CKSCategoryInfo>,
    Make<CKSCateFriendInfo>,
    Make<CKSFriendList>,
    Make<CKSVirtualUserInfo>,
    Make<CKSVirtualFriendInfo>,
    Make<CKSCharacter>,
    Make<CKSRejectedUser>,
    Make<CKSFindUserRequestInfo>,
    Make<CKSFindUserInfo>,
    Make<CKSRequestNewFriendData>,
    // guild records
    Make<CKSGuildInfoEx>,
    Make<CKSGuildListExInfo>,
    Make<CKSGuildMemberInfo>,
    Make<CKSGuildMemberLevelInfo>,
    Make<CKSGuildOnlineInfo>,
    Make<CKSGuildOnlineInfoEx>,
    // my-information, lookup, virtual-user and character requests
    Make<CKSGetMyInfoFunc>,
    Make<CKSChangeMyInfoFunc>,
    Make<CKSChangeNicknameFunc>,
    Make<CKSChangeMetaDataFunc>,
    Make<CKSChangeMyLevelFunc>,
    Make<CKSChangeMyPositionFunc>,
    Make<CKSGetUserInfoFunc>,
    Make<CKSFindUserFunc>,
    Make<CKSGetFindUserResultFunc>,
    Make<CKSLoginVirtualFunc>,
    Make<CKSLogoutVirtualFunc>,
    Make<CKSGetMyVirtualUserListFunc>,
    Make<CKSRemoveMyVirtualUserFunc>,
    Make<CKSCharacterLoginFunc>,
    Make<CKSCharacterLogoutFunc>,
    Make<CKSCharacterRemoveFunc>,
    Make<CKSCharacterChangeNameFunc>,
    Make<CKSCharacterLogin64Func>,
    Make<CKSCharacterLogout64Func>,
    Make<CKSCharacterRemove64Func>,
    Make<CKSCharacterChangeName64Func>,
    // game records
    Make<CKSGameCode>,
    Make<CKSGameServerCode>,
    Make<CKSMyGameInfo>,
    Make<CKSGameInfo>,
    Make<CKSGameListData>,
    // platform service requests
    Make<CKSExecutePatcherFunc>,
    Make<CKSExecuteLauncherFunc>,
    Make<CKSExecuteCommonFunc>,
    Make<CKSExecuteHGXLauncherFunc>,
    Make<CKSExecuteHGXInstallerFunc>,
    Make<CKSGetPathFunc>,
    Make<CKSGetGameFullNameFunc>,
    Make<CKSGetGameShortNameFunc>,
    Make<CKSGetGameFriendTitleFunc>,
    Make<CKSGetGameServerNameFunc>,
    Make<CKSGetGameTokenFunc>,
    Make<CKSGetGameListFunc>,
    Make<CKSGetSupportGameListFunc>,
    Make<CKSGetGameServerListFunc>,
    Make<CKSGetUrlFunc>,
    Make<CKSGetUrlExFunc>,
    Make<CKSGetUserDataListFunc>,
    // game log, Wiselog, statistics and log-report requests and event
    Make<CKSGameLogInitializeFunc>,
    Make<CKSGameLogFinalizeFunc>,
    Make<CKSGameLogWriteStageLogFunc>,
    Make<CKSGameLogWriteErrorLogFunc>,
    Make<CKSGameLogGetSessionIDFunc>,
    Make<CKSWriteToWiselogFunc>,
    Make<CKSSetStatInfoFunc>,
    Make<CKSLogReportSyncFunc>,
    Make<CKSLogReportSyncEvent>,
    // friend, category and rejected-user requests
    Make<CKSGetFriendListFunc>,
    Make<CKSGetFriendInfoFunc>,
    Make<CKSRequestNewFriendFunc>,
    Make<CKSConfirmNewFriendFunc>,
    Make<CKSBlockFriendFunc>,
    Make<CKSChangeFriendMemoFunc>,
    Make<CKSAddFriendToCategoryFunc>,
    Make<CKSDeleteFriendFromCategoryFunc>,
    Make<CKSMoveFriendCategoryFunc>,
    Make<CKSChangeFriendMemoExFunc>,
    Make<CKSAddCategoryFunc>,
    Make<CKSDeleteCategoryFunc>,
    Make<CKSChangeCategoryNameFunc>,
    Make<CKSChangeCategoryPropertyFunc>,
    Make<CKSChangeCategoryAllowTypeFunc>,
    Make<CKSGetRejectedUserListFunc>,
    Make<CKSAppendRejectedUserFunc>,
    Make<CKSRemoveRejectedUserFunc>,
    // friend and user events
    Make<CKSRequestNewFriendEvent>,
    Make<CKSFindUserReplyEvent>,
    Make<CKSInviteVirtualUserEvent>,
    Make<CKSUserInfoEvent>,
    Make<CKSRealFriendInfoChangedEvent>,
    Make<CKSVirtualFriendInfoChangedEvent>,
    Make<CKSFriendInfoChangedEvent>,
    Make<CKSRejectedUserListChangedEvent>,
    // chat-room and channel records
    Make<CKSChatMessage>,
    Make<CKSChatRoomInfo>,
    Make<CKSChatRoomInfoEx>,
    Make<CKSChatRoomMemberInfo>,
    Make<CKSChatRoomMemberList>,
    Make<CKSChannelInfo>,
    Make<CKSClientChannelInfo>,
    Make<CKSChannelMemberInfo>,
    Make<CKSChannelMemberInfoList>,
    Make<CKSChannelMessage>,
    // start-up, callback and window requests
    Make<CKSInitFunc>,
    Make<CKSRegisterCallbackFunc>,
    Make<CKSResetCallbackFunc>,
    Make<CKSAttachToKSCOServerFunc>,
    Make<CKSDetachFromKSCOServerFunc>,
    Make<CKSBringForwardStandAloneMsgFunc>,
    Make<CKSStartStandAloneMsgFunc>,
    Make<CKSInitClientObjectFunc>,
    Make<CKSInitializeFunc>,
    Make<CKSMinimizeAllFunc>,
    Make<CKSGetVersionFunc>,
    Make<CKSGetDomainFunc>,
    // login, logout and passport requests
    Make<CKSLoginFunc>,
    Make<CKSLogoutFunc>,
    Make<CKSLoginPassportFunc>,
    Make<CKSLoginKestrelPassportFunc>,
    Make<CKSLoginMessengerFunc>,
    Make<CKSLogoutMessengerFunc>,
    Make<CKSLoginAuthFunc>,
    Make<CKSLogoutAuthFunc>,
    Make<CKSLoginAuthMatrixFunc>,
    Make<CKSGetKestrelPassportFunc>,
    Make<CKSGetMatrixInfoFunc>,
    Make<CKSGetKtHWIDFunc>,
    Make<CKSIsGuestIDPassportFunc>,
    // configuration, connection and server requests
    Make<CKSConnConfig>,
    Make<CKSGetConfigFunc>,
    Make<CKSChangeConfigFunc>,
    Make<CKSGetLocalConfigFunc>,
    Make<CKSChangeLocalConfigFunc>,
    Make<CKSGetCountFunc>,
    Make<CKSSetCountFunc>,
    Make<CKSGetSessionValueFunc>,
    Make<CKSSetSessionValueFunc>,
    Make<CKSGetConnConfigFunc>,
    Make<CKSSetConnConfigFunc>,
    Make<CKSGetServerInfoFunc>,
    Make<CKSSetServerInfoFunc>,
    // account and connection events
    Make<CKSMessengerReplyEvent>,
    Make<CKSMsgConnectionClosedEvent>,
    Make<CKSAuthConnectionClosedEvent>,
    Make<CKSAuthSecondaryConnectionClosedEvent>,
    Make<kittest::EntryList>,
    // chat-room requests
    Make<CKSCreateChatRoomFunc>,
    Make<CKSJoinToChatRoomFunc>,
    Make<CKSCreateChatRoomExFunc>,
    Make<CKSJoinToChatRoomExFunc>,
    Make<CKSCRRegisterCallbackFunc>,
    Make<CKSCRCloseFunc>,
    Make<CKSCRGetRoomInfoFunc>,
    Make<CKSCRChangeRoomInfoFunc>,
    Make<CKSCRChangeMyInfoFunc>,
    Make<CKSCRGetMemberListFunc>,
    Make<CKSCRInviteUserFunc>,
    Make<CKSCRBanUserFunc>,
    Make<CKSCRSendChatMessageFunc>,
    Make<CKSCRGetMemberInfoFunc>,
    Make<CKSCRGetRoomInfoExFunc>,
    // channel requests
    Make<CKSCreateChannelFunc>,
    Make<CKSJoinChannelFunc>,
    Make<CKSCHCloseFunc>,
    Make<CKSCHGetChannelInfoFunc>,
    Make<CKSCHChangeChannelInfoFunc>,
    Make<CKSCHGetMemberInfoListFunc>,
    Make<CKSCHChangeMyInfoFunc>,
    Make<CKSCHInviteUserFunc>,
    Make<CKSCHBanUserFunc>,
    Make<CKSCHSendChannelMessageFunc>,
    // chat-room and channel events
    Make<CKSCRChatRoomCreatedEvent>,
    Make<CKSCRChatRoomEstablishedEvent>,
    Make<CKSCRChatRoomErrorEvent>,
    Make<CKSCRChatRoomMemberEvent>,
    Make<CKSCRChatRoomInfoEvent>,
    Make<CKSCRChatRoomMessageReceivedEvent>,
    Make<CKSCRChatRoomCreatedExEvent>,
    Make<CKSCRChatRoomEstablishedExEvent>,
    Make<CKSCRChatRoomInfoExEvent>,
    Make<CKSChannelErrorEvent>,
    Make<CKSChannelCreatedEvent>,
    Make<CKSChannelEstablishedEvent>,
    Make<CKSChannelInfoEvent>,
    Make<CKSChannelMemberInfoEvent>,
    Make<CKSChannelMemberInfoListEvent>,
    Make<CKSChannelMessageEvent>,
    // session and file records, session-opening requests
    Make<CKSSessionInfo>,
    Make<CKSSessionMemberInfo>,
    Make<CKSSessionMemberList>,
    Make<CKSRequestSessionData>,
    Make<CKSFileEvent>,
    Make<CKSFilePath>,
    Make<CKSRequestChatSessionFunc>,
    Make<CKSRequestChatSessionExFunc>,
    Make<CKSRequestWBSessionFunc>,
    Make<CKSRequestWBSessionExFunc>,
    Make<CKSRequestMultiChatSessionFunc>,
    Make<CKSRequestMultiChatSessionExFunc>,
    Make<CKSRequestFileUploadSessionFunc>,
    Make<CKSRequestFileUploadSessionExFunc>,
    Make<CKSReplySessionRequestFunc>,
    Make<CKSRequestSessionToOtherFunc>,
    // file-transfer, whiteboard and file requests
    Make<CKSFUDSGetFileEventFunc>,
    Make<CKSFUSSendFileFunc>,
    Make<CKSFUSControlFunc>,
    Make<CKSFDSControlFunc>,
    Make<CKSFDSGetDownloadDirFunc>,
    Make<CKSFDSSetDownloadDirFunc>,
    Make<CKSWSSendWBMessageFunc>,
    Make<CKSWSGetAssocSerialKeyFunc>,
    Make<CKSDownloadFileFunc>,
    Make<CKSUploadFileFunc>,
    // P2P message record and requests
    Make<CKSP2PMessage>,
    Make<CKSP2PLoginFunc>,
    Make<CKSP2PSendDataFunc>,
    Make<CKSP2PLogoutFunc>,
    Make<CKSP2PMultiSendDataFunc>,
    // general-session requests
    Make<CKSGSRegisterCallbackFunc>,
    Make<CKSGSWantCloseFunc>,
    Make<CKSGSGetSessionInfoFunc>,
    Make<CKSGSSetServingProcessIDFunc>,
    Make<CKSGSGetMemberListFunc>,
    Make<CKSGSInviteUserFunc>,
    Make<CKSGSGetInviteCandidateListFunc>,
    Make<CKSGSInviteUserExFunc>,
    Make<CKSCSSendChatMessageFunc>,
    // session, file, whiteboard and P2P events
    Make<CKSGSSessionCreatedEvent>,
    Make<CKSGSSessionEstablishedEvent>,
    Make<CKSGSSessionFailedEvent>,
    Make<CKSGSSessionClosedEvent>,
    Make<CKSGSSessionInfoChangedEvent>,
    Make<CKSGSNewMemberJoinedEvent>,
    Make<CKSGSMemberLeavedEvent>,
    Make<CKSGSMemberInfoChangedEvent>,
    Make<CKSGSSessionInfoEvent>,
    Make<CKSGSInviteRejectedEvent>,
    Make<CKSCSChatMessageReceivedEvent>,
    Make<CKSCSMultiChatCreatedEvent>,
    Make<CKSFUSFileUploadEventReceivedEvent>,
    Make<CKSFDSFileDownloadEventReceivedEvent>,
    Make<CKSWSWhiteBoardMsgReceivedEvent>,
    Make<CKSWSWhiteBoardAckReceivedEvent>,
    Make<CKSWSAssocSerialKeyEvent>,
    Make<CKSP2PLoginReplyEvent>,
    Make<CKSP2PSendDataReplyEvent>,
    Make<CKSP2PMessageEvent>,
    Make<CKSP2PConnectionClosedEvent>,
    // note, report, notification, news and guild requests, their records and the message events
    Make<CKSNoteInfo>,
    Make<CKSNoteInfo2>,
    Make<CKSNoteInfoEx>,
    Make<CKSMessageData>,
    Make<CKSReportInfo>,
    Make<CKSCustomNotifyData>,
    Make<CKSGetNoteBoxFunc>,
    Make<CKSGetNoteBox2Func>,
    Make<CKSSendNoteMsgFunc>,
    Make<CKSProcessNoteFunc>,
    Make<CKSSendNoteInfoFunc>,
    Make<CKSSendAccuseNoteMsgFunc>,
    Make<CKSSendNoteExMsgFunc>,
    Make<CKSSendReportMsgFunc>,
    Make<CKSCustomNotifyFunc>,
    Make<CKSSendRefreshMessageFunc>,
    Make<CKSRestrictedWordsFunc>,
    Make<CKSRequestNewsFunc>,
    Make<CKSCheckNewsFunc>,
    Make<CKSGetMyGuildListExFunc>,
    Make<CKSMonitorGuildOnlineInfoFunc>,
    Make<CKSMonitorGuildOnlineInfoExFunc>,
    Make<CKSDownloadGuildMarkFileFunc>,
    Make<CKSRefreshEvent>,
    Make<CKSSpecialEvent>,
    Make<CKSServerMessageEvent>,
    Make<CKSCustomMessageEvent>,
    Make<CKSNoteInstantMsgEvent>,
    Make<CKSRefreshMessageEvent>,
    Make<CKSGuildOnlineInfoEvent>,
    Make<CKSNotifyEvent>,
    Make<CKSGuildOnlineInfoExEvent>,
    Make<CKSCustomNotifyEvent>,
    Make<CKSNoteInfoEvent>,
    Make<CKSAttendanceEventEvent>,
    Make<CKSSendGuildChatMessageFunc>,
    Make<CKSGuildChatMessageEvent>,
};

std::unique_ptr<CKSSerializable> MakeClass(uint16_t index, bool requestSide) {
    std::unique_ptr<CKSSerializable> object = kClasses[index % (sizeof kClasses / sizeof kClasses[0])]();
    if (auto* request = dynamic_cast<CKSFunc*>(object.get()))
        request->m_bRequest = requestSide;
    return object;
}

std::vector<uint8_t> Written(const CKSSerializable& object) {
    CKSSimpleStream stream;
    object.Serialize(stream);
    Check(stream.IsValid());
    return std::vector<uint8_t>(stream.m_pBuffer + KS_FRAME_HEAD_SIZE, stream.m_pBuffer + stream.FrameEnd());
}

void ReadFrom(CKSSerializable& object, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame(payload.size() + 12);
    uint32_t magic = KS_FRAME_MAGIC, length = static_cast<uint32_t>(payload.size()),
             trailer = KS_FRAME_TRAILER;
    std::memcpy(frame.data(), &magic, 4);
    std::memcpy(frame.data() + 4, &length, 4);
    if (!payload.empty())
        std::memcpy(frame.data() + 8, payload.data(), payload.size());
    std::memcpy(frame.data() + 8 + payload.size(), &trailer, 4);
    CKSSimpleStream stream;
    Check(stream.Attach(frame.data(), static_cast<uint32_t>(frame.size()), 1));
    object.Deserialize(stream);
    Check(stream.m_nPosition <= stream.FrameEnd() && stream.m_nRecordEnd == 0);
}

void RunClass(const uint8_t* data, size_t size) {
    if (size < 4)
        return;
    const bool requestSide = (data[0] & 8) != 0;
    const uint16_t index = static_cast<uint16_t>(data[1] | data[2] << 8);
    std::unique_ptr<CKSSerializable> first = MakeClass(index, requestSide);
    // A record of the object's tag with the given format byte and body.
    std::vector<uint8_t> record(8);
    uint32_t header = KSHeaderWord(first->m_wTag, first->m_byVersion, data[3]);
    uint32_t length = static_cast<uint32_t>(size - 4);
    std::memcpy(record.data(), &header, 4);
    std::memcpy(record.data() + 4, &length, 4);
    record.insert(record.end(), data + 4, data + size);
    ReadFrom(*first, record);

    const std::vector<uint8_t> once = Written(*first);
    std::unique_ptr<CKSSerializable> second = MakeClass(index, requestSide);
    ReadFrom(*second, once);
    Check(Written(*second) == once);

    std::unique_ptr<CKSSerializable> copy = MakeClass(index, requestSide);
    *copy = *first;
    Check(Written(*copy) == once);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    if (data[0] & 4) {
        RunClass(data, size);
        return 0;
    }
    const bool raw = data[0] & 1;
    const BOOL keep = (data[0] & 2) != 0;
    size_t scriptLength = data[1] & 31;
    if (size - 2 < scriptLength)
        return 0;
    const uint8_t* script = data + 2;
    const uint8_t* rest = script + scriptLength;
    size_t restSize = size - 2 - scriptLength;

    // An exactly sized heap copy, so that any read past it is caught.
    std::vector<uint8_t> buffer;
    if (raw) {
        buffer.assign(rest, rest + restSize);
    } else {
        buffer.resize(restSize + 12);
        uint32_t magic = KS_FRAME_MAGIC, length = static_cast<uint32_t>(restSize), trailer = KS_FRAME_TRAILER;
        std::memcpy(buffer.data(), &magic, 4);
        std::memcpy(buffer.data() + 4, &length, 4);
        if (restSize != 0)
            std::memcpy(buffer.data() + 8, rest, restSize);
        std::memcpy(buffer.data() + 8 + restSize, &trailer, 4);
    }
    std::unique_ptr<uint8_t[]> exact(new uint8_t[buffer.empty() ? 1 : buffer.size()]);
    if (!buffer.empty())
        std::memcpy(exact.get(), buffer.data(), buffer.size());

    CKSSimpleStream stream;
    if (!stream.Attach(exact.get(), static_cast<uint32_t>(buffer.size()), keep))
        return 0;

    // The record reader of a tree, then the script on the same bytes.
    TestTree tree;
    tree.Deserialize(stream);
    stream.Rewind();
    {
        CKSSimpleStreamDecoder frame(&stream);
        std::vector<std::unique_ptr<CKSSerializableDecoder>> scopes;
        for (size_t i = 0; i < scriptLength; ++i) {
            CKSSimpleStreamDecoder& d = scopes.empty() ? frame : *scopes.back();
            RunOperation(script[i], stream, d, scopes);
        }
        while (!scopes.empty())
            scopes.pop_back();
    }
    Check(stream.m_nRecordEnd == 0);
    return 0;
}
