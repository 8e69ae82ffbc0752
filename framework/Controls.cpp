/*
 * Implements the common control wrappers. Buttons and list headers turn a WM_DRAWITEM passed to
 * their OnChildNotify into a DrawItem call; the tooltip is created as a popup and attached to its
 * wrapper object; the list view and header methods wrap their control messages.
 */
#include "framework/Controls.h"

#include "framework/App.h"
#include "framework/SystemLibraries.h"

namespace {

// The owner-drawn item notification of a control: DrawItem, consumed.
template <class Control>
BOOL ReflectDrawItem(Control* control, UINT message, LPARAM lParam, LRESULT* pResult) {
    // Only WM_DRAWITEM is consumed, with result TRUE, so the base OnChildNotify is skipped; any
    // other message falls through to it.
    if (message != WM_DRAWITEM)
        return FALSE;
    control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

} // namespace

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectDrawItem(this, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

void AfxInitCommonControls() {
    // The whole Win95 set is registered on the first call; the flag skips later ones.
    static bool registered = false;
    if (!registered) {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
        sys::InitCommonControlsEx(&classes);
        registered = true;
    }
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // Fails without a second window when the object already has one.
    if (m_hWnd != nullptr)
        return FALSE;
    AfxInitCommonControls();
    HWND hWnd = ::CreateWindowExA(
        0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, AfxGetResourceHandle(), nullptr);
    // Attached, so that the object lets go of the window when it is
    // destroyed with its owner.
    return hWnd != nullptr && SubclassWindow(hWnd);
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectDrawItem(this, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

int CHeaderCtrl::GetItemCount() {
    return static_cast<int>(SendMessage(HDM_GETITEMCOUNT));
}

BOOL CHeaderCtrl::GetItemRect(int nIndex, RECT* rect) {
    return static_cast<BOOL>(
        SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(rect)));
}

HWND CListCtrl::GetHeaderCtrl() {
    return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
}

BOOL CListCtrl::SetBkColor(COLORREF color) {
    return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) {
    return static_cast<UINT>(
        SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    // Only the bits in nMask change; the index travels in wParam, and an index of -1 applies the
    // state to every item.
    LVITEMA item{};
    item.stateMask = nMask;
    item.state = nState;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::GetScrollLimit(int nBar) {
    int low = 0;
    int high = 0;
    ::GetScrollRange(m_hWnd, nBar, &low, &high);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_PAGE;
    if (::GetScrollInfo(m_hWnd, nBar, &info) && info.nPage > 1)
        high -= static_cast<int>(info.nPage) - 1;
    return high;
}
