/*
 * Maps request and event codes to new, default-constructed objects of their classes, using two
 * compile-time tables sorted by code. Entry takes each class's own kCode and pairs it with Make,
 * which allocates without throwing. Whether a class goes in the event table or the request table
 * depends on whether it derives from CKSEvent. Static checks fail the build when a table is out of
 * order or repeats a code, which keeps the binary search in Create valid. CreateEventByCode and
 * CreateFuncByCode each search only their own table, and the two span accessors expose the same
 * arrays read-only.
 */
#include "Upgrader/kit/client/KSFactory.h"

#include "Upgrader/kit/model/KSAccountEvents.h"
#include "Upgrader/kit/model/KSChannelFuncs.h"
#include "Upgrader/kit/model/KSChatRoomEvents.h"
#include "Upgrader/kit/model/KSChatRoomFuncs.h"
#include "Upgrader/kit/model/KSConfigFuncs.h"
#include "Upgrader/kit/model/KSFileSessionFuncs.h"
#include "Upgrader/kit/model/KSFriendEvents.h"
#include "Upgrader/kit/model/KSFriendFuncs.h"
#include "Upgrader/kit/model/KSGameLogFuncs.h"
#include "Upgrader/kit/model/KSGuildFuncs.h"
#include "Upgrader/kit/model/KSLauncherFuncs.h"
#include "Upgrader/kit/model/KSLoginFuncs.h"
#include "Upgrader/kit/model/KSMessageEvents.h"
#include "Upgrader/kit/model/KSMyInfoFuncs.h"
#include "Upgrader/kit/model/KSNoteFuncs.h"
#include "Upgrader/kit/model/KSP2PFuncs.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"
#include "Upgrader/kit/model/KSReportFuncs.h"
#include "Upgrader/kit/model/KSSessionEvents.h"
#include "Upgrader/kit/model/KSSessionFuncs.h"
#include "Upgrader/kit/model/KSSessionOpenFuncs.h"
#include "Upgrader/kit/model/KSStartupFuncs.h"

#include <algorithm>
#include <array>
#include <new>
#include <type_traits>

namespace {

// Nothrow new turns an allocation failure into null instead of an exception. The T* converts to
// Base* on return, so T must derive publicly from Base. The object belongs to whoever calls the
// entry's make pointer.
template <class T, class Base> Base* Make() {
    return new (std::nothrow) T();
}

// The line of class T, under the code the class itself carries.
template <class T> constexpr auto Entry() {
    using Base = std::conditional_t<std::is_base_of_v<CKSEvent, T>, CKSEvent, CKSFunc>;
    // Base is CKSEvent for event classes and CKSFunc for all others, so an event's entry and a
    // request's entry have different types. std::array deduces a single element type from its
    // initializers, so putting a class in the wrong table does not compile. The stored code is
    // T::kCode, so an entry cannot disagree with the class it makes.
    return kit::FactoryEntry<Base>{T::kCode, &Make<T, Base>};
}

// Classes that exist but are deliberately not made: events 0x1015 and 0x1018,
// requests 0xA00C and 0xA00E.
constexpr std::array kEvents{
    Entry<CKSMessengerReplyEvent>(),
    Entry<CKSMsgConnectionClosedEvent>(),
    Entry<CKSRefreshEvent>(),
    Entry<CKSSpecialEvent>(),
    Entry<CKSRequestNewFriendEvent>(),
    Entry<CKSServerMessageEvent>(),
    Entry<CKSCustomMessageEvent>(),
    Entry<CKSNoteInstantMsgEvent>(),
    Entry<CKSRefreshMessageEvent>(),
    Entry<CKSFindUserReplyEvent>(),
    Entry<CKSInviteVirtualUserEvent>(),
    Entry<CKSUserInfoEvent>(),
    Entry<CKSGuildOnlineInfoEvent>(),
    Entry<CKSRealFriendInfoChangedEvent>(),
    Entry<CKSVirtualFriendInfoChangedEvent>(),
    Entry<CKSFriendInfoChangedEvent>(),
    Entry<CKSNotifyEvent>(),
    Entry<CKSGuildOnlineInfoExEvent>(),
    Entry<CKSGuildChatMessageEvent>(),
    Entry<CKSCustomNotifyEvent>(),
    Entry<CKSNoteInfoEvent>(),
    Entry<CKSAuthConnectionClosedEvent>(),
    Entry<CKSCRChatRoomCreatedEvent>(),
    Entry<CKSCRChatRoomEstablishedEvent>(),
    Entry<CKSCRChatRoomErrorEvent>(),
    Entry<CKSCRChatRoomMemberEvent>(),
    Entry<CKSCRChatRoomInfoEvent>(),
    Entry<CKSCRChatRoomMessageReceivedEvent>(),
    Entry<CKSCRChatRoomCreatedExEvent>(),
    Entry<CKSCRChatRoomEstablishedExEvent>(),
    Entry<CKSCRChatRoomInfoExEvent>(),
    Entry<CKSGSSessionCreatedEvent>(),
    Entry<CKSGSSessionEstablishedEvent>(),
    Entry<CKSGSSessionFailedEvent>(),
    Entry<CKSGSSessionClosedEvent>(),
    Entry<CKSGSSessionInfoChangedEvent>(),
    Entry<CKSGSNewMemberJoinedEvent>(),
    Entry<CKSGSMemberLeavedEvent>(),
    Entry<CKSGSMemberInfoChangedEvent>(),
    Entry<CKSGSSessionInfoEvent>(),
    Entry<CKSGSInviteRejectedEvent>(),
    Entry<CKSCSChatMessageReceivedEvent>(),
    Entry<CKSCSMultiChatCreatedEvent>(),
    Entry<CKSFUSFileUploadEventReceivedEvent>(),
    Entry<CKSFDSFileDownloadEventReceivedEvent>(),
    Entry<CKSWSWhiteBoardMsgReceivedEvent>(),
    Entry<CKSWSWhiteBoardAckReceivedEvent>(),
    Entry<CKSWSAssocSerialKeyEvent>(),
    Entry<CKSAttendanceEventEvent>(),
    Entry<CKSChannelErrorEvent>(),
    Entry<CKSChannelCreatedEvent>(),
    Entry<CKSChannelEstablishedEvent>(),
    Entry<CKSChannelInfoEvent>(),
    Entry<CKSChannelMemberInfoEvent>(),
    Entry<CKSChannelMemberInfoListEvent>(),
    Entry<CKSChannelMessageEvent>(),
    Entry<CKSLogReportSyncEvent>(),
    Entry<CKSP2PLoginReplyEvent>(),
    Entry<CKSP2PSendDataReplyEvent>(),
    Entry<CKSP2PMessageEvent>(),
    Entry<CKSP2PConnectionClosedEvent>(),
};

// The request table. Like kEvents, it must list its classes in ascending kCode order, and the
// static_assert below rejects the build otherwise. Its element type, FactoryEntry<CKSFunc>, is
// deduced from the initializers.
constexpr std::array kFuncs{
    Entry<CKSInitFunc>(),
    Entry<CKSRegisterCallbackFunc>(),
    Entry<CKSResetCallbackFunc>(),
    Entry<CKSAttachToKSCOServerFunc>(),
    Entry<CKSDetachFromKSCOServerFunc>(),
    Entry<CKSBringForwardStandAloneMsgFunc>(),
    Entry<CKSStartStandAloneMsgFunc>(),
    Entry<CKSInitClientObjectFunc>(),
    Entry<CKSLoginFunc>(),
    Entry<CKSLogoutFunc>(),
    Entry<CKSLoginVirtualFunc>(),
    Entry<CKSLogoutVirtualFunc>(),
    Entry<CKSGetMyVirtualUserListFunc>(),
    Entry<CKSChangeMyPositionFunc>(),
    Entry<CKSSendRefreshMessageFunc>(),
    Entry<CKSChangeMyLevelFunc>(),
    Entry<CKSRemoveMyVirtualUserFunc>(),
    Entry<CKSLoginPassportFunc>(),
    Entry<CKSLoginKestrelPassportFunc>(),
    Entry<CKSLoginMessengerFunc>(),
    Entry<CKSLogoutMessengerFunc>(),
    Entry<CKSLoginAuthFunc>(),
    Entry<CKSLogoutAuthFunc>(),
    Entry<CKSInitializeFunc>(),
    Entry<CKSLoginAuthMatrixFunc>(),
    Entry<CKSGetGameTokenFunc>(),
    Entry<CKSGetMyInfoFunc>(),
    Entry<CKSGetUserDataListFunc>(),
    Entry<CKSChangeMyInfoFunc>(),
    Entry<CKSGetConfigFunc>(),
    Entry<CKSChangeConfigFunc>(),
    Entry<CKSGetLocalConfigFunc>(),
    Entry<CKSChangeLocalConfigFunc>(),
    Entry<CKSGetCountFunc>(),
    Entry<CKSSetCountFunc>(),
    Entry<CKSChangeNicknameFunc>(),
    Entry<CKSChangeMetaDataFunc>(),
    Entry<CKSRequestNewsFunc>(),
    Entry<CKSCheckNewsFunc>(),
    Entry<CKSGetDomainFunc>(),
    Entry<CKSGetVersionFunc>(),
    Entry<CKSSetStatInfoFunc>(),
    Entry<CKSSetLocaleFunc>(),
    Entry<CKSGetKestrelPassportFunc>(),
    Entry<CKSGetMatrixInfoFunc>(),
    Entry<CKSGetKtHWIDFunc>(),
    Entry<CKSP2PLoginFunc>(),
    Entry<CKSP2PSendDataFunc>(),
    Entry<CKSP2PLogoutFunc>(),
    Entry<CKSP2PMultiSendDataFunc>(),
    Entry<CKSGetFriendListFunc>(),
    Entry<CKSGetFriendInfoFunc>(),
    Entry<CKSRequestNewFriendFunc>(),
    Entry<CKSConfirmNewFriendFunc>(),
    Entry<CKSBlockFriendFunc>(),
    Entry<CKSChangeFriendMemoFunc>(),
    Entry<CKSAddFriendToCategoryFunc>(),
    Entry<CKSDeleteFriendFromCategoryFunc>(),
    Entry<CKSMoveFriendCategoryFunc>(),
    Entry<CKSChangeFriendMemoExFunc>(),
    Entry<CKSAddCategoryFunc>(),
    Entry<CKSDeleteCategoryFunc>(),
    Entry<CKSChangeCategoryNameFunc>(),
    Entry<CKSChangeCategoryPropertyFunc>(),
    Entry<CKSChangeCategoryAllowTypeFunc>(),
    Entry<CKSGetRejectedUserListFunc>(),
    Entry<CKSAppendRejectedUserFunc>(),
    Entry<CKSRemoveRejectedUserFunc>(),
    Entry<CKSGetNoteBoxFunc>(),
    Entry<CKSSendNoteMsgFunc>(),
    Entry<CKSProcessNoteFunc>(),
    Entry<CKSSendNoteInfoFunc>(),
    Entry<CKSGetNoteBox2Func>(),
    Entry<CKSSendAccuseNoteMsgFunc>(),
    Entry<CKSMonitorGuildOnlineInfoFunc>(),
    Entry<CKSGetMyGuildListExFunc>(),
    Entry<CKSMonitorGuildOnlineInfoExFunc>(),
    Entry<CKSSendGuildChatMessageFunc>(),
    Entry<CKSExecutePatcherFunc>(),
    Entry<CKSExecuteLauncherFunc>(),
    Entry<CKSExecuteCommonFunc>(),
    Entry<CKSGetUrlFunc>(),
    Entry<CKSGetPathFunc>(),
    Entry<CKSSetSessionValueFunc>(),
    Entry<CKSGetSessionValueFunc>(),
    Entry<CKSGetGameListFunc>(),
    Entry<CKSGetUrlExFunc>(),
    Entry<CKSDownloadFileFunc>(),
    Entry<CKSUploadFileFunc>(),
    Entry<CKSGetSupportGameListFunc>(),
    Entry<CKSGetGameServerListFunc>(),
    Entry<CKSGetGameFullNameFunc>(),
    Entry<CKSGetGameShortNameFunc>(),
    Entry<CKSGetGameFriendTitleFunc>(),
    Entry<CKSGetGameServerNameFunc>(),
    Entry<CKSGetConnConfigFunc>(),
    Entry<CKSSetConnConfigFunc>(),
    Entry<CKSExecuteHGXPatcherFunc>(),
    Entry<CKSExecuteHGXLauncherFunc>(),
    Entry<CKSIsHGXInstalledFunc>(),
    Entry<CKSRestrictedWordsFunc>(),
    Entry<CKSMinimizeAllFunc>(),
    Entry<CKSLogReportSyncFunc>(),
    Entry<CKSIsGuestIDPassportFunc>(),
    Entry<CKSSetServerInfoFunc>(),
    Entry<CKSDownloadGuildMarkFileFunc>(),
    Entry<CKSGetServerInfoFunc>(),
    Entry<CKSWriteToWiselogFunc>(),
    Entry<CKSExecuteHGXInstallerFunc>(),
    Entry<CKSGetUserInfoFunc>(),
    Entry<CKSFindUserFunc>(),
    Entry<CKSGetFindUserResultFunc>(),
    Entry<CKSSendNoteExMsgFunc>(),
    Entry<CKSSendReportMsgFunc>(),
    Entry<CKSCustomNotifyFunc>(),
    Entry<CKSRequestChatSessionFunc>(),
    Entry<CKSRequestMultiChatSessionFunc>(),
    Entry<CKSRequestFileUploadSessionFunc>(),
    Entry<CKSRequestWBSessionFunc>(),
    Entry<CKSReplySessionRequestFunc>(),
    Entry<CKSCreateChatRoomFunc>(),
    Entry<CKSJoinToChatRoomFunc>(),
    Entry<CKSRequestSessionToOtherFunc>(),
    Entry<CKSCreateChatRoomExFunc>(),
    Entry<CKSJoinToChatRoomExFunc>(),
    Entry<CKSRequestChatSessionExFunc>(),
    Entry<CKSRequestFileUploadSessionExFunc>(),
    Entry<CKSCreateChannelFunc>(),
    Entry<CKSJoinChannelFunc>(),
    Entry<CKSCRRegisterCallbackFunc>(),
    Entry<CKSCRCloseFunc>(),
    Entry<CKSCRGetRoomInfoFunc>(),
    Entry<CKSCRChangeRoomInfoFunc>(),
    Entry<CKSCRChangeMyInfoFunc>(),
    Entry<CKSCRGetMemberListFunc>(),
    Entry<CKSCRInviteUserFunc>(),
    Entry<CKSCRBanUserFunc>(),
    Entry<CKSCRSendChatMessageFunc>(),
    Entry<CKSCRGetMemberInfoFunc>(),
    Entry<CKSCRGetRoomInfoExFunc>(),
    Entry<CKSGSRegisterCallbackFunc>(),
    Entry<CKSGSWantCloseFunc>(),
    Entry<CKSGSGetSessionInfoFunc>(),
    Entry<CKSGSSetServingProcessIDFunc>(),
    Entry<CKSGSGetMemberListFunc>(),
    Entry<CKSGSInviteUserFunc>(),
    Entry<CKSGSGetInviteCandidateListFunc>(),
    Entry<CKSGSInviteUserExFunc>(),
    Entry<CKSCSSendChatMessageFunc>(),
    Entry<CKSFUDSGetFileEventFunc>(),
    Entry<CKSFUSSendFileFunc>(),
    Entry<CKSFUSControlFunc>(),
    Entry<CKSFDSControlFunc>(),
    Entry<CKSFDSGetDownloadDirFunc>(),
    Entry<CKSFDSSetDownloadDirFunc>(),
    Entry<CKSWSSendWBMessageFunc>(),
    Entry<CKSWSGetAssocSerialKeyFunc>(),
    Entry<CKSCHCloseFunc>(),
    Entry<CKSCHGetChannelInfoFunc>(),
    Entry<CKSCHChangeChannelInfoFunc>(),
    Entry<CKSCHGetMemberInfoListFunc>(),
    Entry<CKSCHChangeMyInfoFunc>(),
    Entry<CKSCHInviteUserFunc>(),
    Entry<CKSCHBanUserFunc>(),
    Entry<CKSCHSendChannelMessageFunc>(),
    Entry<CKSCharacterLoginFunc>(),
    Entry<CKSCharacterLogoutFunc>(),
    Entry<CKSCharacterRemoveFunc>(),
    Entry<CKSCharacterChangeNameFunc>(),
    Entry<CKSCharacterLogin64Func>(),
    Entry<CKSCharacterLogout64Func>(),
    Entry<CKSCharacterRemove64Func>(),
    Entry<CKSCharacterChangeName64Func>(),
    Entry<CKSGameLogInitializeFunc>(),
    Entry<CKSGameLogFinalizeFunc>(),
    Entry<CKSGameLogWriteStageLogFunc>(),
    Entry<CKSGameLogWriteErrorLogFunc>(),
    Entry<CKSGameLogGetSessionIDFunc>(),
};

// Orders entries by code. It is generic so one comparator can check both tables, whose element
// types differ.
constexpr auto kByCode = [](const auto& a, const auto& b) { return a.code < b.code; };
// Being sorted with no two neighbours sharing a code means codes strictly increase, so each code
// has at most one entry and lower_bound in Create finds it. A new class must be inserted where its
// kCode belongs; appending it at the end breaks the build unless its code is the largest.
static_assert(std::ranges::is_sorted(kEvents, kByCode) &&
              std::ranges::adjacent_find(kEvents, {}, &kit::FactoryEntry<CKSEvent>::code) == kEvents.end());
// The same rule holds for requests. An event and a request may still share a code, since each
// table is checked on its own.
static_assert(std::ranges::is_sorted(kFuncs, kByCode) &&
              std::ranges::adjacent_find(kFuncs, {}, &kit::FactoryEntry<CKSFunc>::code) == kFuncs.end());

// lower_bound returns the first entry whose code is not below the one asked for, so a code missing
// from the table lands on its next larger neighbour or on the end. With codes 0x10 and 0x20 in the
// table, asking for 0x18 stops at 0x20; the codes differ, so null comes back. Asking for 0x20
// calls that entry's make.
template <class Base, size_t N>
Base* Create(const std::array<kit::FactoryEntry<Base>, N>& table, uint32_t code) {
    auto it = std::ranges::lower_bound(table, code, {}, &kit::FactoryEntry<Base>::code);
    // Returns null on no match and also when the matched make fails to allocate; the result alone
    // does not tell the two apart.
    return it != table.end() && it->code == code ? it->make() : nullptr;
}

} // namespace

// The object is default-constructed and owned by the caller; nothing here fills its fields.
CKSEvent* CreateEventByCode(uint32_t code) {
    return Create(kEvents, code);
}

// Searches only the request table, so an event code yields a request only when some request class
// carries the same code.
CKSFunc* CreateFuncByCode(uint32_t code) {
    return Create(kFuncs, code);
}

namespace kit {

// The span refers to a namespace-scope constexpr array with static storage, so it stays valid for
// the whole program. Its entries are in the ascending code order checked above.
std::span<const FactoryEntry<CKSEvent>> EventFactoryTable() {
    return kEvents;
}

// The same holds for the request table.
std::span<const FactoryEntry<CKSFunc>> FuncFactoryTable() {
    return kFuncs;
}

} // namespace kit
