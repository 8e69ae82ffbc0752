// The class-library layer under Wine: modal loop, message routing,
// pre-translation, control binding, control hosting, strings.
#include "framework/Framework.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr UINT kPlainDialog = 100;
constexpr UINT kHostDialog = 101;
constexpr int kChildButton = 1000;

class CButtonWnd : public CWnd {
public:
    std::vector<UINT> handled;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_APP)
            handled.push_back(message);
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
    BOOL InitInstance() override {
        nameSeen = AfxGetAppName();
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

} // namespace
