/*
 * The account calls each build one request and run it through the shared call shapes. RunCall
 * gives the call's value. RunCallFor gives a reply member, or 0 when the call fails.
 * ReplyAfterCall gives the reply member whatever the call gave. TextOrNull and FetchText copy a
 * reply text into the caller's buffer. Two file-local helpers hold the logout and
 * configuration-change requests that several public calls share, and nothing here keeps state from
 * one call to the next.
 */
#include "Upgrader/kit/client/KSAccountCalls.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSLoginFuncs.h"
#include "Upgrader/kit/model/KSStartupFuncs.h"

namespace {

// The logout request takes its second field after construction, so it is built here and run
// through KSCallRequest directly rather than through RunCall.
uint32_t Logout(uint32_t field2) {
    CKSLogoutAuthFunc request;
    request.m_nField2 = field2;
    return KSCallRequest(request);
}

// Each ChangeConfigBit call below fills exactly one of the four positions and passes 0 in the
// other three, and the fifth argument is always null.
uint32_t ChangeConfig(uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4) {
    return kit::RunCall<CKSChangeConfigFunc>(v1, v2, v3, v4, nullptr);
}

} // namespace

uint32_t Initialize(uint32_t value) {
    // Only the first constructor argument comes from the caller; the second is the same fixed
    // value on every call.
    return kit::RunCall<CKSInitializeFunc>(value, 0x80000000u);
}

uint32_t RegisterCallback(uint32_t value1, uint32_t value2) {
    return kit::RunCall<CKSRegisterCallbackFunc>(value1, value2);
}

uint32_t ResetCallback(uint32_t value) {
    return kit::RunCall<CKSResetCallbackFunc>(value);
}

uint32_t BringForwardStandAloneMsg(uint32_t value) {
    return kit::RunCall<CKSBringForwardStandAloneMsgFunc>(value);
}

uint32_t MinimizeAll(uint32_t value) {
    return kit::RunCall<CKSMinimizeAllFunc>(value);
}

uint64_t GetVersion() {
    // The version is read from the reply only when the call's value is nonzero, so a failed call
    // gives 0; the two version calls differ only in the 0 or 1 passed to the request.
    return kit::RunCallFor(&CKSGetVersionFunc::m_nVersion, 0u);
}

uint64_t GetVersionKind1() {
    return kit::RunCallFor(&CKSGetVersionFunc::m_nVersion, 1u);
}

uint32_t LoginAuthWithPassport(const char* passport, uint32_t value) {
    // The reply value is returned even when the call fails, and is then whatever the request held
    // from its construction.
    return kit::ReplyAfterCall(&CKSLoginAuthFunc::m_nReply, passport, value);
}

uint32_t LoginAuth(const char* id, const char* password) {
    // This request is built by hand because m_nField5 must be set to 1 after construction, which
    // the argument-forwarding shapes cannot do.
    CKSLoginAuthFunc request(id, password, 0);
    request.m_nField5 = 1;
    return kit::ReplyAfterCall(request, &CKSLoginAuthFunc::m_nReply);
}

uint32_t LoginAuthEx(const char* id, const char* password, uint32_t value6, const char* text7,
                     uint32_t value8) {
    return kit::ReplyAfterCall(&CKSLoginAuthFunc::m_nReply, id, password, value6, text7, value8);
}

uint32_t LoginAuthMatrix(const char* text1, const char* text2) {
    return kit::ReplyAfterCall(&CKSLoginAuthMatrixFunc::m_nReply, text1, text2);
}

uint32_t LoginPassport(const char* text1, const char* text2, const void* passport, uint32_t length,
                       uint32_t value7, uint32_t value8) {
    return kit::RunCall<CKSLoginPassportFunc>(text1, text2, passport, length, value7, value8);
}

uint32_t LoginMessenger(uint32_t value) {
    return kit::RunCall<CKSLoginMessengerFunc>(value);
}

uint32_t LogoutMessenger() {
    return kit::RunCall<CKSLogoutMessengerFunc>();
}

uint32_t LogoutAuth() {
    // LogoutAuth and LogoutAuth2 send the same request with second field 0; only LogoutAuthFlag
    // sends 1.
    return Logout(0);
}

uint32_t LogoutAuth2() {
    return Logout(0);
}

uint32_t LogoutAuthFlag() {
    return Logout(1);
}

uint32_t IsGuestIDPassport(const char* passport) {
    return kit::RunCall<CKSIsGuestIDPassportFunc>(passport);
}

char* GetKestrelPassport(char* buffer) {
    // The two passport calls differ only in the 0 or 1 passed to the request's constructor.
    return kit::TextOrNull(&CKSGetKestrelPassportFunc::m_szText, buffer, kKSPassportBufferSize, 0u);
}

char* GetKestrelPassportFlag(char* buffer) {
    return kit::TextOrNull(&CKSGetKestrelPassportFunc::m_szText, buffer, kKSPassportBufferSize, 1u);
}

char* GetMatrixInfo(char* buffer) {
    return kit::TextOrNull(&CKSGetMatrixInfoFunc::m_strText, buffer, kKSMatrixBufferSize);
}

// Unlike the passport and matrix calls, the identifier call hands the buffer
// back whatever the outcome: emptied when there is no identifier.
char* GetKtHWID(char* buffer) {
    // This is the only way this call returns null: with a null buffer, before any request is made.
    if (buffer == nullptr)
        return nullptr;
    // The pointer TextOrNull returns is dropped; on failure it has already emptied the buffer.
    kit::TextOrNull(&CKSGetKtHWIDFunc::m_strText, buffer, kKSHWIDBufferSize);
    return buffer;
}

uint32_t ChangeConfigBit01(uint32_t value) {
    return ChangeConfig(value, 0, 0, 0);
}

uint32_t ChangeConfigBit02(uint32_t value) {
    return ChangeConfig(0, value, 0, 0);
}

uint32_t ChangeConfigBit04(uint32_t value) {
    return ChangeConfig(0, 0, value, 0);
}

uint32_t ChangeConfigBit08(uint32_t value) {
    return ChangeConfig(0, 0, 0, value);
}

uint32_t GetConfigBit01() {
    // Each GetConfigBit call passes the request its own constant and reads the matching value
    // member, so 0 means either a failed call or a stored 0.
    return kit::RunCallFor(&CKSGetConfigFunc::m_nValue1, CKSGetConfigFunc::kValue1);
}

uint32_t GetConfigBit02() {
    return kit::RunCallFor(&CKSGetConfigFunc::m_nValue2, CKSGetConfigFunc::kValue2);
}

uint32_t GetConfigBit04() {
    return kit::RunCallFor(&CKSGetConfigFunc::m_nValue3, CKSGetConfigFunc::kValue3);
}

uint32_t GetConfigBit08() {
    return kit::RunCallFor(&CKSGetConfigFunc::m_nValue4, CKSGetConfigFunc::kValue4);
}

uint32_t ChangeLocalConfig(uint32_t value, const char* text) {
    return kit::RunCall<CKSChangeLocalConfigFunc>(value, text);
}

uint32_t GetLocalConfig(uint32_t value, char* buffer) {
    return kit::FetchText(&CKSGetLocalConfigFunc::m_szText, buffer, kKSLocalConfigBufferSize, value);
}

uint32_t GetCount() {
    // A failed call and a count of 0 both return 0.
    return kit::RunCallFor(&CKSGetCountFunc::m_nCount, 2u);
}

uint32_t GetSessionValue(const char* key, char* buffer) {
    // The value is cut to whole characters within kKSSessionValueBufferSize bytes; a null buffer
    // returns 0 without a request.
    return kit::FetchText(&CKSGetSessionValueFunc::m_szValue, buffer, kKSSessionValueBufferSize, key);
}

uint32_t SetSessionValue(const char* key, const char* value, uint32_t value3) {
    return kit::RunCall<CKSSetSessionValueFunc>(key, value, value3);
}

uint32_t SetConnConfig(const CKSConnConfig& config) {
    return kit::RunCall<CKSSetConnConfigFunc>(config);
}

uint32_t SetServerInfo(const std::vector<CKSServerEntry>& servers) {
    return kit::RunCall<CKSSetServerInfoFunc>(servers);
}
