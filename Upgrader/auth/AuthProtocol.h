// What travels on the authentication connection: message codes, frame
// limits and the version-check layouts.
#pragma once

#include <cstddef>
#include <cstdint>

// Message codes.
constexpr int32_t AUTH_VERSION_CHECK = 0x10000;
constexpr int32_t AUTH_VERSION_CHECK_REPLY = 0x10001;
constexpr int32_t AUTH_LOGIN = 0x4103;
constexpr int32_t AUTH_EMPTY_REQUEST = 0x410A;

// A frame: 32-bit code, 32-bit payload length, payload; little-endian.
constexpr size_t AUTH_FRAME_HEADER = 8;
// The largest payload a message sends.
constexpr int32_t AUTH_MAX_PAYLOAD = 4096;
// A received frame must fit whole in the connection's receive buffer.
constexpr size_t AUTH_RECV_BUFFER = 4096;
constexpr int32_t AUTH_MAX_RECV_PAYLOAD = static_cast<int32_t>(AUTH_RECV_BUFFER - AUTH_FRAME_HEADER);

// The reply's error code for "too many users".
constexpr int32_t ERROR_USER_LIMIT = 20;

// VERSION_CHECK_REQUEST, the version check's payload: the frame's code and
// length again, then the client version in UTF-16LE with its terminator.
constexpr size_t VERSION_CHECK_REQUEST_SIZE = 74;
constexpr size_t VERSION_CHECK_MAX_CHARS = 32;
constexpr size_t VERSION_CHECK_VERSION_OFFSET = 8;

// VERSION_CHECK_REPLY as the client reads it from the start of the payload.
struct VERSION_CHECK_REPLY {
    uint8_t abUnread[8];
    int32_t nAllow;           // not 0: the client may start; the endpoint is valid
    int32_t nErrorCode;       // ERROR_USER_LIMIT when refused for the user limit
    char16_t chPatchArg[260]; // text for the game manager's patcher, terminated
    int32_t nAuthPort;        // port of the game's authentication endpoint
    char16_t chAuthIP[1];     // IPv4 text of that endpoint, terminated (variable length)
};
static_assert(offsetof(VERSION_CHECK_REPLY, nAllow) == 8);
static_assert(offsetof(VERSION_CHECK_REPLY, nErrorCode) == 12);
static_assert(offsetof(VERSION_CHECK_REPLY, chPatchArg) == 16);
static_assert(offsetof(VERSION_CHECK_REPLY, nAuthPort) == 536);
static_assert(offsetof(VERSION_CHECK_REPLY, chAuthIP) == 540);
// The reply's fixed fields end where the IP text starts.
constexpr size_t VERSION_CHECK_REPLY_FIXED = offsetof(VERSION_CHECK_REPLY, chAuthIP);
