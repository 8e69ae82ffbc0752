// The kit's classes by index, as the fuzz targets and their seed generator
// see them: every record, request and event class of the model and the test
// pattern classes.
#include "tests/fuzz/KitClassTable.h"

#include "tests/kit/FieldFiller.h"
#include "tests/kit/PatternClasses.h"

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

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kitfuzz {

namespace {

// Walks the byte blocks (counted bytes with their length member) that a
// class's field lists reach: through nested records, embedded structures and
// the counted entries of arrays, and through gates either always or only
// where they are open as the object stands. Lists are left out: their
// readers empty them or only append, so nothing of a list's earlier content
// is ever claimed anew. visit(data, length) gets the array and its length
// member.
template <class Visit> class ByteBlocks {
public:
    // openGatesOnly picks the mode: false reaches every block a class could hold, gated or not,
    // and every array entry up to its fixed size; true reaches only the blocks the object's
    // current members make live. ClaimsOnlyCopiedBytes primes in the first mode and inspects in
    // the second.
    ByteBlocks(Visit visit, bool openGatesOnly) : m_visit(visit), m_bOpenGatesOnly(openGatesOnly) {}

    // Entry point for any object, and the step Nested recurses through. A class derived from
    // CKSFunc that declares RequestFields walks RequestFields or ReplyFields according to its
    // m_bRequest, so the side must be set before walking; every other class goes through Record.
    template <class T> void Any(T& object) {
        if constexpr (std::is_base_of_v<CKSFunc, T> && requires { T::RequestFields(); }) {
            if (object.m_bRequest)
                Walk(object, T::RequestFields());
            else
                Walk(object, T::ReplyFields());
        } else {
            Record(object);
        }
    }

private:
    // The base record's fields are walked before this class's own, recursively up the chain, so
    // visit sees inherited blocks first; a class without Fields adds nothing of its own but still
    // reaches its base.
    template <class R> void Record(R& r) {
        if constexpr (requires { typename R::BaseRecord; })
            Record<typename R::BaseRecord>(r);
        if constexpr (requires { R::Fields(); })
            Walk(r, R::Fields());
    }

    // Unpacks the group's tuple of kinds and walks them left to right with a comma fold, keeping
    // the declared field order; ClaimsOnlyCopiedBytes depends on that order to pair the blocks of
    // two objects by position.
    template <class O, class... K> void Walk(O& o, const kit::Group<K...>& group) {
        std::apply([&](const K&... kind) { (Walk(o, kind), ...); }, group.kinds);
    }
    // visit gets the array member itself rather than a pointer, so sizeof inside the callback is
    // the whole array, and it gets the length member by reference, so the callback may set it.
    template <class O, class C, class B, size_t N, class L> void Walk(O& o, const kit::Bytes<C, B, N, L>& k) {
        m_visit(o.*k.data, o.*k.length);
    }
    // Sized byte blocks are visited exactly like plain ones; the walk makes no difference between
    // them.
    template <class O, class C, class B, size_t N, class L>
    void Walk(O& o, const kit::SizedBytes<C, B, N, L>& k) {
        m_visit(o.*k.data, o.*k.length);
    }
    // The gate's test sees the object only as const. With openGatesOnly false the test is skipped,
    // so blocks behind a closed gate are reached too.
    template <class O, class T, class... K> void Walk(O& o, const kit::When<T, K...>& k) {
        if (!m_bOpenGatesOnly || k.test(std::as_const(o)))
            Walk(o, k.list);
    }
    // Goes back through Any, so a nested request or reply object picks its field list by its own
    // m_bRequest, not by the outer object's.
    template <class O, class C, class R> void Walk(O& o, const kit::Nested<C, R>& k) { Any(o.*k.member); }
    // The embedded member is walked with F's field list directly, with no base-record step as
    // Record would take.
    template <class O, class C, class S, class F> void Walk(O& o, const kit::Embedded<C, S, F>& k) {
        Walk(o.*k.member, F::Fields());
    }
    template <class O, class C, class S, size_t N, class L>
    void Walk(O& o, const kit::CountedArray<C, S, N, L>& k) {
        // The count is widened to uint64_t before the comparison; a negative signed count becomes
        // a large value after the cast, so then all N entries are walked.
        const uint64_t count = static_cast<uint64_t>(o.*k.count);
        // The loop never passes the fixed size N. Example: N 4 and count 2 walk entries 0 and 1 in
        // open-gates mode and all four in the other mode; a count of 9 still stops at 4.
        for (size_t i = 0; i < N && (!m_bOpenGatesOnly || i < count); ++i)
            Walk((o.*k.data)[i], S::Fields());
    }
    // Integers, texts, dates, lists, constants and hand-written forms.
    template <class O, class K> void Walk(O&, const K&) {}

    // Called once for each block reached, as visit(data, length); it is copied in at construction,
    // so a lambda that captures by reference must outlive the walk.
    Visit m_visit;
    bool m_bOpenGatesOnly;
};

// Default-constructs T; only classes derived from CKSFunc get the side set.
template <class T> std::unique_ptr<CKSSerializable> Make(bool requestSide) {
    auto object = std::make_unique<T>();
    if constexpr (std::is_base_of_v<CKSFunc, T>)
        object->m_bRequest = requestSide;
    return object;
}

// Like Make, but every field is first given a value by kittest::Filler. The side is set after
// filling, so it ends as requestSide whatever the filler wrote, and it decides which field list a
// later walk takes.
template <class T> std::unique_ptr<CKSSerializable> Filled(bool requestSide) {
    auto object = std::make_unique<T>();
    kittest::Filler().Any(*object);
    if constexpr (std::is_base_of_v<CKSFunc, T>)
        object->m_bRequest = requestSide;
    return object;
}

// One byte block as seen after a read: where its array starts, the array's full size in bytes, and
// its length member widened to 64 bits so lengths of any integer type compare alike.
struct Claim {
    const uint8_t* data;
    size_t capacity;
    uint64_t length;
};

// Collects only the blocks live under the object's current state, in walk order; two objects of
// one class whose gates opened alike give lists of the same size whose entries correspond by
// position.
template <class T> std::vector<Claim> Claims(T& object) {
    std::vector<Claim> claims;
    ByteBlocks walk(
        [&](auto& data, auto& length) {
            claims.push_back(
                {reinterpret_cast<const uint8_t*>(data), sizeof data, static_cast<uint64_t>(length)});
        },
        true);
    walk.Any(object);
    return claims;
}

// Two objects whose byte blocks held different bytes and lengths before the
// read: wherever the read set the same length in both, the bytes it claims
// are the same in both, so they came from the record and not from before.
template <class T> bool ClaimsOnlyCopiedBytes(bool requestSide, const Bytes& record) {
    // before[0] is primed with 0x5A in every byte and each length at its array's full size;
    // before[1] with 0xA5 and every length zero.
    T before[2];
    for (int i = 0; i < 2; ++i) {
        if constexpr (std::is_base_of_v<CKSFunc, T>)
            before[i].m_bRequest = requestSide;
        // Every gate and every array entry is primed, open or not, so whichever ones the read
        // opens hold a known pattern. The side is set just above first, because the walk picks the
        // field list by it.
        ByteBlocks walk(
            [i](auto& data, auto& length) {
                // Example: a block the read gives length 3 but whose bytes it never writes claims
                // 5A 5A 5A in one object and A5 A5 A5 in the other, and the comparison below
                // fails.
                std::memset(data, i == 0 ? 0x5A : 0xA5, sizeof data);
                length = i == 0 ? static_cast<std::remove_reference_t<decltype(length)>>(sizeof data) : 0;
            },
            false);
        walk.Any(before[i]);
        // ReadRecord's result is not consulted: the check concerns only what the read left in the
        // blocks, whether or not it reported success.
        ReadRecord(before[i], record);
    }
    // Claims walks with open gates only, so each list holds just the blocks the read's members
    // made live.
    const std::vector<Claim> a = Claims(before[0]), b = Claims(before[1]);
    if (a.size() != b.size())
        return true; // gates opened differently: a member the read left alone decides them
    for (size_t i = 0; i < a.size(); ++i) {
        // A length beyond the array would make the claim reach past the array, so it fails here,
        // before memcmp could read out of bounds.
        if (a[i].length > a[i].capacity || b[i].length > b[i].capacity)
            return false;
        // Blocks whose lengths differ are skipped, since the read did not set that length alike in
        // both; equal lengths of zero compare zero bytes and pass.
        if (a[i].length == b[i].length && std::memcmp(a[i].data, b[i].data, a[i].length) != 0)
            return false;
    }
    return true;
}

// Binds one class's Make, Filled and ClaimsOnlyCopiedBytes instantiations into a table entry, in
// that order, so each class needs a single line in kClasses.
template <class T> constexpr KitClass Of = {Make<T>, Filled<T>, ClaimsOnlyCopiedBytes<T>};

// The bare base request; the same function fills both the make and the filled slot, so its filled
// form is only its constructor arguments plus the side.
std::unique_ptr<CKSSerializable> MakeFunc(bool requestSide) {
    auto object = std::make_unique<CKSFunc>(0x1234, 1, 0, 0);
    object->m_bRequest = requestSide;
    return object;
}
// The bare base event; the side argument is ignored, as nothing here sets a request flag on an
// event.
std::unique_ptr<CKSSerializable> MakeEvent(bool) {
    return std::make_unique<CKSEvent>(0x1234, 1, 0, 0);
}
// Used for the two bare bases, whose check has no blocks to inspect and so always passes.
bool NoBlocks(bool, const Bytes&) {
    return true;
}

// A class's index is its position here, so inserting or removing an entry shifts every later index
// that the fuzz targets and seeds use, while appending leaves earlier indices unchanged.
const KitClass kClasses[] = {
    {MakeFunc, MakeFunc, NoBlocks},
    {MakeEvent, MakeEvent, NoBlocks},
    Of<CKSSetLocaleFunc>,
    Of<CKSIsHGXInstalledFunc>,
    Of<CKSExecuteHGXPatcherFunc>,
    Of<kittest::PatternLeaf>,
    Of<kittest::AllKinds>,
    Of<kittest::FamilyBase>,
    Of<kittest::FamilyMiddle>,
    Of<kittest::FamilyLeaf>,
    Of<kittest::GatedFunc>,
    Of<kittest::KeyedEvent>,
    Of<kittest::PlainEvent>,
    Of<kittest::GatedItem>,
    Of<kittest::TwoLists>,
    // user, friend-list, character and lookup records
    Of<CKSAvatarItemInfo>,
    Of<CKSAvatarFullInfo>,
    Of<CKSDefaultUserInfo>,
    Of<CKSRealUserInfo>,
    Of<CKSSelfUserInfo>,
    Of<CKSRealFriendInfo>,
    Of<CKSFriendInfo>,
    Of<CKSCategoryInfo>,
    Of<CKSCateFriendInfo>,
    Of<CKSFriendList>,
    Of<CKSVirtualUserInfo>,
    Of<CKSVirtualFriendInfo>,
    Of<CKSCharacter>,
    Of<CKSRejectedUser>,
    Of<CKSFindUserRequestInfo>,
    Of<CKSFindUserInfo>,
    Of<CKSRequestNewFriendData>,
    // guild records
    Of<CKSGuildInfoEx>,
    Of<CKSGuildListExInfo>,
    Of<CKSGuildMemberInfo>,
    Of<CKSGuildMemberLevelInfo>,
    Of<CKSGuildOnlineInfo>,
    Of<CKSGuildOnlineInfoEx>,
    // my-information, lookup, virtual-user and character requests
    Of<CKSGetMyInfoFunc>,
    Of<CKSChangeMyInfoFunc>,
    Of<CKSChangeNicknameFunc>,
    Of<CKSChangeMetaDataFunc>,
    Of<CKSChangeMyLevelFunc>,
    Of<CKSChangeMyPositionFunc>,
    Of<CKSGetUserInfoFunc>,
    Of<CKSFindUserFunc>,
    Of<CKSGetFindUserResultFunc>,
    Of<CKSLoginVirtualFunc>,
    Of<CKSLogoutVirtualFunc>,
    Of<CKSGetMyVirtualUserListFunc>,
    Of<CKSRemoveMyVirtualUserFunc>,
    Of<CKSCharacterLoginFunc>,
    Of<CKSCharacterLogoutFunc>,
    Of<CKSCharacterRemoveFunc>,
    Of<CKSCharacterChangeNameFunc>,
    Of<CKSCharacterLogin64Func>,
    Of<CKSCharacterLogout64Func>,
    Of<CKSCharacterRemove64Func>,
    Of<CKSCharacterChangeName64Func>,
    // game records
    Of<CKSGameCode>,
    Of<CKSGameServerCode>,
    Of<CKSMyGameInfo>,
    Of<CKSGameInfo>,
    Of<CKSGameListData>,
    // platform service requests
    Of<CKSExecutePatcherFunc>,
    Of<CKSExecuteLauncherFunc>,
    Of<CKSExecuteCommonFunc>,
    Of<CKSExecuteHGXLauncherFunc>,
    Of<CKSExecuteHGXInstallerFunc>,
    Of<CKSGetPathFunc>,
    Of<CKSGetGameFullNameFunc>,
    Of<CKSGetGameShortNameFunc>,
    Of<CKSGetGameFriendTitleFunc>,
    Of<CKSGetGameServerNameFunc>,
    Of<CKSGetGameTokenFunc>,
    Of<CKSGetGameListFunc>,
    Of<CKSGetSupportGameListFunc>,
    Of<CKSGetGameServerListFunc>,
    Of<CKSGetUrlFunc>,
    Of<CKSGetUrlExFunc>,
    Of<CKSGetUserDataListFunc>,
    // game log, Wiselog, statistics and log-report requests and event
    Of<CKSGameLogInitializeFunc>,
    Of<CKSGameLogFinalizeFunc>,
    Of<CKSGameLogWriteStageLogFunc>,
    Of<CKSGameLogWriteErrorLogFunc>,
    Of<CKSGameLogGetSessionIDFunc>,
    Of<CKSWriteToWiselogFunc>,
    Of<CKSSetStatInfoFunc>,
    Of<CKSLogReportSyncFunc>,
    Of<CKSLogReportSyncEvent>,
    // friend, category and rejected-user requests
    Of<CKSGetFriendListFunc>,
    Of<CKSGetFriendInfoFunc>,
    Of<CKSRequestNewFriendFunc>,
    Of<CKSConfirmNewFriendFunc>,
    Of<CKSBlockFriendFunc>,
    Of<CKSChangeFriendMemoFunc>,
    Of<CKSAddFriendToCategoryFunc>,
    Of<CKSDeleteFriendFromCategoryFunc>,
    Of<CKSMoveFriendCategoryFunc>,
    Of<CKSChangeFriendMemoExFunc>,
    Of<CKSAddCategoryFunc>,
    Of<CKSDeleteCategoryFunc>,
    Of<CKSChangeCategoryNameFunc>,
    Of<CKSChangeCategoryPropertyFunc>,
    Of<CKSChangeCategoryAllowTypeFunc>,
    Of<CKSGetRejectedUserListFunc>,
    Of<CKSAppendRejectedUserFunc>,
    Of<CKSRemoveRejectedUserFunc>,
    // friend and user events
    Of<CKSRequestNewFriendEvent>,
    Of<CKSFindUserReplyEvent>,
    Of<CKSInviteVirtualUserEvent>,
    Of<CKSUserInfoEvent>,
    Of<CKSRealFriendInfoChangedEvent>,
    Of<CKSVirtualFriendInfoChangedEvent>,
    Of<CKSFriendInfoChangedEvent>,
    Of<CKSRejectedUserListChangedEvent>,
    // chat-room and channel records
    Of<CKSChatMessage>,
    Of<CKSChatRoomInfo>,
    Of<CKSChatRoomInfoEx>,
    Of<CKSChatRoomMemberInfo>,
    Of<CKSChatRoomMemberList>,
    Of<CKSChannelInfo>,
    Of<CKSClientChannelInfo>,
    Of<CKSChannelMemberInfo>,
    Of<CKSChannelMemberInfoList>,
    Of<CKSChannelMessage>,
    // start-up, callback and window requests
    Of<CKSInitFunc>,
    Of<CKSRegisterCallbackFunc>,
    Of<CKSResetCallbackFunc>,
    Of<CKSAttachToKSCOServerFunc>,
    Of<CKSDetachFromKSCOServerFunc>,
    Of<CKSBringForwardStandAloneMsgFunc>,
    Of<CKSStartStandAloneMsgFunc>,
    Of<CKSInitClientObjectFunc>,
    Of<CKSInitializeFunc>,
    Of<CKSMinimizeAllFunc>,
    Of<CKSGetVersionFunc>,
    Of<CKSGetDomainFunc>,
    // login, logout and passport requests
    Of<CKSLoginFunc>,
    Of<CKSLogoutFunc>,
    Of<CKSLoginPassportFunc>,
    Of<CKSLoginKestrelPassportFunc>,
    Of<CKSLoginMessengerFunc>,
    Of<CKSLogoutMessengerFunc>,
    Of<CKSLoginAuthFunc>,
    Of<CKSLogoutAuthFunc>,
    Of<CKSLoginAuthMatrixFunc>,
    Of<CKSGetKestrelPassportFunc>,
    Of<CKSGetMatrixInfoFunc>,
    Of<CKSGetKtHWIDFunc>,
    Of<CKSIsGuestIDPassportFunc>,
    // configuration, connection and server requests
    Of<CKSConnConfig>,
    Of<CKSGetConfigFunc>,
    Of<CKSChangeConfigFunc>,
    Of<CKSGetLocalConfigFunc>,
    Of<CKSChangeLocalConfigFunc>,
    Of<CKSGetCountFunc>,
    Of<CKSSetCountFunc>,
    Of<CKSGetSessionValueFunc>,
    Of<CKSSetSessionValueFunc>,
    Of<CKSGetConnConfigFunc>,
    Of<CKSSetConnConfigFunc>,
    Of<CKSGetServerInfoFunc>,
    Of<CKSSetServerInfoFunc>,
    // account and connection events
    Of<CKSMessengerReplyEvent>,
    Of<CKSMsgConnectionClosedEvent>,
    Of<CKSAuthConnectionClosedEvent>,
    Of<CKSAuthSecondaryConnectionClosedEvent>,
    Of<kittest::EntryList>,
    // chat-room requests
    Of<CKSCreateChatRoomFunc>,
    Of<CKSJoinToChatRoomFunc>,
    Of<CKSCreateChatRoomExFunc>,
    Of<CKSJoinToChatRoomExFunc>,
    Of<CKSCRRegisterCallbackFunc>,
    Of<CKSCRCloseFunc>,
    Of<CKSCRGetRoomInfoFunc>,
    Of<CKSCRChangeRoomInfoFunc>,
    Of<CKSCRChangeMyInfoFunc>,
    Of<CKSCRGetMemberListFunc>,
    Of<CKSCRInviteUserFunc>,
    Of<CKSCRBanUserFunc>,
    Of<CKSCRSendChatMessageFunc>,
    Of<CKSCRGetMemberInfoFunc>,
    Of<CKSCRGetRoomInfoExFunc>,
    // channel requests
    Of<CKSCreateChannelFunc>,
    Of<CKSJoinChannelFunc>,
    Of<CKSCHCloseFunc>,
    Of<CKSCHGetChannelInfoFunc>,
    Of<CKSCHChangeChannelInfoFunc>,
    Of<CKSCHGetMemberInfoListFunc>,
    Of<CKSCHChangeMyInfoFunc>,
    Of<CKSCHInviteUserFunc>,
    Of<CKSCHBanUserFunc>,
    Of<CKSCHSendChannelMessageFunc>,
    // chat-room and channel events
    Of<CKSCRChatRoomCreatedEvent>,
    Of<CKSCRChatRoomEstablishedEvent>,
    Of<CKSCRChatRoomErrorEvent>,
    Of<CKSCRChatRoomMemberEvent>,
    Of<CKSCRChatRoomInfoEvent>,
    Of<CKSCRChatRoomMessageReceivedEvent>,
    Of<CKSCRChatRoomCreatedExEvent>,
    Of<CKSCRChatRoomEstablishedExEvent>,
    Of<CKSCRChatRoomInfoExEvent>,
    Of<CKSChannelErrorEvent>,
    Of<CKSChannelCreatedEvent>,
    Of<CKSChannelEstablishedEvent>,
    Of<CKSChannelInfoEvent>,
    Of<CKSChannelMemberInfoEvent>,
    Of<CKSChannelMemberInfoListEvent>,
    Of<CKSChannelMessageEvent>,
    // session and file records, session-opening requests
    Of<CKSSessionInfo>,
    Of<CKSSessionMemberInfo>,
    Of<CKSSessionMemberList>,
    Of<CKSRequestSessionData>,
    Of<CKSFileEvent>,
    Of<CKSFilePath>,
    Of<CKSRequestChatSessionFunc>,
    Of<CKSRequestChatSessionExFunc>,
    Of<CKSRequestWBSessionFunc>,
    Of<CKSRequestWBSessionExFunc>,
    Of<CKSRequestMultiChatSessionFunc>,
    Of<CKSRequestMultiChatSessionExFunc>,
    Of<CKSRequestFileUploadSessionFunc>,
    Of<CKSRequestFileUploadSessionExFunc>,
    Of<CKSReplySessionRequestFunc>,
    Of<CKSRequestSessionToOtherFunc>,
    // file-transfer, whiteboard and file requests
    Of<CKSFUDSGetFileEventFunc>,
    Of<CKSFUSSendFileFunc>,
    Of<CKSFUSControlFunc>,
    Of<CKSFDSControlFunc>,
    Of<CKSFDSGetDownloadDirFunc>,
    Of<CKSFDSSetDownloadDirFunc>,
    Of<CKSWSSendWBMessageFunc>,
    Of<CKSWSGetAssocSerialKeyFunc>,
    Of<CKSDownloadFileFunc>,
    Of<CKSUploadFileFunc>,
    // P2P message record and requests
    Of<CKSP2PMessage>,
    Of<CKSP2PLoginFunc>,
    Of<CKSP2PSendDataFunc>,
    Of<CKSP2PLogoutFunc>,
    Of<CKSP2PMultiSendDataFunc>,
    // general-session requests
    Of<CKSGSRegisterCallbackFunc>,
    Of<CKSGSWantCloseFunc>,
    Of<CKSGSGetSessionInfoFunc>,
    Of<CKSGSSetServingProcessIDFunc>,
    Of<CKSGSGetMemberListFunc>,
    Of<CKSGSInviteUserFunc>,
    Of<CKSGSGetInviteCandidateListFunc>,
    Of<CKSGSInviteUserExFunc>,
    Of<CKSCSSendChatMessageFunc>,
    // session, file, whiteboard and P2P events
    Of<CKSGSSessionCreatedEvent>,
    Of<CKSGSSessionEstablishedEvent>,
    Of<CKSGSSessionFailedEvent>,
    Of<CKSGSSessionClosedEvent>,
    Of<CKSGSSessionInfoChangedEvent>,
    Of<CKSGSNewMemberJoinedEvent>,
    Of<CKSGSMemberLeavedEvent>,
    Of<CKSGSMemberInfoChangedEvent>,
    Of<CKSGSSessionInfoEvent>,
    Of<CKSGSInviteRejectedEvent>,
    Of<CKSCSChatMessageReceivedEvent>,
    Of<CKSCSMultiChatCreatedEvent>,
    Of<CKSFUSFileUploadEventReceivedEvent>,
    Of<CKSFDSFileDownloadEventReceivedEvent>,
    Of<CKSWSWhiteBoardMsgReceivedEvent>,
    Of<CKSWSWhiteBoardAckReceivedEvent>,
    Of<CKSWSAssocSerialKeyEvent>,
    Of<CKSP2PLoginReplyEvent>,
    Of<CKSP2PSendDataReplyEvent>,
    Of<CKSP2PMessageEvent>,
    Of<CKSP2PConnectionClosedEvent>,
    // note, report, notification, news and guild requests, their records and the message events
    Of<CKSNoteInfo>,
    Of<CKSNoteInfo2>,
    Of<CKSNoteInfoEx>,
    Of<CKSMessageData>,
    Of<CKSReportInfo>,
    Of<CKSCustomNotifyData>,
    Of<CKSGetNoteBoxFunc>,
    Of<CKSGetNoteBox2Func>,
    Of<CKSSendNoteMsgFunc>,
    Of<CKSProcessNoteFunc>,
    Of<CKSSendNoteInfoFunc>,
    Of<CKSSendAccuseNoteMsgFunc>,
    Of<CKSSendNoteExMsgFunc>,
    Of<CKSSendReportMsgFunc>,
    Of<CKSCustomNotifyFunc>,
    Of<CKSSendRefreshMessageFunc>,
    Of<CKSRestrictedWordsFunc>,
    Of<CKSRequestNewsFunc>,
    Of<CKSCheckNewsFunc>,
    Of<CKSGetMyGuildListExFunc>,
    Of<CKSMonitorGuildOnlineInfoFunc>,
    Of<CKSMonitorGuildOnlineInfoExFunc>,
    Of<CKSDownloadGuildMarkFileFunc>,
    Of<CKSRefreshEvent>,
    Of<CKSSpecialEvent>,
    Of<CKSServerMessageEvent>,
    Of<CKSCustomMessageEvent>,
    Of<CKSNoteInstantMsgEvent>,
    Of<CKSRefreshMessageEvent>,
    Of<CKSGuildOnlineInfoEvent>,
    Of<CKSNotifyEvent>,
    Of<CKSGuildOnlineInfoExEvent>,
    Of<CKSCustomNotifyEvent>,
    Of<CKSNoteInfoEvent>,
    Of<CKSAttendanceEventEvent>,
    Of<CKSSendGuildChatMessageFunc>,
    Of<CKSGuildChatMessageEvent>,
};

} // namespace

// The span covers the whole static table and stays valid for the program's lifetime.
std::span<const KitClass> KitClasses() {
    return kClasses;
}

// Wraps record in a frame as a stream would receive it: magic at offset 0, the record's length at
// 4, the record from KS_FRAME_HEAD_SIZE, then the trailer right after it. Example: a 10-byte
// record puts the trailer at KS_FRAME_HEAD_SIZE + 10.
bool ReadRecord(CKSSerializable& object, const Bytes& record) {
    Bytes frame(record.size() + KS_FRAME_OVERHEAD);
    // The length is cast to 32 bits to match the 4-byte length field; all three values are copied
    // in the machine's byte order.
    const uint32_t magic = KS_FRAME_MAGIC, length = static_cast<uint32_t>(record.size()),
                   trailer = KS_FRAME_TRAILER;
    std::memcpy(frame.data(), &magic, 4);
    std::memcpy(frame.data() + 4, &length, 4);
    // An empty vector's data() may be null, and memcpy from a null pointer is undefined even for
    // zero bytes, so the copy is skipped.
    if (!record.empty())
        std::memcpy(frame.data() + KS_FRAME_HEAD_SIZE, record.data(), record.size());
    std::memcpy(frame.data() + KS_FRAME_HEAD_SIZE + record.size(), &trailer, 4);
    CKSSimpleStream stream;
    // If the stream refuses the frame, the object is not read at all.
    if (!stream.Attach(frame.data(), static_cast<uint32_t>(frame.size()), 1))
        return false;
    object.Deserialize(stream);
    // The read counts as good only if it stopped at or before FrameEnd() and m_nRecordEnd is zero
    // afterwards.
    return stream.m_nPosition <= stream.FrameEnd() && stream.m_nRecordEnd == 0;
}

// The same read as ReadRecord, but the stream builds the frame itself: the encoder reserves
// record.size() bytes in the stream's buffer, the record is copied there, and Rewind moves back to
// the start before reading.
bool ReadOwnRecord(CKSSerializable& object, const Bytes& record) {
    CKSSimpleStream stream;
    uint8_t* at = CKSSimpleStreamEncoder(&stream).Reserve(static_cast<uint32_t>(record.size()));
    // A null reservation means no space was obtained, and nothing is read.
    if (at == nullptr)
        return false;
    if (!record.empty())
        std::memcpy(at, record.data(), record.size());
    stream.Rewind();
    object.Deserialize(stream);
    return stream.m_nPosition <= stream.FrameEnd() && stream.m_nRecordEnd == 0;
}

// Serializes into a fresh stream and returns the bytes from KS_FRAME_HEAD_SIZE up to FrameEnd(),
// leaving out the frame head, where ReadRecord places a record. An invalid stream yields an empty
// vector, which cannot be told apart from a valid empty record.
Bytes WrittenRecord(const CKSSerializable& object) {
    CKSSimpleStream stream;
    object.Serialize(stream);
    if (!stream.IsValid())
        return {};
    return Bytes(stream.m_pBuffer + KS_FRAME_HEAD_SIZE, stream.m_pBuffer + stream.FrameEnd());
}

} // namespace kitfuzz
