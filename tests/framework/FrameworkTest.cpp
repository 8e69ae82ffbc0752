// The class-library layer under Wine: modal loop, message routing,
// pre-translation, control binding, control hosting, strings, and handlers
// that throw where the system called in.
#include "framework/Framework.h"
#include "tests/support/TestAllocator.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr UINT kPlainDialog = 100;
constexpr UINT kHostDialog = 101;
constexpr int kChildButton = 1000;

// Our own messages, not the registered ones above them.
bool IsAppMessage(UINT message) {
    return message >= WM_APP && message < 0xC000;
}

class CButtonWnd : public CWnd {
public:
    std::vector<UINT> handled;
    UINT throwOn = 0; // a message whose handling throws

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_APP)
            handled.push_back(message);
        if (throwOn != 0 && message == throwOn)
            throw std::runtime_error("child handler");
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A dialog that runs `script` from OnInitDialog and records what it sees.
class CTestDialog : public CDialog {
public:
    explicit CTestDialog(UINT id = kPlainDialog) : CDialog(id) {}

    std::function<void(CTestDialog&)> script;
    std::vector<std::pair<HWND, UINT>> pretranslated;
    CButtonWnd child;
    HWND childWhileRunning = nullptr;
    bool skipDialogKeys = false;
    // Called first with each message of the dialog's window procedure; it may
    // throw.
    std::function<void(CTestDialog&, UINT)> onMessage;
    std::vector<UINT> handled; // our own messages, in order
    HWND created = nullptr;    // the window, as its procedure first saw it
    bool throwWhileAttaching = false;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        childWhileRunning = child.m_hWnd;
        if (script)
            script(*this);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message >= WM_APP)
            pretranslated.emplace_back(pMsg->hwnd, pMsg->message);
        if (pMsg->message == WM_APP + 9) {
            EndDialog(static_cast<int>(pMsg->wParam));
            return TRUE;
        }
        return skipDialogKeys ? FALSE : CDialog::PreTranslateMessage(pMsg);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kChildButton, child); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (created == nullptr)
            created = m_hWnd;
        if (IsAppMessage(message))
            handled.push_back(message);
        if (onMessage)
            onMessage(*this, message);
        return CDialog::WindowProc(message, wParam, lParam);
    }
    void PreSubclassWindow() override {
        if (throwWhileAttaching)
            throw std::runtime_error("attach");
    }
};

TEST(Dialog, MissingTemplateGivesMinusOne) {
    CTestDialog dialog(4242);
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(Dialog, PreTranslatesMessagesOfControlsAndDialogThenEnds) {
    CTestDialog dialog;
    dialog.script = [](CTestDialog& d) {
        ::PostMessageA(d.child.m_hWnd, WM_APP + 1, 0, 0);
        d.PostMessage(WM_APP + 9, 42);
    };
    EXPECT_EQ(dialog.DoModal(), 42);

    // The child's message reached the dialog's pre-translation (its parent)
    // and then the child's own window procedure.
    ASSERT_EQ(dialog.pretranslated.size(), 2u);
    EXPECT_EQ(dialog.pretranslated[0].second, WM_APP + 1u);
    EXPECT_EQ(dialog.pretranslated[0].first, dialog.childWhileRunning);
    EXPECT_EQ(dialog.child.handled, std::vector<UINT>{WM_APP + 1});
    // The window is gone and the objects detached.
    EXPECT_NE(dialog.childWhileRunning, nullptr);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.child.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.childWhileRunning), nullptr);
}

TEST(Dialog, EndsWithCancelOrOk) {
    struct Case {
        const char* what;
        std::function<void(CTestDialog&)> script;
        bool skipDialogKeys;
        INT_PTR result;
    };
    auto press = [](UINT key) {
        return [key](CTestDialog& d) {
            d.PostMessage(WM_KEYDOWN, key, 0);
            d.PostMessage(WM_APP + 9, 7); // ends it when the key did not
        };
    };
    const Case cases[] = {
        {"close", [](CTestDialog& d) { d.PostMessage(WM_CLOSE); }, false, IDCANCEL},
        {"OK button", [](CTestDialog& d) { d.PostMessage(WM_COMMAND, IDOK); }, false, IDOK},
        {"end in OnInitDialog", [](CTestDialog& d) { d.EndDialog(5); }, false, 5},
        {"Esc", press(VK_ESCAPE), false, IDCANCEL},
        {"Esc without the dialog keys", press(VK_ESCAPE), true, 7},
    };
    for (const Case& c : cases) {
        CTestDialog dialog;
        dialog.script = c.script;
        dialog.skipDialogKeys = c.skipDialogKeys;
        EXPECT_EQ(dialog.DoModal(), c.result) << c.what;
    }
}

TEST(Dialog, HostsActiveXControlClassesOnceEnabled) {
    ASSERT_TRUE(AfxEnableControlContainer());
    HWND host = nullptr;
    char className[64] = {};
    bool hosted = false;
    CTestDialog dialog(kHostDialog);
    dialog.script = [&](CTestDialog& d) {
        host = ::GetDlgItem(d.m_hWnd, 1001);
        ::GetClassNameA(host, className, sizeof(className));
        hosted = AfxGetControlUnknown(host) != nullptr && ::GetWindow(host, GW_CHILD) != nullptr;
        d.EndDialog(IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_NE(host, nullptr);
    EXPECT_STREQ(className, "{8856F961-340A-11D0-A96B-00C04FD705A2}");
    EXPECT_TRUE(hosted); // the control, active in place in the host
}

[[noreturn]] void OutOfMemory() {
    throw std::bad_alloc();
}
[[noreturn]] void Failure() {
    throw std::runtime_error("handler");
}

// Nothing thrown by a handler may go back into the system's code that called
// it: a dialog whose creation or set-up throws is one that could not be
// created, and nothing stays attached.
TEST(Dialog, HandlerThrowingWhileCreatingGivesMinusOne) {
    struct Case {
        const char* what;
        UINT message; // 0: OnInitDialog
        void (*raise)();
    };
    const Case cases[] = {
        {"OnInitDialog out of memory", 0, OutOfMemory},
        {"OnInitDialog", 0, Failure},
        {"WM_NCCREATE", WM_NCCREATE, OutOfMemory},
        {"WM_CREATE", WM_CREATE, Failure},
    };
    for (const Case& c : cases) {
        CTestDialog dialog;
        dialog.onMessage = [&](CTestDialog&, UINT message) {
            if (c.message != 0 && message == c.message)
                c.raise();
        };
        dialog.script = [&](CTestDialog& d) {
            d.PostMessage(WM_APP + 9, 7); // ends a dialog that went on anyway
            if (c.message == 0)
                c.raise();
        };
        EXPECT_EQ(dialog.DoModal(), -1) << c.what;
        ASSERT_NE(dialog.created, nullptr) << c.what;
        EXPECT_FALSE(::IsWindow(dialog.created)) << c.what;
        EXPECT_EQ(CWnd::FromHandlePermanent(dialog.created), nullptr) << c.what;
        EXPECT_EQ(dialog.m_hWnd, nullptr) << c.what;
        EXPECT_EQ(dialog.child.m_hWnd, nullptr) << c.what;
    }
}

// Attaching in the creation hook fails: the window is not made, and the
// object is left unattached, free to be created again.
TEST(Dialog, AttachFailureRefusesTheWindowAndLeavesTheObjectFree) {
    struct Case {
        const char* what;
        bool outOfMemory; // for the handle map's entry
        bool throwWhileAttaching;
    };
    const Case cases[] = {
        {"out of memory", true, false},
        {"PreSubclassWindow throws", false, true},
    };
    for (const Case& c : cases) {
        CTestDialog dialog;
        dialog.throwWhileAttaching = c.throwWhileAttaching;
        {
            std::optional<FailingAllocations> failing;
            if (c.outOfMemory)
                failing.emplace();
            EXPECT_FALSE(dialog.Create(kPlainDialog)) << c.what;
        }
        EXPECT_EQ(dialog.m_hWnd, nullptr) << c.what;
        EXPECT_EQ(dialog.created, nullptr) << c.what;

        dialog.throwWhileAttaching = false;
        ASSERT_TRUE(dialog.Create(kPlainDialog)) << c.what;
        EXPECT_EQ(CWnd::FromHandlePermanent(dialog.m_hWnd), &dialog) << c.what;
        EXPECT_TRUE(dialog.DestroyWindow()) << c.what;
    }
}

// A message whose handler throws is dropped and the dialog goes on.
TEST(Dialog, MessageWhoseHandlerThrowsIsDropped) {
    struct Case {
        const char* what;
        UINT dialogThrowsOn;
        UINT childThrowsOn;
    };
    const Case cases[] = {
        {"dialog's message", WM_APP + 1, 0},
        {"child's message", 0, WM_APP + 1},
    };
    for (const Case& c : cases) {
        CTestDialog dialog;
        dialog.child.throwOn = c.childThrowsOn;
        dialog.onMessage = [&](CTestDialog&, UINT message) {
            if (message == c.dialogThrowsOn)
                OutOfMemory();
        };
        dialog.script = [](CTestDialog& d) {
            for (UINT message : {WM_APP + 1, WM_APP + 2}) {
                ::PostMessageA(d.child.m_hWnd, message, 0, 0);
                d.PostMessage(message);
            }
            d.PostMessage(WM_APP + 9, 42);
        };
        EXPECT_EQ(dialog.DoModal(), 42) << c.what;
        EXPECT_EQ(dialog.handled, (std::vector<UINT>{WM_APP + 1, WM_APP + 2})) << c.what;
        EXPECT_EQ(dialog.child.handled, (std::vector<UINT>{WM_APP + 1, WM_APP + 2})) << c.what;
    }
}

// A paint whose handler throws counts as done, or the system would ask for it
// again and again.
TEST(Dialog, PaintWhoseHandlerThrowsLeavesNothingToPaint) {
    CTestDialog dialog;
    BOOL leftToPaint = TRUE;
    dialog.onMessage = [&](CTestDialog& d, UINT message) {
        if (message == WM_PAINT) {
            // Reads what is left to paint after this paint, then ends.
            d.PostMessage(WM_APP + 3);
            d.PostMessage(WM_APP + 9, 42);
            OutOfMemory();
        }
        if (message == WM_APP + 3)
            leftToPaint = ::GetUpdateRect(d.m_hWnd, nullptr, FALSE);
    };
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.handled, std::vector<UINT>{WM_APP + 3});
    EXPECT_FALSE(leftToPaint);
}

TEST(String, Operations) {
    CString text;
    text.Format("%s\\%s.exe", "C:\\Games", "Engine");
    EXPECT_EQ(text, "C:\\Games\\Engine.exe");
    EXPECT_EQ(text.GetLength(), 19);
    int slash = text.ReverseFind('\\');
    EXPECT_EQ(slash, 8);
    EXPECT_EQ(text.Left(slash), "C:\\Games");
    EXPECT_EQ(text.Mid(slash + 1), "Engine.exe");
    EXPECT_EQ(text.Left(99), text);
    EXPECT_EQ(text.ReverseFind('/'), -1);
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_TRUE(CString(nullptr).IsEmpty());
}

TEST(String, LoadsStringTableEntries) {
    CString text;
    EXPECT_TRUE(text.LoadString(200));
    EXPECT_EQ(text, "Hello, %s\nline two");
    EXPECT_FALSE(text.LoadString(201));
    EXPECT_TRUE(text.IsEmpty());
}

class CTestApp : public CWinApp {
public:
    CString nameSeen;
    bool throwInInit = false;
    BOOL InitInstance() override {
        nameSeen = AfxGetAppName();
        if (throwInInit)
            Failure();
        return FALSE;
    }
    int ExitInstance() override { return 3; }
};

TEST(App, WinMainRunsInitInstanceWithTheProgramNameAsTitle) {
    CTestApp app;
    EXPECT_EQ(AfxWinMain(::GetModuleHandleA(nullptr), const_cast<char*>(""), SW_SHOW), 3);
    EXPECT_EQ(app.nameSeen, "framework_test");
    EXPECT_TRUE(AfxSocketInit());
}

TEST(App, WinMainGivesOneWhenInitInstanceThrows) {
    CTestApp app;
    app.throwInInit = true;
    EXPECT_EQ(AfxWinMain(::GetModuleHandleA(nullptr), const_cast<char*>(""), SW_SHOW), 1);
}

} // namespace
