// The socket client: a window-message socket that also carries an
// authentication connection and an internet session, and reports to the main
// window. Only the installation preparation creates one.
#pragma once

#include "Upgrader/auth/AuthServer.h"
#include "framework/Framework.h"

#include <cstdint>

class CClientSock : public CAsyncSocket {
public:
    // `owner` is the window that a closed connection ends (may be null).
    explicit CClientSock(CDialog* owner);
    ~CClientSock() override;

    void OnReceive(int nErrorCode) override;
    // Code 0 marks the socket connected; any other code changes nothing.
    void OnConnect(int nErrorCode) override;
    // Marks the socket closed, shows string 106 and ends the owner window
    // with IDCANCEL, whatever the code.
    void OnClose(int nErrorCode) override;

    // The server of ConnectAndCheckVersion; the address is cut to 63
    // characters.
    void SetServer(const char* address, int port);
    // Connects the authentication connection to the server, with the owner
    // window receiving its posts, starts its network thread and sends the
    // version check. True when the request went out.
    bool ConnectAndCheckVersion(const char16_t* version);
    void CloseSession();

    CAuthServer m_authServer;
    CInternetSession m_session;
    int32_t m_bConnected = 0;
    CDialog* m_pOwner;
    char m_szServerIP[64] = {};
    int32_t m_nServerPort = 0;
};
