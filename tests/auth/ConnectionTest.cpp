// The connection and its network thread under Wine, against the scripted
// authentication server (tests/peers/auth_server.py), with a hidden window
// receiving the posted messages.
#include "Upgrader/auth/AuthServer.h"
#include "tests/support/AuthPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using ivtest::Peer;

// The exact text posted with WM_AUTH_DISCONNECTED; Find and Count compare whole texts, so it must
// match to the byte.
const char kDisconnected[] = "Disconnected from server";
// The trace and send-error texts are kept as raw bytes, so they compare byte for byte with what
// TestWindowProc copies out of each posted block, with no code-page conversion on either side.
const char kThreadStarted[] = "\xBA\xF1\xB5\xBF\xB1\xE2 \xBE\xB2\xB7\xB9\xB5\xE5\xB0\xA1 "
                              "\xBD\xC3\xC0\xDB\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9";
const char kThreadEnded[] = "\xBA\xF1\xB5\xBF\xB1\xE2 \xBE\xB2\xB7\xB9\xB5\xE5\xB0\xA1 "
                            "\xC1\xBE\xB7\xE1\xB5\xC7\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9";
const char kSendFailed[] = "AUTH_ERR_SEND\xC5\xEB\xBD\xC5 \xC0\xE5\xBE\xD6\xB0\xA1 "
                           "\xB9\xDF\xBB\xFD\xC7\xCF\xBF\xB4\xBD\xC0\xB4\xCF\xB4\xD9";

// One message posted to the test window, its heap block already freed.
struct Post {
    UINT id;
    WPARAM wParam;
    // For WM_AUTH_FRAME this holds all wParam bytes, zeros included; for every other message it
    // holds the text up to its first zero byte.
    std::string data; // the frame (wParam bytes) or the text
};

// The window procedure is a free function, so this pointer links it to the running fixture; while
// it is null, blocks are still freed but nothing is recorded.
std::vector<Post>* g_posts = nullptr;

// Non-auth messages go to the default procedure. Each auth message's lParam is a heap block that
// the receiver owns, so it is freed here whether or not a fixture is recording.
LRESULT CALLBACK TestWindowProc(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
    if (!IsAuthMessage(id))
        return ::DefWindowProcA(window, id, wParam, lParam);
    char* block = reinterpret_cast<char*>(lParam);
    if (g_posts != nullptr) {
        if (id == WM_AUTH_FRAME) {
            g_posts->push_back({id, wParam, std::string(block, wParam)});
            // The posted copy of a frame carries one zero byte past its wParam bytes, so the block
            // can also be read as text.
            EXPECT_EQ(block[wParam], '\0') << "a frame copy ends in a zero byte";
        } else {
            // Every message other than a frame carries a zero-terminated text, so the copy stops
            // at its terminator.
            g_posts->push_back({id, wParam, std::string(block)});
        }
    }
    // Freed only after the copy, so no Post ever points into a freed block.
    FreeAuthMessageBlock(lParam);
    return 0;
}

class AuthConnection : public ::testing::Test {
protected:
    // RegisterClassA fails for every test after the first because the class already exists; its
    // result is ignored, and CreateWindowExA finds the earlier registration.
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TestWindowProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "AuthConnectionTest";
        ::RegisterClassA(&wc);
        // The window is never shown. Posts to it reach TestWindowProc only while this thread
        // dispatches messages, which the tests do inside Peer::WaitFor.
        m_window = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                     nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
        // From here on, every post dispatched to the window lands in m_posts.
        g_posts = &m_posts;
    }

    void TearDown() override {
        ::DestroyWindow(m_window);
        g_posts = nullptr;
    }

    // Connects `server` to the peer and starts its thread.
    void Open(CAuthServer& server, const Peer& peer) {
        // The assertions end only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop the test as well.
        ASSERT_NE(peer.Port(), 0) << "the peer did not start";
        server.Initialize(m_window);
        server.SetAddress("127.0.0.1", peer.Port());
        // Connect gives 0 on success; on failure m_nLastError holds the reason that is printed.
        ASSERT_EQ(server.Connect(), 0) << server.m_nLastError;
        // Start gives 1 both when it starts the thread and when the thread already runs (see
        // StartTwiceRunsOneThread).
        ASSERT_EQ(server.Start(), 1);
    }

    // The code is the first 4 bytes of each frame copy, in the order the frames were posted, so a
    // missing, doubled or reordered frame changes the list.
    std::vector<int32_t> FrameCodes() const {
        std::vector<int32_t> codes;
        for (const Post& p : m_posts)
            if (p.id == WM_AUTH_FRAME) {
                int32_t code;
                std::memcpy(&code, p.data.data(), 4);
                codes.push_back(code);
            }
        return codes;
    }

    // An empty text matches any text of that id; the first match in post order is returned.
    const Post* Find(UINT id, const std::string& text = "") const {
        for (const Post& p : m_posts)
            if (p.id == id && (text.empty() || p.data == text))
                return &p;
        return nullptr;
    }

    size_t Count(UINT id, const std::string& text) const {
        return std::count_if(m_posts.begin(), m_posts.end(),
                             [&](const Post& p) { return p.id == id && p.data == text; });
    }

    // The reply frame read into a message, as the splash reads it.
    bool ReadReply(CMsge& msg) const {
        // Tries every frame in turn and skips those of other codes. On success `msg` holds the
        // reply; otherwise it holds the last frame read.
        for (const Post& p : m_posts)
            if (p.id == WM_AUTH_FRAME && msg.ReadFrame(p.data.data(), p.wParam) &&
                msg.GetCode() == AUTH_VERSION_CHECK_REPLY)
                return true;
        return false;
    }

    HWND m_window = nullptr;
    std::vector<Post> m_posts;
};

TEST_F(AuthConnection, ScenariosEndAsExpected) {
    enum class End { Reply, Closed, Silent, Malformed };
    struct Case {
        const char* scenario;
        End end;
        std::vector<int32_t> frames;
    };
    // `other` is simply a code that is not the reply's, sent before or with the reply by two of
    // the scenarios.
    const int32_t reply = AUTH_VERSION_CHECK_REPLY, other = 0x4200;
    const Case cases[] = {
        {"accept", End::Reply, {reply}},
        {"user-limit", End::Reply, {reply}},
        {"patch", End::Reply, {reply}},
        {"other-code-first", End::Reply, {other, reply}},
        {"split", End::Reply, {reply}},
        {"two-in-one", End::Reply, {other, reply}},
        {"close-after-reply", End::Closed, {reply}},
        {"close-before-reply", End::Closed, {}},
        {"silence", End::Silent, {}},
        {"negative-length", End::Malformed, {}},
        {"oversize", End::Malformed, {}},
        {"garbage", End::Malformed, {}},
    };
    // Each case gets a fresh peer and server. The posts of the previous case were already
    // dispatched after its Stop, so clearing leaves none of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        m_posts.clear();
        // Every scenario gets the same arguments; the "patch" and endpoint values are checked
        // against the reply below.
        Peer peer(c.scenario, "--endpoint 127.0.0.1:9123 --patch-arg=-hgx --expect-version VER_BR_1001.99");
        CAuthServer server;
        ASSERT_NO_FATAL_FAILURE(Open(server, peer));
        // 82 is the whole version-check frame: an 8-byte header and a 74-byte payload, as built in
        // MsgeTest.
        EXPECT_EQ(server.SendVersionCheck(u"VER_BR_1001.99"), 82);

        bool ended = false;
        switch (c.end) {
        case End::Reply:
            // Waiting for equality, not for a single frame, lets the two-frame scenarios finish
            // before the list is compared.
            ended = Peer::WaitFor([&] { return FrameCodes() == c.frames; });
            break;
        case End::Closed:
            ended = Peer::WaitFor([&] {
                // A close may arrive either as the connection going down or as a posted
                // disconnection; either one ends the wait.
                return FrameCodes() == c.frames && (!server.IsConnected() || Find(WM_AUTH_DISCONNECTED));
            });
            break;
        case End::Silent:
            // No frame is expected, so the peer's own log marks the end of the scenario.
            ended = peer.WaitForLog("sent nothing");
            break;
        case End::Malformed:
            // Reported as lost, and the thread has ended by itself.
            ended = Peer::WaitFor([&] {
                // Malformed input must produce both the disconnection text and the thread-ended
                // trace without Stop being called.
                return Find(WM_AUTH_DISCONNECTED, kDisconnected) && Find(WM_AUTH_TRACE, kThreadEnded);
            });
            break;
        }
        EXPECT_TRUE(ended);
        // Every scenario, including the malformed ones, first accepts the version check the client
        // sent.
        EXPECT_TRUE(peer.WaitForLog("version-check ok version=VER_BR_1001.99")) << peer.Log();

        CMsge msg;
        if (c.frames.size() > 0) {
            ASSERT_TRUE(ReadReply(msg));
            // ReadFrame puts the payload at the start of the buffer, so the reply structure is
            // laid over it directly.
            const auto* fields = reinterpret_cast<const VERSION_CHECK_REPLY*>(msg.GetBuffer());
            if (std::string(c.scenario) == "user-limit") {
                EXPECT_EQ(fields->nAllow, 0);
                EXPECT_EQ(fields->nErrorCode, ERROR_USER_LIMIT);
            } else if (std::string(c.scenario) == "patch") {
                EXPECT_EQ(fields->nAllow, 0);
                EXPECT_EQ(ToAnsiString(fields->chPatchArg, 0), "-hgx");
            } else {
                EXPECT_NE(fields->nAllow, 0);
                EXPECT_EQ(fields->nAuthPort, 9123);
                EXPECT_EQ(ToAnsiString(fields->chAuthIP, 0), "127.0.0.1");
            }
        }
        server.Stop();
        // A predicate that is at once true still dispatches the posts waiting for this thread one
        // time.
        Peer::WaitFor([] { return true; }); // takes the posts of Stop
        // Comparing after Stop shows that neither stopping nor a late receive added or repeated a
        // frame.
        EXPECT_EQ(FrameCodes(), c.frames) << "no frame is posted twice or late";
        // Exactly one thread-started trace per case, so the connection started only one thread.
        EXPECT_EQ(Count(WM_AUTH_TRACE, kThreadStarted), 1u);
    }
}

TEST_F(AuthConnection, ConnectFailuresGiveMinusTwoAndTheReason) {
    // A port nobody listens on: bind one, then free it.
    SOCKET probe = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ::inet_addr("127.0.0.1");
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::closesocket(probe);

    struct Case {
        const char* ip;
        int port;
        // Name-resolution errors vary, so a 0 here accepts any non-zero error.
        int32_t lastError; // 0: any non-zero error
    };
    const Case cases[] = {{"127.0.0.1", ::ntohs(address.sin_port), WSAECONNREFUSED},
                          {"not.an.address", 10001, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ip);
        CAuthServer server;
        server.Initialize(m_window);
        // ConnectTo gives -2 for a refused connect and for an unresolvable name alike.
        EXPECT_EQ(server.ConnectTo(c.ip, c.port), -2);
        if (c.lastError != 0) {
            EXPECT_EQ(server.m_nLastError, c.lastError);
        } else {
            EXPECT_NE(server.m_nLastError, 0);
        }
        EXPECT_FALSE(server.IsConnected());
        // Close gives -1 when no socket is open, which shows the failed connect already closed its
        // socket.
        EXPECT_EQ(server.Close(), -1) << "the failed socket is closed";
    }
}

TEST_F(AuthConnection, StartTwiceRunsOneThread) {
    Peer peer("silence");
    CAuthServer server;
    ASSERT_NO_FATAL_FAILURE(Open(server, peer));
    const HANDLE first = server.m_hThread;
    // A second Start returns 1 and keeps the first thread handle, so no second thread is created.
    EXPECT_EQ(server.Start(), 1);
    EXPECT_EQ(server.m_hThread, first);
    // Waiting for the trace before Stop makes sure the thread really ran before it is ended.
    ASSERT_TRUE(Peer::WaitFor([&] { return Find(WM_AUTH_TRACE, kThreadStarted) != nullptr; }));
    server.Stop();
    Peer::WaitFor([] { return true; });
    EXPECT_EQ(Count(WM_AUTH_TRACE, kThreadStarted), 1u);
}

TEST_F(AuthConnection, StopWithoutThreadClosesAndPostsItsTwoTraces) {
    Peer peer("silence");
    CAuthServer server;
    server.Initialize(m_window);
    server.SetAddress("127.0.0.1", peer.Port());
    // Connected without Start, so Stop runs with no thread to end.
    ASSERT_EQ(server.Connect(), 0);
    server.Stop();
    EXPECT_EQ(server.Close(), -1) << "the socket is closed";
    EXPECT_FALSE(server.IsConnected());
    // The wait accepts three or more posts, and the next assertion rejects any more than three.
    ASSERT_TRUE(Peer::WaitFor([&] { return m_posts.size() >= 3; }));
    ASSERT_EQ(m_posts.size(), 3u);
    // The three traces come in this order: connect, disconnect, then Stop's own trace.
    EXPECT_EQ(m_posts[0].data, "Connected to server");
    EXPECT_EQ(m_posts[1].data, kDisconnected);
    EXPECT_EQ(m_posts[2].data, "CAsyncConnection::Stop Disconnect called");
    for (const Post& p : m_posts)
        EXPECT_EQ(p.id, WM_AUTH_TRACE);
    EXPECT_TRUE(peer.WaitForLog("closed"));
}

TEST_F(AuthConnection, DestructionJoinsTheRunningThread) {
    Peer peer("silence");
    auto server = std::make_unique<CAuthServer>();
    ASSERT_NO_FATAL_FAILURE(Open(*server, peer));
    ASSERT_TRUE(Peer::WaitFor([&] { return Find(WM_AUTH_TRACE, kThreadStarted) != nullptr; }));
    HANDLE thread = nullptr;
    // The duplicate has SYNCHRONIZE access and stays open after the object closes its own handle,
    // so the test can still wait on the thread.
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), server->m_hThread, ::GetCurrentProcess(), &thread,
                                  SYNCHRONIZE, FALSE, 0));
    server.reset();
    // A zero timeout means the thread must already be signalled by the time the destructor
    // returns.
    EXPECT_EQ(::WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "the thread ended before the object went";
    ::CloseHandle(thread);
}

TEST_F(AuthConnection, NamedRequestsReachTheServer) {
    Peer peer("silence");
    CAuthServer server;
    ASSERT_NO_FATAL_FAILURE(Open(server, peer));
    // A refused text sends nothing and reports a send failure.
    EXPECT_EQ(server.SendLogin(std::u16string(3000, u'u').c_str(), u"pw"), -1);
    EXPECT_TRUE(Peer::WaitFor([&] { return Find(WM_AUTH_SEND_ERROR, kSendFailed) != nullptr; }));
    EXPECT_GT(server.SendLogin(u"player", u"secret"), 0);
    // The empty request is the 8-byte header alone.
    EXPECT_EQ(server.SendEmptyRequest(), 8);
    // The log line of the later frame comes after the login's line, so once it appears both lines
    // can be checked.
    EXPECT_TRUE(peer.WaitForLog("code=0x410A length=0"));
    const std::string log = peer.Log();
    // 142 is the login field text: 71 UTF-16 units of names, values and U+0001 separators, at 2
    // bytes each. The peer logs the fields in the order they travel.
    EXPECT_NE(log.find("frame code=0x4103 length=142 "
                       "fields=nUserNum=2735|nAuthType=1|nProVer=1028|chUserPW=secret|chUserID=player\n"
                       "frame code=0x410A length=0 fields=\n"),
              std::string::npos)
        << log;

    // Sending on a closed connection reports the disconnection and the failure.
    server.Stop();
    // Cleared so that only the posts of the send after Stop are searched.
    m_posts.clear();
    // After Stop there is no socket, so the send gives -1 and posts both the disconnection and the
    // send failure.
    EXPECT_EQ(server.SendEmptyRequest(), -1);
    EXPECT_TRUE(Peer::WaitFor([&] {
        return Find(WM_AUTH_DISCONNECTED, kDisconnected) != nullptr &&
               Find(WM_AUTH_SEND_ERROR, kSendFailed) != nullptr;
    }));
}

// The connection's blocking receives against a socket of the test's own: a
// listener on 127.0.0.1 that the connection connects to, and the end it
// accepts.
class BlockingPeer {
public:
    // WSAStartup here is balanced by WSACleanup in the destructor. The listener binds port 0, has
    // a backlog of one, and learns its port through getsockname.
    BlockingPeer() {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        m_listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::inet_addr("127.0.0.1");
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        int length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ::ntohs(address.sin_port);
    }
    // The accepted end is closed before the listener.
    ~BlockingPeer() {
        Close();
        ::closesocket(m_listener);
        ::WSACleanup();
    }

    // Connects `connection` and takes the accepted end.
    bool Open(CAsyncConnection& connection, HWND window) {
        // ConnectTo completes against the listen backlog, so the connect succeeds before accept is
        // called.
        connection.Initialize(window);
        if (connection.ConnectTo("127.0.0.1", m_port) != 0)
            return false;
        m_peer = ::accept(m_listener, nullptr, nullptr);
        // Kept for Waiting, which reads the connection's own socket; Waiting must not be called
        // before Open.
        m_connection = &connection;
        return m_peer != INVALID_SOCKET;
    }

    bool Send(const std::string& bytes) {
        // True only when send took every byte in one call.
        return ::send(m_peer, bytes.data(), static_cast<int>(bytes.size()), 0) ==
               static_cast<int>(bytes.size());
    }

    // Sends `bytes` and waits until they are all waiting at the connection.
    bool SendAndWait(const std::string& bytes) {
        // Waiting for the full count at the connection's socket means a receive started afterwards
        // finds all these bytes already there.
        return Send(bytes) && Peer::WaitFor([&] { return Waiting() >= bytes.size(); });
    }

    // Bytes received at the connection and not yet taken.
    size_t Waiting() const {
        // FIONREAD on the connection's socket counts bytes that have arrived but have not yet been
        // received.
        u_long count = 0;
        ::ioctlsocket(m_connection->m_socket, FIONREAD, &count);
        return count;
    }

    void Close() {
        // Close can be called more than once, and the destructor calls it again.
        if (m_peer != INVALID_SOCKET)
            ::closesocket(m_peer);
        m_peer = INVALID_SOCKET;
    }

private:
    SOCKET m_listener = INVALID_SOCKET;
    SOCKET m_peer = INVALID_SOCKET;
    CAsyncConnection* m_connection = nullptr;
    int m_port = 0;
};

// The exact bytes MakeLoginMessage produces: 8 header bytes and 142 payload bytes, 150 in all.
std::string LoginFrame() {
    CMsge msg;
    MakeLoginMessage(msg, u"player", u"secret");
    return std::string(reinterpret_cast<const char*>(msg.GetFrame()), static_cast<size_t>(msg.GetSize()));
}

// A login-coded frame of `payload`.
std::string FrameOf(const std::string& payload) {
    // The header is written in host byte order by memcpy, code first, then the payload length.
    std::string frame(8, '\0');
    const int32_t code = AUTH_LOGIN, length = static_cast<int32_t>(payload.size());
    std::memcpy(frame.data(), &code, 4);
    std::memcpy(frame.data() + 4, &length, 4);
    return frame + payload;
}

// The named frame whole, split (the second part sent only once the first
// receive has taken the first, with the next frame behind it), and a peer
// that closes after a part or before anything.
TEST_F(AuthConnection, ReceiveBlockingTakesTheWholeNamedFrame) {
    const std::string login = LoginFrame();
    // Text units "a", 0, "b", U+0001: the zero unit ends the text, not the frame.
    const std::string zeroUnit = FrameOf(std::string("a\0\0\0b\0\x01\0", 8));
    // A 12-byte frame sent behind the rest; every case expects it to stay unread.
    const std::string next = FrameOf(std::string("x\0y\0", 4));
    struct Case {
        const char* what;
        std::string frame;
        size_t first;      // bytes sent at once
        bool rest;         // the rest follows once they are taken; else the peer closes
        std::string after; // sent behind the rest; it stays waiting
        int result;
    } cases[] = {
        {"whole", login, login.size(), false, "", static_cast<int>(login.size())},
        {"split inside a unit", login, 11, true, "", static_cast<int>(login.size())},
        {"split inside the header", login, 5, true, "", static_cast<int>(login.size())},
        {"next frame behind the rest", login, 11, true, next, static_cast<int>(login.size())},
        {"zero unit, next frame behind the rest", zeroUnit, 10, true, next, 16},
        {"closed after a part", login, 40, false, "", 0},
        {"closed first", login, 0, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& frame = c.frame;
        m_posts.clear();
        BlockingPeer peer;
        CAsyncConnection connection;
        ASSERT_TRUE(peer.Open(connection, m_window));
        if (c.first > 0) {
            ASSERT_TRUE(peer.SendAndWait(frame.substr(0, c.first)));
        }
        // The peer closes here only when no rest follows and the frame is not complete; a whole
        // frame keeps the peer open.
        if (!c.rest && c.first < frame.size())
            peer.Close();
        uint8_t buffer[4096] = {};
        int result = -2;
        // ReceiveBlocking blocks until it has a frame or the peer closes, so it runs on its own
        // thread; the -2 shows if it never returned.
        std::thread receiver([&] { result = connection.ReceiveBlocking(buffer); });
        if (c.rest) {
            // A queue of zero shows the receiver took the first part before the rest is sent, so
            // the frame really arrives in two receives.
            EXPECT_TRUE(Peer::WaitFor([&] { return peer.Waiting() == 0; }))
                << "the first receive took the first part";
            // Then the peer closes: a receive that asks for more than the
            // frame ends instead of blocking.
            EXPECT_TRUE(peer.Send(frame.substr(c.first) + c.after));
            peer.Close();
        }
        receiver.join();
        EXPECT_EQ(result, c.result);
        // On success the buffer holds the whole frame; on a close it holds the bytes that were
        // sent first.
        const size_t held = c.result > 0 ? frame.size() : c.first;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), held), frame.substr(0, held));
        // After the close, the bytes of `after` must still be waiting, so no receive read past the
        // frame.
        EXPECT_TRUE(Peer::WaitFor([&] { return peer.Waiting() == c.after.size(); }))
            << "no receive took a byte behind the frame";
        // A disconnection is posted exactly when the receive ends with 0.
        EXPECT_EQ(Find(WM_AUTH_DISCONNECTED, kDisconnected) != nullptr, c.result == 0);
    }
}

// One receive: what it brings is read as a frame, a part as a part.
TEST_F(AuthConnection, ReceiveFrameBlockingReadsOneReceive) {
    const std::string frame = LoginFrame();
    struct Case {
        const char* what;
        size_t sent; // none: the peer closes
        int result;
    } cases[] = {
        {"whole", frame.size(), static_cast<int>(frame.size())},
        {"a part", 20, 20},
        {"closed first", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_posts.clear();
        BlockingPeer peer;
        CAsyncConnection connection;
        ASSERT_TRUE(peer.Open(connection, m_window));
        if (c.sent > 0) {
            ASSERT_TRUE(peer.SendAndWait(frame.substr(0, c.sent)));
        } else {
            peer.Close();
        }
        CMsge msg;
        // Code 99 marks the message, so a read after a close shows it reset to code 0.
        msg.SetCode(99);
        EXPECT_EQ(connection.ReceiveFrameBlocking(msg), c.result);
        // The payload is the result minus the 8 header bytes; for the 20-byte part that is 12.
        const int32_t payload = c.result > 8 ? c.result - 8 : 0;
        EXPECT_EQ(msg.GetCode(), c.result > 0 ? AUTH_LOGIN : 0);
        EXPECT_EQ(msg.GetLength(), payload);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(msg.GetBuffer()), payload),
                  frame.substr(8, payload));
        // Dispatches the waiting posts before they are searched.
        Peer::WaitFor([] { return true; });
        EXPECT_EQ(Find(WM_AUTH_DISCONNECTED, kDisconnected) != nullptr, c.result == 0);
    }
}

} // namespace
