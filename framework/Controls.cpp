#include "framework/Controls.h"

#include "framework/App.h"

#include <commctrl.h>

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    if (m_hWnd != nullptr)
        return FALSE;
    HWND hWnd = ::CreateWindowExA(
        0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr, AfxGetResourceHandle(), nullptr);
    // Attached, so that the object lets go of the window when it is
    // destroyed with its owner.
    return hWnd != nullptr && SubclassWindow(hWnd);
}
