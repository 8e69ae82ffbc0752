/*
 * Reads the version check's server address, port and client version from the settings file, and
 * formats the text shown when connecting fails.
 */
#include "Upgrader/ConnectionSettings.h"

#include "Upgrader/UpgradeApp.h"
#include "Upgrader/WebSite.h"
#include "Upgrader/res/resource.h"

#include <cstdio>
#include <cstring>

bool ReadConnectionSettings(char (&ip)[kSettingSize], int* port, char (&version)[kSettingSize]) {
    std::strcpy(ip, kDefaultServerIP);
    *port = kDefaultServerPort;
    std::strcpy(version, kDefaultClientVersion);
    CString path = GetSettingsPath();
    ::GetPrivateProfileStringA("ConnectionSetup", "UpdateSvrIP", kDefaultServerIP, ip, sizeof(ip), path);
    *port = static_cast<int>(
        ::GetPrivateProfileIntA("ConnectionSetup", "UpdateSvrPort", kDefaultServerPort, path));
    ::GetPrivateProfileStringA("ConnectionSetup", "ClientVersion", kDefaultClientVersion, version,
                               sizeof(version), path);
    return true;
}

CString ConnectFailureText(int result, int error) {
    CString format;
    format.LoadString(IDS_CANNOT_CONNECT);
    char text[kSettingSize] = {};
    // The loaded string is the format, and its placeholders take the web site, the result and the
    // error; output stops at 259 characters.
    std::snprintf(text, sizeof(text), format, kWebSiteHome, result, error);
    return CString(text);
}
