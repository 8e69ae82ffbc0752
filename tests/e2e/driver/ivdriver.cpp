// ivdriver: drives the launcher's windows for the end-to-end tests.
//
// Reads commands from standard input, one a line, and runs them in order.
// Each prints one JSON object a line; the first failure prints an "error"
// member and ends the driver with exit code 1. Waits poll for a condition
// and give up after a bound (timeout=MS, default 10000).
//
//   start LABEL CWD COMMAND-LINE...   start a process (the rest of the line is its command line)
//   window LABEL [title=T] [class=C] [timeout=MS]
//                                     wait for a visible top-level window of LABEL; it becomes current
//   msgbox LABEL [timeout=MS]         wait for a message box of LABEL; prints caption and text; becomes
//   current press BUTTON                      click a button of the current window (control id or text) close
//   send WM_CLOSE to the current window gone [timeout=MS]                 wait until the current window no
//   longer exists exit LABEL [timeout=MS]           wait for LABEL to end; prints its exit code running LABEL
//   prints whether LABEL still runs mutex NAME                        create and hold a named mutex until the
//   driver ends regkey KEY                        create a registry key (HKLM\... or HKCU\...) regset KEY
//   NAME VALUE             set a REG_SZ value (terminated) regsetraw KEY NAME VALUE          set a REG_SZ
//   value whose data has no terminator regget KEY NAME                   prints the value, or that it or its
//   key is missing
//
// Blanks inside double quotes do not split a token (title="Iron Vale");
// backslashes are plain characters.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Token {
    std::string text;
    size_t end; // offset in the line after the token
};

std::vector<Token> Tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return tokens;
        std::string text;
        bool quoted = false;
        for (; i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else
                text += line[i];
        }
        tokens.push_back({text, i});
    }
}

// JSON string of an ANSI text.
std::string Json(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    int units = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                      static_cast<int>(wide.size()));
    std::string out = "\"";
    for (int i = 0; i < units; ++i) {
        wchar_t c = wide[static_cast<size_t>(i)];
        if (c == L'"' || c == L'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

class Output {
public:
    explicit Output(const std::string& command) { m_line = "{\"cmd\":" + Json(command); }
    Output& Add(const char* key, const std::string& value) {
        m_line += std::string(",\"") + key + "\":" + Json(value);
        return *this;
    }
    Output& Add(const char* key, long long value) {
        m_line += std::string(",\"") + key + "\":" + std::to_string(value);
        return *this;
    }
    void Print() const {
        std::printf("%s}\n", m_line.c_str());
        std::fflush(stdout);
    }

private:
    std::string m_line;
};

struct Process {
    HANDLE handle = nullptr;
    DWORD pid = 0;
};

std::map<std::string, Process> g_processes;
HWND g_current = nullptr;

std::string WindowText(HWND hWnd) {
    char text[4096] = {};
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

std::string ClassName(HWND hWnd) {
    char name[256] = {};
    ::GetClassNameA(hWnd, name, sizeof(name));
    return name;
}

std::string Option(const std::vector<Token>& tokens, const char* key, const std::string& fallback) {
    std::string prefix = std::string(key) + "=";
    for (size_t i = 1; i < tokens.size(); ++i)
        if (tokens[i].text.rfind(prefix, 0) == 0)
            return tokens[i].text.substr(prefix.size());
    return fallback;
}

DWORD Timeout(const std::vector<Token>& tokens) {
    return static_cast<DWORD>(std::strtoul(Option(tokens, "timeout", "10000").c_str(), nullptr, 10));
}

// Polls `done` until it holds or the time is up.
template <typename Condition> bool WaitUntil(DWORD timeout, Condition done) {
    DWORD start = ::GetTickCount();
    for (;;) {
        if (done())
            return true;
        if (::GetTickCount() - start >= timeout)
            return false;
        ::Sleep(20);
    }
}

struct Search {
    DWORD pid;
    bool messageBox;
    const std::string* title;
    const std::string* className;
    HWND result;
};

bool IsMessageBox(HWND hWnd) {
    return ClassName(hWnd) == "#32770" && ::GetDlgItem(hWnd, 0xFFFF) != nullptr;
}

BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid != search->pid || !::IsWindowVisible(hWnd))
        return TRUE;
    if (search->messageBox != IsMessageBox(hWnd))
        return TRUE;
    if (search->title != nullptr && WindowText(hWnd) != *search->title)
        return TRUE;
    if (search->className != nullptr && ClassName(hWnd) != *search->className)
        return TRUE;
    search->result = hWnd;
    return FALSE;
}

HWND FindTopLevel(DWORD pid, bool messageBox, const std::string* title, const std::string* className) {
    Search search{pid, messageBox, title, className, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.result;
}

bool SplitKey(const std::string& path, HKEY* root, std::string* subkey) {
    size_t slash = path.find('\\');
    std::string head = path.substr(0, slash);
    *subkey = slash == std::string::npos ? "" : path.substr(slash + 1);
    if (head == "HKLM" || head == "HKEY_LOCAL_MACHINE")
        *root = HKEY_LOCAL_MACHINE;
    else if (head == "HKCU" || head == "HKEY_CURRENT_USER")
        *root = HKEY_CURRENT_USER;
    else
        return false;
    return true;
}

struct ButtonSearch {
    std::string wanted;
    HWND result;
};

std::string WithoutAmpersands(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

BOOL CALLBACK MatchButton(HWND hWnd, LPARAM lParam) {
    auto* search = reinterpret_cast<ButtonSearch*>(lParam);
    if (ClassName(hWnd) == "Button" && WithoutAmpersands(WindowText(hWnd)) == search->wanted) {
        search->result = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Runs one command; false on failure (after printing it).
bool Run(const std::string& line) {
    std::vector<Token> tokens = Tokenize(line);
    if (tokens.empty() || tokens[0].text[0] == '#')
        return true;
    const std::string& command = tokens[0].text;
    Output out(command);
    auto fail = [&](const std::string& why) {
        out.Add("error", why).Print();
        return false;
    };
    auto need = [&](size_t count) { return tokens.size() >= count + 1; };
    auto process = [&](const std::string& label) -> Process* {
        auto found = g_processes.find(label);
        return found == g_processes.end() ? nullptr : &found->second;
    };

    if (command == "start") {
        if (!need(3))
            return fail("usage");
        std::string commandLine = line.substr(tokens[2].end);
        commandLine.erase(0, commandLine.find_first_not_of(" \t"));
        STARTUPINFOA startup{sizeof(startup)};
        PROCESS_INFORMATION info{};
        if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              tokens[2].text.c_str(), &startup, &info))
            return fail("CreateProcess " + std::to_string(::GetLastError()));
        ::CloseHandle(info.hThread);
        g_processes[tokens[1].text] = {info.hProcess, info.dwProcessId};
        out.Add("label", tokens[1].text).Add("pid", info.dwProcessId).Print();
        return true;
    }
    if (command == "window" || command == "msgbox") {
        Process* p = need(1) ? process(tokens[1].text) : nullptr;
        if (p == nullptr)
            return fail("unknown process");
        bool messageBox = command == "msgbox";
        std::string title = Option(tokens, "title", "");
        std::string className = Option(tokens, "class", "");
        const std::string* wantedTitle = title.empty() ? nullptr : &title;
        const std::string* wantedClass = className.empty() ? nullptr : &className;
        HWND hWnd = nullptr;
        if (!WaitUntil(Timeout(tokens), [&] {
                hWnd = FindTopLevel(p->pid, messageBox, wantedTitle, wantedClass);
                return hWnd != nullptr;
            }))
            return fail("timeout");
        g_current = hWnd;
        out.Add("title", WindowText(hWnd)).Add("class", ClassName(hWnd));
        if (messageBox)
            out.Add("text", WindowText(::GetDlgItem(hWnd, 0xFFFF)));
        out.Print();
        return true;
    }
    if (command == "press") {
        if (!need(1) || g_current == nullptr)
            return fail("usage");
        const std::string& wanted = tokens[1].text;
        HWND button = nullptr;
        char* end = nullptr;
        long id = std::strtol(wanted.c_str(), &end, 10);
        if (end != wanted.c_str() && *end == '\0') {
            button = ::GetDlgItem(g_current, static_cast<int>(id));
        } else {
            ButtonSearch search{wanted, nullptr};
            ::EnumChildWindows(g_current, MatchButton, reinterpret_cast<LPARAM>(&search));
            button = search.result;
        }
        if (button == nullptr)
            return fail("no such button");
        ::PostMessageA(g_current, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
        out.Print();
        return true;
    }
    if (command == "close") {
        if (g_current == nullptr)
            return fail("no window");
        ::PostMessageA(g_current, WM_CLOSE, 0, 0);
        out.Print();
        return true;
    }
    if (command == "gone") {
        HWND current = g_current;
        if (!WaitUntil(Timeout(tokens), [&] { return !::IsWindow(current); }))
            return fail("timeout");
        out.Print();
        return true;
    }
    if (command == "exit") {
        Process* p = need(1) ? process(tokens[1].text) : nullptr;
        if (p == nullptr)
            return fail("unknown process");
        if (::WaitForSingleObject(p->handle, Timeout(tokens)) != WAIT_OBJECT_0)
            return fail("timeout");
        DWORD code = 0;
        ::GetExitCodeProcess(p->handle, &code);
        out.Add("code", code).Print();
        return true;
    }
    if (command == "running") {
        Process* p = need(1) ? process(tokens[1].text) : nullptr;
        if (p == nullptr)
            return fail("unknown process");
        out.Add("running", ::WaitForSingleObject(p->handle, 0) == WAIT_TIMEOUT ? 1 : 0).Print();
        return true;
    }
    if (command == "mutex") {
        if (!need(1))
            return fail("usage");
        HANDLE mutex = ::CreateMutexA(nullptr, TRUE, tokens[1].text.c_str());
        if (mutex == nullptr)
            return fail("CreateMutex " + std::to_string(::GetLastError()));
        out.Add("existed", ::GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0).Print();
        return true;
    }
    if (command == "regkey" || command == "regset" || command == "regsetraw" || command == "regget") {
        HKEY root = nullptr;
        std::string subkey;
        if (!need(command == "regkey"   ? 1
                  : command == "regget" ? 2
                                        : 3) ||
            !SplitKey(tokens[1].text, &root, &subkey))
            return fail("usage");
        HKEY key = nullptr;
        if (command == "regget") {
            if (::RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
                out.Add("key", "missing").Print();
                return true;
            }
            char data[4096] = {};
            DWORD size = sizeof(data) - 1;
            DWORD type = 0;
            LONG result = ::RegQueryValueExA(key, tokens[2].text.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(data), &size);
            ::RegCloseKey(key);
            if (result != ERROR_SUCCESS)
                out.Add("value", "missing");
            else
                out.Add("type", type).Add("data", std::string(data, std::strlen(data)));
            out.Print();
            return true;
        }
        if (::RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return fail("RegCreateKeyEx");
        LONG result = ERROR_SUCCESS;
        if (command != "regkey") {
            const std::string& value = tokens[3].text;
            DWORD size = static_cast<DWORD>(value.size() + (command == "regset" ? 1 : 0));
            result = ::RegSetValueExA(key, tokens[2].text.c_str(), 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(value.c_str()), size);
        }
        ::RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            return fail("RegSetValueEx");
        out.Print();
        return true;
    }
    return fail("unknown command");
}

} // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!Run(line))
            return 1;
    }
    return 0;
}
