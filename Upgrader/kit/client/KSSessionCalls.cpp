/*
 * Wraps the session-opening, file-transfer and P2P calls, each as one request run through the kit
 * helpers. The open-session calls add a fixed trailing 0 to their arguments and return the call's
 * own result. The file-upload variants bundle their values into a parameter struct first. The P2P
 * calls read fields off the request after it runs, so they return reply values rather than the
 * call's result.
 */
#include "Upgrader/kit/client/KSSessionCalls.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSFileSessionFuncs.h"
#include "Upgrader/kit/model/KSP2PFuncs.h"

uint32_t RequestChatSession(uint64_t id, uint32_t value2, uint32_t value3) {
    return kit::RunCall<CKSRequestChatSessionFunc>(id, value2, value3, 0u);
}

uint32_t RequestChatSessionEx(uint64_t id, uint32_t value2, uint32_t value3, uint64_t value4) {
    return kit::RunCall<CKSRequestChatSessionExFunc>(id, value2, value3, value4, 0u);
}

uint32_t RequestMultiChatSession(const std::vector<CKSMultiChatTarget>& targets, uint32_t value1,
                                 uint32_t value2) {
    return kit::RunCall<CKSRequestMultiChatSessionFunc>(value1, value2, targets, 0u);
}

uint32_t RequestMultiChatSessionEx(const std::vector<CKSMultiChatTargetEx>& targets, uint32_t value1,
                                   uint32_t value2) {
    return kit::RunCall<CKSRequestMultiChatSessionExFunc>(value1, value2, targets, 0u);
}

uint32_t RequestFileUploadSession(uint64_t id, uint32_t value2, uint32_t value3,
                                  const std::vector<CKSFilePath>& files) {
    // The struct's fourth member is fixed at 0, between value3 and the file list.
    return kit::RunCall<CKSRequestFileUploadSessionFunc>(
        CKSFileUploadSessionParam{id, value2, value3, 0, files});
}

uint32_t RequestFileUploadSessionEx(uint64_t id, uint32_t value2, uint32_t value3, uint64_t value4,
                                    const std::vector<CKSFilePath>& files) {
    return kit::RunCall<CKSRequestFileUploadSessionExFunc>(
        CKSFileUploadSessionExParam{id, value2, value3, value4, 0, files});
}

uint32_t RequestSessionToOther(const char* text, uint32_t value4, uint32_t value5) {
    // Mode 1 carries no file list, so a uint32_t 0 goes in the slot that the list fills in mode 2.
    return kit::RunCall<CKSRequestSessionToOtherFunc>(1u, 1u, value4, value5, text, 0u, uint32_t{0});
}

uint32_t RequestSessionToOtherWithList(const char* text, const std::vector<CKSFilePath>& files,
                                       uint32_t value4, uint32_t value5) {
    // Mode 2 with the file list; the other values are the same as in RequestSessionToOther.
    return kit::RunCall<CKSRequestSessionToOtherFunc>(2u, 1u, value4, value5, text, 0u, files);
}

uint32_t DownloadFile(const char* text1, const char* text2) {
    return kit::RunCall<CKSDownloadFileFunc>(text1, text2);
}

uint32_t UploadFile(const char* text1, const char* text2, const char* text3, char* out, uint32_t flag) {
    CKSUploadFileFunc request(text1, text2, text3, flag);
    // EmptyBuffer means a failed call leaves `out` empty, not as it was, so the caller can read it
    // either way.
    return kit::CopyReplyText(request, &CKSUploadFileFunc::m_szReply, out, KS_UPLOAD_REPLY_SIZE,
                              kit::OnFailure::EmptyBuffer);
}

uint32_t P2PLogin(const char* login) {
    return kit::ReplyAfterCall(&CKSP2PLoginFunc::m_nReply, login);
}

uint32_t P2PLogout() {
    return kit::ReplyAfterCall(&CKSP2PLogoutFunc::m_nReply);
}

uint32_t P2PSendData(uint32_t key, const uint64_t* firstId, const uint64_t* secondId, const void* data,
                     uint32_t length, uint32_t value) {
    // The two ids, the payload and its length are packed into one message object before the
    // request is built.
    const CKSP2PMessage message(firstId, secondId, data, length);
    return kit::ReplyAfterCall(&CKSP2PSendDataFunc::m_nReply1, key, message, value);
}

uint32_t P2PMultiSendData(const uint64_t* id, const uint64_t* targets, uint32_t count, const void* data,
                          uint32_t length, uint32_t* out, uint32_t value) {
    CKSP2PMultiSendDataFunc request(id, targets, count, data, length, value);
    // The call's result is ignored and the reply fields are read either way. That is how a failed
    // call yields the values the header gives for no reply.
    KSCallRequest(request);
    // A null `out` lets a caller skip the second value.
    if (out != nullptr)
        *out = request.m_nReply2;
    return request.m_nReply1;
}

uint32_t P2PMultiSendDataSingle(const uint64_t* id, const uint64_t* target, const void* data, uint32_t length,
                                uint32_t* out, uint32_t value) {
    // target is sent as a one-element array, so it must point to exactly one id.
    return P2PMultiSendData(id, target, 1, data, length, out, value);
}
