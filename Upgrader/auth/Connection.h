// The authentication connection: a blocking TCP socket, and a network thread
// that cuts the received bytes into frames and posts each one to the owner
// window.
#pragma once

#include "Upgrader/auth/AuthText.h"
#include "Upgrader/auth/Msge.h"
#include "Upgrader/auth/ReceiveBuffer.h"

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>

// Private window messages. Every lParam is a block made with new char[] that
// the receiving window owns and frees with delete[].
constexpr UINT WM_AUTH_FRAME = 0x8100;        // wParam: frame size; lParam: frame and a zero byte
constexpr UINT WM_AUTH_DISCONNECTED = 0x8101; // lParam: text
constexpr UINT WM_AUTH_INFO = 0xA001;         // lParam: text
constexpr UINT WM_AUTH_TRACE = 0xA004;        // lParam: text
constexpr UINT WM_AUTH_ERROR = 0xA103;        // lParam: text
constexpr UINT WM_AUTH_SEND_ERROR = 0xA104;   // lParam: text

// True for the private window messages above.
inline bool IsAuthMessage(UINT message) {
    return message == WM_AUTH_FRAME || message == WM_AUTH_DISCONNECTED || message == WM_AUTH_INFO ||
           message == WM_AUTH_TRACE || message == WM_AUTH_ERROR || message == WM_AUTH_SEND_ERROR;
}

// Frees the block that one of those messages carries as its lParam (null
// frees nothing).
inline void FreeAuthMessageBlock(LPARAM block) {
    delete[] reinterpret_cast<char*>(block);
}

// The blocking socket.
class CConnection {
public:
    CConnection();
    virtual ~CConnection();
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // Sets the owner window and starts Windows Sockets 2.2.
    void Initialize(HWND owner);
    // The server's IPv4 address (dotted text, no name lookup) and port.
    sockaddr_in SetAddress(const char* ip, int port);
    // 0 connected, -1 no socket, -2 connect failed; m_nLastError tells why.
    int32_t Connect();
    int32_t ConnectTo(const char* ip, int port);
    // The closesocket result, or -1 when no socket was open.
    int Close();
    BOOL IsConnected() const { return m_bConnected; }
    int Receive(void* buffer, int size);
    int Send(const void* data, int size);
    // Clears the connected flag, closes the socket and posts its trace; 1.
    int Disconnect();

    // Posting to the owner window: each post carries a heap copy, which is
    // freed here when the post fails (or there is no owner).
    void PostText(UINT id, const char* format, ...) IV_PRINTF_FORMAT(3, 4);
    void PostTextMessage(UINT id, const char* text);
    void PostFrame(UINT id, const uint8_t* bytes, int size);

    HWND m_hWnd = nullptr;
    std::atomic<BOOL> m_bConnected{FALSE};
    WSADATA m_wsaData{};
    sockaddr_in m_addrServer{};
    std::atomic<SOCKET> m_socket{INVALID_SOCKET};
    int32_t m_nLastError = 0;
};

// Receives the network events of a connection's thread, one bit at a time.
class CNetworkMessageMap {
public:
    virtual bool OnNetworkEvent(long eventBit) = 0;

protected:
    ~CNetworkMessageMap() = default;
};

// A connection with its network thread.
class CAsyncConnection : public CConnection, public CNetworkMessageMap {
public:
    CAsyncConnection();
    // Ends and joins the network thread before anything else goes.
    ~CAsyncConnection() override;

    virtual int IsReady(int32_t unused);
    // A whole received frame, in the receive buffer.
    virtual bool OnMessage(const uint8_t* frame, int size);
    virtual bool OnRead();
    virtual bool OnWrite();
    virtual bool OnConnect();
    virtual bool OnClose();
    bool OnNetworkEvent(long eventBit) override;

    // 1 when the thread runs (or already ran), -1 when it cannot be created.
    int Start();
    // Closes the connection and joins the thread.
    void Stop();
    // Sends the message's whole frame: the last send's count, or the failing
    // result (0 or SOCKET_ERROR) after posting WM_AUTH_DISCONNECTED.
    int32_t SendFrame(CMsge& msg);

    void ReportException(const CMsgException& error);

    // Blocking receives (not used with a running thread). `buffer` holds
    // 4096 bytes.
    int ReceiveBlocking(uint8_t* buffer);
    int ReceiveFrameBlocking(CMsge& msg);

    static unsigned __stdcall NetworkThreadProc(void* connection);

    HANDLE m_hThread = nullptr;
    unsigned m_nThreadId = 0;
    std::atomic<WSAEVENT> m_hNetEvent{nullptr};
    std::atomic<BOOL> m_bRunning{FALSE};

protected:
    // Clears the run flag and waits for the thread; closes the dropped
    // network event. A class that overrides the handlers calls it from its
    // own destructor, before its part of the object goes.
    void EndThread();

private:
    unsigned RunNetworkThread();

    CReceiveBuffer m_recv;
};
