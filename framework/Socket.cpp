/*
 * Create registers a message-only window class, makes a window whose GWLP_USERDATA points back at
 * this object, and has WSAAsyncSelect post the socket's events to it as WM_SOCKET_NOTIFY.
 * NotifyWndProc reads the object back, and Dispatch passes each FD_ event to its virtual handler.
 * Close releases the socket and the window together.
 */
#include "framework/Socket.h"

namespace {

constexpr char kNotifyClass[] = "IvAsyncSocketNotify";

bool RegisterNotifyClass(WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kNotifyClass;
    // An existing class counts as success, so every socket after the first can register again.
    return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

CAsyncSocket::~CAsyncSocket() {
    Close();
}

BOOL CAsyncSocket::Create(long events) {
    if (m_hSocket != INVALID_SOCKET || !RegisterNotifyClass(&NotifyWndProc))
        return FALSE;
    m_hNotifyWnd = ::CreateWindowExA(0, kNotifyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr);
    if (m_hNotifyWnd == nullptr)
        return FALSE;
    ::SetWindowLongPtrA(m_hNotifyWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_hSocket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_hSocket == INVALID_SOCKET ||
        ::WSAAsyncSelect(m_hSocket, m_hNotifyWnd, WM_SOCKET_NOTIFY, events) != 0) {
        // The error is saved first because the calls inside Close can overwrite it.
        int error = ::WSAGetLastError();
        Close();
        ::WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::Connect(const char* address, UINT port) {
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = ::htons(static_cast<u_short>(port));
    server.sin_addr.s_addr = address != nullptr ? ::inet_addr(address) : INADDR_NONE;
    // inet_addr gives INADDR_NONE for text it cannot parse. The port is checked on the full UINT,
    // since the cast above would wrap a value like 65536 to 0.
    if (server.sin_addr.s_addr == INADDR_NONE || port > 65535) {
        ::WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    if (::connect(m_hSocket, reinterpret_cast<const sockaddr*>(&server), sizeof(server)) == 0)
        return TRUE;
    // On a non-blocking socket WSAEWOULDBLOCK means the connect is under way, and its result
    // arrives as FD_CONNECT.
    return ::WSAGetLastError() == WSAEWOULDBLOCK;
}

int CAsyncSocket::Send(const void* data, int size) {
    return ::send(m_hSocket, static_cast<const char*>(data), size, 0);
}

int CAsyncSocket::Receive(void* buffer, int size) {
    return ::recv(m_hSocket, static_cast<char*>(buffer), size, 0);
}

void CAsyncSocket::Close() {
    if (m_hSocket != INVALID_SOCKET) {
        ::closesocket(m_hSocket);
        m_hSocket = INVALID_SOCKET;
    }
    // Events still queued go with the window.
    if (m_hNotifyWnd != nullptr) {
        ::DestroyWindow(m_hNotifyWnd);
        m_hNotifyWnd = nullptr;
    }
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

// Events outside these four, such as FD_ACCEPT, are ignored.
void CAsyncSocket::Dispatch(long event, int error) {
    switch (event) {
    case FD_READ:
        OnReceive(error);
        break;
    case FD_WRITE:
        OnSend(error);
        break;
    case FD_CONNECT:
        OnConnect(error);
        break;
    case FD_CLOSE:
        OnClose(error);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK CAsyncSocket::NotifyWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_SOCKET_NOTIFY)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // WSAAsyncSelect puts the socket handle in wParam and packs the event and its error code into
    // lParam.
    auto* socket = reinterpret_cast<CAsyncSocket*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // An event of a socket that has been closed and replaced is dropped.
    if (socket != nullptr && static_cast<SOCKET>(wParam) == socket->m_hSocket) {
        // The system's code that called in cannot pass an exception through:
        // an event whose handler throws is dropped.
        try {
            socket->Dispatch(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        } catch (...) {
        }
    }
    return 0;
}
