// CWnd: a C++ object attached to a window handle.
//
// Message routing: every window the framework owns is subclassed with one
// window procedure that finds the object in the handle map and calls its
// virtual WindowProc. A class handles a message by overriding WindowProc,
// acting on the messages it knows and passing every other one to its base
// class's WindowProc; the chain ends in DefWindowProc, the procedure the
// window had before it was subclassed.
//
// A handler that throws loses its message: the window procedure catches it,
// since the system's code that called in cannot pass it through (a window
// being created is refused, a paint counts as done).
//
// Before a message is dispatched by a modal loop of the framework, the
// objects of the target window and of each of its parents get it through
// PreTranslateMessage, innermost first; TRUE consumes it.
#pragma once

#include <windows.h>

#include <ole2.h>

#include "framework/Strings.h"

class CWnd;
struct CCreateContext;

// Run-time class information: the class's name and size, and for classes
// made dynamically creatable a function that allocates and constructs one.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    CWnd* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class (the caller deletes it), or null when the
    // class is not dynamically creatable.
    CWnd* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

// Parameter types of CWnd::InvokeHelper, one byte each, concatenated into a
// terminated list: `static const BYTE params[] = VTS_I4 VTS_PVARIANT;`.
// The variable arguments are, by type: VTS_I4 long, VTS_BOOL BOOL, VTS_BSTR a
// narrow text, VTS_VARIANT a const VARIANT*, VTS_PI4 a long*, VTS_PVARIANT a
// VARIANT* (null: the argument is missing).
#define VTS_NONE ""
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_PI4 "\x43"
#define VTS_PVARIANT "\x4C"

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

    static const CRuntimeClass classCWnd;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCWnd; }

    // Creates a child window of the class `lpszClassName` and attaches the
    // object to it.
    virtual BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    // Creates a child window hosting a new instance of the ActiveX control
    // `clsid` (see ControlHost.h) and attaches the object to it.
    BOOL CreateControl(REFCLSID clsid, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID);
    // The control hosted by the window (no reference added), or null.
    IUnknown* GetControlUnknown() const;
    // Calls member `dwDispID` of the hosted control's automation interface
    // with the arguments that `pbParamInfo` describes. `wFlags` is the
    // DISPATCH_ kind; a property put passes its last argument as the value.
    // The result, converted to `vtRet`, goes to `pvRet`: VT_I4 long, VT_BOOL
    // BOOL, VT_BSTR CString, VT_DISPATCH IDispatch* (the caller releases it),
    // VT_VARIANT VARIANT (the caller clears it); VT_EMPTY for none. On
    // failure `pvRet` is left as it was and the error is returned.
    HRESULT InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                         ...);

    // Attaches the object to an existing window and routes its messages
    // through WindowProc. FALSE when either is already attached. When it
    // throws (out of memory, or from PreSubclassWindow) neither is attached.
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
