// ActiveX control hosting.
//
// A host window is a child window whose class name is the control's class id
// text ("{...}"). When it is created it creates the control, makes itself the
// control's client and in-place site, activates it in place over its whole
// client area and keeps it sized to that area; when it is destroyed it closes
// and releases the control. A control that cannot be created leaves an empty
// host window.
//
// A dialog template names an ActiveX control by giving its class id text as
// the control's window class. Once hosting is enabled, each such class name
// gets a host window class before the dialog is created, so the dialog
// manager creates a host window in the control's place.
#pragma once

#include <windows.h>

#include <ole2.h>

// Enables hosting; always TRUE. OLE is initialised when the first control is
// hosted, on that thread; a control is not created when it cannot be.
BOOL AfxEnableControlContainer();

// Registers the host window class for each control class id named by an
// extended dialog template of `size` bytes; does nothing before hosting is
// enabled.
void AfxPrepareControlHosts(const void* dialogTemplate, DWORD size);

// Creates a host window for a new instance of the control `clsid`; null when
// hosting is not enabled or the window or the control cannot be created.
HWND AfxCreateControlHost(REFCLSID clsid, const char* windowName, DWORD style, const RECT& rect, HWND parent,
                          UINT id);

// The control hosted by `hWnd` (no reference added), or null when `hWnd` is
// not a host window or hosts no control.
IUnknown* AfxGetControlUnknown(HWND hWnd);
