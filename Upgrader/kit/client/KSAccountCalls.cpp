#include "Upgrader/kit/client/KSAccountCalls.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSLoginFuncs.h"
#include "Upgrader/kit/model/KSStartupFuncs.h"

namespace {

// Runs a request whose reply carries a text and copies the text into the
// caller's buffer of `size` bytes. The buffer on success; on failure null,
// the buffer emptied.
template <class F, class Text> char* TextInto(char* buffer, size_t size, F& request, Text text) {
    if (KSCallRequest(request) == 0) {
        buffer[0] = '\0';
        return nullptr;
    }
    ksplat::BoundedCopy(buffer, size, text(request));
    return buffer;
}

char* PassportInto(char* buffer, uint32_t flag) {
    if (buffer == nullptr)
        return nullptr;
    CKSGetKestrelPassportFunc request(flag);
    return TextInto(buffer, kKSPassportBufferSize, request, [](auto& r) { return r.m_szText; });
}

// A fixed string of the reply into the buffer.
template <class F> char* FixedInto(char* buffer, size_t size) {
    if (buffer == nullptr)
        return nullptr;
    F request;
    return TextInto(buffer, size, request, [](auto& r) { return r.m_strText.GetString(); });
}

// Runs a request whose reply carries a text; 1 after copying the text into
// the buffer, else 0 with the buffer untouched. A null buffer makes no
// request.
template <class F, class Arg, class Text>
uint32_t CopyOnSuccess(char* buffer, size_t size, const Arg& arg, Text text) {
    if (buffer == nullptr)
        return 0;
    F request(arg);
    if (KSCallRequest(request) == 0)
        return 0;
    ksplat::BoundedCopy(buffer, size, text(request));
    return 1;
}

uint32_t AuthReply(CKSLoginAuthFunc& request) {
    KSCallRequest(request);
    return request.m_nReply;
}

uint32_t Logout(uint32_t field2) {
    CKSLogoutAuthFunc request;
    request.m_nField2 = field2;
    return KSCallRequest(request);
}

template <auto Value> uint32_t ConfigValue(uint32_t mask) {
    return kit::RunCallFor<CKSGetConfigFunc>([](const CKSGetConfigFunc& r) { return r.*Value; }, mask);
}

uint32_t ChangeConfig(uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4) {
    return kit::RunCall<CKSChangeConfigFunc>(v1, v2, v3, v4, nullptr);
}

uint64_t Version(uint32_t kind) {
    return kit::RunCallFor<CKSGetVersionFunc>([](const CKSGetVersionFunc& r) { return r.m_nVersion; }, kind);
}

} // namespace

uint32_t Initialize(uint32_t value) {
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
    return Version(0);
}

uint64_t GetVersionKind1() {
    return Version(1);
}

uint32_t LoginAuthWithPassport(const char* passport, uint32_t value) {
    CKSLoginAuthFunc request(passport, value);
    return AuthReply(request);
}

uint32_t LoginAuth(const char* id, const char* password) {
    CKSLoginAuthFunc request(id, password, 0);
    request.m_nField5 = 1;
    return AuthReply(request);
}

uint32_t LoginAuthEx(const char* id, const char* password, uint32_t value6, const char* text7,
                     uint32_t value8) {
    CKSLoginAuthFunc request(id, password, value6, text7, value8);
    return AuthReply(request);
}

uint32_t LoginAuthMatrix(const char* text1, const char* text2) {
    CKSLoginAuthMatrixFunc request(text1, text2);
    KSCallRequest(request);
    return request.m_nReply;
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
    return PassportInto(buffer, 0);
}

char* GetKestrelPassportFlag(char* buffer) {
    return PassportInto(buffer, 1);
}

char* GetMatrixInfo(char* buffer) {
    return FixedInto<CKSGetMatrixInfoFunc>(buffer, kKSMatrixBufferSize);
}

// Unlike the passport and matrix calls, the identifier call hands the buffer
// back whatever the outcome: emptied when there is no identifier.
char* GetKtHWID(char* buffer) {
    if (buffer == nullptr)
        return nullptr;
    FixedInto<CKSGetKtHWIDFunc>(buffer, kKSHWIDBufferSize);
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
    return ConfigValue<&CKSGetConfigFunc::m_nValue1>(CKSGetConfigFunc::kValue1);
}

uint32_t GetConfigBit02() {
    return ConfigValue<&CKSGetConfigFunc::m_nValue2>(CKSGetConfigFunc::kValue2);
}

uint32_t GetConfigBit04() {
    return ConfigValue<&CKSGetConfigFunc::m_nValue3>(CKSGetConfigFunc::kValue3);
}

uint32_t GetConfigBit08() {
    return ConfigValue<&CKSGetConfigFunc::m_nValue4>(CKSGetConfigFunc::kValue4);
}

uint32_t ChangeLocalConfig(uint32_t value, const char* text) {
    return kit::RunCall<CKSChangeLocalConfigFunc>(value, text);
}

uint32_t GetLocalConfig(uint32_t value, char* buffer) {
    return CopyOnSuccess<CKSGetLocalConfigFunc>(buffer, kKSLocalConfigBufferSize, value,
                                                [](const auto& r) { return r.m_szText; });
}

uint32_t GetCount() {
    return kit::RunCallFor<CKSGetCountFunc>([](const CKSGetCountFunc& r) { return r.m_nCount; }, 2u);
}

uint32_t GetSessionValue(const char* key, char* buffer) {
    return CopyOnSuccess<CKSGetSessionValueFunc>(buffer, kKSSessionValueBufferSize, key,
                                                 [](const auto& r) { return r.m_szValue; });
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
