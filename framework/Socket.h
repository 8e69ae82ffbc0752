// CAsyncSocket: a socket whose network events arrive as calls of its virtual
// handlers on the thread that created it. Each socket has a hidden
// message-only window to which Windows Sockets posts the events
// (WSAAsyncSelect); the thread's message loop dispatches them. A socket
// that was never created gets no events.
#pragma once

#include <winsock2.h>
#include <windows.h>

class CAsyncSocket {
public:
    // The window message that carries the socket's events.
    static constexpr UINT WM_SOCKET_NOTIFY = WM_USER + 0x7F00;

    CAsyncSocket() = default;
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;
    // Closes the socket.
    virtual ~CAsyncSocket();

    // A non-blocking TCP socket that reports the events of `events` (FD_
    // bits). Windows Sockets must have been started (AfxSocketInit). FALSE
    // when a socket is already open or none can be made.
    BOOL Create(long events = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
    // Starts connecting to the dotted IPv4 `address` and `port`; the outcome
    // arrives through OnConnect. FALSE when the address is no dotted IPv4
    // text or the connect failed at once (GetLastError tells why).
    BOOL Connect(const char* address, UINT port);
    // The send and recv results (SOCKET_ERROR on failure; WSAEWOULDBLOCK
    // when nothing can be done yet).
    int Send(const void* data, int size);
    int Receive(void* buffer, int size);
    // Closes the socket; no event of it arrives afterwards.
    void Close();
    static int GetLastError() { return ::WSAGetLastError(); }

    SOCKET m_hSocket = INVALID_SOCKET;

    // The event handlers, with the event's error code (0: none). The base
    // handlers do nothing.
    virtual void OnReceive(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    virtual void OnConnect(int nErrorCode);
    virtual void OnClose(int nErrorCode);

private:
    static LRESULT CALLBACK NotifyWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Dispatch(long event, int error);

    HWND m_hNotifyWnd = nullptr;
};
