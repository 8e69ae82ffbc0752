// The factories: every listed code makes its class, the gaps and unknown
// codes make nothing, and each table line is a listed code and its class.
#include "Upgrader/kit/client/KSFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>

namespace {

// One expected factory line: a code and the class name that GetClassName must return for it.
struct Named {
    uint32_t code;
    const char* name;
};

// Event codes in ascending order. Gaps such as 0x1015 and 0x1018 are absent and must make nothing.
// Comparing sizes against EventFactoryTable ties this list to the table, so a new table line needs
// a line here too.
constexpr Named kEventCases[] = {
    {0x1001, "CKSMessengerReplyEvent"},
    {0x1002, "CKSMsgConnectionClosedEvent"},
    {0x1003, "CKSRefreshEvent"},
    {0x1004, "CKSSpecialEvent"},
    {0x1005, "CKSRequestNewFriendEvent"},
    {0x1006, "CKSServerMessageEvent"},
    {0x1007, "CKSCustomMessageEvent"},
    {0x1008, "CKSNoteInstantMsgEvent"},
    {0x1009, "CKSRefreshMessageEvent"},
    {0x100A, "CKSFindUserReplyEvent"},
    {0x100B, "CKSInviteVirtualUserEvent"},
    {0x100C, "CKSUserInfoEvent"},
    {0x100D, "CKSGuildOnlineInfoEvent"},
    {0x100E, "CKSRealFriendInfoChangedEvent"},
    {0x100F, "CKSVirtualFriendInfoChangedEvent"},
    {0x1010, "CKSFriendInfoChangedEvent"},
    {0x1011, "CKSNotifyEvent"},
    {0x1012, "CKSGuildOnlineInfoExEvent"},
    {0x1013, "CKSGuildChatMessageEvent"},
    {0x1014, "CKSCustomNotifyEvent"},
    {0x1016, "CKSNoteInfoEvent"},
    {0x1017, "CKSAuthConnectionClosedEvent"},
    {0x9001, "CKSCRChatRoomCreatedEvent"},
    {0x9002, "CKSCRChatRoomEstablishedEvent"},
    {0x9003, "CKSCRChatRoomErrorEvent"},
    {0x9004, "CKSCRChatRoomMemberEvent"},
    {0x9005, "CKSCRChatRoomInfoEvent"},
    {0x9006, "CKSCRChatRoomMessageReceivedEvent"},
    {0x9007, "CKSCRChatRoomCreatedExEvent"},
    {0x9008, "CKSCRChatRoomEstablishedExEvent"},
    {0x9009, "CKSCRChatRoomInfoExEvent"},
    {0xA001, "CKSGSSessionCreatedEvent"},
    {0xA002, "CKSGSSessionEstablishedEvent"},
    {0xA003, "CKSGSSessionFailedEvent"},
    {0xA004, "CKSGSSessionClosedEvent"},
    {0xA005, "CKSGSSessionInfoChangedEvent"},
    {0xA006, "CKSGSNewMemberJoinedEvent"},
    {0xA007, "CKSGSMemberLeavedEvent"},
    {0xA008, "CKSGSMemberInfoChangedEvent"},
    {0xA009, "CKSGSSessionInfoEvent"},
    {0xA00A, "CKSGSInviteRejectedEvent"},
    {0xA101, "CKSCSChatMessageReceivedEvent"},
    {0xA102, "CKSCSMultiChatCreatedEvent"},
    {0xA201, "CKSFUSFileUploadEventReceivedEvent"},
    {0xA301, "CKSFDSFileDownloadEventReceivedEvent"},
    {0xA401, "CKSWSWhiteBoardMsgReceivedEvent"},
    {0xA402, "CKSWSWhiteBoardAckReceivedEvent"},
    {0xA403, "CKSWSAssocSerialKeyEvent"},
    {0xB001, "CKSAttendanceEventEvent"},
    {0xC001, "CKSChannelErrorEvent"},
    {0xC002, "CKSChannelCreatedEvent"},
    {0xC003, "CKSChannelEstablishedEvent"},
    {0xC004, "CKSChannelInfoEvent"},
    {0xC005, "CKSChannelMemberInfoEvent"},
    {0xC006, "CKSChannelMemberInfoListEvent"},
    {0xC007, "CKSChannelMessageEvent"},
    {0xD001, "CKSLogReportSyncEvent"},
    {0xE001, "CKSP2PLoginReplyEvent"},
    {0xE002, "CKSP2PSendDataReplyEvent"},
    {0xE003, "CKSP2PMessageEvent"},
    {0xE004, "CKSP2PConnectionClosedEvent"},
};

// Request codes in ascending order. Gaps such as 0x110B, 0x8014, 0xA00C and 0xA00E are left out.
// Like the event list, this one must have as many lines as FuncFactoryTable.
constexpr Named kFuncCases[] = {
    {0x1001, "CKSInitFunc"},
    {0x1002, "CKSRegisterCallbackFunc"},
    {0x1003, "CKSResetCallbackFunc"},
    {0x1004, "CKSAttachToKSCOServerFunc"},
    {0x1005, "CKSDetachFromKSCOServerFunc"},
    {0x1006, "CKSBringForwardStandAloneMsgFunc"},
    {0x1007, "CKSStartStandAloneMsgFunc"},
    {0x1008, "CKSInitClientObjectFunc"},
    {0x1101, "CKSLoginFunc"},
    {0x1102, "CKSLogoutFunc"},
    {0x1103, "CKSLoginVirtualFunc"},
    {0x1104, "CKSLogoutVirtualFunc"},
    {0x1105, "CKSGetMyVirtualUserListFunc"},
    {0x1106, "CKSChangeMyPositionFunc"},
    {0x1107, "CKSSendRefreshMessageFunc"},
    {0x1108, "CKSChangeMyLevelFunc"},
    {0x1109, "CKSRemoveMyVirtualUserFunc"},
    {0x110A, "CKSLoginPassportFunc"},
    {0x110C, "CKSLoginKestrelPassportFunc"},
    {0x110D, "CKSLoginMessengerFunc"},
    {0x110E, "CKSLogoutMessengerFunc"},
    {0x110F, "CKSLoginAuthFunc"},
    {0x1110, "CKSLogoutAuthFunc"},
    {0x1111, "CKSInitializeFunc"},
    {0x1112, "CKSLoginAuthMatrixFunc"},
    {0x1113, "CKSGetGameTokenFunc"},
    {0x2001, "CKSGetMyInfoFunc"},
    {0x2002, "CKSGetUserDataListFunc"},
    {0x2003, "CKSChangeMyInfoFunc"},
    {0x2004, "CKSGetConfigFunc"},
    {0x2005, "CKSChangeConfigFunc"},
    {0x2006, "CKSGetLocalConfigFunc"},
    {0x2007, "CKSChangeLocalConfigFunc"},
    {0x2008, "CKSGetCountFunc"},
    {0x2009, "CKSSetCountFunc"},
    {0x200A, "CKSChangeNicknameFunc"},
    {0x200B, "CKSChangeMetaDataFunc"},
    {0x200C, "CKSRequestNewsFunc"},
    {0x200D, "CKSCheckNewsFunc"},
    {0x2101, "CKSGetDomainFunc"},
    {0x2102, "CKSGetVersionFunc"},
    {0x2103, "CKSSetStatInfoFunc"},
    {0x2104, "CKSSetLocaleFunc"},
    {0x2105, "CKSGetKestrelPassportFunc"},
    {0x2106, "CKSGetMatrixInfoFunc"},
    {0x2107, "CKSGetKtHWIDFunc"},
    {0x3001, "CKSP2PLoginFunc"},
    {0x3002, "CKSP2PSendDataFunc"},
    {0x3003, "CKSP2PLogoutFunc"},
    {0x3004, "CKSP2PMultiSendDataFunc"},
    {0x4001, "CKSGetFriendListFunc"},
    {0x4002, "CKSGetFriendInfoFunc"},
    {0x4003, "CKSRequestNewFriendFunc"},
    {0x4004, "CKSConfirmNewFriendFunc"},
    {0x4005, "CKSBlockFriendFunc"},
    {0x4006, "CKSChangeFriendMemoFunc"},
    {0x4007, "CKSAddFriendToCategoryFunc"},
    {0x4008, "CKSDeleteFriendFromCategoryFunc"},
    {0x4009, "CKSMoveFriendCategoryFunc"},
    {0x400A, "CKSChangeFriendMemoExFunc"},
    {0x4101, "CKSAddCategoryFunc"},
    {0x4102, "CKSDeleteCategoryFunc"},
    {0x4103, "CKSChangeCategoryNameFunc"},
    {0x4104, "CKSChangeCategoryPropertyFunc"},
    {0x4105, "CKSChangeCategoryAllowTypeFunc"},
    {0x5201, "CKSGetRejectedUserListFunc"},
    {0x5202, "CKSAppendRejectedUserFunc"},
    {0x5203, "CKSRemoveRejectedUserFunc"},
    {0x6001, "CKSGetNoteBoxFunc"},
    {0x6002, "CKSSendNoteMsgFunc"},
    {0x6003, "CKSProcessNoteFunc"},
    {0x6004, "CKSSendNoteInfoFunc"},
    {0x6005, "CKSGetNoteBox2Func"},
    {0x6006, "CKSSendAccuseNoteMsgFunc"},
    {0x7002, "CKSMonitorGuildOnlineInfoFunc"},
    {0x7003, "CKSGetMyGuildListExFunc"},
    {0x7004, "CKSMonitorGuildOnlineInfoExFunc"},
    {0x7005, "CKSSendGuildChatMessageFunc"},
    {0x8001, "CKSExecutePatcherFunc"},
    {0x8002, "CKSExecuteLauncherFunc"},
    {0x8003, "CKSExecuteCommonFunc"},
    {0x8004, "CKSGetUrlFunc"},
    {0x8005, "CKSGetPathFunc"},
    {0x8006, "CKSSetSessionValueFunc"},
    {0x8007, "CKSGetSessionValueFunc"},
    {0x8008, "CKSGetGameListFunc"},
    {0x8009, "CKSGetUrlExFunc"},
    {0x800A, "CKSDownloadFileFunc"},
    {0x800B, "CKSUploadFileFunc"},
    {0x800C, "CKSGetSupportGameListFunc"},
    {0x800D, "CKSGetGameServerListFunc"},
    {0x800E, "CKSGetGameFullNameFunc"},
    {0x800F, "CKSGetGameShortNameFunc"},
    {0x8010, "CKSGetGameFriendTitleFunc"},
    {0x8011, "CKSGetGameServerNameFunc"},
    {0x8012, "CKSGetConnConfigFunc"},
    {0x8013, "CKSSetConnConfigFunc"},
    {0x8015, "CKSExecuteHGXPatcherFunc"},
    {0x8016, "CKSExecuteHGXLauncherFunc"},
    {0x8017, "CKSIsHGXInstalledFunc"},
    {0x8018, "CKSRestrictedWordsFunc"},
    {0x8019, "CKSMinimizeAllFunc"},
    {0x801A, "CKSLogReportSyncFunc"},
    {0x801B, "CKSIsGuestIDPassportFunc"},
    {0x801C, "CKSSetServerInfoFunc"},
    {0x801D, "CKSDownloadGuildMarkFileFunc"},
    {0x801E, "CKSGetServerInfoFunc"},
    {0x801F, "CKSWriteToWiselogFunc"},
    {0x8020, "CKSExecuteHGXInstallerFunc"},
    {0x9001, "CKSGetUserInfoFunc"},
    {0x9002, "CKSFindUserFunc"},
    {0x9003, "CKSGetFindUserResultFunc"},
    {0x9004, "CKSSendNoteExMsgFunc"},
    {0x9005, "CKSSendReportMsgFunc"},
    {0x9006, "CKSCustomNotifyFunc"},
    {0xA001, "CKSRequestChatSessionFunc"},
    {0xA002, "CKSRequestMultiChatSessionFunc"},
    {0xA003, "CKSRequestFileUploadSessionFunc"},
    {0xA004, "CKSRequestWBSessionFunc"},
    {0xA005, "CKSReplySessionRequestFunc"},
    {0xA006, "CKSCreateChatRoomFunc"},
    {0xA007, "CKSJoinToChatRoomFunc"},
    {0xA008, "CKSRequestSessionToOtherFunc"},
    {0xA009, "CKSCreateChatRoomExFunc"},
    {0xA00A, "CKSJoinToChatRoomExFunc"},
    {0xA00B, "CKSRequestChatSessionExFunc"},
    {0xA00D, "CKSRequestFileUploadSessionExFunc"},
    {0xA010, "CKSCreateChannelFunc"},
    {0xA011, "CKSJoinChannelFunc"},
    {0xB001, "CKSCRRegisterCallbackFunc"},
    {0xB002, "CKSCRCloseFunc"},
    {0xB003, "CKSCRGetRoomInfoFunc"},
    {0xB004, "CKSCRChangeRoomInfoFunc"},
    {0xB005, "CKSCRChangeMyInfoFunc"},
    {0xB006, "CKSCRGetMemberListFunc"},
    {0xB007, "CKSCRInviteUserFunc"},
    {0xB008, "CKSCRBanUserFunc"},
    {0xB009, "CKSCRSendChatMessageFunc"},
    {0xB00A, "CKSCRGetMemberInfoFunc"},
    {0xB00B, "CKSCRGetRoomInfoExFunc"},
    {0xC001, "CKSGSRegisterCallbackFunc"},
    {0xC002, "CKSGSWantCloseFunc"},
    {0xC003, "CKSGSGetSessionInfoFunc"},
    {0xC004, "CKSGSSetServingProcessIDFunc"},
    {0xC005, "CKSGSGetMemberListFunc"},
    {0xC006, "CKSGSInviteUserFunc"},
    {0xC007, "CKSGSGetInviteCandidateListFunc"},
    {0xC008, "CKSGSInviteUserExFunc"},
    {0xC101, "CKSCSSendChatMessageFunc"},
    {0xC201, "CKSFUDSGetFileEventFunc"},
    {0xC202, "CKSFUSSendFileFunc"},
    {0xC203, "CKSFUSControlFunc"},
    {0xC301, "CKSFDSControlFunc"},
    {0xC302, "CKSFDSGetDownloadDirFunc"},
    {0xC303, "CKSFDSSetDownloadDirFunc"},
    {0xC401, "CKSWSSendWBMessageFunc"},
    {0xC402, "CKSWSGetAssocSerialKeyFunc"},
    {0xD001, "CKSCHCloseFunc"},
    {0xD002, "CKSCHGetChannelInfoFunc"},
    {0xD003, "CKSCHChangeChannelInfoFunc"},
    {0xD004, "CKSCHGetMemberInfoListFunc"},
    {0xD005, "CKSCHChangeMyInfoFunc"},
    {0xD006, "CKSCHInviteUserFunc"},
    {0xD007, "CKSCHBanUserFunc"},
    {0xD008, "CKSCHSendChannelMessageFunc"},
    {0xF000, "CKSCharacterLoginFunc"},
    {0xF001, "CKSCharacterLogoutFunc"},
    {0xF002, "CKSCharacterRemoveFunc"},
    {0xF003, "CKSCharacterChangeNameFunc"},
    {0xF004, "CKSCharacterLogin64Func"},
    {0xF005, "CKSCharacterLogout64Func"},
    {0xF006, "CKSCharacterRemove64Func"},
    {0xF007, "CKSCharacterChangeName64Func"},
    {0xF010, "CKSGameLogInitializeFunc"},
    {0xF011, "CKSGameLogFinalizeFunc"},
    {0xF012, "CKSGameLogWriteStageLogFunc"},
    {0xF013, "CKSGameLogWriteErrorLogFunc"},
    {0xF014, "CKSGameLogGetSessionIDFunc"},
};

// Each listed code must make an object whose class name and m_nCode match its line. A newly made
// event must also start unhandled.
TEST(KitFactory, EveryEventCodeMakesItsClass) {
    for (const Named& c : kEventCases) {
        // The created event belongs to the test, and unique_ptr deletes it at the end of each loop
        // pass.
        std::unique_ptr<CKSEvent> e{CreateEventByCode(c.code)};
        ASSERT_NE(e, nullptr) << std::hex << c.code;
        EXPECT_EQ(e->m_nCode, c.code);
        EXPECT_STREQ(e->GetClassName(), c.name);
        EXPECT_EQ(e->m_bHandled, 0u);
    }
    // A size mismatch means the table holds lines this list lacks, or lacks lines it has.
    EXPECT_EQ(kit::EventFactoryTable().size(), std::size(kEventCases));
}

// Like the event check, but a new request must also start with m_bRequest and m_nResult at 0.
TEST(KitFactory, EveryRequestCodeMakesItsClass) {
    for (const Named& c : kFuncCases) {
        std::unique_ptr<CKSFunc> f{CreateFuncByCode(c.code)};
        ASSERT_NE(f, nullptr) << std::hex << c.code;
        EXPECT_EQ(f->m_nCode, c.code);
        EXPECT_STREQ(f->GetClassName(), c.name);
        EXPECT_EQ(f->m_bRequest, 0u);
        EXPECT_EQ(f->m_nResult, 0u);
    }
    // Same size check for the request table against kFuncCases.
    EXPECT_EQ(kit::FuncFactoryTable().size(), std::size(kFuncCases));
}

// Each table line, walked as the table stands, is a listed code and makes
// the class listed under it.
template <class Base>
void ExpectLinesListed(std::span<const kit::FactoryEntry<Base>> table, std::span<const Named> listed) {
    // For each line in the table's own order, finds the listed entry with the same code by linear
    // search. An unlisted code stops the walk through the ASSERT.
    for (const auto& line : table) {
        const auto it =
            std::find_if(listed.begin(), listed.end(), [&](const Named& n) { return n.code == line.code; });
        ASSERT_NE(it, listed.end()) << "unlisted code " << std::hex << line.code;
        // Calls the line's own make directly, not CreateEventByCode or CreateFuncByCode. Each
        // line's maker is tested on its own, not just whatever the lookup returns for that code.
        std::unique_ptr<Base> object{line.make()};
        ASSERT_NE(object, nullptr) << std::hex << line.code;
        EXPECT_STREQ(object->GetClassName(), it->name) << std::hex << line.code;
        // The made object must also carry the code it is listed under, not just the right class
        // name.
        EXPECT_EQ(object->m_nCode, it->code);
    }
}

// One template walks both tables. Base is CKSEvent for the event table and CKSFunc for the request
// table.
TEST(KitFactory, TableLinesAreTheListedClasses) {
    ExpectLinesListed<CKSEvent>(kit::EventFactoryTable(), kEventCases);
    ExpectLinesListed<CKSFunc>(kit::FuncFactoryTable(), kFuncCases);
}

// Codes between entries, zero, the all-ones values and codes just past each range's end must
// return nullptr rather than a neighbouring class.
TEST(KitFactory, GapsAndUnknownCodesMakeNothing) {
    // 0x1018 is among the event gaps even though the event handler has a slot for it. 0xE005 lies
    // just past the last event code.
    for (uint32_t code : {0x1015u, 0x1018u, 0u, 0xFFFFu, 0xFFFFFFFFu, 0x1000u, 0xE005u})
        EXPECT_EQ(CreateEventByCode(code), nullptr) << std::hex << code;
    // 0xA00C and 0xA00E fall between listed request codes in the A0xx run. 0xF015 lies just past
    // the last request code.
    for (uint32_t code : {0xA00Cu, 0xA00Eu, 0u, 0xFFFFu, 0xFFFFFFFFu, 0x1000u, 0xF015u})
        EXPECT_EQ(CreateFuncByCode(code), nullptr) << std::hex << code;
}

// Events and requests are looked up in separate tables, so the same code 0x1001 gives
// CKSMessengerReplyEvent from one and CKSInitFunc from the other.
TEST(KitFactory, SameCodeNamesARequestAndAnEvent) {
    std::unique_ptr<CKSEvent> e{CreateEventByCode(0x1001)};
    std::unique_ptr<CKSFunc> f{CreateFuncByCode(0x1001)};
    EXPECT_STREQ(e->GetClassName(), "CKSMessengerReplyEvent");
    EXPECT_STREQ(f->GetClassName(), "CKSInitFunc");
}

} // namespace
