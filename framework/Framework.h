// The class-library layer: application, windows, dialogs, strings, GDI.
#pragma once

#include "framework/App.h"
#include "framework/ControlHost.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/Internet.h"
#include "framework/Socket.h"
#include "framework/Strings.h"
#include "framework/SystemLibraries.h"
#include "framework/Window.h"
