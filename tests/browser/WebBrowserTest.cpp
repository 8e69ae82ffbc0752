// The web browser window under Wine: hosting the WebBrowser control, and each
// wrapper's call of the control's automation interface.
#include "Upgrader/WebBrowser2.h"

#include <exdisp.h>

#include <gtest/gtest.h>

#include <cstring>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A hidden top-level window for the browsers to live in (hiding a shown one
// waits for a window manager that Xvfb does not have).
class ParentWindow {
public:
    // Creates the window without WS_VISIBLE and attaches it to an MFC CWnd so it can be passed as
    // an MFC parent; the destructor destroys it through that CWnd.
    ParentWindow() {
        m_hWnd = ::CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                                   nullptr);
        m_wnd.SubclassWindow(m_hWnd);
    }
    ~ParentWindow() { m_wnd.DestroyWindow(); }
    CWnd* Get() { return &m_wnd; }

private:
    HWND m_hWnd;
    CWnd m_wnd;
};

// Dispatches every queued message for this thread, so work the control posts, such as in-place
// activation or resizing, is done before the checks that follow.
void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The first child window of `hWnd`.
HWND FirstChild(HWND hWnd) {
    return ::GetWindow(hWnd, GW_CHILD);
}

// The client rectangle starts at 0,0, so its right and bottom are the width and height.
SIZE ClientSize(HWND hWnd) {
    RECT rect{};
    ::GetClientRect(hWnd, &rect);
    return {rect.right, rect.bottom};
}

class WebBrowserTest : public ::testing::Test {
protected:
    // Hosting an ActiveX control in a CWnd needs MFC's control container support enabled first;
    // each test stops at once without it.
    void SetUp() override { ASSERT_TRUE(AfxEnableControlContainer()); }
};

TEST_F(WebBrowserTest, HostsTheControlAndTakesVisibleAndNavigate2) {
    ParentWindow parent;
    CWebBrowser2 browser;
    // The rectangle gives a host of 710 by 400, the size the in-place window is checked against
    // below; 1041 becomes the child's control id.
    ASSERT_TRUE(browser.Create(nullptr, "page", WS_VISIBLE, RECT{10, 44, 720, 444}, parent.Get(), 1041));
    Pump();

    IUnknown* control = browser.GetControlUnknown();
    ASSERT_NE(control, nullptr);
    IWebBrowser2* automation = nullptr;
    // The control must expose the automation interface that the wrappers call; the reference taken
    // here is released at once.
    ASSERT_EQ(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&automation)), S_OK);
    automation->Release();
    EXPECT_EQ(::GetDlgCtrlID(browser.m_hWnd), 1041);

    // The control is active in place in a window filling the host, and
    // follows the host's size.
    HWND inPlace = FirstChild(browser.m_hWnd);
    ASSERT_NE(inPlace, nullptr);
    EXPECT_EQ(ClientSize(inPlace).cx, 710);
    EXPECT_EQ(ClientSize(inPlace).cy, 400);
    // Shrinking the host to 300 by 200 must carry over to the in-place window once the resulting
    // messages are handled.
    browser.SetWindowPos(nullptr, 10, 44, 300, 200, SWP_NOZORDER);
    Pump();
    EXPECT_EQ(ClientSize(inPlace).cx, 300);
    EXPECT_EQ(ClientSize(inPlace).cy, 200);

    // Visible round-trips through the control's automation property.
    browser.SetVisible(FALSE);
    EXPECT_FALSE(browser.GetVisible());
    browser.SetVisible(TRUE);
    EXPECT_TRUE(browser.GetVisible());

    // Without a rendering engine the page does not load; the call returns
    // and the control stays usable.
    VARIANT url;
    ::VariantInit(&url);
    V_VT(&url) = VT_BSTR;
    V_BSTR(&url) = ::SysAllocString(L"http://www.ironvale.com.br/tempered.png");
    // The URL variant is freed right after the call returns, so the control must not need it
    // afterwards.
    browser.Navigate2(&url, nullptr, nullptr, nullptr, nullptr);
    ::VariantClear(&url);
    Pump();
    EXPECT_TRUE(::IsWindow(inPlace));
    EXPECT_TRUE(browser.GetVisible());

    HWND host = browser.m_hWnd;
    // Destroying the wrapper must destroy its host window handle too.
    browser.DestroyWindow();
    EXPECT_FALSE(::IsWindow(host));
}

TEST_F(WebBrowserTest, DynamicCreation) {
    // The class's runtime information must name it, derive from CWnd and support dynamic creation,
    // so an object made from it reports the same runtime class.
    const CRuntimeClass* runtime = &CWebBrowser2::classCWebBrowser2;
    EXPECT_STREQ(runtime->m_lpszClassName, "CWebBrowser2");
    EXPECT_EQ(runtime->m_pBaseClass, &CWnd::classCWnd);
    CWnd* made = runtime->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), runtime);
    delete made;
}

TEST_F(WebBrowserTest, ControlWithoutServerGivesNoWindow) {
    // A class id that no server provides.
    ParentWindow parent;
    CWnd wnd;
    const CLSID nothing = {0x1B0E7A52, 0x0C3A, 0x4A43, {0x9E, 0x28, 0x5D, 0x6B, 0x53, 0x33, 0x28, 0x11}};
    // A failed creation must leave neither a window nor a control pointer behind.
    EXPECT_FALSE(wnd.CreateControl(nothing, "", WS_VISIBLE, RECT{0, 0, 10, 10}, parent.Get(), 1));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.GetControlUnknown(), nullptr);
}

// --- Each wrapper against a recording control --------------------------------

// One call the control received; arguments in the caller's order.
struct Call {
    // DISPID_UNKNOWN means no call has been recorded; namedPut is true when the single named
    // argument is DISPID_PROPERTYPUT, as a property put sends.
    DISPID id = DISPID_UNKNOWN;
    WORD flags = 0;
    std::vector<VARIANT> args;
    bool namedPut = false;
};

// An automation-only control registered in place of the WebBrowser's class:
// records each call and answers with `reply`. ClientToWindow adds 10 to its
// two by-reference numbers.
class RecordingControl final : public IDispatch, public IClassFactory {
public:
    // Overwritten by each Invoke; reply is copied into every call's result, so the test sets it
    // before each call.
    Call last;
    VARIANT reply{};

    // One object serves as both class factory and control. IUnknown and IDispatch both resolve to
    // the IDispatch base, so the browser's control pointer compares equal to that base.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else if (iid == IID_IClassFactory)
            *object = static_cast<IClassFactory*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // No reference count is kept: the object lives on the test's stack and outlives every browser
    // holding it, so releases never free it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // Every instance requested is this same object.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID iid, void** object) override {
        return QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // Type information and name lookup are refused, so the wrappers can only reach Invoke by
    // numeric dispatch id.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    // Records the dispatch id, the flags and whether the call is a property put, then answers S_OK
    // with a copy of reply.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        last = Call{
            id, flags, {}, params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT};
        // The dispatch parameters hold arguments last-first, so counting down from cArgs restores
        // the caller's order; the variants are copied shallowly, so strings and references still
        // point at the caller's data.
        for (UINT i = params->cArgs; i-- > 0;)
            last.args.push_back(params->rgvarg[i]);
        if (id == 301) {
            for (VARIANT& arg : last.args)
                *V_I4REF(&arg) += 10;
        }
        // Calls made without a result slot get nothing copied.
        if (result != nullptr)
            ::VariantCopy(result, &reply);
        return S_OK;
    }
};

// Widens one byte per character, which is only right for ASCII text such as member names.
std::wstring Wide(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

// An omitted optional argument is expected as a by-reference variant pointing at a VT_ERROR
// holding DISP_E_PARAMNOTFOUND.
bool IsMissing(const VARIANT& arg) {
    return V_VT(&arg) == (VT_VARIANT | VT_BYREF) && V_VT(V_VARIANTREF(&arg)) == VT_ERROR &&
           V_ERROR(V_VARIANTREF(&arg)) == DISP_E_PARAMNOTFOUND;
}

// The dispatch ids that the system's WebBrowser control publishes.
std::map<std::string, DISPID> PublishedIds(const std::vector<std::string>& names) {
    // Asks the real WebBrowser control which dispatch id each name has. Names it does not know are
    // left out of the map, and a failed creation returns an empty map, so the caller's check then
    // reports every name.
    ParentWindow parent;
    CWebBrowser2 browser;
    std::map<std::string, DISPID> ids;
    if (!browser.Create(nullptr, "", 0, RECT{0, 0, 100, 100}, parent.Get(), 1))
        return ids;
    IDispatch* dispatch = nullptr;
    browser.GetControlUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    for (const std::string& name : names) {
        std::wstring wide = Wide(name.c_str());
        LPOLESTR text = wide.data();
        DISPID id = DISPID_UNKNOWN;
        if (SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, &text, 1, LOCALE_USER_DEFAULT, &id)))
            ids[name] = id;
    }
    dispatch->Release();
    return ids;
}

// Makes the sample value a reply of that type carries: TRUE for VT_BOOL, 42 for VT_I4, an
// allocated string for VT_BSTR; any other type has only its tag set, and for VT_DISPATCH the
// caller fills in the pointer.
VARIANT Value(VARTYPE type) {
    VARIANT value;
    ::VariantInit(&value);
    V_VT(&value) = type;
    switch (type) {
    case VT_BOOL:
        V_BOOL(&value) = VARIANT_TRUE;
        break;
    case VT_I4:
        V_I4(&value) = 42;
        break;
    case VT_BSTR:
        V_BSTR(&value) = ::SysAllocString(L"Iron Vale");
        break;
    default:
        break;
    }
    return value;
}

// Each case names a published member and the flags its wrapper must use; every case runs against
// one recording control, and the recorded id is compared with the real control's id for that name.
TEST_F(WebBrowserTest, EachWrapperCallsItsPublishedMember) {
    using Check = std::function<void(CWebBrowser2&, const Call&)>;
    struct Case {
        const char* member;
        WORD flags;
        VARTYPE reply; // the type the control answers with
        Check run;     // makes the call and checks its arguments and result
    };
    // Wraps a call that must send no arguments.
    auto noArgs = [](auto call) {
        return [call](CWebBrowser2& b, const Call& last) {
            call(b);
            EXPECT_TRUE(last.args.empty());
        };
    };
    // Getters are checked against the sample reply: TRUE, 42, the sample string, or the control
    // itself for dispatch properties.
    auto boolGet = [](BOOL (CWebBrowser2::*get)()) {
        return [get](CWebBrowser2& b, const Call& last) {
            EXPECT_TRUE((b.*get)());
            EXPECT_TRUE(last.args.empty());
        };
    };
    auto longGet = [](long (CWebBrowser2::*get)()) {
        return [get](CWebBrowser2& b, const Call&) { EXPECT_EQ((b.*get)(), 42); };
    };
    auto textGet = [](CString (CWebBrowser2::*get)()) {
        return [get](CWebBrowser2& b, const Call&) { EXPECT_EQ((b.*get)(), "Iron Vale"); };
    };
    auto dispatchGet = [](IDispatch* (CWebBrowser2::*get)()) {
        return [get](CWebBrowser2& b, const Call&) {
            IDispatch* got = (b.*get)();
            EXPECT_NE(got, nullptr);
            EXPECT_EQ(static_cast<IUnknown*>(got), b.GetControlUnknown());
        };
    };
    // A put must send one argument of the right type, named as the property-put value; -7 checks
    // that a negative long arrives unchanged.
    auto boolPut = [](void (CWebBrowser2::*put)(BOOL)) {
        return [put](CWebBrowser2& b, const Call& last) {
            (b.*put)(TRUE);
            ASSERT_EQ(last.args.size(), 1u);
            EXPECT_TRUE(last.namedPut);
            EXPECT_EQ(V_VT(&last.args[0]), VT_BOOL);
            EXPECT_EQ(V_BOOL(&last.args[0]), VARIANT_TRUE);
        };
    };
    auto longPut = [](void (CWebBrowser2::*put)(long)) {
        return [put](CWebBrowser2& b, const Call& last) {
            (b.*put)(-7);
            ASSERT_EQ(last.args.size(), 1u);
            EXPECT_TRUE(last.namedPut);
            EXPECT_EQ(V_VT(&last.args[0]), VT_I4);
            EXPECT_EQ(V_I4(&last.args[0]), -7);
        };
    };
    // Shared by the by-reference cases, which check that its own address is passed through; freed
    // only at the end of the test.
    VARIANT url = Value(VT_BSTR);
    // Requires every argument from index first onward to be an omitted optional argument.
    auto missingFrom = [](const Call& last, size_t first) {
        for (size_t i = first; i < last.args.size(); ++i)
            EXPECT_TRUE(IsMissing(last.args[i])) << i;
    };

    const Case cases[] = {
        {"GoBack", DISPATCH_METHOD, VT_EMPTY, noArgs([](CWebBrowser2& b) { b.GoBack(); })},
        {"GoForward", DISPATCH_METHOD, VT_EMPTY, noArgs([](CWebBrowser2& b) { b.GoForward(); })},
        {"GoHome", DISPATCH_METHOD, VT_EMPTY, noArgs([](CWebBrowser2& b) { b.GoHome(); })},
        {"GoSearch", DISPATCH_METHOD, VT_EMPTY, noArgs([](CWebBrowser2& b) { b.GoSearch(); })},
        {"Stop", DISPATCH_METHOD, VT_EMPTY, noArgs([](CWebBrowser2& b) { b.Stop(); })},
        {"Refresh", DISPATCH_METHOD, VT_EMPTY, noArgs([](CWebBrowser2& b) { b.Refresh(); })},
        {"Quit", DISPATCH_METHOD, VT_EMPTY, noArgs([](CWebBrowser2& b) { b.Quit(); })},
        {"Navigate", DISPATCH_METHOD, VT_EMPTY,
         [&](CWebBrowser2& b, const Call& last) {
             // The URL goes as a string by value, and the four null optional arguments go as
             // omitted.
             b.Navigate("http://www.ironvale.com.br", nullptr, nullptr, nullptr, nullptr);
             ASSERT_EQ(last.args.size(), 5u);
             EXPECT_EQ(V_VT(&last.args[0]), VT_BSTR);
             EXPECT_STREQ(V_BSTR(&last.args[0]), L"http://www.ironvale.com.br");
             missingFrom(last, 1);
         }},
        {"Navigate2", DISPATCH_METHOD, VT_EMPTY,
         [&](CWebBrowser2& b, const Call& last) {
             // Navigate2 passes the caller's VARIANT by reference, so the recorded argument points
             // at url itself.
             b.Navigate2(&url, nullptr, nullptr, nullptr, nullptr);
             ASSERT_EQ(last.args.size(), 5u);
             EXPECT_EQ(V_VT(&last.args[0]), VT_VARIANT | VT_BYREF);
             EXPECT_EQ(V_VARIANTREF(&last.args[0]), &url);
             missingFrom(last, 1);
         }},
        {"Refresh2", DISPATCH_METHOD, VT_EMPTY,
         [&](CWebBrowser2& b, const Call& last) {
             b.Refresh2(&url);
             ASSERT_EQ(last.args.size(), 1u);
             EXPECT_EQ(V_VARIANTREF(&last.args[0]), &url);
         }},
        {"ClientToWindow", DISPATCH_METHOD, VT_EMPTY,
         [](CWebBrowser2& b, const Call& last) {
             long cx = 100, cy = 50;
             // The control adds 10 to both numbers, so 100 and 50 coming back as 110 and 60 shows
             // the wrapper writes the by-reference values back to the caller.
             b.ClientToWindow(&cx, &cy);
             EXPECT_EQ(last.args.size(), 2u);
             EXPECT_EQ(cx, 110);
             EXPECT_EQ(cy, 60);
         }},
        {"PutProperty", DISPATCH_METHOD, VT_EMPTY,
         [&](CWebBrowser2& b, const Call& last) {
             // The wrapper must pass the value's string pointer through rather than a copy of the
             // string.
             b.PutProperty("key", url);
             ASSERT_EQ(last.args.size(), 2u);
             EXPECT_STREQ(V_BSTR(&last.args[0]), L"key");
             EXPECT_EQ(V_VT(&last.args[1]), VT_BSTR);
             EXPECT_EQ(V_BSTR(&last.args[1]), V_BSTR(&url));
         }},
        {"GetProperty", DISPATCH_METHOD, VT_I4,
         [](CWebBrowser2& b, const Call& last) {
             // The returned variant is the control's reply copied out whole.
             VARIANT got = b.GetProperty("key");
             ASSERT_EQ(last.args.size(), 1u);
             EXPECT_STREQ(V_BSTR(&last.args[0]), L"key");
             EXPECT_EQ(V_VT(&got), VT_I4);
             EXPECT_EQ(V_I4(&got), 42);
         }},
        {"QueryStatusWB", DISPATCH_METHOD, VT_I4,
         [](CWebBrowser2& b, const Call& last) {
             // The command goes as a long, and the reply's 42 comes back as the status.
             EXPECT_EQ(b.QueryStatusWB(5), 42);
             ASSERT_EQ(last.args.size(), 1u);
             EXPECT_EQ(V_I4(&last.args[0]), 5);
         }},
        {"ExecWB", DISPATCH_METHOD, VT_EMPTY,
         [&](CWebBrowser2& b, const Call& last) {
             // Two longs and a by-reference variant, with the null output argument sent as
             // omitted.
             b.ExecWB(6, 2, &url, nullptr);
             ASSERT_EQ(last.args.size(), 4u);
             EXPECT_EQ(V_I4(&last.args[0]), 6);
             EXPECT_EQ(V_I4(&last.args[1]), 2);
             EXPECT_EQ(V_VARIANTREF(&last.args[2]), &url);
             missingFrom(last, 3);
         }},
        {"ShowBrowserBar", DISPATCH_METHOD, VT_EMPTY,
         [&](CWebBrowser2& b, const Call& last) {
             b.ShowBrowserBar(&url, nullptr, nullptr);
             ASSERT_EQ(last.args.size(), 3u);
             EXPECT_EQ(V_VARIANTREF(&last.args[0]), &url);
             missingFrom(last, 1);
         }},
        {"Application", DISPATCH_PROPERTYGET, VT_DISPATCH, dispatchGet(&CWebBrowser2::GetApplication)},
        {"Parent", DISPATCH_PROPERTYGET, VT_DISPATCH, dispatchGet(&CWebBrowser2::GetParent)},
        {"Container", DISPATCH_PROPERTYGET, VT_DISPATCH, dispatchGet(&CWebBrowser2::GetContainer)},
        {"Document", DISPATCH_PROPERTYGET, VT_DISPATCH, dispatchGet(&CWebBrowser2::GetDocument)},
        {"TopLevelContainer", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetTopLevelContainer)},
        {"Busy", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetBusy)},
        {"Visible", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetVisible)},
        {"StatusBar", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetStatusBar)},
        {"MenuBar", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetMenuBar)},
        {"FullScreen", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetFullScreen)},
        {"Offline", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetOffline)},
        {"Silent", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetSilent)},
        {"RegisterAsBrowser", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetRegisterAsBrowser)},
        {"RegisterAsDropTarget", DISPATCH_PROPERTYGET, VT_BOOL,
         boolGet(&CWebBrowser2::GetRegisterAsDropTarget)},
        {"TheaterMode", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetTheaterMode)},
        {"AddressBar", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetAddressBar)},
        {"Resizable", DISPATCH_PROPERTYGET, VT_BOOL, boolGet(&CWebBrowser2::GetResizable)},
        {"Left", DISPATCH_PROPERTYGET, VT_I4, longGet(&CWebBrowser2::GetLeft)},
        {"Top", DISPATCH_PROPERTYGET, VT_I4, longGet(&CWebBrowser2::GetTop)},
        {"Width", DISPATCH_PROPERTYGET, VT_I4, longGet(&CWebBrowser2::GetWidth)},
        {"Height", DISPATCH_PROPERTYGET, VT_I4, longGet(&CWebBrowser2::GetHeight)},
        {"ToolBar", DISPATCH_PROPERTYGET, VT_I4, longGet(&CWebBrowser2::GetToolBar)},
        {"ReadyState", DISPATCH_PROPERTYGET, VT_I4, longGet(&CWebBrowser2::GetReadyState)},
        {"HWND", DISPATCH_PROPERTYGET, VT_I4, longGet(&CWebBrowser2::GetHWND)},
        {"Name", DISPATCH_PROPERTYGET, VT_BSTR, textGet(&CWebBrowser2::GetName)},
        {"Type", DISPATCH_PROPERTYGET, VT_BSTR, textGet(&CWebBrowser2::GetType)},
        {"LocationName", DISPATCH_PROPERTYGET, VT_BSTR, textGet(&CWebBrowser2::GetLocationName)},
        {"LocationURL", DISPATCH_PROPERTYGET, VT_BSTR, textGet(&CWebBrowser2::GetLocationURL)},
        {"FullName", DISPATCH_PROPERTYGET, VT_BSTR, textGet(&CWebBrowser2::GetFullName)},
        {"Path", DISPATCH_PROPERTYGET, VT_BSTR, textGet(&CWebBrowser2::GetPath)},
        {"StatusText", DISPATCH_PROPERTYGET, VT_BSTR, textGet(&CWebBrowser2::GetStatusText)},
        {"Left", DISPATCH_PROPERTYPUT, VT_EMPTY, longPut(&CWebBrowser2::SetLeft)},
        {"Top", DISPATCH_PROPERTYPUT, VT_EMPTY, longPut(&CWebBrowser2::SetTop)},
        {"Width", DISPATCH_PROPERTYPUT, VT_EMPTY, longPut(&CWebBrowser2::SetWidth)},
        {"Height", DISPATCH_PROPERTYPUT, VT_EMPTY, longPut(&CWebBrowser2::SetHeight)},
        {"ToolBar", DISPATCH_PROPERTYPUT, VT_EMPTY, longPut(&CWebBrowser2::SetToolBar)},
        {"Visible", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetVisible)},
        {"StatusBar", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetStatusBar)},
        {"MenuBar", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetMenuBar)},
        {"FullScreen", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetFullScreen)},
        {"Offline", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetOffline)},
        {"Silent", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetSilent)},
        {"RegisterAsBrowser", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetRegisterAsBrowser)},
        {"RegisterAsDropTarget", DISPATCH_PROPERTYPUT, VT_EMPTY,
         boolPut(&CWebBrowser2::SetRegisterAsDropTarget)},
        {"TheaterMode", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetTheaterMode)},
        {"AddressBar", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetAddressBar)},
        {"Resizable", DISPATCH_PROPERTYPUT, VT_EMPTY, boolPut(&CWebBrowser2::SetResizable)},
        {"StatusText", DISPATCH_PROPERTYPUT, VT_EMPTY,
         [](CWebBrowser2& b, const Call& last) {
             // The text goes as a wide string, named as the property-put value.
             b.SetStatusText("ready");
             ASSERT_EQ(last.args.size(), 1u);
             EXPECT_TRUE(last.namedPut);
             EXPECT_STREQ(V_BSTR(&last.args[0]), L"ready");
         }},
    };

    // Members with both a get and a put appear twice here, so the map holds each name once.
    std::vector<std::string> names;
    for (const Case& c : cases)
        names.push_back(c.member);
    // Must run while creation still yields the real control, before the recorder takes over its
    // class id; the recorder cannot resolve names.
    std::map<std::string, DISPID> published = PublishedIds(names);
    for (const std::string& name : names)
        ASSERT_EQ(published.count(name), 1u) << name;

    RecordingControl control;
    DWORD cookie = 0;
    // Registering the recorder's factory under the browser's class id makes Create in this process
    // get the recorder instead of the real control until the registration is revoked.
    ASSERT_EQ(::CoRegisterClassObject(CWebBrowser2::GetClsid(), static_cast<IClassFactory*>(&control),
                                      CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    {
        ParentWindow parent;
        CWebBrowser2 browser;
        ASSERT_TRUE(browser.Create(nullptr, "", WS_VISIBLE, RECT{0, 0, 100, 100}, parent.Get(), 1));
        // Confirms the wrapper is talking to the recorder and not the real control.
        ASSERT_EQ(browser.GetControlUnknown(), static_cast<IUnknown*>(static_cast<IDispatch*>(&control)));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.member);
            ::VariantClear(&control.reply);
            control.reply = Value(c.reply);
            if (c.reply == VT_DISPATCH)
                V_DISPATCH(&control.reply) = &control;
            // A wrapper that makes no call leaves id as DISPID_UNKNOWN, which fails the id check.
            control.last = Call{};
            c.run(browser, control.last);
            EXPECT_EQ(control.last.id, published[c.member]);
            EXPECT_EQ(control.last.flags, c.flags);
            // Only puts may name their argument, and every put must.
            EXPECT_EQ(control.last.namedPut, c.flags == DISPATCH_PROPERTYPUT);
        }
        V_VT(&control.reply) = VT_EMPTY;
    }
    ::CoRevokeClassObject(cookie);
    ::VariantClear(&url);
}

} // namespace
