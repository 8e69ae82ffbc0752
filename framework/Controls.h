// Common control wrappers: the push button and the tooltip control.
#pragma once

#include "framework/Window.h"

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
