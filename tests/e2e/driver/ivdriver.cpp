// ivdriver: drives the launcher's windows for the end-to-end tests.
//
// Reads commands from standard input, one a line, and runs them in order.
// Each prints one JSON object a line; the first failure prints an "error"
// member and ends the driver with exit code 1. Waits poll for a condition
// and give up after a bound (timeout=MS, default 10000). Coordinates X Y are
// relative to the current window's top-left corner.
//
// clang-format off
//   start LABEL CWD COMMAND-LINE...   start a process (the rest of the line is its command line)
//   window LABEL [title=T] [class=C] [timeout=MS]
//                                     wait for a visible top-level window of LABEL; it becomes current
//   msgbox LABEL [count=N] [timeout=MS]
//                                     wait for N message boxes of LABEL (default 1); prints the caption
//                                     and text of the one that takes input, which becomes current
//   press BUTTON                      click a button of the current window (control id or text)
//   close                             send WM_CLOSE to the current window
//   gone [timeout=MS]                 wait until the current window no longer exists
//   exit LABEL [timeout=MS]           wait for LABEL to end; prints its exit code
//   running LABEL                     prints whether LABEL still runs
//   modules LABEL                     prints the file names of the modules loaded in LABEL, in lower case
//   windows LABEL                     prints the visible top-level windows of LABEL (class and title)
//   mutex NAME                        create and hold a named mutex until the driver ends
//   regkey KEY                        create a registry key (HKLM\... or HKCU\...)
//   regset KEY NAME VALUE             set a REG_SZ value (terminated)
//   regsetraw KEY NAME VALUE          set a REG_SZ value whose data has no terminator
//   regget KEY NAME                   prints the value, or that it or its key is missing
//   regdel KEY NAME                   delete a value (a missing one is no failure)
//   rect [ID]                         prints the current window's screen rectangle and client size, or
//                                     its child ID's rectangle in the window's client coordinates
//   region                            prints the current window's region as rectangles (none: no region)
//   hit X Y                           prints whether the window under X Y is the current window or
//                                     one of its children
//   click X Y [button=right] [timeout=MS]
//                                     moves the pointer there, waits until the program whose window is
//                                     there has reported it there, and clicks (left button by default)
//   drag X1 Y1 X2 Y2 [timeout=MS]     moves the pointer to X1 Y1 as click does, presses the left button,
//                                     moves to X2 Y2 and releases
//   key KEYS                          brings the current window to the front and types KEYS:
//                                     enter, esc or alt+f4
//   capture PATH                      saves the screen under the current window as a 24-bit BMP
//   decoy                             shows a window of the driver's own at the screen's top-left corner
//                                     and brings it to the front
//   front                             prints whether the current window is the foreground window
//   foreground [timeout=MS]           wait until the current window is the foreground window
//   moved DX DY [timeout=MS]          wait until the current window stands DX, DY from where it stood
//                                     when the last click or drag began; prints its rectangle
//   sleep MS                          waits
//   lines PATH COUNT [timeout=MS]     waits until the file PATH has COUNT lines; prints them
//
// clang-format on
//
// Blanks inside double quotes do not split a token (title="Iron Vale");
// backslashes are plain characters.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cctype>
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

// JSON string of a UTF-16 text.
std::string JsonWide(const std::wstring& wide) {
    std::string out = "\"";
    for (wchar_t c : wide) {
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

// JSON string of an ANSI text.
std::string Json(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    int units = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                      static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(units > 0 ? units : 0));
    return JsonWide(wide);
}

class Output {
public:
    explicit Output(const std::string& command) { m_line = "{\"cmd\":" + Json(command); }
    Output& Add(const char* key, const std::string& value) {
        m_line += std::string(",\"") + key + "\":" + Json(value);
        return *this;
    }
    Output& AddWide(const char* key, const std::wstring& value) {
        m_line += std::string(",\"") + key + "\":" + JsonWide(value);
        return *this;
    }
    // A member whose value is already JSON.
    Output& AddRaw(const char* key, const std::string& json) {
        m_line += std::string(",\"") + key + "\":" + json;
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

// The window's text as the window holds it (not through the code page).
std::wstring WideWindowText(HWND hWnd) {
    wchar_t text[4096] = {};
    ::GetWindowTextW(hWnd, text, 4096);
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

// Waits `ms` milliseconds while handling the messages of the driver's own
// windows.
void Pump(DWORD ms) {
    DWORD start = ::GetTickCount();
    for (DWORD spent = 0; spent < ms; spent = ::GetTickCount() - start) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
}

// Polls `done` until it holds or the time is up.
template <typename Condition> bool WaitUntil(DWORD timeout, Condition done) {
    DWORD start = ::GetTickCount();
    for (;;) {
        if (done())
            return true;
        if (::GetTickCount() - start >= timeout)
            return false;
        Pump(20);
    }
}

struct Search {
    DWORD pid;
    bool messageBox;
    const std::string* title;
    const std::string* className;
    std::vector<HWND> found;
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
    search->found.push_back(hWnd);
    return TRUE;
}

// A matching window once there are `count` of them: the first that takes
// input (a task-modal message box disables the others), else the first.
HWND FindTopLevel(DWORD pid, bool messageBox, const std::string* title, const std::string* className,
                  size_t count) {
    Search search{pid, messageBox, title, className, {}};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found.empty() || search.found.size() < count)
        return nullptr;
    for (HWND hWnd : search.found)
        if (::IsWindowEnabled(hWnd))
            return hWnd;
    return search.found.front();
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

std::string JsonRect(const RECT& rect) {
    return "[" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "]";
}

struct WindowList {
    DWORD pid;
    std::string json;
};

BOOL CALLBACK ListWindow(HWND hWnd, LPARAM lParam) {
    auto* list = reinterpret_cast<WindowList*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid == list->pid && ::IsWindowVisible(hWnd)) {
        list->json += list->json.size() > 1 ? "," : "";
        list->json +=
            "{\"class\":" + Json(ClassName(hWnd)) + ",\"title\":" + JsonWide(WideWindowText(hWnd)) + "}";
    }
    return TRUE;
}

// Under Wine a move of the pointer reaches the program under it twice: at
// once as the driver's input, and again when that program's X11 driver reads
// what the X server told it (the pointer entered its window, moved over it)
// and turns it into input of its own, at the place the X server gave. A busy
// program reads late, and what it reads may be old: a window that appeared
// under the pointer is told that the pointer entered it there, and if the
// program reads that only after the driver has put the pointer on a button
// and pressed it, the pointer goes back to the old place before the release,
// and the release clicks nothing. The X server tells each program in order,
// so once the program has reported the pointer's new place it has reported
// every older one: MovePointer waits for that report, which a low-level mouse
// hook sees as input that nobody injected.
struct PointerWatch {
    POINT target;
    bool reported;
};

PointerWatch g_pointer{};

LRESULT CALLBACK WatchPointer(int code, WPARAM wParam, LPARAM lParam) {
    const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && wParam == WM_MOUSEMOVE && (event->flags & LLMHF_INJECTED) == 0 &&
        event->pt.x == g_pointer.target.x && event->pt.y == g_pointer.target.y)
        g_pointer.reported = true;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Puts the pointer at (x, y) of the screen and waits until the window system
// has reported it there; returns why not, or an empty text. The pointer
// passes the point beside it first: a pointer that the driver's input has
// already put there (while the X server's pointer stayed elsewhere) would not
// move, and no report would come.
std::string MovePointer(int x, int y, DWORD timeout) {
    HHOOK hook = ::SetWindowsHookExA(WH_MOUSE_LL, WatchPointer, ::GetModuleHandleA(nullptr), 0);
    if (hook == nullptr)
        return "SetWindowsHookEx " + std::to_string(::GetLastError());
    g_pointer = {{x, y}, false};
    ::SetCursorPos(x > 0 ? x - 1 : x + 1, y);
    ::SetCursorPos(x, y);
    bool reported = WaitUntil(timeout, [] { return g_pointer.reported; });
    ::UnhookWindowsHookEx(hook);
    return reported ? "" : "the pointer was not reported there";
}

// Where the current window stood when the last click or drag began (the
// command moved waits for it to stand elsewhere).
RECT g_pressedIn{};

// A mouse event at (x, y) of the screen. It carries its place, so that it
// happens there even when a report that a program read late has moved the
// pointer meanwhile: while a window follows the pointer (it is dragged), it
// holds the X server's pointer, and no report comes to wait for.
void MouseEvent(DWORD flags, int x, int y) {
    auto normalized = [](int value, int size) {
        return static_cast<LONG>((value * 65536 + size - 1) / size);
    };
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = normalized(x, ::GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = normalized(y, ::GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
    Pump(30);
}

void KeyStroke(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
    Pump(30);
}

// The screen's pixels under `rect` as a 24-bit bottom-up BMP file.
bool SaveScreen(const RECT& rect, const std::string& path) {
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP picture = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool saved = false;
    if (picture != nullptr) {
        HGDIOBJ previous = ::SelectObject(memory, picture);
        ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        ::SelectObject(memory, previous);
        ::GdiFlush();
        DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
        DWORD size = stride * static_cast<DWORD>(height);
        BITMAPFILEHEADER header{};
        header.bfType = 0x4D42;
        header.bfOffBits = sizeof(header) + sizeof(info.bmiHeader);
        header.bfSize = header.bfOffBits + size;
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            saved = std::fwrite(&header, sizeof(header), 1, file) == 1 &&
                    std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, file) == 1 &&
                    std::fwrite(bits, 1, size, file) == size;
            saved = std::fclose(file) == 0 && saved;
        }
        ::DeleteObject(picture);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return saved;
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
        size_t count = std::strtoul(Option(tokens, "count", "1").c_str(), nullptr, 10);
        HWND hWnd = nullptr;
        if (!WaitUntil(Timeout(tokens), [&] {
                hWnd = FindTopLevel(p->pid, messageBox, wantedTitle, wantedClass, count);
                return hWnd != nullptr;
            }))
            return fail("timeout");
        g_current = hWnd;
        out.AddWide("title", WideWindowText(hWnd)).Add("class", ClassName(hWnd));
        if (messageBox)
            out.AddWide("text", WideWindowText(::GetDlgItem(hWnd, 0xFFFF)));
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
    if (command == "modules") {
        Process* p = need(1) ? process(tokens[1].text) : nullptr;
        if (p == nullptr)
            return fail("unknown process");
        HMODULE modules[512];
        DWORD bytes = 0;
        if (!::EnumProcessModules(p->handle, modules, sizeof(modules), &bytes))
            return fail("EnumProcessModules " + std::to_string(::GetLastError()));
        std::string list = "[";
        for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
            char name[MAX_PATH] = {};
            ::GetModuleBaseNameA(p->handle, modules[i], name, sizeof(name));
            std::string lower(name);
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            list += (list.size() > 1 ? "," : "") + Json(lower);
        }
        out.AddRaw("modules", list + "]").Print();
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
    if (command == "regkey" || command == "regset" || command == "regsetraw" || command == "regget" ||
        command == "regdel") {
        HKEY root = nullptr;
        std::string subkey;
        if (!need(command == "regkey"                          ? 1
                  : command == "regget" || command == "regdel" ? 2
                                                               : 3) ||
            !SplitKey(tokens[1].text, &root, &subkey))
            return fail("usage");
        HKEY key = nullptr;
        if (command == "regdel") {
            if (::RegOpenKeyExA(root, subkey.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
                LONG result = ::RegDeleteValueA(key, tokens[2].text.c_str());
                ::RegCloseKey(key);
                if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
                    return fail("RegDeleteValue");
            }
            out.Print();
            return true;
        }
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
    if (command == "windows") {
        Process* p = need(1) ? process(tokens[1].text) : nullptr;
        if (p == nullptr)
            return fail("unknown process");
        WindowList list{p->pid, "["};
        ::EnumWindows(ListWindow, reinterpret_cast<LPARAM>(&list));
        out.AddRaw("windows", list.json + "]").Print();
        return true;
    }
    if (command == "sleep") {
        Pump(need(1) ? static_cast<DWORD>(std::strtoul(tokens[1].text.c_str(), nullptr, 10)) : 0);
        out.Print();
        return true;
    }
    if (command == "lines") {
        if (!need(2))
            return fail("usage");
        size_t count = std::strtoul(tokens[2].text.c_str(), nullptr, 10);
        std::vector<std::string> lines;
        if (!WaitUntil(Timeout(tokens), [&] {
                lines.clear();
                if (FILE* file = std::fopen(tokens[1].text.c_str(), "r")) {
                    char text[4096];
                    while (std::fgets(text, sizeof(text), file) != nullptr)
                        lines.push_back(std::string(text, std::strcspn(text, "\r\n")));
                    std::fclose(file);
                }
                return lines.size() >= count;
            }))
            return fail("timeout");
        std::string json = "[";
        for (size_t i = 0; i < lines.size(); ++i)
            json += (i ? "," : "") + Json(lines[i]);
        out.AddRaw("lines", json + "]").Print();
        return true;
    }
    if (command == "decoy") {
        static HWND decoy = nullptr;
        if (decoy == nullptr)
            decoy = ::CreateWindowExA(0, "STATIC", "decoy", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 80, 60,
                                      nullptr, nullptr, nullptr, nullptr);
        if (decoy == nullptr || !WaitUntil(Timeout(tokens), [&] {
                ::SetForegroundWindow(decoy);
                return ::GetForegroundWindow() == decoy;
            }))
            return fail("cannot bring the decoy to the front");
        out.Print();
        return true;
    }
    if (g_current == nullptr || !::IsWindow(g_current))
        return fail("no window");
    if (command == "front") {
        out.Add("front", ::GetForegroundWindow() == g_current ? 1 : 0).Print();
        return true;
    }
    if (command == "foreground") {
        if (!WaitUntil(Timeout(tokens), [] { return ::GetForegroundWindow() == g_current; }))
            return fail("timeout");
        out.Print();
        return true;
    }
    RECT window{};
    ::GetWindowRect(g_current, &window);
    auto number = [&](size_t i) { return std::atoi(tokens[i].text.c_str()); };
    if (command == "rect") {
        if (need(1)) {
            HWND child = ::GetDlgItem(g_current, number(1));
            if (child == nullptr)
                return fail("no such child");
            RECT rect{};
            ::GetWindowRect(child, &rect);
            ::MapWindowPoints(nullptr, g_current, reinterpret_cast<POINT*>(&rect), 2);
            out.AddRaw("rect", JsonRect(rect)).Add("visible", ::IsWindowVisible(child) ? 1 : 0).Print();
            return true;
        }
        RECT client{};
        ::GetClientRect(g_current, &client);
        out.AddRaw("window", JsonRect(window)).AddRaw("client", JsonRect(client)).Print();
        return true;
    }
    if (command == "region") {
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        std::string rects = "[";
        if (::GetWindowRgn(g_current, region) != ERROR) {
            std::vector<BYTE> data(::GetRegionData(region, 0, nullptr));
            auto* header = reinterpret_cast<RGNDATA*>(data.data());
            if (!data.empty() && ::GetRegionData(region, static_cast<DWORD>(data.size()), header) != 0) {
                const RECT* each = reinterpret_cast<const RECT*>(header->Buffer);
                for (DWORD i = 0; i < header->rdh.nCount; ++i)
                    rects += (i ? "," : "") + JsonRect(each[i]);
            }
        }
        ::DeleteObject(region);
        out.AddRaw("rects", rects + "]").Print();
        return true;
    }
    if (command == "hit") {
        if (!need(2))
            return fail("usage");
        HWND under = ::WindowFromPoint({window.left + number(1), window.top + number(2)});
        bool ours = under == g_current || ::IsChild(g_current, under);
        out.Add("ours", ours ? 1 : 0).Add("class", under ? ClassName(under) : "").Print();
        return true;
    }
    if (command == "moved") {
        if (!need(2))
            return fail("usage");
        if (!WaitUntil(Timeout(tokens), [&] {
                ::GetWindowRect(g_current, &window);
                return window.left - g_pressedIn.left == number(1) &&
                       window.top - g_pressedIn.top == number(2);
            }))
            return fail("timeout");
        out.AddRaw("window", JsonRect(window)).Print();
        return true;
    }
    if (command == "click" || command == "drag") {
        if (!need(command == "click" ? 2 : 4))
            return fail("usage");
        g_pressedIn = window;
        bool right = Option(tokens, "button", "left") == "right";
        int x = window.left + number(1), y = window.top + number(2);
        std::string why = MovePointer(x, y, Timeout(tokens));
        if (!why.empty())
            return fail(why);
        MouseEvent(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, x, y);
        if (command == "drag") {
            // In steps, as a hand would.
            int toX = window.left + number(3), toY = window.top + number(4);
            for (int step = 1; step <= 10; ++step)
                MouseEvent(0, x + (toX - x) * step / 10, y + (toY - y) * step / 10);
            x = toX;
            y = toY;
        }
        MouseEvent(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, x, y);
        out.Print();
        return true;
    }
    if (command == "key") {
        if (!need(1))
            return fail("usage");
        if (!WaitUntil(Timeout(tokens), [&] {
                ::SetForegroundWindow(g_current);
                return ::GetForegroundWindow() == g_current;
            }))
            return fail("cannot bring the window to the front");
        const std::string& keys = tokens[1].text;
        if (keys == "enter" || keys == "esc") {
            WORD key = keys == "enter" ? VK_RETURN : VK_ESCAPE;
            KeyStroke(key, false);
            KeyStroke(key, true);
        } else if (keys == "alt+f4") {
            KeyStroke(VK_MENU, false);
            KeyStroke(VK_F4, false);
            KeyStroke(VK_F4, true);
            KeyStroke(VK_MENU, true);
        } else {
            return fail("unknown keys");
        }
        out.Print();
        return true;
    }
    if (command == "capture") {
        if (!need(1) || !SaveScreen(window, tokens[1].text))
            return fail("cannot save the picture");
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
