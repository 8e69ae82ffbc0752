// Every record and request class of the user, friend, my-information and
// guild families: filled, written, read back (on both sides of a request)
// with the reader ending exactly at the record's end, copied and assigned.
#include "tests/kit/ModelTestUtil.h"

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

#include <gtest/gtest.h>

namespace {

using namespace kittest;

// An empty typed fixture. TYPED_TEST_SUITE instantiates the test body once for each class in
// Classes.
template <class T> class ModelRoundTrip : public ::testing::Test {};

using Classes = ::testing::Types<
    // user and avatar records
    CKSAvatarItemInfo, CKSAvatarFullInfo, CKSDefaultUserInfo, CKSRealUserInfo, CKSSelfUserInfo,
    CKSRealFriendInfo, CKSFriendInfo,
    // friend-list, category, character and lookup records
    CKSCategoryInfo, CKSCateFriendInfo, CKSFriendList, CKSVirtualUserInfo, CKSVirtualFriendInfo, CKSCharacter,
    CKSRejectedUser, CKSFindUserRequestInfo, CKSFindUserInfo, CKSRequestNewFriendData,
    // guild records
    CKSGuildInfoEx, CKSGuildListExInfo, CKSGuildMemberInfo, CKSGuildMemberLevelInfo, CKSGuildOnlineInfo,
    CKSGuildOnlineInfoEx,
    // my-information, lookup, virtual-user and character requests
    CKSGetMyInfoFunc, CKSChangeMyInfoFunc, CKSChangeNicknameFunc, CKSChangeMetaDataFunc, CKSChangeMyLevelFunc,
    CKSChangeMyPositionFunc, CKSGetUserInfoFunc, CKSFindUserFunc, CKSGetFindUserResultFunc,
    CKSLoginVirtualFunc, CKSLogoutVirtualFunc, CKSGetMyVirtualUserListFunc, CKSRemoveMyVirtualUserFunc,
    CKSCharacterLoginFunc, CKSCharacterLogoutFunc, CKSCharacterRemoveFunc, CKSCharacterChangeNameFunc,
    CKSCharacterLogin64Func, CKSCharacterLogout64Func, CKSCharacterRemove64Func, CKSCharacterChangeName64Func,
    // game records
    CKSGameCode, CKSGameServerCode, CKSMyGameInfo, CKSGameInfo, CKSGameListData,
    // platform service requests (CKSGetUserDataListFunc, half a megabyte, is
    // round-tripped on the heap in PlatformFuncsTest)
    CKSExecutePatcherFunc, CKSExecuteLauncherFunc, CKSExecuteCommonFunc, CKSExecuteHGXLauncherFunc,
    CKSExecuteHGXInstallerFunc, CKSGetPathFunc, CKSGetGameFullNameFunc, CKSGetGameShortNameFunc,
    CKSGetGameFriendTitleFunc, CKSGetGameServerNameFunc, CKSGetGameTokenFunc, CKSGetGameListFunc,
    CKSGetSupportGameListFunc, CKSGetGameServerListFunc, CKSGetUrlFunc, CKSGetUrlExFunc,
    // game log, Wiselog, statistics and log-report requests and event
    CKSGameLogInitializeFunc, CKSGameLogFinalizeFunc, CKSGameLogWriteStageLogFunc,
    CKSGameLogWriteErrorLogFunc, CKSGameLogGetSessionIDFunc, CKSWriteToWiselogFunc, CKSSetStatInfoFunc,
    CKSLogReportSyncFunc, CKSLogReportSyncEvent,
    // friend, category and rejected-user requests
    CKSGetFriendListFunc, CKSGetFriendInfoFunc, CKSRequestNewFriendFunc, CKSConfirmNewFriendFunc,
    CKSBlockFriendFunc, CKSChangeFriendMemoFunc, CKSAddFriendToCategoryFunc, CKSDeleteFriendFromCategoryFunc,
    CKSMoveFriendCategoryFunc, CKSChangeFriendMemoExFunc, CKSAddCategoryFunc, CKSDeleteCategoryFunc,
    CKSChangeCategoryNameFunc, CKSChangeCategoryPropertyFunc, CKSChangeCategoryAllowTypeFunc,
    CKSGetRejectedUserListFunc, CKSAppendRejectedUserFunc, CKSRemoveRejectedUserFunc,
    // note and message records, note, report, notification, word-filter,
    // news and guild requests, message, notification, note and guild events
    CKSNoteInfo, CKSNoteInfo2, CKSNoteInfoEx, CKSMessageData, CKSReportInfo, CKSCustomNotifyData,
    CKSGetNoteBoxFunc, CKSGetNoteBox2Func, CKSSendNoteMsgFunc, CKSProcessNoteFunc, CKSSendNoteInfoFunc,
    CKSSendAccuseNoteMsgFunc, CKSSendNoteExMsgFunc, CKSSendReportMsgFunc, CKSCustomNotifyFunc,
    CKSSendRefreshMessageFunc, CKSRestrictedWordsFunc, CKSRequestNewsFunc, CKSCheckNewsFunc,
    CKSGetMyGuildListExFunc, CKSMonitorGuildOnlineInfoFunc, CKSMonitorGuildOnlineInfoExFunc,
    CKSSendGuildChatMessageFunc, CKSDownloadGuildMarkFileFunc, CKSRefreshEvent, CKSSpecialEvent,
    CKSServerMessageEvent, CKSCustomMessageEvent, CKSNoteInstantMsgEvent, CKSRefreshMessageEvent,
    CKSGuildOnlineInfoEvent, CKSNotifyEvent, CKSGuildOnlineInfoExEvent, CKSGuildChatMessageEvent,
    CKSCustomNotifyEvent, CKSNoteInfoEvent, CKSAttendanceEventEvent,
    // friend and user events
    CKSRequestNewFriendEvent, CKSFindUserReplyEvent, CKSInviteVirtualUserEvent, CKSUserInfoEvent,
    CKSRealFriendInfoChangedEvent, CKSVirtualFriendInfoChangedEvent, CKSFriendInfoChangedEvent,
    CKSRejectedUserListChangedEvent,
    // chat-room and channel records
    CKSChatMessage, CKSChatRoomInfo, CKSChatRoomInfoEx, CKSChatRoomMemberInfo, CKSChatRoomMemberList,
    CKSChannelInfo, CKSClientChannelInfo, CKSChannelMemberInfo, CKSChannelMemberInfoList, CKSChannelMessage,
    // start-up, callback and window requests
    CKSInitFunc, CKSRegisterCallbackFunc, CKSResetCallbackFunc, CKSAttachToKSCOServerFunc,
    CKSDetachFromKSCOServerFunc, CKSBringForwardStandAloneMsgFunc, CKSStartStandAloneMsgFunc,
    CKSInitClientObjectFunc, CKSInitializeFunc, CKSMinimizeAllFunc, CKSGetVersionFunc, CKSGetDomainFunc,
    // login, logout and passport requests
    CKSLoginFunc, CKSLogoutFunc, CKSLoginPassportFunc, CKSLoginKestrelPassportFunc, CKSLoginMessengerFunc,
    CKSLogoutMessengerFunc, CKSLoginAuthFunc, CKSLogoutAuthFunc, CKSLoginAuthMatrixFunc,
    CKSGetKestrelPassportFunc, CKSGetMatrixInfoFunc, CKSGetKtHWIDFunc, CKSIsGuestIDPassportFunc,
    // configuration, connection and server requests
    CKSConnConfig, CKSGetConfigFunc, CKSChangeConfigFunc, CKSGetLocalConfigFunc, CKSChangeLocalConfigFunc,
    CKSGetCountFunc, CKSSetCountFunc, CKSGetSessionValueFunc, CKSSetSessionValueFunc, CKSGetConnConfigFunc,
    CKSSetConnConfigFunc, CKSGetServerInfoFunc, CKSSetServerInfoFunc,
    // account and connection events
    CKSMessengerReplyEvent, CKSMsgConnectionClosedEvent, CKSAuthConnectionClosedEvent,
    CKSAuthSecondaryConnectionClosedEvent,
    // chat-room requests
    CKSCreateChatRoomFunc, CKSJoinToChatRoomFunc, CKSCreateChatRoomExFunc, CKSJoinToChatRoomExFunc,
    CKSCRRegisterCallbackFunc, CKSCRCloseFunc, CKSCRGetRoomInfoFunc, CKSCRChangeRoomInfoFunc,
    CKSCRChangeMyInfoFunc, CKSCRGetMemberListFunc, CKSCRInviteUserFunc, CKSCRBanUserFunc,
    CKSCRSendChatMessageFunc, CKSCRGetMemberInfoFunc, CKSCRGetRoomInfoExFunc,
    // channel requests
    CKSCreateChannelFunc, CKSJoinChannelFunc, CKSCHCloseFunc, CKSCHGetChannelInfoFunc,
    CKSCHChangeChannelInfoFunc, CKSCHGetMemberInfoListFunc, CKSCHChangeMyInfoFunc, CKSCHInviteUserFunc,
    CKSCHBanUserFunc, CKSCHSendChannelMessageFunc,
    // chat-room and channel events
    CKSCRChatRoomCreatedEvent, CKSCRChatRoomEstablishedEvent, CKSCRChatRoomErrorEvent,
    CKSCRChatRoomMemberEvent, CKSCRChatRoomInfoEvent, CKSCRChatRoomMessageReceivedEvent,
    CKSCRChatRoomCreatedExEvent, CKSCRChatRoomEstablishedExEvent, CKSCRChatRoomInfoExEvent,
    CKSChannelErrorEvent, CKSChannelCreatedEvent, CKSChannelEstablishedEvent, CKSChannelInfoEvent,
    CKSChannelMemberInfoEvent, CKSChannelMemberInfoListEvent, CKSChannelMessageEvent,
    // session and file records, session-opening requests
    CKSSessionInfo, CKSSessionMemberInfo, CKSSessionMemberList, CKSRequestSessionData, CKSFileEvent,
    CKSFilePath, CKSRequestChatSessionFunc, CKSRequestChatSessionExFunc, CKSRequestWBSessionFunc,
    CKSRequestWBSessionExFunc, CKSRequestMultiChatSessionFunc, CKSRequestMultiChatSessionExFunc,
    CKSRequestFileUploadSessionFunc, CKSRequestFileUploadSessionExFunc, CKSReplySessionRequestFunc,
    CKSRequestSessionToOtherFunc,
    // file-transfer, whiteboard and file requests
    CKSFUDSGetFileEventFunc, CKSFUSSendFileFunc, CKSFUSControlFunc, CKSFDSControlFunc,
    CKSFDSGetDownloadDirFunc, CKSFDSSetDownloadDirFunc, CKSWSSendWBMessageFunc, CKSWSGetAssocSerialKeyFunc,
    CKSDownloadFileFunc, CKSUploadFileFunc,
    // P2P message record and requests
    CKSP2PMessage, CKSP2PLoginFunc, CKSP2PSendDataFunc, CKSP2PLogoutFunc, CKSP2PMultiSendDataFunc,
    // general-session requests
    CKSGSRegisterCallbackFunc, CKSGSWantCloseFunc, CKSGSGetSessionInfoFunc, CKSGSSetServingProcessIDFunc,
    CKSGSGetMemberListFunc, CKSGSInviteUserFunc, CKSGSGetInviteCandidateListFunc, CKSGSInviteUserExFunc,
    CKSCSSendChatMessageFunc,
    // session, file, whiteboard and P2P events
    CKSGSSessionCreatedEvent, CKSGSSessionEstablishedEvent, CKSGSSessionFailedEvent, CKSGSSessionClosedEvent,
    CKSGSSessionInfoChangedEvent, CKSGSNewMemberJoinedEvent, CKSGSMemberLeavedEvent,
    CKSGSMemberInfoChangedEvent, CKSGSSessionInfoEvent, CKSGSInviteRejectedEvent,
    CKSCSChatMessageReceivedEvent, CKSCSMultiChatCreatedEvent, CKSFUSFileUploadEventReceivedEvent,
    CKSFDSFileDownloadEventReceivedEvent, CKSWSWhiteBoardMsgReceivedEvent, CKSWSWhiteBoardAckReceivedEvent,
    CKSWSAssocSerialKeyEvent, CKSP2PLoginReplyEvent, CKSP2PSendDataReplyEvent, CKSP2PMessageEvent,
    CKSP2PConnectionClosedEvent>;
// Adding a class to Classes is enough to give it the full write, read, copy and assign check.
TYPED_TEST_SUITE(ModelRoundTrip, Classes);

// False for every class except events, where the specialization below becomes true when Fields()
// returns an empty kit::Group<>. Such events write the same bytes whether filled or not, so the
// "filled reaches the wire" check skips them.
template <class T> constexpr bool kFieldless = false;
template <class T>
requires std::is_base_of_v<CKSEvent, T>
constexpr bool kFieldless<T> = std::is_same_v<decltype(T::Fields()), kit::Group<>>;

// Only requests, which derive from CKSFunc, have m_bRequest. The if constexpr keeps that
// assignment out of records and events, so one test body serves every class.
template <class T> void SetSide(T& object, uint32_t requestSide) {
    if constexpr (std::is_base_of_v<CKSFunc, T>)
        object.m_bRequest = requestSide;
}

TYPED_TEST(ModelRoundTrip, WrittenReadBackCopiedAndAssigned) {
    using T = TypeParam;
    // Requests write a different block on the request side and on the reply side, so both sides
    // are checked for them.
    constexpr bool kRequest = std::is_base_of_v<CKSFunc, T>;
    // Side 0 is the reply side and side 1 the request side. Classes that are not requests break
    // out after side 0, so they run once.
    for (uint32_t side : {0u, 1u}) {
        if (side == 1 && !kRequest)
            break;
        // Labels every failure below with the side being checked.
        SCOPED_TRACE(side ? "request side" : "reply side");
        T source;
        // The check that a filled object writes different bytes from a fresh one depends on the
        // filler changing at least one written field.
        Filler().Any(source);
        // The side is set after filling, so the loop's side wins over anything the filler left in
        // m_bRequest.
        SetSide(source, side);
        const Bytes written = Written(source);
        // The second byte of every written record is its version.
        EXPECT_EQ(written[1], source.m_byVersion);

        // The reader mirrors the writer: it takes exactly the record's body.
        T back;
        // The object being read must be on the same side as the writer, since the block that
        // follows depends on m_bRequest.
        SetSide(back, side);
        AttachedStream a(written);
        {
            // The decoder reads the record head into the object. If m_bOk is false, the ASSERT
            // ends this side before any field is read.
            CKSSerializableDecoder decoder(&a.stream, back);
            ASSERT_TRUE(decoder.m_bOk);
            EXPECT_TRUE(back.DeserializeFields(decoder, a.stream));
            // The stream must stop exactly at start plus the declared length. Reading fewer or
            // more bytes than the length field states fails here.
            EXPECT_EQ(a.stream.m_nPosition, decoder.m_nStart + decoder.m_nLength);
        }
        // Writing the object that was read back must reproduce the original bytes, so no field is
        // lost on the way through.
        EXPECT_EQ(Written(back), written);

        // What was filled reached the wire (the avatars and the events
        // without fields carry no data).
        T fresh;
        SetSide(fresh, side);
        if constexpr (!std::is_base_of_v<CKSAvatarItemInfo, T> && !kFieldless<T>) {
            // If a fresh object on the same side wrote the same bytes, the filled values would
            // never have reached the wire.
            EXPECT_NE(Written(fresh), written);
        }

        // The copy constructor must carry every written field.
        T copy(source);
        EXPECT_EQ(Written(copy), written);
        // The fresh object is reused as the assignment target, so assignment must overwrite a
        // default object completely.
        fresh = source;
        EXPECT_EQ(Written(fresh), written);
    }
}

} // namespace
