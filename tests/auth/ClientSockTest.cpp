// The socket client under Wine: its own window-message socket and its
// authentication connection against the scripted server, with an owner
// dialog running its modal loop and every message box dismissed as it opens.
#include "Upgrader/auth/ClientSock.h"
#include "tests/support/AuthPeer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using ivtest::Peer;

constexpr UINT kSplashTemplate = 193; // a plain popup of the launcher's resources
constexpr UINT_PTR kGiveUpTimer = 77;
constexpr int kGaveUp = 55;

// The texts of the message boxes this thread opened, each closed with OK at
// once.
std::vector<std::string> g_boxes;
HHOOK g_boxHook = nullptr;

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        auto window = reinterpret_cast<HWND>(wParam);
        char cls[16] = {};
        ::GetClassNameA(window, cls, sizeof(cls));
        if (std::strcmp(cls, "#32770") == 0 && ::GetDlgItem(window, 0xFFFF) != nullptr) {
            char text[256] = {};
            ::GetDlgItemTextA(window, 0xFFFF, text, sizeof(text));
            g_boxes.push_back(text);
            ::PostMessageA(window, WM_COMMAND, IDOK, 0);
        }
    }
    return ::CallNextHookEx(g_boxHook, code, wParam, lParam);
}

// A dialog that runs `start` once it is up, keeps the frames its
// connections post and ends by itself after the bound.
class OwnerDialog : public CDialog {
public:
    explicit OwnerDialog(std::function<void(OwnerDialog&)> start)
        : CDialog(kSplashTemplate), m_start(std::move(start)) {}

    std::vector<std::string> m_frames;
    std::function<void(const std::string&)> m_onFrame;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_INITDIALOG: {
            LRESULT result = CDialog::WindowProc(message, wParam, lParam);
            SetTimer(kGiveUpTimer, ivtest::kBound, nullptr);
            m_start(*this);
            return result;
        }
        case WM_TIMER:
            if (wParam == kGiveUpTimer)
                EndDialog(kGaveUp);
            return 0;
        case WM_AUTH_FRAME:
            m_frames.emplace_back(reinterpret_cast<const char*>(lParam), wParam);
            FreeAuthMessageBlock(lParam);
            if (m_onFrame)
                m_onFrame(m_frames.back());
            return 0;
        case WM_AUTH_DISCONNECTED:
        case WM_AUTH_INFO:
        case WM_AUTH_TRACE:
        case WM_AUTH_ERROR:
        case WM_AUTH_SEND_ERROR:
            FreeAuthMessageBlock(lParam);
            return 0;
        default:
            return CDialog::WindowProc(message, wParam, lParam);
        }
    }

private:
    std::function<void(OwnerDialog&)> m_start;
};

// A client whose own socket sends the version check once connected and
// keeps what it receives.
class RecordingSock : public CClientSock {
public:
    using CClientSock::CClientSock;

    void OnConnect(int nErrorCode) override {
        CClientSock::OnConnect(nErrorCode);
        m_connectCodes.push_back(nErrorCode);
        CMsge msg;
        if (m_bConnected && MakeVersionCheck(msg, u"VER_BR_1001.99"))
            m_sent = Send(msg.GetFrame(), msg.GetSize());
    }
    void OnReceive(int nErrorCode) override {
        Drain();
        CClientSock::OnReceive(nErrorCode);
    }
    void OnClose(int nErrorCode) override {
        Drain(); // what came before the close
        m_connectedAtClose = m_bConnected;
        CClientSock::OnClose(nErrorCode);
    }

    std::vector<int> m_connectCodes;
    int m_sent = 0;
    std::string m_received;
    int32_t m_connectedAtClose = -1;

private:
    void Drain() {
        char buffer[1024];
        for (int count; (count = Receive(buffer, sizeof(buffer))) > 0;)
            m_received.append(buffer, count);
    }
};

int32_t ReadInt(const std::string& bytes, size_t offset) {
    int32_t value = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A local port on which nobody listens.
int ClosedPort() {
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ::inet_addr("127.0.0.1");
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    int size = sizeof(address);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::closesocket(s);
    return ::ntohs(address.sin_port);
}

class ClientSock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxSocketInit());
        g_boxes.clear();
        g_boxHook = ::SetWindowsHookExA(WH_CBT, &BoxHook, nullptr, ::GetCurrentThreadId());
        ASSERT_NE(g_boxHook, nullptr);
    }
    void TearDown() override { ::UnhookWindowsHookEx(g_boxHook); }
};

// Connect, send, receive, and the server's close ending the owner window.
TEST_F(ClientSock, OwnSocketRoadEndsTheOwnerWhenTheServerCloses) {
    Peer peer("close-after-reply", "--endpoint 127.0.0.1:9123 --expect-version VER_BR_1001.99");
    ASSERT_NE(peer.Port(), 0) << "the peer did not start";
    std::unique_ptr<RecordingSock> sock;
    OwnerDialog owner([&](OwnerDialog& dialog) {
        sock = std::make_unique<RecordingSock>(&dialog);
        ASSERT_TRUE(sock->Create());
        ASSERT_TRUE(sock->Connect("127.0.0.1", peer.Port())) << CAsyncSocket::GetLastError();
    });
    EXPECT_EQ(owner.DoModal(), IDCANCEL);

    EXPECT_EQ(sock->m_connectCodes, std::vector<int>{0});
    EXPECT_EQ(sock->m_sent, 82);
    EXPECT_TRUE(peer.WaitForLog("version-check ok version=VER_BR_1001.99")) << peer.Log();
    ASSERT_EQ(sock->m_received.size(), 8u + 8 + 4 + 4 + 520 + 4 + 32);
    EXPECT_EQ(ReadInt(sock->m_received, 0), AUTH_VERSION_CHECK_REPLY);
    EXPECT_EQ(ReadInt(sock->m_received, 8 + 8), 1);      // allowed
    EXPECT_EQ(ReadInt(sock->m_received, 8 + 536), 9123); // endpoint port
    EXPECT_EQ(sock->m_connectedAtClose, 1);
    EXPECT_EQ(sock->m_bConnected, 0);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"Fail to connect server"});

    // Closed by the client itself: no further notification, no box.
    sock->Close();
    sock->Close();
    EXPECT_EQ(sock->m_hSocket, INVALID_SOCKET);
    EXPECT_EQ(g_boxes.size(), 1u);
}

// The version check of the authentication connection: its reply reaches
// the owner window.
TEST_F(ClientSock, ConnectAndCheckVersionBringsTheReplyToTheOwner) {
    Peer peer("accept", "--endpoint 127.0.0.1:9123 --expect-version VER_BR_1001.99");
    ASSERT_NE(peer.Port(), 0) << "the peer did not start";
    std::unique_ptr<CClientSock> sock;
    bool sent = false;
    OwnerDialog owner([&](OwnerDialog& dialog) {
        sock = std::make_unique<CClientSock>(&dialog);
        sock->SetServer("127.0.0.1", peer.Port());
        sent = sock->ConnectAndCheckVersion(u"VER_BR_1001.99");
    });
    owner.m_onFrame = [&](const std::string& frame) {
        if (ReadInt(frame, 0) == AUTH_VERSION_CHECK_REPLY)
            owner.EndDialog(IDOK);
    };
    EXPECT_EQ(owner.DoModal(), IDOK);
    EXPECT_TRUE(sent);
    ASSERT_EQ(owner.m_frames.size(), 1u);
    EXPECT_EQ(ReadInt(owner.m_frames[0], 8 + 536), 9123);
    EXPECT_TRUE(peer.WaitForLog("version-check ok version=VER_BR_1001.99")) << peer.Log();
    sock.reset(); // ends the network thread
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ClientSock, ConnectAndCheckVersionFailsWithoutAServer) {
    const std::string longAddress = "127.0.0.1" + std::string(80, '0');
    struct Case {
        std::string address;
        int port;
    } cases[] = {
        {"127.0.0.1", ClosedPort()}, {"iron.vale.example", 10001}, {longAddress, 10001}, {"", 10001}};
    for (const Case& c : cases) {
        CClientSock sock(nullptr);
        sock.SetServer(c.address.c_str(), c.port);
        EXPECT_EQ(std::string(sock.m_szServerIP), c.address.substr(0, 63));
        EXPECT_EQ(sock.m_nServerPort, c.port);
        EXPECT_FALSE(sock.ConnectAndCheckVersion(u"VER_BR_1001.99")) << c.address;
        EXPECT_FALSE(sock.m_authServer.IsConnected());
    }
}

// A refused connect of the own socket arrives with its error code and leaves
// the socket unconnected.
TEST_F(ClientSock, RefusedConnectOfTheOwnSocket) {
    RecordingSock sock(nullptr);
    ASSERT_TRUE(sock.Create());
    EXPECT_FALSE(sock.Create()); // one socket only
    ASSERT_TRUE(sock.Connect("127.0.0.1", ClosedPort())) << CAsyncSocket::GetLastError();
    ASSERT_TRUE(Peer::WaitFor([&] { return !sock.m_connectCodes.empty(); }));
    EXPECT_EQ(sock.m_connectCodes, std::vector<int>{WSAECONNREFUSED});
    EXPECT_EQ(sock.m_bConnected, 0);
    EXPECT_EQ(sock.m_sent, 0);
    EXPECT_FALSE(sock.Connect("not-an-address", 10001));
}

TEST_F(ClientSock, NotificationsAndSession) {
    struct Case {
        int32_t before;
        int code;
        int32_t after;
    } cases[] = {{0, 0, 1}, {1, 0, 1}, {0, WSAECONNREFUSED, 0}, {1, WSAECONNREFUSED, 1}};
    for (const Case& c : cases) {
        CClientSock sock(nullptr);
        sock.m_bConnected = c.before;
        sock.OnConnect(c.code);
        EXPECT_EQ(sock.m_bConnected, c.after) << c.before << " " << c.code;
    }

    // The close notification shows its text whatever the code, even without
    // an owner.
    CClientSock sock(nullptr);
    for (int code : {0, WSAECONNRESET}) {
        sock.m_bConnected = 1;
        sock.OnClose(code);
        EXPECT_EQ(sock.m_bConnected, 0);
    }
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"Fail to connect server", "Fail to connect server"}));

    // An own socket that was never created gets nothing and closes quietly.
    EXPECT_EQ(sock.m_hSocket, INVALID_SOCKET);
    EXPECT_FALSE(sock.Connect("127.0.0.1", 10001));

    EXPECT_NE(sock.m_session.m_hSession, nullptr);
    sock.CloseSession();
    EXPECT_EQ(sock.m_session.m_hSession, nullptr);
    sock.CloseSession();
}

} // namespace
