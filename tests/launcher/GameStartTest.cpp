// The game start and the anti-cheat launcher under Wine, with the engine and
// anti-cheat stand-ins that the build puts beside this program.
#include "Upgrader/AntiCheatLauncher.h"
#include "Upgrader/EACPrgressDlg.h"
#include "Upgrader/EngineStarter.h"
#include "tests/support/TestAllocator.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every engine command in these tests begins with this fixed text; the expected commands are built
// as kHead followed by the arguments taken from the endpoint, the pc-room number and the version.
constexpr char kHead[] = "-windowtitle \"Ironvale\" -rez Engine.REZ -rez Game";

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\'));
}

std::string CurrentDirectory() {
    char path[MAX_PATH] = {};
    ::GetCurrentDirectoryA(sizeof(path), path);
    return path;
}

// Creates each ancestor in turn and then the folder itself; the search starts at index 3 to step
// over a drive root such as "C:\". For "C:\a\b" it creates "C:\a" and then "C:\a\b". Failures,
// including folders that already exist, are ignored.
void MakeFolders(const std::string& path) {
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        ::CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    ::CreateDirectoryA(path.c_str(), nullptr);
}

// A fresh, empty folder under the temporary folder; removed with its files.
class TempFolder {
public:
    // The folder name carries the process id, and any leftover with the same path is removed
    // first, so each test starts from an empty folder.
    explicit TempFolder(const std::string& name) {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(sizeof(temp), temp);
        m_path = std::string(temp) + "iv-gamestart-" + std::to_string(::GetCurrentProcessId()) + "\\" + name;
        Remove(m_path);
        MakeFolders(m_path);
    }
    ~TempFolder() { Remove(m_path); }
    const std::string& path() const { return m_path; }
    // Joins with a backslash, so root / "engine.log" names a file inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "\\" + name; }

    // Overwrites any existing target and first creates the subfolders named in name, such as
    // "easyanticheat" in "easyanticheat\EasyAntiCheat_x86.dll".
    void Put(const std::string& source, const std::string& name) const {
        std::string target = *this / name;
        MakeFolders(target.substr(0, target.rfind('\\')));
        ASSERT_TRUE(::CopyFileA(source.c_str(), target.c_str(), FALSE)) << source;
    }

private:
    // Works depth first: files are deleted and subfolders are emptied by recursion, and only then
    // is the folder itself removed, because RemoveDirectoryA removes empty folders only. The "."
    // and ".." entries are skipped so the recursion cannot climb or loop.
    static void Remove(const std::string& path) {
        WIN32_FIND_DATAA found;
        HANDLE search = ::FindFirstFileA((path + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::string name = found.cFileName;
                if (name == "." || name == "..")
                    continue;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(path + "\\" + name);
                else
                    ::DeleteFileA((path + "\\" + name).c_str());
            } while (::FindNextFileA(search, &found));
            ::FindClose(search);
        }
        ::RemoveDirectoryA(path.c_str());
    }
    std::string m_path;
};

// Sets environment variables for one test and clears them afterwards.
class ScopedEnvironment {
public:
    // Stores only the name pointers, which point at string literals in the tests. At the end of
    // the scope the variables are removed, not restored to earlier values.
    ScopedEnvironment(std::initializer_list<std::pair<const char*, std::string>> values) {
        for (const auto& [name, value] : values) {
            ::SetEnvironmentVariableA(name, value.c_str());
            m_names.push_back(name);
        }
    }
    ~ScopedEnvironment() {
        for (const char* name : m_names)
            ::SetEnvironmentVariableA(name, nullptr);
    }

private:
    std::vector<const char*> m_names;
};

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Polls every 10 ms until done() holds or the time is exceeded. The unsigned DWORD subtraction
// stays correct when GetTickCount wraps around.
template <typename Condition> bool WaitFor(Condition done, DWORD timeoutMs = 10000) {
    for (DWORD start = ::GetTickCount(); !done();) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::Sleep(10);
    }
    return true;
}

// What the hand-over to the anti-cheat launcher received.
struct HandOverRecord {
    // This is a global because RecordHandOver is passed as a plain function pointer with no user
    // data; each test resets it before starting.
    int calls = 0;
    std::string executable;
    std::string command;
};
HandOverRecord g_handOver;

// Counts the calls and keeps only the arguments of the last one.
void RecordHandOver(const char* executable, const char* command) {
    ++g_handOver.calls;
    g_handOver.executable = executable;
    g_handOver.command = command;
}

TEST(GameStartTest, LauncherSwitchesBecomeEngineSwitches) {
    // Each case pairs a full command line with the engine switches expected from it. In
    // "/KestrelPP:/Server:7", the passport takes the rest of its token, "/Server:7", and that same
    // text is still read as a server switch. Percent signs are copied unchanged.
    struct Case {
        const char* commandLine;
        const char* switches;
    } cases[] = {
        {"Upgrader.exe", ""},
        {"Upgrader.exe /KestrelPP:abc", " -Passport abc"},
        {"Upgrader.exe /Server:7", " -ServerCode 7"},
        {"Upgrader.exe /KestrelPP:abc /Server:7", " -Passport abc -ServerCode 7"},
        // The passport replaces what was gathered before it.
        {"Upgrader.exe /Server:7 /KestrelPP:abc", " -Passport abc"},
        {"Upgrader.exe /KestrelPP:/Server:7", " -Passport /Server:7 -ServerCode 7"},
        {"Upgrader.exe /KestrelPP:a%sb%n%%", " -Passport a%sb%n%%"},
        // Case-sensitive, at the start of a blank-separated token only; tabs
        // and quotation marks are plain characters.
        {"\"C:\\Iron Vale\\Upgrader.exe\"  /kestrelpp:abc   /Server:7 ", " -ServerCode 7"},
        {"Upgrader.exe x/Server:7 \"/Server:8\" a\t/Server:9", ""},
        {"Upgrader.exe /Server:\"7 8\"", " -ServerCode \"7"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateSwitches(c.commandLine), c.switches) << c.commandLine;
    // A null command line yields no switches, the same as an empty one.
    EXPECT_EQ(TranslateSwitches(nullptr), "");
}

// Engine.exe is missing from the root, so every start is handed over with
// its command. (This program's own folder has an Engine.exe: it must not be
// the one found.)
TEST(GameStartTest, OnlyAValidEndpointStartsTheEngine) {
    // The folder stays empty, so the starter finds no engine there and must call the hand-over for
    // every valid endpoint.
    TempFolder root("no-engine");
    struct Valid {
        const char* ip;
        int port;
    } valid[] = {{"127.0.0.1", 10001}, {"255.255.255.255", 65535}, {"0.0.0.0", 0}, {"10.20.30.40", 1}};
    for (const Valid& v : valid) {
        g_handOver = {};
        CEngineStarter starter(RecordHandOver);
        EXPECT_TRUE(starter.BuildEngineArguments(v.ip, v.port, root.path().c_str(), 0, "VER_BR_1001.99"))
            << v.ip;
        EXPECT_EQ(g_handOver.calls, 1) << v.ip;
        EXPECT_EQ(g_handOver.executable, "Engine.exe");
        // The trailing "-UserId " has nothing after it, so the expected command ends with a blank.
        EXPECT_EQ(g_handOver.command, std::string(kHead) + " -authip " + v.ip + " -authport " +
                                          std::to_string(v.port) + " -pcroom 0 -Ver VER_BR_1001.99 -UserId ");
    }

    // Each entry is rejected before any hand-over: a null or empty address, a port outside 0 to
    // 65535, the wrong count of octets, an octet above 255, empty octets, leading zeros, blanks,
    // trailing text, letters or a host name.
    struct Invalid {
        const char* ip;
        int port;
    } invalid[] = {
        {nullptr, 10001},      {"", 10001},           {"1.2.3.4", -1},
        {"1.2.3.4", 65536},    {"1.2.3", 10001},      {"1.2.3.4.5", 10001},
        {"256.1.1.1", 10001},  {"1.2.3.1000", 10001}, {"1..2.3", 10001},
        {".1.2.3", 10001},     {"1.2.3.4.", 10001},   {" 1.2.3.4", 10001},
        {"1.2.3.4 -x", 10001}, {"a.b.c.d", 10001},    {"1.2.3.4%s", 10001},
        {"localhost", 10001},  {"0001.2.3.4", 10001}, {"100.100.100.1000", 10001},
    };
    for (const Invalid& v : invalid) {
        g_handOver = {};
        CEngineStarter starter(RecordHandOver);
        EXPECT_FALSE(starter.BuildEngineArguments(v.ip, v.port, root.path().c_str(), 0, "VER_BR_1001.99"))
            << (v.ip ? v.ip : "(null)") << " " << v.port;
        EXPECT_EQ(g_handOver.calls, 0) << (v.ip ? v.ip : "(null)");
    }
}

TEST(GameStartTest, LongTextsAreCutAtTheirBuffers) {
    TempFolder root("long");
    g_handOver = {};
    CEngineStarter starter(RecordHandOver);
    // The engine arguments hold 1023 characters.
    EXPECT_TRUE(starter.BuildEngineArguments("1.2.3.4", 1, root.path().c_str(), 7, std::string(3000, 'v')));
    // The handed-over command is kHead plus exactly 1023 characters of arguments.
    EXPECT_EQ(g_handOver.command.size(), std::strlen(kHead) + 1023);
    // Checks the first 48 characters after kHead: the endpoint and pc-room fields stay whole, and
    // the cut falls inside the version.
    EXPECT_EQ(g_handOver.command.substr(std::strlen(kHead), 48),
              " -authip 1.2.3.4 -authport 1 -pcroom 7 -Ver vvvv");
    // The command holds 4095.
    std::string arguments(5000, 'a');
    // With 5000 characters of arguments, the whole command is cut to 4095 characters.
    starter.StartEngine(arguments.c_str(), root.path().c_str());
    EXPECT_EQ(g_handOver.command.size(), 4095u);
}

TEST(GameStartTest, EngineGetsItsCommandLineAndTheRootAsWorkingDirectory) {
    // The root name contains a blank, which tests how the engine is started from a path with a
    // space in it.
    TempFolder root("Iron Vale");
    root.Put(ProgramFolder() + "\\Engine.exe", "Engine.exe");
    ScopedEnvironment env{{"IV_ENGINE_LOG", root / "engine.log"}};
    std::string before = CurrentDirectory();

    g_handOver = {};
    CEngineStarter starter(RecordHandOver);
    EXPECT_TRUE(starter.BuildEngineArguments("10.0.0.1", 1234, root.path().c_str(), 0, "VER_BR_1001.99"));
    // No hand-over happens, because Engine.exe is in the root and is started directly.
    EXPECT_EQ(g_handOver.calls, 0);
    // The launcher's current directory stays the root.
    EXPECT_EQ(CurrentDirectory(), root.path());
    ::SetCurrentDirectoryA(before.c_str());

    std::vector<std::string> lines;
    // The engine runs in a separate process, so the test polls until both lines exist.
    ASSERT_TRUE(WaitFor([&] { return (lines = ReadLines(root / "engine.log")).size() >= 2; }));
    EXPECT_EQ(lines[0], std::string("\"Engine.exe\" ") + kHead +
                            " -authip 10.0.0.1 -authport 1234 -pcroom 0 -Ver VER_BR_1001.99 -UserId ");
    EXPECT_EQ(lines[1], root.path());
}

TEST(GameStartTest, FinishMessageBlockIsBounded) {
    std::string longText(300, 'm');
    struct Case {
        const char* message;
        std::string expected;
    } cases[] = {{"x", "x"}, {nullptr, ""}, {longText.c_str(), std::string(259, 'm')}};
    for (const Case& c : cases) {
        char* block = NewFinishMessageBlock(c.message);
        EXPECT_EQ(std::string(block), c.expected);
        // The block comes from new[], so the caller frees it with delete[].
        delete[] block;
    }
}

// The block is made on the library's thread, where nothing may be thrown: out
// of memory there is none.
TEST(GameStartTest, FinishMessageBlockIsNullOutOfMemory) {
    char* block;
    {
        // Allocations fail only while this object is in scope, which covers just the call under
        // test.
        FailingAllocations failing;
        block = NewFinishMessageBlock("x");
    }
    EXPECT_EQ(block, nullptr);
    // delete[] on a null pointer does nothing, so this line is harmless when the result is null.
    delete[] block;
}

// Bundles the return value with the three out-parameters of LoadGameLauncher.
struct LoadResult {
    int result;
    HMODULE module;
    CreateGameLauncherProc create;
    IGameLauncher* launcher;
};

LoadResult Load(const std::string& folder) {
    // Zero-initialised, so any out-parameter that the loader leaves untouched reads as null in the
    // checks.
    LoadResult r{};
    r.result = LoadGameLauncher(folder.c_str(), &r.module, &r.create, &r.launcher);
    return r;
}

TEST(GameStartTest, LibraryIsLoadedByItsPathUnderTheInstallFolder) {
    std::string standin = ProgramFolder() + "\\EasyAntiCheat_x86.dll";
    TempFolder install("install");
    install.Put(standin, "easyanticheat\\EasyAntiCheat_x86.dll");

    LoadResult r = Load(install.path());
    // A result of 1 means the library was loaded and it supplied an interface.
    ASSERT_EQ(r.result, 1);
    EXPECT_NE(r.create, nullptr);
    ASSERT_NE(r.launcher, nullptr);
    ReleaseGameLauncher(&r.module, &r.launcher);
    EXPECT_EQ(r.module, nullptr);
    EXPECT_EQ(r.launcher, nullptr);
    // After the release the library is no longer loaded from that path.
    EXPECT_EQ(::GetModuleHandleA((install / "easyanticheat\\EasyAntiCheat_x86.dll").c_str()), nullptr);

    {
        // A refused interface keeps the library and its export.
        ScopedEnvironment env{{"IV_EAC_REFUSE", "1"}};
        r = Load(install.path());
        EXPECT_EQ(r.result, 0);
        EXPECT_NE(r.module, nullptr);
        EXPECT_NE(r.create, nullptr);
        EXPECT_EQ(r.launcher, nullptr);
        ReleaseGameLauncher(&r.module, &r.launcher);
        EXPECT_EQ(r.module, nullptr);
    }

    // A library without the export.
    TempFolder other("other");
    // A different DLL is placed under the library's name. It lacks the export, so the load returns
    // -1.
    other.Put(ProgramFolder() + "\\kscogame.dll", "easyanticheat\\EasyAntiCheat_x86.dll");
    r = Load(other.path());
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.create, nullptr);
    ReleaseGameLauncher(&r.module, &r.launcher);

    // Never found through the current directory or the search path, where
    // the library is.
    TempFolder empty("empty");
    std::string before = CurrentDirectory();
    ::SetCurrentDirectoryA(install.path().c_str());
    EXPECT_EQ(Load(empty.path()).result, -1);
    EXPECT_EQ(Load("").result, -1);
    EXPECT_EQ(LoadGameLauncher(nullptr, &r.module, &r.create, &r.launcher), -1);
    ::SetCurrentDirectoryA(before.c_str());
}

// What the library reported, from its own thread.
struct Reports {
    // These fields are written on the library's thread. The test reads them only after finished
    // becomes 1.
    std::vector<int> progress;
    std::atomic<int> finished{0};
    int code = -1;
    std::string message;
    DWORD thread = 0;
};

int32_t __stdcall RecordProgress(int32_t percent, void* user) {
    auto* reports = static_cast<Reports*>(user);
    // Keeps the order of the reports and records which thread made the last one.
    reports->progress.push_back(percent);
    reports->thread = ::GetCurrentThreadId();
    return 0;
}

void __stdcall RecordFinish(int32_t code, const char* message, void* user) {
    auto* reports = static_cast<Reports*>(user);
    reports->code = code;
    reports->message = message;
    // The flag is set last, so the code and message are already stored when the polling test
    // thread sees it.
    reports->finished = 1;
}

TEST(GameStartTest, StandinStartsTheGameAndReportsFromItsThread) {
    TempFolder install("started");
    install.Put(ProgramFolder() + "\\EasyAntiCheat_x86.dll", "easyanticheat\\EasyAntiCheat_x86.dll");
    // The first case reports progress 10, 50 and 100 and starts the engine. The second reports no
    // progress, finishes with code 5 and text "x", and does not start the engine.
    struct Case {
        const char* progress;
        const char* code;
        const char* text;
        bool start;
        std::vector<int> expectedProgress;
        int expectedCode;
        std::string expectedText;
    } cases[] = {
        {"10,50,100", nullptr, nullptr, true, {10, 50, 100}, 0, ""},
        {"none", "5", "x", false, {}, 5, "x"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment env{{"IV_EAC_PROGRESS", c.progress},
                              {"IV_EAC_STEP_MS", "1"},
                              {"IV_EAC_GAME_DIR", ProgramFolder()},
                              {"IV_ENGINE_LOG", install / "engine.log"}};
        // These are set by hand only for the case that needs them, and they are cleared after each
        // case, because ScopedEnvironment clears only its own names.
        if (c.code != nullptr) {
            ::SetEnvironmentVariableA("IV_EAC_FINISH_CODE", c.code);
            ::SetEnvironmentVariableA("IV_EAC_FINISH_TEXT", c.text);
        }
        if (!c.start)
            ::SetEnvironmentVariableA("IV_EAC_NO_START", "1");
        ::DeleteFileA((install / "engine.log").c_str());

        LoadResult r = Load(install.path());
        ASSERT_EQ(r.result, 1);
        Reports reports;
        r.launcher->StartGame("Engine.exe", "-a b%s", RecordProgress, RecordFinish, &reports);
        ASSERT_TRUE(WaitFor([&] { return reports.finished.load() == 1; }));
        ReleaseGameLauncher(&r.module, &r.launcher);
        for (const char* name : {"IV_EAC_FINISH_CODE", "IV_EAC_FINISH_TEXT", "IV_EAC_NO_START"})
            ::SetEnvironmentVariableA(name, nullptr);

        EXPECT_EQ(reports.progress, c.expectedProgress);
        if (!c.expectedProgress.empty()) {
            // Progress arrives from a thread other than the test's own.
            EXPECT_NE(reports.thread, ::GetCurrentThreadId());
        }
        EXPECT_EQ(reports.code, c.expectedCode);
        EXPECT_EQ(reports.message, c.expectedText);
        if (c.start) {
            std::vector<std::string> lines;
            ASSERT_TRUE(WaitFor([&] { return (lines = ReadLines(install / "engine.log")).size() >= 2; }));
            // The command reaches the engine verbatim, "%s" included.
            EXPECT_EQ(lines[0], "\"Engine.exe\" -a b%s");
        }
    }
}

TEST(GameStartTest, ProgressDialogShowsTheValueAndRepaintsAtOnce) {
    EACPrgressDlg dialog;
    ASSERT_TRUE(dialog.Create(EACPrgressDlg::IDD, nullptr));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_NE(dialog.m_bmpPicture.GetSafeHandle(), nullptr);
    ASSERT_NE(dialog.m_progress.m_hWnd, nullptr);
    // The progress control has id 1046 and a range of 0 to 100.
    EXPECT_EQ(::GetDlgCtrlID(dialog.m_progress.m_hWnd), 1046);
    EXPECT_EQ(dialog.m_progress.SendMessage(PBM_GETRANGE, TRUE), 0);
    EXPECT_EQ(dialog.m_progress.SendMessage(PBM_GETRANGE, FALSE), 100);

    // Values outside the range are clamped: 150 shows as 100 and -5 shows as 0.
    for (auto [value, shown] : {std::pair{50, 50}, {150, 100}, {-5, 0}}) {
        ::InvalidateRect(dialog.m_hWnd, nullptr, FALSE);
        dialog.SetProgress(value);
        EXPECT_EQ(dialog.m_progress.SendMessage(PBM_GETPOS), shown) << value;
        // Painted without waiting for a paint message.
        EXPECT_FALSE(::GetUpdateRect(dialog.m_hWnd, nullptr, FALSE)) << value;
    }
}

TEST(GameStartTest, TransparentPictureLeavesKeyPixelsOut) {
    // A 32-bit picture [magenta, red] drawn at x = 1 onto a blue strip.
    auto dib = [](int width, void** bits) {
        BITMAPINFO info{};
        // A negative height makes a top-down DIB with one row of 32-bit pixels.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -1, 1, 32, BI_RGB};
        return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    };
    EACPrgressDlg dialog;
    void* pictureBits = nullptr;
    dialog.m_bmpPicture.m_hObject = dib(2, &pictureBits);
    // The DIB bits are ordered blue, green, red, so 0xFF00FF is magenta, 0xFF0000 is red and
    // 0x0000FF below is blue.
    static_cast<DWORD*>(pictureBits)[0] = 0xFF00FF;
    static_cast<DWORD*>(pictureBits)[1] = 0xFF0000;

    CDC strip;
    strip.CreateCompatibleDC(nullptr);
    void* stripBits = nullptr;
    HBITMAP target = dib(4, &stripBits);
    HGDIOBJ old = strip.SelectObject(target);
    auto* pixels = static_cast<DWORD*>(stripBits);
    std::fill(pixels, pixels + 4, 0x0000FFu);
    // Magenta is the key colour. Pixel 1 gets the picture's magenta and so keeps its blue, while
    // pixel 2 gets red. Pixels 0 and 3 are outside the picture.
    dialog.DrawPictureTransparentAt(&strip, 1, 0, RGB(255, 0, 255));
    ::GdiFlush();
    EXPECT_EQ(std::vector<DWORD>(pixels, pixels + 4), (std::vector<DWORD>{0xFF, 0xFF, 0xFF0000, 0xFF}));
    // The original bitmap is selected back first, because a bitmap that is still selected into a
    // DC cannot be deleted.
    strip.SelectObject(old);
    ::DeleteObject(target);
}

} // namespace
