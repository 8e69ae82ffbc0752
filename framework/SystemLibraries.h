// The functions of the system libraries that a program's start-up does not
// need: common controls, OLE, OLE automation, the shell and WinINet. They are
// not imported when the program loads: each is looked up in its library on
// its first call, so the library loads (and initialises) only when something
// uses it. A library or function that cannot be found shows a message box
// that names it and ends the program.
//
// Call them as sys::Name with the Windows function's parameters.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <oleauto.h>
#include <shellapi.h>
#include <wininet.h>

// The address of `function` in the system library `library`, loading the
// library when needed. Never null: when either cannot be found, a task-modal
// message box names them and the process ends (exit code 1).
FARPROC AfxGetSystemFunction(const char* library, const char* function);

namespace sys {

// COMCTL32
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* classes);
// COMCTL32's _TrackMouseEvent.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

// OLE32
HRESULT OleInitialize(LPVOID reserved);
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity);

// OLEAUT32
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
UINT SysStringLen(BSTR text);
void VariantInit(VARIANTARG* variant);
HRESULT VariantClear(VARIANTARG* variant);
HRESULT VariantChangeType(VARIANTARG* destination, VARIANTARG* source, USHORT flags, VARTYPE type);

// SHELL32
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* execute);

// WININET
HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass, DWORD flags);
BOOL InternetCloseHandle(HINTERNET handle);

} // namespace sys
