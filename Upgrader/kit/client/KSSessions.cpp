/*
 * Implements the session objects' calls, each sending a request keyed by the object's session key
 * through the kit helpers. The info getters first refresh m_sessionInfo and then read fields from
 * it, so a failed refresh leaves them reading the previous cache. The display-name builders
 * combine that cache, the member list and the client state, and write into the object's fixed name
 * buffers. BuildMyDisplayName looks up the own name lazily and keeps it once a virtual-user match
 * is found.
 */
#include "Upgrader/kit/client/KSSessions.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/model/KSFileSessionFuncs.h"
#include "Upgrader/kit/model/KSPlatformFuncs.h"
#include "Upgrader/kit/model/KSSessionFuncs.h"
#include "Upgrader/kit/platform/Platform.h"

#include <cstdio>

uint32_t CKSGSGeneralSession::RegisterCallback(uint32_t value1, uint32_t value2) {
    return kit::RunCall<CKSGSRegisterCallbackFunc>(GetSessionKey(), value1, value2);
}

uint32_t CKSGSGeneralSession::WantClose() {
    return kit::RunCall<CKSGSWantCloseFunc>(GetSessionKey(), 0u);
}

uint32_t CKSGSGeneralSession::InviteUser(uint64_t id, uint32_t value2, uint32_t value3) {
    return kit::RunCall<CKSGSInviteUserFunc>(GetSessionKey(), id, value2, value3);
}

uint32_t CKSGSGeneralSession::InviteUserEx(uint64_t id, uint32_t value2, uint32_t value3, uint64_t value4) {
    return kit::RunCall<CKSGSInviteUserExFunc>(GetSessionKey(), id, value2, value3, value4);
}

uint32_t CKSGSGeneralSession::RefreshSessionInfo() {
    // FetchReply overwrites m_sessionInfo only when the call succeeds.
    return kit::FetchReply(&CKSGSGetSessionInfoFunc::m_info, m_sessionInfo, GetSessionKey());
}

uint32_t CKSGSGeneralSession::GetSessionInfo() {
    // With key 0 no request is sent, and resetting to a default CKSSessionInfo also drops the type
    // set by the constructor.
    if (GetSessionKey() == 0) {
        m_sessionInfo = CKSSessionInfo();
        return 1;
    }
    return RefreshSessionInfo();
}

std::pair<uint32_t, uint32_t> CKSGSGeneralSession::GetSessionInfoPair() {
    // These getters ignore the refresh result and read whatever the cache holds.
    RefreshSessionInfo();
    return {m_sessionInfo.m_nField2, m_sessionInfo.m_nField3};
}

uint8_t CKSGSGeneralSession::GetSessionInfoByte() {
    RefreshSessionInfo();
    // Only the low byte of field 4 is kept.
    return static_cast<uint8_t>(m_sessionInfo.m_nField4);
}

uint32_t CKSGSGeneralSession::GetSessionInfoLast() {
    RefreshSessionInfo();
    return m_sessionInfo.m_nField12;
}

KSSessionInfoBlock CKSGSGeneralSession::GetSessionInfoBlock() {
    RefreshSessionInfo();
    return {m_sessionInfo.m_nField8, m_sessionInfo.m_nField9, m_sessionInfo.m_nField10};
}

uint32_t CKSGSGeneralSession::GetMemberList(std::vector<CKSSessionMemberInfo>& out) {
    return kit::FetchReply(&CKSGSGetMemberListFunc::m_members, out, GetSessionKey());
}

uint32_t CKSGSGeneralSession::GetInviteCandidateList(std::vector<CKSFriendInfo>& out) {
    return kit::FetchReply(&CKSGSGetInviteCandidateListFunc::m_candidates, out, GetSessionKey());
}

CKSSessionMemberInfo& CKSGSGeneralSession::GetOtherMember(CKSSessionMemberInfo& out) {
    // Cleared first so that every early return gives a default member.
    out = CKSSessionMemberInfo();
    std::vector<CKSSessionMemberInfo> members;
    // A failed fetch leaves members empty, and the size check turns that into the default result.
    GetMemberList(members);
    if (members.size() != 2)
        return out;
    const CKSClientState* state = CKSClientState::GetInstance();
    if (state == nullptr)
        return out;
    // If the first member is the own user, the second is taken; otherwise the first is taken, even
    // when neither matches.
    out = members[0].m_nUserKey == state->GetMyUserKey() ? members[1] : members[0];
    return out;
}

// "None" in Korean, in code page 949.
static const char kNoMember[] = "\xBE\xF8\xC0\xBD";

void CKSGSGeneralSession::AppendGameName(const char* name) {
    // Field 2 of the cached description is sent as the game code; the cache is not refreshed here.
    CKSGetGameShortNameFunc request(m_sessionInfo.m_nField2);
    // On failure m_szDisplayName keeps its previous text; on success snprintf cuts "name@game" to
    // 256 bytes with the terminator.
    if (KSCallRequest(request) != 0)
        std::snprintf(m_szDisplayName, sizeof m_szDisplayName, "%s@%s", name, request.m_szName);
}

const char* CKSGSGeneralSession::BuildMyDisplayName(uint32_t withGame) {
    // The flag is set only by a virtual-user match, so ordinary sessions copy the own info text
    // again on every call.
    if (!m_bMyNameResolved) {
        CKSClientState* state = CKSClientState::GetInstance();
        if (state != nullptr) {
            ksplat::BoundedCopy(m_szMyName, sizeof m_szMyName, state->GetMyInfoText());
            // The virtual-user lookup runs only when field 11 is 3, and it matches users on fields
            // 2 and 3.
            if (m_sessionInfo.m_nField11 == 3) {
                std::vector<CKSVirtualUserInfo> users;
                state->GetMyVirtualUserList(users, m_sessionInfo.m_nField2);
                const KSIdPair wanted{m_sessionInfo.m_nField2, m_sessionInfo.m_nField3};
                for (const CKSVirtualUserInfo& user : users) {
                    // The first match wins; with no match, the own info text copied above stays.
                    if (user.m_id == wanted) {
                        ksplat::BoundedCopy(m_szMyName, sizeof m_szMyName, user.m_szName);
                        m_bMyNameResolved = 1;
                        break;
                    }
                }
            }
        }
    }
    // With the flag set, AppendGameName may leave the old display name if the short-name call
    // fails.
    if (withGame == 0)
        ksplat::BoundedCopy(m_szDisplayName, sizeof m_szDisplayName, m_szMyName);
    else
        AppendGameName(m_szMyName);
    return m_szDisplayName;
}

const char* CKSGSGeneralSession::BuildMemberDisplayName(uint32_t withGame) {
    std::vector<CKSSessionMemberInfo> members;
    // A failed fetch leaves members empty and so falls into the fallback below.
    GetMemberList(members);
    const CKSClientState* state = CKSClientState::GetInstance();
    // The fallback writes kNoMember into both the other-name and the display buffers, ignoring
    // withGame.
    if (members.size() != 2 || state == nullptr) {
        ksplat::BoundedCopy(m_szOtherName, sizeof m_szOtherName, kNoMember);
        ksplat::BoundedCopy(m_szDisplayName, sizeof m_szDisplayName, m_szOtherName);
        return m_szDisplayName;
    }
    // Same choice as GetOtherMember: take the second member if the first is the own user, else the
    // first.
    const CKSSessionMemberInfo& other =
        members[0].m_nUserKey == state->GetMyUserKey() ? members[1] : members[0];
    // The other party's name comes from field 6 of its member record, cut to fit the 32-byte
    // buffer.
    ksplat::BoundedCopy(m_szOtherName, sizeof m_szOtherName, other.m_szField6);
    if (withGame == 0)
        ksplat::BoundedCopy(m_szDisplayName, sizeof m_szDisplayName, m_szOtherName);
    else
        AppendGameName(m_szOtherName);
    return m_szDisplayName;
}

uint32_t CKSCSChatSession::SendChatMessage(const CKSChatMessage& message) {
    return kit::RunCall<CKSCSSendChatMessageFunc>(GetSessionKey(), message);
}

// The request's own count of what was sent never travels, so the call's
// result stands for it.
uint32_t CKSFUSFileUploadSession::SendFile(const char* path) {
    return kit::RunCall<CKSFUSSendFileFunc>(GetSessionKey(), path);
}

uint32_t CKSFUSFileUploadSession::ControlUpload1(uint32_t argument) {
    // The three control calls differ only in the command number; the download session has a
    // matching set with its own request type.
    return kit::RunCall<CKSFUSControlFunc>(GetSessionKey(), 1u, argument);
}

uint32_t CKSFUSFileUploadSession::ControlUpload2(uint32_t argument) {
    return kit::RunCall<CKSFUSControlFunc>(GetSessionKey(), 2u, argument);
}

uint32_t CKSFUSFileUploadSession::ControlUpload3(uint32_t argument) {
    return kit::RunCall<CKSFUSControlFunc>(GetSessionKey(), 3u, argument);
}

uint32_t CKSFUSFileUploadSession::GetFileEvent(std::vector<CKSFileEvent>& out) {
    // Upload and download sessions use the same file-event request, keyed only by the session key.
    return kit::FetchReply(&CKSFUDSGetFileEventFunc::m_events, out, GetSessionKey());
}

uint32_t CKSFDSFileDownloadSession::ControlDownload1(uint32_t argument) {
    return kit::RunCall<CKSFDSControlFunc>(GetSessionKey(), 1u, argument);
}

uint32_t CKSFDSFileDownloadSession::ControlDownload2(uint32_t argument) {
    return kit::RunCall<CKSFDSControlFunc>(GetSessionKey(), 2u, argument);
}

uint32_t CKSFDSFileDownloadSession::ControlDownload3(uint32_t argument) {
    return kit::RunCall<CKSFDSControlFunc>(GetSessionKey(), 3u, argument);
}

uint32_t CKSFDSFileDownloadSession::GetFileEvent(std::vector<CKSFileEvent>& out) {
    // Same request as the upload session's GetFileEvent, so both session types read events the
    // same way.
    return kit::FetchReply(&CKSFUDSGetFileEventFunc::m_events, out, GetSessionKey());
}

uint32_t CKSFDSFileDownloadSession::GetDownloadDir(char* directory) {
    CKSFDSGetDownloadDirFunc request(GetSessionKey());
    // KeepBuffer leaves directory untouched on failure, unlike UploadFile, which empties its
    // buffer; directory must hold KS_DOWNLOAD_DIR_SIZE bytes.
    return kit::CopyReplyText(request, &CKSFDSGetDownloadDirFunc::m_szDirectory, directory,
                              KS_DOWNLOAD_DIR_SIZE, kit::OnFailure::KeepBuffer);
}

uint32_t CKSFDSFileDownloadSession::SetDownloadDir(const char* directory) {
    // Gives what the call gave; the cached description is not touched.
    return kit::RunCall<CKSFDSSetDownloadDirFunc>(GetSessionKey(), directory);
}

uint32_t CKSWSWBSession::SendWBMessage(uint32_t value, const void* data, uint32_t length) {
    return kit::RunCall<CKSWSSendWBMessageFunc>(GetSessionKey(), value, data, length);
}

uint32_t CKSWSWBSession::GetAssocSerialKey() {
    // Only the session key is sent, and the reply's m_nSerialKey is read.
    return kit::RunCallFor(&CKSWSGetAssocSerialKeyFunc::m_nSerialKey, GetSessionKey());
}
