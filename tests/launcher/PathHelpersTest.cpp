// The installation preparation against a registry root of the test's own,
// and the process and path helpers, with copies of this program as the
// processes to end.
#include "Upgrader/InstallPreparation.h"
#include "Upgrader/ProcessHelpers.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Upper limit for a child to become ready or to end. The waiting child sleeps three times as long,
// so it outlives any wait on it.
constexpr DWORD kBound = 10000; // ms
// Carries the name of the ready event from the test process to its child.
constexpr char kReadyEnv[] = "IV_PATHS_CHILD_READY";

std::string ProgramPath() {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof(path));
    return path;
}

std::string BaseName(const std::string& path) {
    // Returns the text after the last backslash. A path with no backslash comes back whole,
    // because npos + 1 wraps to 0.
    return path.substr(path.rfind('\\') + 1);
}

// ---- children: tests that run only when a test starts this program ----

void SignalReady() {
    char name[64] = {};
    // Runs in the child. It signals only when the parent passed an event name, so running this
    // test by hand does nothing here.
    if (::GetEnvironmentVariableA(kReadyEnv, name, sizeof(name)) > 0)
        if (HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, name)) {
            ::SetEvent(ready);
            ::CloseHandle(ready);
        }
}

// Lives until it is ended (the bound ends it anyway).
TEST(PathHelpersChild, DISABLED_WaitToBeEnded) {
    // The DISABLED_ prefix keeps this test out of normal runs; Child turns it on with
    // --gtest_also_run_disabled_tests.
    SignalReady();
    ::Sleep(kBound * 3);
}

// Ends every process of its own name, itself included.
TEST(PathHelpersChild, DISABLED_EndOwnName) {
    // Passing true includes the calling process, so the child is ended during this call.
    TerminateProcessesByName(BaseName(ProgramPath()).c_str(), true);
}

// A child process of `program` running the child test `test`, started and
// ready.
struct Child {
    PROCESS_INFORMATION process{};

    Child(const std::string& program, const char* test) {
        static int serial = 0;
        // The event name is unique per process and per child. The event is manual-reset and starts
        // unsignalled.
        std::string readyName =
            "IvPathsChild" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++serial);
        HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
        ::SetEnvironmentVariableA(kReadyEnv, readyName.c_str());
        std::string command =
            "\"" + program + "\" --gtest_also_run_disabled_tests --gtest_filter=PathHelpersChild." + test;
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        // CreateProcessA may write into the command buffer, so it receives data() of a modifiable
        // string.
        started = ::CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process);
        ::SetEnvironmentVariableA(kReadyEnv, nullptr);
        // Only the waiting child signals readiness. Any other child counts as started as soon as
        // its process exists.
        if (started && std::strcmp(test, "DISABLED_WaitToBeEnded") == 0)
            started = ::WaitForSingleObject(ready, kBound) == WAIT_OBJECT_0;
        ::CloseHandle(ready);
    }
    ~Child() {
        // The handle stays null when creation failed. Otherwise a child still running is ended,
        // and its handles are closed.
        if (process.hProcess != nullptr) {
            ::TerminateProcess(process.hProcess, 1);
            ::CloseHandle(process.hProcess);
            ::CloseHandle(process.hThread);
        }
    }
    bool Ended(DWORD wait = 0) const {
        // With the default wait of 0, this only checks the child's state and does not block.
        return ::WaitForSingleObject(process.hProcess, wait) == WAIT_OBJECT_0;
    }
    DWORD ExitCode() const {
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
    bool started = false;
};

TEST(ProcessHelpers, EndsTheProcessesOfTheNameButNotItself) {
    const std::string program = ProgramPath();
    Child first(program, "DISABLED_WaitToBeEnded");
    Child second(program, "DISABLED_WaitToBeEnded");
    ASSERT_TRUE(first.started && second.started);

    // Other names, and no name, end nothing.
    TerminateProcessesByName("no-such-program.exe", false);
    TerminateProcessesByName(nullptr, false);
    EXPECT_FALSE(first.Ended());
    EXPECT_FALSE(second.Ended());

    std::string upper = BaseName(program);
    for (char& c : upper)
        c = static_cast<char>(::toupper(static_cast<unsigned char>(c)));
    // Matching ignores case. With false passed, the test process itself survives while both
    // children are ended.
    TerminateProcessesByName(upper.c_str(), false); // this very program's name, case aside
    // Waited for: both have ended when it returns, with the code they had.
    EXPECT_TRUE(first.Ended());
    EXPECT_TRUE(second.Ended());
    EXPECT_EQ(first.ExitCode(), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(second.ExitCode(), static_cast<DWORD>(STILL_ACTIVE));
}

TEST(ProcessHelpers, IncludeSelfEndsTheCallerToo) {
    // A copy under a name of its own, beside this program for its libraries.
    const std::string program = ProgramPath();
    // The copy has a name of its own, so ending that name reaches the child only and not this
    // process.
    const std::string copy = program.substr(0, program.rfind('\\') + 1) + "iv-end-self-" +
                             std::to_string(::GetCurrentProcessId()) + ".exe";
    ASSERT_TRUE(::CopyFileA(program.c_str(), copy.c_str(), FALSE));
    {
        Child child(copy, "DISABLED_EndOwnName");
        ASSERT_TRUE(child.started);
        ASSERT_TRUE(child.Ended(kBound));
        // Ended by the call, before its test could return 0.
        EXPECT_EQ(child.ExitCode(), static_cast<DWORD>(STILL_ACTIVE));
    }
    ::DeleteFileA(copy.c_str());
}

TEST(PathHelpers, SplitPathAtTheLastBackslash) {
    // Deeper than MAX_PATH; such a path is still split.
    const std::string deep = "C:\\" + std::string(600, 'd') + "\\";
    // The folder keeps its trailing backslash. Forward slashes are not separators. On failure the
    // outputs are left untouched.
    struct Case {
        const char* path;
        bool split;
        std::string folder, file;
    } cases[] = {
        {"C:\\a\\b.exe", true, "C:\\a\\", "b.exe"},
        {"C:\\a\\", true, "C:\\a\\", ""},
        {"\\b", true, "\\", "b"},
        {deep.c_str(), true, deep, ""},
        {"b.exe", false, "", ""},
        {"C:/a/b.exe", false, "", ""},
        {"", false, "", ""},
        {nullptr, false, "", ""},
    };
    for (const Case& c : cases) {
        CString folder = "unchanged", file = "unchanged";
        EXPECT_EQ(SplitPath(c.path, folder, file), c.split) << (c.path ? c.path : "(null)");
        if (c.split) {
            EXPECT_EQ(folder, c.folder.c_str());
            EXPECT_EQ(file, c.file.c_str());
        } else {
            EXPECT_EQ(folder, "unchanged");
        }
    }
}

// ---- installation preparation ----

constexpr char kInstallKey[] = "SOFTWARE\\Tallrock Interactive\\Iron Vale";
// The two authorized-application lists, one under ControlSet001 and one under CurrentControlSet,
// are checked separately.
constexpr const char* kLists[] = {
    "SYSTEM\\ControlSet001\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\DomainProfile\\"
    "AuthorizedApplications\\List",
    "SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\DomainProfile\\"
    "AuthorizedApplications\\List",
};

// A registry root of the test's own under HKEY_CURRENT_USER, removed after.
class InstallPreparationTest : public ::testing::Test {
protected:
    // The key is unique per process, and any leftover with the same name is deleted first. m_root
    // stands in for the registry root passed to PrepareInstallRegistry.
    void SetUp() override {
        m_name = "Software\\IvPathsTest-" + std::to_string(::GetCurrentProcessId());
        ::RegDeleteTreeA(HKEY_CURRENT_USER, m_name.c_str());
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &m_root, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        ::RegCloseKey(m_root);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, m_name.c_str());
    }

    // Creates the key and any missing parents. A null name only makes the key. The size counts the
    // terminating zero.
    void Put(const char* key, const char* name, const char* text) {
        HKEY k = nullptr;
        ASSERT_EQ(::RegCreateKeyExA(m_root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        if (name != nullptr)
            ::RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), std::strlen(text) + 1);
        ::RegCloseKey(k);
    }
    // The value's text, "(none)" when missing, "(no key)" without the key.
    std::string Get(const char* key, const std::string& name) {
        HKEY k = nullptr;
        if (::RegOpenKeyExA(m_root, key, 0, KEY_READ, &k) != ERROR_SUCCESS)
            return "(no key)";
        char text[2048] = {};
        // Asking for one byte less than the buffer keeps a zero at its end, even when the value
        // fills the rest.
        DWORD size = sizeof(text) - 1;
        LONG result =
            ::RegQueryValueExA(k, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        ::RegCloseKey(k);
        return result == ERROR_SUCCESS ? std::string(text) : "(none)";
    }

    std::string m_name;
    HKEY m_root = nullptr;
};

// Unlike the path helpers above, this keeps the trailing backslash, which matches what the
// preparation writes.
std::string ProgramFolder() {
    std::string path = ProgramPath();
    return path.substr(0, path.rfind('\\') + 1);
}

TEST_F(InstallPreparationTest, RootPathFromTheKeyAndMissingFirewallEntries) {
    Put(kInstallKey, "RootPath", "C:\\Games\\Iron Vale");
    Put(kLists[0], "C:\\Games\\Iron Vale\\Engine.exe", "kept");
    Put(kLists[0], "C:\\Games\\Iron Vale\\Ironvale.exe", "");
    Put(kLists[1], nullptr, nullptr);

    char rootPath[kRootPathSize];
    // rootPath receives the stored path with a backslash appended, while the stored value itself
    // is left as it was.
    EXPECT_EQ(PrepareInstallRegistry(m_root, rootPath), InstallPreparation::Ready);
    EXPECT_STREQ(rootPath, "C:\\Games\\Iron Vale\\");
    EXPECT_EQ(Get(kInstallKey, "RootPath"), "C:\\Games\\Iron Vale");
    // The empty entry is filled in as "path:*:Enabled:file". The entry that already held text
    // keeps it.
    EXPECT_EQ(Get(kLists[0], "C:\\Games\\Iron Vale\\Ironvale.exe"),
              "C:\\Games\\Iron Vale\\Ironvale.exe:*:Enabled:Ironvale.exe");
    EXPECT_EQ(Get(kLists[0], "C:\\Games\\Iron Vale\\Engine.exe"), "kept");
    // The second list existed with no values, so both programs are added to it.
    for (const char* program : {"Ironvale.exe", "Engine.exe"})
        EXPECT_EQ(Get(kLists[1], std::string("C:\\Games\\Iron Vale\\") + program),
                  std::string("C:\\Games\\Iron Vale\\") + program + ":*:Enabled:" + program);
}

TEST_F(InstallPreparationTest, MissingOrEmptyRootPathBecomesTheLaunchersFolder) {
    // Both rounds use the same root: first with no RootPath value, then with an empty one. Each
    // time it becomes the program's folder with a trailing backslash.
    for (bool emptyValue : {false, true}) {
        if (emptyValue)
            Put(kInstallKey, "RootPath", "");
        char rootPath[kRootPathSize];
        EXPECT_EQ(PrepareInstallRegistry(m_root, rootPath), InstallPreparation::Ready);
        EXPECT_EQ(std::string(rootPath), ProgramFolder());
        EXPECT_EQ(Get(kInstallKey, "RootPath"), ProgramFolder());
        // Lists that do not exist are not made.
        EXPECT_EQ(Get(kLists[0], "x"), "(no key)");
        EXPECT_EQ(Get(kLists[1], "x"), "(no key)");
    }
    char folder[kRootPathSize];
    GetModuleFolder(folder);
    EXPECT_EQ(std::string(folder), ProgramFolder());
}

TEST_F(InstallPreparationTest, AnInstallKeyThatCannotBeMadeStopsEverything) {
    // A root that has been deleted under its handle: nothing opens or is
    // made beneath it.
    Put("gone", nullptr, nullptr);
    // This handle still opens after its key is deleted, but nothing can be read or made beneath
    // it.
    HKEY gone = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(m_root, "gone", 0, KEY_ALL_ACCESS, &gone), ERROR_SUCCESS);
    ASSERT_EQ(::RegDeleteTreeA(m_root, "gone"), ERROR_SUCCESS);
    char rootPath[kRootPathSize];
    // rootPath is left empty, and nothing appears under the deleted key.
    EXPECT_EQ(PrepareInstallRegistry(gone, rootPath), InstallPreparation::RegistryMissing);
    ::RegCloseKey(gone);
    EXPECT_STREQ(rootPath, "");
    EXPECT_EQ(Get("gone", "x"), "(no key)");
}

} // namespace
