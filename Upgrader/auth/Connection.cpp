/*
 * Implements the blocking TCP socket and its network thread, which report to the owner window by
 * posting heap copies of texts and frames. The calls go in order: Initialize, then ConnectTo, then
 * Start. Once the socket is connected, the thread binds a WSA event to it, waits in 100 ms slices
 * and hands each signalled event, in a fixed order, to a handler. OnRead appends received bytes to
 * m_recv and posts every whole frame as WM_AUTH_FRAME. EndThread stops the thread by clearing
 * m_bRunning and swapping out the event, then joins it before any event handle is closed.
 */
#include "Upgrader/auth/Connection.h"

#include "Upgrader/auth/BlockingReceive.h"

#include <process.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

const char kConnected[] = "Connected to server";
const char kDisconnected[] = "Disconnected from server";
const char kStopCalled[] = "CAsyncConnection::Stop Disconnect called";
// Korean status texts, code page 949: the thread started, ended, could not
// be created.
const char kThreadStarted[] = "\xBA\xF1\xB5\xBF\xB1\xE2 \xBE\xB2\xB7\xB9\xB5\xE5\xB0\xA1 "
                              "\xBD\xC3\xC0\xDB\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9";
const char kThreadEnded[] = "\xBA\xF1\xB5\xBF\xB1\xE2 \xBE\xB2\xB7\xB9\xB5\xE5\xB0\xA1 "
                            "\xC1\xBE\xB7\xE1\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9";
const char kThreadFailed[] = "\xBA\xF1\xB5\xBF\xB1\xE2 \xBE\xB2\xB7\xB9\xB5\xE5\xB8\xA6 "
                             "\xBB\xFD\xBC\xBA\xC7\xD2 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";

// PostText cuts a formatted text at this size less one, the room vsnprintf keeps for its
// terminator.
constexpr size_t kTextBuffer = 4096;

// The events of a pass, in the order they are handled, with their error slots.
struct EventBit {
    long bit;
    int errorSlot;
};
// Connect is handled before read, so a read in the same pass finds the connected flag set. Read is
// handled before close, so data that arrives together with the close is still delivered.
constexpr EventBit kEventOrder[] = {
    {FD_CONNECT, FD_CONNECT_BIT}, {FD_READ, FD_READ_BIT}, {FD_WRITE, FD_WRITE_BIT}, {FD_CLOSE, FD_CLOSE_BIT}};

} // namespace

// ---- CConnection ----

CConnection::CConnection() = default;

// Closes the socket only, without the disconnect trace that Disconnect would post.
CConnection::~CConnection() {
    Close();
}

void CConnection::Initialize(HWND owner) {
    m_hWnd = owner;
    // m_hWnd is set first, so dropping an old connection posts its trace to the new owner.
    if (m_bConnected)
        Disconnect();
    std::memset(&m_wsaData, 0, sizeof m_wsaData);
    ::WSAStartup(MAKEWORD(2, 2), &m_wsaData);
}

sockaddr_in CConnection::SetAddress(const char* ip, int port) {
    std::memset(&m_addrServer, 0, sizeof m_addrServer);
    m_addrServer.sin_family = AF_INET;
    // htons puts the port in network byte order, as sockaddr_in requires.
    m_addrServer.sin_port = ::htons(static_cast<u_short>(port));
    m_addrServer.sin_addr.s_addr = ::inet_addr(ip != nullptr ? ip : "");
    return m_addrServer;
}

int32_t CConnection::Connect() {
    m_nLastError = 0;
    Close(); // a socket left from an earlier connection
    SOCKET s = ::WSASocketA(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0);
    if (s == INVALID_SOCKET) {
        m_nLastError = ::WSAGetLastError();
        return -1;
    }
    m_socket = s;
    // The socket is created without overlapped flags and is not yet event-selected, so connect
    // blocks until the handshake succeeds or fails.
    if (::connect(s, reinterpret_cast<const sockaddr*>(&m_addrServer), sizeof m_addrServer) < 0) {
        m_nLastError = ::WSAGetLastError();
        // A failed connect leaves m_socket at INVALID_SOCKET, so a later Connect starts with no
        // socket left over.
        Close();
        return -2;
    }
    m_bConnected = TRUE;
    PostTextMessage(WM_AUTH_TRACE, kConnected);
    return 0;
}

int32_t CConnection::ConnectTo(const char* ip, int port) {
    SetAddress(ip, port);
    return Connect();
}

int CConnection::Close() {
    // exchange hands the handle to exactly one caller, so Close running on the network thread and
    // on the owner thread at once cannot close the same socket twice.
    SOCKET s = m_socket.exchange(INVALID_SOCKET);
    return s == INVALID_SOCKET ? -1 : ::closesocket(s);
}

int CConnection::Receive(void* buffer, int size) {
    return ::recv(m_socket, static_cast<char*>(buffer), size, 0);
}

int CConnection::Send(const void* data, int size) {
    return ::send(m_socket, static_cast<const char*>(data), size, 0);
}

int CConnection::Disconnect() {
    // The flag is cleared before the socket closes, so the network thread no longer creates an
    // event for this socket.
    m_bConnected = FALSE;
    Close();
    PostTextMessage(WM_AUTH_TRACE, kDisconnected);
    return 1;
}

void CConnection::PostText(UINT id, const char* format, ...) {
    char text[kTextBuffer] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PostTextMessage(id, text);
}

void CConnection::PostTextMessage(UINT id, const char* text) {
    const size_t length = text == nullptr ? 0 : std::strlen(text);
    // A null text is still posted, as a single zero byte, so a window that receives the message
    // always gets a block it can free.
    char* copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr)
        return;
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    // With no owner window nothing would ever free the copy, so it is deleted here at once.
    if (m_hWnd == nullptr || !::PostMessageA(m_hWnd, id, 0, reinterpret_cast<LPARAM>(copy)))
        delete[] copy;
}

void CConnection::PostFrame(UINT id, const uint8_t* bytes, int size) {
    if (size < 0)
        return;
    // The extra zero byte lets a frame of text be read as a string, while wParam keeps the true
    // size because the frame itself may contain zero bytes.
    char* copy = new (std::nothrow) char[static_cast<size_t>(size) + 1];
    if (copy == nullptr)
        return;
    if (size > 0)
        std::memcpy(copy, bytes, static_cast<size_t>(size));
    copy[size] = '\0';
    if (m_hWnd == nullptr ||
        !::PostMessageA(m_hWnd, id, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(copy)))
        delete[] copy;
}

// ---- CAsyncConnection ----

CAsyncConnection::CAsyncConnection() = default;

CAsyncConnection::~CAsyncConnection() {
    // The thread is joined first, so it cannot be inside a handler that uses the socket or m_recv
    // while Disconnect closes them.
    EndThread();
    Disconnect();
}

int CAsyncConnection::IsReady(int32_t) {
    return 1;
}

bool CAsyncConnection::OnMessage(const uint8_t* frame, int size) {
    PostFrame(WM_AUTH_FRAME, frame, size);
    return true;
}

bool CAsyncConnection::OnRead() {
    // recv writes directly into the free part of m_recv, and FreeBytes caps the count at the space
    // left.
    const int received = Receive(m_recv.FreeSpace(), static_cast<int>(m_recv.FreeBytes()));
    if (received == 0 || received == SOCKET_ERROR) {
        // With the socket event-selected, WSAEWOULDBLOCK only means no data is ready, so the
        // thread keeps running. A result of 0 (the peer closed) or any other error asks the thread
        // to stop.
        if (received == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK)
            return false;
        PostTextMessage(WM_AUTH_DISCONNECTED, kDisconnected);
        return true;
    }
    m_recv.Commit(static_cast<size_t>(received));
    // The lambda ignores OnMessage's result, so an override cannot stop the thread from inside a
    // frame.
    const bool inProtocol = m_recv.CutFrames(
        [this](const uint8_t* frame, size_t size) { OnMessage(frame, static_cast<int>(size)); });
    if (!inProtocol) {
        // A frame no receive buffer can hold: the stream cannot be followed.
        PostTextMessage(WM_AUTH_DISCONNECTED, kDisconnected);
        return true;
    }
    return false;
}

bool CAsyncConnection::OnWrite() {
    return false;
}

bool CAsyncConnection::OnConnect() {
    m_bConnected = TRUE;
    return false;
}

bool CAsyncConnection::OnClose() {
    m_bConnected = FALSE;
    return false;
}

// A handler's result is the thread's stop request: true ends the loop after this event, false
// keeps it waiting.
bool CAsyncConnection::OnNetworkEvent(long eventBit) {
    switch (eventBit) {
    case FD_CONNECT:
        return OnConnect();
    case FD_READ:
        return OnRead();
    case FD_CLOSE:
        return OnClose();
    case FD_WRITE:
        return OnWrite();
    default:
        return false;
    }
}

int CAsyncConnection::Start() {
    // A running thread is not started twice: a second Start returns 1 at once.
    if (m_bRunning)
        return 1;
    m_bRunning = TRUE;
    m_recv.Reset(); // no thread runs: the run flag is cleared only by joining one

    // The thread gets `this`, so the object must outlive it; the join in EndThread ensures it
    // does.
    m_hThread =
        reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, NetworkThreadProc, this, 0, &m_nThreadId));
    if (m_hThread == nullptr) {
        PostTextMessage(WM_AUTH_ERROR, kThreadFailed);
        return -1;
    }
    return 1;
}

void CAsyncConnection::Stop() {
    Disconnect();
    PostTextMessage(WM_AUTH_TRACE, kStopCalled);
    EndThread();
}

void CAsyncConnection::EndThread() {
    // With the flag cleared, the thread's loop condition fails on its next pass.
    m_bRunning = FALSE;
    // The event is swapped out rather than just read, so the thread finds null after its wait and
    // returns without enumerating a dropped event.
    WSAEVENT dropped = m_hNetEvent.exchange(nullptr);
    if (dropped != nullptr)
        ::WSASetEvent(dropped); // wakes the thread now rather than at its time-out
    if (m_hThread != nullptr) {
        ::WaitForSingleObject(m_hThread, INFINITE);
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    if (dropped != nullptr)
        ::WSACloseEvent(dropped);
    // An event the thread made after the drop above.
    if (WSAEVENT late = m_hNetEvent.exchange(nullptr); late != nullptr)
        ::WSACloseEvent(late);
}

int32_t CAsyncConnection::SendFrame(CMsge& msg) {
    try {
        const uint8_t* frame = msg.GetFrame();
        // clamp keeps the send within the frame buffer. A size of 0 or less sends nothing and
        // returns 0.
        const int size = std::clamp(msg.GetSize(), 0, static_cast<int>(CMsge::kFrameBytes));
        int sent = 0;
        int last = 0;
        // send may accept fewer bytes than asked, so the loop sends the rest. For example, a
        // 100-byte frame accepted as 60 bytes and then 40 returns 40, the last count.
        while (sent < size) {
            last = Send(frame + sent, size - sent);
            if (last == 0 || last == SOCKET_ERROR) {
                PostTextMessage(WM_AUTH_DISCONNECTED, kDisconnected);
                return last;
            }
            sent += last;
        }
        return last;
    } catch (const CMsgException& error) {
        // The exception text reaches the owner window as WM_AUTH_ERROR, and the caller sees
        // SOCKET_ERROR.
        ReportException(error);
        return SOCKET_ERROR;
    }
}

void CAsyncConnection::ReportException(const CMsgException& error) {
    PostTextMessage(WM_AUTH_ERROR, error.GetText());
}

int CAsyncConnection::ReceiveFrameBlocking(CMsge& msg) {
    try {
        const int received =
            ReceiveFrameOnce(msg, [this](uint8_t* into, int size) { return Receive(into, size); });
        // A closed peer or a failed recv posts the disconnect but leaves the socket open, since
        // Disconnect is not called here.
        if (received == 0 || received == SOCKET_ERROR)
            PostTextMessage(WM_AUTH_DISCONNECTED, kDisconnected);
        return received;
    } catch (const CMsgException& error) {
        ReportException(error);
        return SOCKET_ERROR;
    }
}

int CAsyncConnection::ReceiveBlocking(uint8_t* buffer) {
    try {
        const int received =
            ReceiveNamedFrame(buffer, [this](uint8_t* into, int size) { return Receive(into, size); });
        if (received == 0 || received == SOCKET_ERROR)
            PostTextMessage(WM_AUTH_DISCONNECTED, kDisconnected);
        return received;
    } catch (const CMsgException& error) {
        ReportException(error);
        return SOCKET_ERROR;
    }
}

unsigned __stdcall CAsyncConnection::NetworkThreadProc(void* connection) {
    // This is the entry point for _beginthreadex: it casts the argument back to the connection and
    // runs its loop.
    return static_cast<CAsyncConnection*>(connection)->RunNetworkThread();
}

unsigned CAsyncConnection::RunNetworkThread() {
    PostTextMessage(WM_AUTH_TRACE, kThreadStarted);
    bool stopAsked = false;
    while (m_bRunning && !stopAsked) {
        // The event is created only once the socket is connected. Before that the load below
        // yields null and the thread returns at once, so Start must come after a successful
        // Connect.
        if (m_bConnected && m_hNetEvent.load() == nullptr) {
            WSAEVENT created = ::WSACreateEvent();
            if (created == WSA_INVALID_EVENT) {
                Disconnect();
                break;
            }
            // WSAEventSelect switches the socket to non-blocking mode, which is why OnRead
            // tolerates WSAEWOULDBLOCK.
            if (::WSAEventSelect(m_socket, created, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) ==
                SOCKET_ERROR) {
                ::WSACloseEvent(created);
                Disconnect();
                break;
            }
            m_hNetEvent = created;
        }
        // The event stays valid while this thread runs: a dropped one is
        // closed only after the thread has been joined.
        WSAEVENT event = m_hNetEvent.load();
        if (event == nullptr)
            return 0;
        // The 100 ms time-out bounds how long the thread goes without checking m_bRunning.
        if (::WSAWaitForMultipleEvents(1, &event, FALSE, 100, FALSE) == WSA_WAIT_TIMEOUT)
            continue;
        if (m_hNetEvent.load() == nullptr)
            return 0;
        WSANETWORKEVENTS events{};
        // Passing the event also resets it, so the next wait blocks until new network events
        // arrive.
        if (::WSAEnumNetworkEvents(m_socket, event, &events) == SOCKET_ERROR)
            break;
        for (const EventBit& e : kEventOrder) {
            // An event reported with an error code is skipped, not handled; for example, a failed
            // FD_CONNECT never reaches OnConnect.
            if ((events.lNetworkEvents & e.bit) == 0 || events.iErrorCode[e.errorSlot] != 0)
                continue;
            if (OnNetworkEvent(e.bit)) {
                stopAsked = true;
                break;
            }
        }
    }
    PostTextMessage(WM_AUTH_TRACE, kThreadEnded);
    return 1;
}
