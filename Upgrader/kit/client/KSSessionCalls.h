// The free calls of the session domain: open a session with other users,
// send a session request to another user, download or upload a file, and
// the P2P service.
#pragma once

#include "Upgrader/kit/model/KSSessionOpenFuncs.h"

#include <cstdint>
#include <vector>

// These return what the call gave; the reply's values are not handed back.
uint32_t RequestChatSession(uint64_t id, uint32_t value2, uint32_t value3);
uint32_t RequestChatSessionEx(uint64_t id, uint32_t value2, uint32_t value3, uint64_t value4);
uint32_t RequestMultiChatSession(const std::vector<CKSMultiChatTarget>& targets, uint32_t value1,
                                 uint32_t value2);
uint32_t RequestMultiChatSessionEx(const std::vector<CKSMultiChatTargetEx>& targets, uint32_t value1,
                                   uint32_t value2);
uint32_t RequestFileUploadSession(uint64_t id, uint32_t value2, uint32_t value3,
                                  const std::vector<CKSFilePath>& files);
uint32_t RequestFileUploadSessionEx(uint64_t id, uint32_t value2, uint32_t value3, uint64_t value4,
                                    const std::vector<CKSFilePath>& files);
uint32_t RequestSessionToOther(const char* text, uint32_t value4, uint32_t value5);
uint32_t RequestSessionToOtherWithList(const char* text, const std::vector<CKSFilePath>& files,
                                       uint32_t value4, uint32_t value5);

constexpr uint32_t KS_UPLOAD_REPLY_SIZE = 1024;

uint32_t DownloadFile(const char* text1, const char* text2);
// 1 and the reply's text in `out` (KS_UPLOAD_REPLY_SIZE bytes, always
// terminated) when the call gave nonzero; else 0 and `out` empty.
uint32_t UploadFile(const char* text1, const char* text2, const char* text3, char* out, uint32_t flag);

// The P2P calls hand back the reply's first value: 0xFFFFFFFF when no reply
// was read. The multi-sends store the second in *out (0 when no reply was
// read); they take at most 32 targets, and every send at most 4096 bytes.
uint32_t P2PLogin(const char* login);
uint32_t P2PLogout();
uint32_t P2PSendData(uint32_t key, const uint64_t* firstId, const uint64_t* secondId, const void* data,
                     uint32_t length, uint32_t value);
uint32_t P2PMultiSendData(const uint64_t* id, const uint64_t* targets, uint32_t count, const void* data,
                          uint32_t length, uint32_t* out, uint32_t value);
uint32_t P2PMultiSendDataSingle(const uint64_t* id, const uint64_t* target, const void* data, uint32_t length,
                                uint32_t* out, uint32_t value);
