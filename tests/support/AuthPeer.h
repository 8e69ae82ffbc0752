// The scripted authentication server (tests/peers/auth_server.py) started
// from a test under Wine, one connection per scenario. The test target
// defines IV_PYTHON, IV_PEER_SCRIPT and IV_PEER_DIR.
#pragma once

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace ivtest {

constexpr DWORD kBound = 10000; // ms: every wait on the peer is bounded by it

inline std::string WindowsPath(std::string unixPath) {
    std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
    return "Z:" + unixPath;
}

// A scripted server of one connection, started for one scenario.
class Peer {
public:
    explicit Peer(const std::string& scenario, const std::string& extra = "") {
        static int serial = 0;
        const std::string dir = IV_PEER_DIR;
        ::CreateDirectoryA(WindowsPath(dir).c_str(), nullptr);
        const std::string base = dir + "/" + scenario + "-" + std::to_string(++serial);
        m_portFile = WindowsPath(base + ".port");
        m_logFile = WindowsPath(base + ".log");
        ::DeleteFileA(m_portFile.c_str());
        ::DeleteFileA(m_logFile.c_str());
        std::string command = "\"" + WindowsPath(IV_PYTHON) +
                              "\" \"" IV_PEER_SCRIPT "\" --port 0 --once --lifetime 60 "
                              "--detach --scenario " +
                              scenario + " --port-file \"" + base + ".port\" --log \"" + base + ".log\" " +
                              extra;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // The peer is a Linux process: Wine starts it but cannot wait for it,
        // so it ends on its own after its one connection.
        if (::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process)) {
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
        WaitFor([&] { return ReadFile(m_portFile, &m_port); });
    }

    int Port() const { return m_port; }

    std::string Log() const {
        std::ifstream in(m_logFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Pumps the test thread's messages until `done`, at most kBound ms.
    static bool WaitFor(const std::function<bool()>& done) {
        const DWORD start = ::GetTickCount();
        for (;;) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            if (done())
                return true;
            if (::GetTickCount() - start > kBound)
                return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }

    bool WaitForLog(const std::string& line) const {
        return WaitFor([&] { return Log().find(line) != std::string::npos; });
    }

private:
    static bool ReadFile(const std::string& path, int* port) {
        std::ifstream in(path);
        return static_cast<bool>(in >> *port);
    }

    std::string m_portFile, m_logFile;
    int m_port = 0;
};

} // namespace ivtest
