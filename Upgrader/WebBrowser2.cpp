/*
 * Wraps the WebBrowser ActiveX control in a CWnd. Create instantiates the control by its CLSID as
 * a child window. Every member then turns into one InvokeHelper call, using a dispatch id from the
 * enum below and a type list that tells InvokeHelper how to read the arguments that follow.
 * Methods use DISPATCH_METHOD. Property reads go through Get and property writes through Put,
 * which keeps the property members to one line each. The ids and type lists have to match the
 * control's automation interface, or calls land on the wrong member.
 */
#include "Upgrader/WebBrowser2.h"

#include <olectl.h>

namespace {

// {8856F961-340A-11D0-A96B-00C04FD705A2}
constexpr CLSID kWebBrowserClsid = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

// Dispatch ids of the control's automation interface.
enum : DISPID {
    // The default property (DISPID_VALUE) is read as the control's name.
    kName = DISPID_VALUE,
    kGoBack = 100,
    kGoForward = 101,
    kGoHome = 102,
    kGoSearch = 103,
    kNavigate = 104,
    kRefresh2 = 105,
    kStop = 106,
    kApplication = 200,
    kParent = 201,
    kContainer = 202,
    kDocument = 203,
    kTopLevelContainer = 204,
    kType = 205,
    kLeft = 206,
    kTop = 207,
    kWidth = 208,
    kHeight = 209,
    kLocationName = 210,
    kLocationURL = 211,
    kBusy = 212,
    kQuit = 300,
    kClientToWindow = 301,
    kPutProperty = 302,
    kGetProperty = 303,
    kFullName = 400,
    kPath = 401,
    kVisible = 402,
    kStatusBar = 403,
    kStatusText = 404,
    kToolBar = 405,
    kMenuBar = 406,
    kFullScreen = 407,
    kNavigate2 = 500,
    kQueryStatusWB = 501,
    kExecWB = 502,
    kShowBrowserBar = 503,
    kOffline = 550,
    kSilent = 551,
    kRegisterAsBrowser = 552,
    kRegisterAsDropTarget = 553,
    kTheaterMode = 554,
    kAddressBar = 555,
    kResizable = 556,
    // These three use the standard OLE dispatch ids rather than the control's own numbering.
    kRefresh = DISPID_REFRESH,
    kHWND = DISPID_HWND,
    kReadyState = DISPID_READYSTATE,
};

// Each VTS_ macro is a type code. Concatenated, they form a zero-terminated string that
// InvokeHelper walks to pick up the matching variadic arguments in order.
const BYTE kLongParam[] = VTS_I4;
const BYTE kBoolParam[] = VTS_BOOL;
const BYTE kTextParam[] = VTS_BSTR;
// Navigate takes its URL as text (VTS_BSTR), which InvokeHelper converts from the narrow string,
// and the other four arguments as VARIANT pointers.
const BYTE kNavigateParams[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
// Navigate2 differs only in that the URL is also a VARIANT pointer.
const BYTE kNavigate2Params[] = VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;

} // namespace

// Holds the class name, the object size, the factory and CWnd as the base, so the framework can
// identify and create this window type at run time.
const CRuntimeClass CWebBrowser2::classCWebBrowser2 = {"CWebBrowser2", sizeof(CWebBrowser2),
                                                       &CWebBrowser2::CreateObject, &CWnd::classCWnd};

// Returns a reference to a namespace-scope constant, so it stays valid for the life of the
// program.
const CLSID& CWebBrowser2::GetClsid() {
    return kWebBrowserClsid;
}

// CreateControl creates the control from the CLSID and makes it a child of pParentWnd with the
// given id.
BOOL CWebBrowser2::Create(const char*, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, UINT nID, CCreateContext*) {
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

// The result is value-initialised, so a call that writes nothing returns 0, FALSE, null or an
// empty CString. InvokeHelper converts the returned value to `type` and writes it through &result,
// so T must match that type.
template <typename T> T CWebBrowser2::Get(DISPID id, VARTYPE type) {
    T result{};
    InvokeHelper(id, DISPATCH_PROPERTYGET, type, &result, nullptr);
    return result;
}

// Property puts return nothing. The single value follows the one-entry type list, so T must match
// it: long for VTS_I4, BOOL for VTS_BOOL, const char* for VTS_BSTR.
template <typename T> void CWebBrowser2::Put(DISPID id, const BYTE* params, T value) {
    InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, value);
}

// Argument-less methods pass a null type list and no result.
void CWebBrowser2::GoBack() {
    InvokeHelper(kGoBack, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CWebBrowser2::GoForward() {
    InvokeHelper(kGoForward, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CWebBrowser2::GoHome() {
    InvokeHelper(kGoHome, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CWebBrowser2::GoSearch() {
    InvokeHelper(kGoSearch, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

// The four VARIANT pointers are passed through unchanged; null means that argument is absent.
void CWebBrowser2::Navigate(const char* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                            VARIANT* Headers) {
    InvokeHelper(kNavigate, DISPATCH_METHOD, VT_EMPTY, nullptr, kNavigateParams, URL, Flags, TargetFrameName,
                 PostData, Headers);
}

void CWebBrowser2::Refresh() {
    InvokeHelper(kRefresh, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CWebBrowser2::Refresh2(VARIANT* Level) {
    static const BYTE params[] = VTS_PVARIANT;
    InvokeHelper(kRefresh2, DISPATCH_METHOD, VT_EMPTY, nullptr, params, Level);
}

void CWebBrowser2::Stop() {
    InvokeHelper(kStop, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CWebBrowser2::Quit() {
    InvokeHelper(kQuit, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

// VTS_PI4 passes both longs by reference, so the control can write new values back through pcx and
// pcy.
void CWebBrowser2::ClientToWindow(long* pcx, long* pcy) {
    static const BYTE params[] = VTS_PI4 VTS_PI4;
    InvokeHelper(kClientToWindow, DISPATCH_METHOD, VT_EMPTY, nullptr, params, pcx, pcy);
}

// VTS_VARIANT expects a VARIANT pointer, so the address of vtValue is passed.
void CWebBrowser2::PutProperty(const char* Property, const VARIANT& vtValue) {
    static const BYTE params[] = VTS_BSTR VTS_VARIANT;
    InvokeHelper(kPutProperty, DISPATCH_METHOD, VT_EMPTY, nullptr, params, Property, &vtValue);
}

// VariantInit leaves the result VT_EMPTY if the call writes nothing. The returned VARIANT may own
// a BSTR or an interface, which the caller must clear.
VARIANT CWebBrowser2::GetProperty(const char* Property) {
    VARIANT result;
    sys::VariantInit(&result);
    InvokeHelper(kGetProperty, DISPATCH_METHOD, VT_VARIANT, &result, kTextParam, Property);
    return result;
}

void CWebBrowser2::Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                             VARIANT* Headers) {
    InvokeHelper(kNavigate2, DISPATCH_METHOD, VT_EMPTY, nullptr, kNavigate2Params, URL, Flags,
                 TargetFrameName, PostData, Headers);
}

// The result starts at 0, and 0 is returned if the call fails.
long CWebBrowser2::QueryStatusWB(long cmdID) {
    long result = 0;
    InvokeHelper(kQueryStatusWB, DISPATCH_METHOD, VT_I4, &result, kLongParam, cmdID);
    return result;
}

// The two longs go by value and the two VARIANT pointers as given; the control may fill pvaOut.
void CWebBrowser2::ExecWB(long cmdID, long cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut) {
    static const BYTE params[] = VTS_I4 VTS_I4 VTS_PVARIANT VTS_PVARIANT;
    InvokeHelper(kExecWB, DISPATCH_METHOD, VT_EMPTY, nullptr, params, cmdID, cmdexecopt, pvaIn, pvaOut);
}

void CWebBrowser2::ShowBrowserBar(VARIANT* pvaClsid, VARIANT* pvarShow, VARIANT* pvarSize) {
    static const BYTE params[] = VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    InvokeHelper(kShowBrowserBar, DISPATCH_METHOD, VT_EMPTY, nullptr, params, pvaClsid, pvarShow, pvarSize);
}

// clang-format off
IDispatch* CWebBrowser2::GetApplication() { return Get<IDispatch*>(kApplication, VT_DISPATCH); }
IDispatch* CWebBrowser2::GetParent() { return Get<IDispatch*>(kParent, VT_DISPATCH); }
IDispatch* CWebBrowser2::GetContainer() { return Get<IDispatch*>(kContainer, VT_DISPATCH); }
IDispatch* CWebBrowser2::GetDocument() { return Get<IDispatch*>(kDocument, VT_DISPATCH); }
// VT_BOOL results are converted to BOOL, so callers get TRUE or FALSE, not VARIANT_TRUE.
BOOL CWebBrowser2::GetTopLevelContainer() { return Get<BOOL>(kTopLevelContainer, VT_BOOL); }
CString CWebBrowser2::GetType() { return Get<CString>(kType, VT_BSTR); }
long CWebBrowser2::GetLeft() { return Get<long>(kLeft, VT_I4); }
void CWebBrowser2::SetLeft(long nNewValue) { Put(kLeft, kLongParam, nNewValue); }
long CWebBrowser2::GetTop() { return Get<long>(kTop, VT_I4); }
void CWebBrowser2::SetTop(long nNewValue) { Put(kTop, kLongParam, nNewValue); }
long CWebBrowser2::GetWidth() { return Get<long>(kWidth, VT_I4); }
void CWebBrowser2::SetWidth(long nNewValue) { Put(kWidth, kLongParam, nNewValue); }
long CWebBrowser2::GetHeight() { return Get<long>(kHeight, VT_I4); }
void CWebBrowser2::SetHeight(long nNewValue) { Put(kHeight, kLongParam, nNewValue); }
CString CWebBrowser2::GetLocationName() { return Get<CString>(kLocationName, VT_BSTR); }
CString CWebBrowser2::GetLocationURL() { return Get<CString>(kLocationURL, VT_BSTR); }
BOOL CWebBrowser2::GetBusy() { return Get<BOOL>(kBusy, VT_BOOL); }
CString CWebBrowser2::GetName() { return Get<CString>(kName, VT_BSTR); }
long CWebBrowser2::GetHWND() { return Get<long>(kHWND, VT_I4); }
CString CWebBrowser2::GetFullName() { return Get<CString>(kFullName, VT_BSTR); }
CString CWebBrowser2::GetPath() { return Get<CString>(kPath, VT_BSTR); }
BOOL CWebBrowser2::GetVisible() { return Get<BOOL>(kVisible, VT_BOOL); }
// Hiding the control through this property is what LaunchThroughAntiCheat uses before starting the
// game.
void CWebBrowser2::SetVisible(BOOL bNewValue) { Put(kVisible, kBoolParam, bNewValue); }
BOOL CWebBrowser2::GetStatusBar() { return Get<BOOL>(kStatusBar, VT_BOOL); }
void CWebBrowser2::SetStatusBar(BOOL bNewValue) { Put(kStatusBar, kBoolParam, bNewValue); }
CString CWebBrowser2::GetStatusText() { return Get<CString>(kStatusText, VT_BSTR); }
// The narrow text is converted to a BSTR by InvokeHelper through the VTS_BSTR type list.
void CWebBrowser2::SetStatusText(const char* lpszNewValue) { Put(kStatusText, kTextParam, lpszNewValue); }
// ToolBar is read and written as a long, unlike the neighbouring bar properties, which are BOOL.
long CWebBrowser2::GetToolBar() { return Get<long>(kToolBar, VT_I4); }
void CWebBrowser2::SetToolBar(long nNewValue) { Put(kToolBar, kLongParam, nNewValue); }
BOOL CWebBrowser2::GetMenuBar() { return Get<BOOL>(kMenuBar, VT_BOOL); }
void CWebBrowser2::SetMenuBar(BOOL bNewValue) { Put(kMenuBar, kBoolParam, bNewValue); }
BOOL CWebBrowser2::GetFullScreen() { return Get<BOOL>(kFullScreen, VT_BOOL); }
void CWebBrowser2::SetFullScreen(BOOL bNewValue) { Put(kFullScreen, kBoolParam, bNewValue); }
long CWebBrowser2::GetReadyState() { return Get<long>(kReadyState, VT_I4); }
BOOL CWebBrowser2::GetOffline() { return Get<BOOL>(kOffline, VT_BOOL); }
void CWebBrowser2::SetOffline(BOOL bNewValue) { Put(kOffline, kBoolParam, bNewValue); }
BOOL CWebBrowser2::GetSilent() { return Get<BOOL>(kSilent, VT_BOOL); }
void CWebBrowser2::SetSilent(BOOL bNewValue) { Put(kSilent, kBoolParam, bNewValue); }
BOOL CWebBrowser2::GetRegisterAsBrowser() { return Get<BOOL>(kRegisterAsBrowser, VT_BOOL); }
void CWebBrowser2::SetRegisterAsBrowser(BOOL bNewValue) { Put(kRegisterAsBrowser, kBoolParam, bNewValue); }
BOOL CWebBrowser2::GetRegisterAsDropTarget() { return Get<BOOL>(kRegisterAsDropTarget, VT_BOOL); }
void CWebBrowser2::SetRegisterAsDropTarget(BOOL bNewValue) { Put(kRegisterAsDropTarget, kBoolParam, bNewValue); }
BOOL CWebBrowser2::GetTheaterMode() { return Get<BOOL>(kTheaterMode, VT_BOOL); }
void CWebBrowser2::SetTheaterMode(BOOL bNewValue) { Put(kTheaterMode, kBoolParam, bNewValue); }
BOOL CWebBrowser2::GetAddressBar() { return Get<BOOL>(kAddressBar, VT_BOOL); }
void CWebBrowser2::SetAddressBar(BOOL bNewValue) { Put(kAddressBar, kBoolParam, bNewValue); }
BOOL CWebBrowser2::GetResizable() { return Get<BOOL>(kResizable, VT_BOOL); }
void CWebBrowser2::SetResizable(BOOL bNewValue) { Put(kResizable, kBoolParam, bNewValue); }
// clang-format on
