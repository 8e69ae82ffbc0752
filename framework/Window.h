// CWnd: a C++ object attached to a window handle.
//
// Message routing: every window the framework owns is subclassed with one
// window procedure that finds the object in the handle map and calls its
// virtual WindowProc. A class handles a message by overriding WindowProc,
// acting on the messages it knows and passing every other one to its base
// class's WindowProc; the chain ends in DefWindowProc, the procedure the
// window had before it was subclassed.
//
// Before a message is dispatched by a modal loop of the framework, the
// objects of the target window and of each of its parents get it through
// PreTranslateMessage, innermost first; TRUE consumes it.
#pragma once

#include <windows.h>

#include "framework/Strings.h"

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys a window still attached.
    virtual ~CWnd();

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to `hWnd`, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Attaches the object to an existing window and routes its messages
    // through WindowProc. FALSE when either is already attached.
    BOOL SubclassWindow(HWND hWnd);
    BOOL DestroyWindow();

    virtual BOOL PreTranslateMessage(MSG* pMsg);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT flags);
    void SetWindowText(const char* text);
    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    // Centres the window over its owner, or over the work area without one.
    void CenterWindow();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(UINT_PTR id);
    // A message box owned by this window; a null caption gives the
    // application's title.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's procedure from before the subclassing.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc with the message being handled.
    LRESULT Default();
    // Called while attaching, before the window procedure is replaced.
    virtual void PreSubclassWindow() {}
    // A notification that a control sent its parent (WM_COMMAND, WM_NOTIFY,
    // WM_DRAWITEM, WM_CTLCOLOR...), reflected to the control's own object
    // before the parent handles it. TRUE consumes it with *pResult as the
    // parent's result; FALSE lets the parent handle it as well.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

private:
    void Detach();
    static BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    static LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC m_pfnSuper = nullptr;
};

// Offers `pMsg` to the objects of its window and of that window's parents.
BOOL AfxPreTranslateMessage(MSG* pMsg);
