// ActiveX control hosting in dialogs.
//
// A dialog template names an ActiveX control by giving its class id text
// ("{...}") as the control's window class. Once hosting is enabled, each such
// class name gets a host window class before the dialog is created, so the
// dialog manager creates a host window in the control's place.
#pragma once

#include <windows.h>

// Initialises OLE for the thread and enables hosting. FALSE when OLE cannot
// be initialised.
BOOL AfxEnableControlContainer();

// Registers the host window class for each control class id named by an
// extended dialog template of `size` bytes; does nothing before hosting is
// enabled.
void AfxPrepareControlHosts(const void* dialogTemplate, DWORD size);
