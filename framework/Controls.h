// Common control wrappers: the push button, the tooltip control, the static
// control, the progress bar, the list view and its header.
#pragma once

#include "framework/Window.h"

// Registers the common control classes, once per process. The common
// controls load then: with the first dialog that has controls, or the first
// common control created on its own.
void AfxInitCommonControls();

// A button control. An owner-drawn button's WM_DRAWITEM, which the parent
// receives, is reflected to DrawItem.
class CButton : public CWnd {
public:
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A tooltip control: a popup window owned by `pParentWnd`.
class CToolTipCtrl : public CWnd {
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
};

// A static control.
class CStatic : public CWnd {
public:
    // The bitmap set on the control (STM_GETIMAGE), or null.
    HBITMAP GetBitmap() { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    // Sets the bitmap and returns the previous one (the caller keeps owning both).
    HBITMAP SetBitmap(HBITMAP hBitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
    }
};

// A progress bar control.
class CProgressCtrl : public CWnd {};

// A list view's header control. An owner-drawn item's WM_DRAWITEM is
// reflected to DrawItem.
class CHeaderCtrl : public CWnd {
public:
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    int GetItemCount();
    BOOL GetItemRect(int nIndex, RECT* rect);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A list view control.
class CListCtrl : public CWnd {
public:
    // The list's header window, or null.
    HWND GetHeaderCtrl();
    BOOL SetBkColor(COLORREF color);
    UINT GetItemState(int nItem, UINT nMask);
    int GetScrollPos(int nBar) { return ::GetScrollPos(m_hWnd, nBar); }
    // The largest scroll position: the range's maximum less the page.
    int GetScrollLimit(int nBar);
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
};
