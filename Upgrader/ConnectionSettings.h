// The version check's connection settings (Connect.cfg, section
// ConnectionSetup) and the text of a failed connect, shared by the splash and
// the main window.
#pragma once

#include "framework/Framework.h"

#include <cstddef>

// Settings buffers hold this many bytes.
inline constexpr size_t kSettingSize = 260;
inline constexpr char kDefaultServerIP[] = "127.0.0.1";
inline constexpr int kDefaultServerPort = 10001;
inline constexpr char kDefaultClientVersion[] = "VER_BR_1001.99";

// The server's address and port and the client version from Connect.cfg,
// each with its built-in default. Always true.
bool ReadConnectionSettings(char (&ip)[kSettingSize], int* port, char (&version)[kSettingSize]);

// String 130 formatted with the web site, the connect result and the socket
// error, at most 259 characters.
CString ConnectFailureText(int result, int error);
