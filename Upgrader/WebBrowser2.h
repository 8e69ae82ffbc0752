// CWebBrowser2: a window hosting the WebBrowser control, with one member per
// method and property of its automation interface.
//
// Texts are narrow strings; VARIANT pointers are passed through (null: none);
// a text result is a CString, a dispatch result an IDispatch pointer that the
// caller releases. A call that fails leaves 0, FALSE, an empty text or null.
#pragma once

#include "framework/Framework.h"

class CWebBrowser2 : public CWnd {
public:
    CWebBrowser2() = default;

    static const CRuntimeClass classCWebBrowser2;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCWebBrowser2; }
    static CWnd* CreateObject() { return new CWebBrowser2; }

    // Creates the control as a child window; the class name and the context
    // are ignored.
    BOOL Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

    static const CLSID& GetClsid();

    // Methods.
    void GoBack();
    void GoForward();
    void GoHome();
    void GoSearch();
    void Navigate(const char* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                  VARIANT* Headers);
    void Refresh();
    void Refresh2(VARIANT* Level);
    void Stop();
    void Quit();
    void ClientToWindow(long* pcx, long* pcy);
    void PutProperty(const char* Property, const VARIANT& vtValue);
    VARIANT GetProperty(const char* Property);
    void Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                   VARIANT* Headers);
    long QueryStatusWB(long cmdID);
    void ExecWB(long cmdID, long cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut);
    void ShowBrowserBar(VARIANT* pvaClsid, VARIANT* pvarShow, VARIANT* pvarSize);

    // Properties.
    IDispatch* GetApplication();
    IDispatch* GetParent();
    IDispatch* GetContainer();
    IDispatch* GetDocument();
    BOOL GetTopLevelContainer();
    CString GetType();
    long GetLeft();
    void SetLeft(long nNewValue);
    long GetTop();
    void SetTop(long nNewValue);
    long GetWidth();
    void SetWidth(long nNewValue);
    long GetHeight();
    void SetHeight(long nNewValue);
    CString GetLocationName();
    CString GetLocationURL();
    BOOL GetBusy();
    CString GetName();
    long GetHWND();
    CString GetFullName();
    CString GetPath();
    BOOL GetVisible();
    void SetVisible(BOOL bNewValue);
    BOOL GetStatusBar();
    void SetStatusBar(BOOL bNewValue);
    CString GetStatusText();
    void SetStatusText(const char* lpszNewValue);
    long GetToolBar();
    void SetToolBar(long nNewValue);
    BOOL GetMenuBar();
    void SetMenuBar(BOOL bNewValue);
    BOOL GetFullScreen();
    void SetFullScreen(BOOL bNewValue);
    long GetReadyState();
    BOOL GetOffline();
    void SetOffline(BOOL bNewValue);
    BOOL GetSilent();
    void SetSilent(BOOL bNewValue);
    BOOL GetRegisterAsBrowser();
    void SetRegisterAsBrowser(BOOL bNewValue);
    BOOL GetRegisterAsDropTarget();
    void SetRegisterAsDropTarget(BOOL bNewValue);
    BOOL GetTheaterMode();
    void SetTheaterMode(BOOL bNewValue);
    BOOL GetAddressBar();
    void SetAddressBar(BOOL bNewValue);
    BOOL GetResizable();
    void SetResizable(BOOL bNewValue);

private:
    template <typename T> T Get(DISPID id, VARTYPE type);
    template <typename T> void Put(DISPID id, const BYTE* params, T value);
};
