// The client calls that start the platform library's client side, log in
// and out, read the passports and identifiers and read and change the
// configuration. Each runs one request through the bridge; a refused call,
// or one made without a bridge, gives 0 (null for the text getters, 20000
// for the authentication logins).
#pragma once

#include "Upgrader/kit/model/KSConfigFuncs.h"

#include <cstdint>
#include <vector>

// Sizes of the callers' output buffers.
inline constexpr uint32_t kKSPassportBufferSize = 1024;
inline constexpr uint32_t kKSMatrixBufferSize = 1024;
inline constexpr uint32_t kKSHWIDBufferSize = 64;
inline constexpr uint32_t kKSLocalConfigBufferSize = 1024;
inline constexpr uint32_t kKSSessionValueBufferSize = 256;

// Start-up, callbacks and the messenger window.
uint32_t Initialize(uint32_t value);
uint32_t RegisterCallback(uint32_t value1, uint32_t value2);
uint32_t ResetCallback(uint32_t value);
uint32_t BringForwardStandAloneMsg(uint32_t value);
uint32_t MinimizeAll(uint32_t value);
uint64_t GetVersion();
uint64_t GetVersionKind1();

// Login and logout. The authentication logins return the reply's value,
// 20000 when none was read.
uint32_t LoginAuthWithPassport(const char* passport, uint32_t value);
uint32_t LoginAuth(const char* id, const char* password);
uint32_t LoginAuthEx(const char* id, const char* password, uint32_t value6, const char* text7,
                     uint32_t value8);
uint32_t LoginAuthMatrix(const char* text1, const char* text2);
uint32_t LoginPassport(const char* text1, const char* text2, const void* passport, uint32_t length,
                       uint32_t value7, uint32_t value8);
uint32_t LoginMessenger(uint32_t value);
uint32_t LogoutMessenger();
uint32_t LogoutAuth();
uint32_t LogoutAuth2();
uint32_t LogoutAuthFlag();
uint32_t IsGuestIDPassport(const char* passport);

// Passport, matrix and hardware identifier, into the caller's buffer of the
// size above: the buffer on success; null on failure (the buffer then
// emptied) and for a null buffer, which makes no request.
char* GetKestrelPassport(char* buffer);
char* GetKestrelPassportFlag(char* buffer);
char* GetMatrixInfo(char* buffer);
char* GetKtHWID(char* buffer);

// Configuration. A changed value of 0 is not sent.
uint32_t ChangeConfigBit01(uint32_t value);
uint32_t ChangeConfigBit02(uint32_t value);
uint32_t ChangeConfigBit04(uint32_t value);
uint32_t ChangeConfigBit08(uint32_t value);
uint32_t GetConfigBit01();
uint32_t GetConfigBit02();
uint32_t GetConfigBit04();
uint32_t GetConfigBit08();
uint32_t ChangeLocalConfig(uint32_t value, const char* text);
// 1 after copying the text into the buffer; 0 (buffer untouched) on
// failure and for a null buffer, which makes no request.
uint32_t GetLocalConfig(uint32_t value, char* buffer);
uint32_t GetCount();
uint32_t GetSessionValue(const char* key, char* buffer);
uint32_t SetSessionValue(const char* key, const char* value, uint32_t value3);
uint32_t SetConnConfig(const CKSConnConfig& config);
uint32_t SetServerInfo(const std::vector<CKSServerEntry>& servers);
