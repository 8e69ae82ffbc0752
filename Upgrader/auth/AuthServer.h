// The authentication server's connection and its requests.
#pragma once

#include "Upgrader/auth/Connection.h"

class CAuthServer : public CAsyncConnection {
public:
    CAuthServer() = default;
    ~CAuthServer() override;

    // Connects to the server at `ip`:`port` for the window `owner` and, once
    // connected, starts the network thread. The Connect result: negative
    // when no connection was made, m_nLastError then telling why.
    int32_t ConnectAndStart(HWND owner, const char* ip, int port);
    // The version check: the SendFrame result, or 0 when no frame was made.
    int32_t SendVersionCheck(const char16_t* version);
    // The named-field login request: the SendFrame result, or -1 on failure.
    int32_t SendLogin(const char16_t* userId, const char16_t* password);
    // The field-less request: the SendFrame result, or -1 on failure.
    int32_t SendEmptyRequest();
    int MakeEmptyMessage();
};
