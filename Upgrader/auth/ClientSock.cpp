#include "Upgrader/auth/ClientSock.h"

#include "Upgrader/res/resource.h"

#include <cstdio>
#include <cstring>

CClientSock::CClientSock(CDialog* owner)
    : m_session(nullptr, 1, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0), m_pOwner(owner) {}

CClientSock::~CClientSock() = default;

void CClientSock::OnReceive(int nErrorCode) {
    CAsyncSocket::OnReceive(nErrorCode);
}

void CClientSock::OnConnect(int nErrorCode) {
    if (nErrorCode == 0)
        m_bConnected = 1;
    CAsyncSocket::OnConnect(nErrorCode);
}

void CClientSock::OnClose(int nErrorCode) {
    m_bConnected = 0;
    AfxMessageBox(IDS_CONNECT_FAILED, MB_OK);
    if (m_pOwner != nullptr)
        m_pOwner->EndDialog(IDCANCEL);
    CAsyncSocket::OnClose(nErrorCode);
}

void CClientSock::SetServer(const char* address, int port) {
    std::memset(m_szServerIP, 0, sizeof(m_szServerIP));
    m_nServerPort = 0;
    std::snprintf(m_szServerIP, sizeof(m_szServerIP), "%s", address != nullptr ? address : "");
    m_nServerPort = port;
}

bool CClientSock::ConnectAndCheckVersion(const char16_t* version) {
    // The thread is started once connected: started earlier it would find no
    // connection and end at once, and without the owner's window no reply
    // would reach anyone.
    if (m_authServer.ConnectAndStart(m_pOwner != nullptr ? m_pOwner->m_hWnd : nullptr, m_szServerIP,
                                     m_nServerPort) < 0)
        return false;
    // 0 is no request sent: the frame was not made or the send failed.
    return m_authServer.SendVersionCheck(version) > 0;
}

void CClientSock::CloseSession() {
    m_session.Close();
}
