/*
 * CWnd attaches to an existing HWND by subclassing it. HandleMap maps each handle to its object,
 * and StaticWndProc replaces the window procedure. For each message, StaticWndProc finds the
 * object, lets the child that sent a notification claim it, and otherwise calls the virtual
 * WindowProc, whose default forwards to the saved previous procedure. g_current holds the message
 * being handled, for Default. WM_NCDESTROY detaches the object so the map keeps no destroyed
 * handle. AfxPreTranslateMessage offers a queued message to each mapped window from its target
 * upwards.
 */
#include "framework/Window.h"

#include "framework/App.h"

#include <unordered_map>

namespace {

// As a function-local static the map is built on first use, whenever that happens.
std::unordered_map<HWND, CWnd*>& HandleMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// The message being handled, for Default().
struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
CurrentMessage g_current;

// The result of a message whose handler threw: a window being created is
// refused, a paint is taken as done (else the system asks for it again and
// again), any other message is dropped.
LRESULT FailedMessageResult(HWND hWnd, UINT message) {
    switch (message) {
    case WM_NCCREATE:
        return FALSE;
    case WM_CREATE:
        return -1;
    case WM_PAINT:
        ::ValidateRect(hWnd, nullptr);
        return 0;
    default:
        return 0;
    }
}

} // namespace

// The application's main-window pointer is cleared, so it does not go on pointing at a destroyed
// object.
CWnd::~CWnd() {
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this)
        AfxGetApp()->m_pMainWnd = nullptr;
    if (m_hWnd != nullptr)
        DestroyWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    auto found = HandleMap().find(hWnd);
    return found == HandleMap().end() ? nullptr : found->second;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Refused when this object is already attached or when another object already owns the handle,
    // so a handle maps to at most one object.
    if (hWnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hWnd) != nullptr)
        return FALSE;
    // The map entry is made first: when it cannot be made (out of memory)
    // nothing has changed. A PreSubclassWindow that throws is undone too, so
    // the object is never left half-attached.
    HandleMap().emplace(hWnd, this);
    m_hWnd = hWnd;
    try {
        PreSubclassWindow();
    } catch (...) {
        HandleMap().erase(hWnd);
        m_hWnd = nullptr;
        throw;
    }
    // The previous procedure is kept in m_pfnSuper, and DefWindowProc forwards unhandled messages
    // to it.
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StaticWndProc)));
    return TRUE;
}

void CWnd::Detach() {
    if (m_hWnd == nullptr)
        return;
    // The old procedure is put back only while StaticWndProc is still installed, which leaves
    // alone any procedure subclassed later on top of it.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == &CWnd::StaticWndProc)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    HandleMap().erase(m_hWnd);
    m_hWnd = nullptr;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr)
        return FALSE;
    // WM_NCDESTROY detaches the object.
    BOOL destroyed = ::DestroyWindow(m_hWnd);
    // WM_NCDESTROY has normally detached the object already, and then this returns at once. It
    // still detaches when no WM_NCDESTROY reached StaticWndProc.
    Detach();
    return destroyed;
}

LRESULT CALLBACK CWnd::StaticWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = FromHandlePermanent(hWnd);
    if (wnd == nullptr)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // Saved and restored because a handler can send further messages, which re-enter here and
    // overwrite g_current.
    CurrentMessage saved = g_current;
    g_current = {message, wParam, lParam};
    LRESULT result = 0;
    // The system's code that called in cannot pass an exception through, so
    // a handler that throws (out of memory, mostly) ends here.
    try {
        if (!ReflectChildNotify(message, wParam, lParam, &result))
            result = wnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        result = FailedMessageResult(hWnd, message);
    }
    g_current = saved;
    // The detach comes after the handler, so WindowProc still has m_hWnd while it handles
    // WM_NCDESTROY.
    if (message == WM_NCDESTROY)
        wnd->Detach();
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    return DefWindowProc(g_current.message, g_current.wParam, g_current.lParam);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

// A menu's WM_COMMAND has an lParam of 0 and a menu's WM_DRAWITEM carries no control, so both stay
// with the parent. Only a child that is attached to an object and returns TRUE from OnChildNotify
// takes the message.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    HWND child = nullptr;
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        child = reinterpret_cast<HWND>(lParam);
        break;
    case WM_NOTIFY:
        child = lParam ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom : nullptr;
        break;
    case WM_DRAWITEM: {
        auto item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        child = item != nullptr && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
        break;
    }
    default:
        return FALSE;
    }
    CWnd* wnd = child ? FromHandlePermanent(child) : nullptr;
    return wnd != nullptr && wnd->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    // For a key in a dialog's edit control, the edit's PreTranslateMessage runs first, then the
    // dialog's, then that of any window above it. The first one to return TRUE stops the message
    // from being dispatched. GetParent gives a popup's owner.
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
        if (wnd != nullptr && wnd->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::SetWindowText(const char* text) {
    ::SetWindowTextA(m_hWnd, text);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

void CWnd::CenterWindow() {
    RECT area{};
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner != nullptr && ::IsWindowVisible(owner))
        ::GetWindowRect(owner, &area);
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    // For an owner rectangle from 100 to 500 and a window 200 wide, x = 100 + (400 - 200) / 2 =
    // 200. The area is the work area when there is no visible owner.
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return ::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    // A null caption is replaced by the application's name.
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}
