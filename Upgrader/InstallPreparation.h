// The installation preparation of the main window's own road: the install
// key with its root path, and the firewall entries of the launcher and the
// engine in the domain profile.
#pragma once

#include <windows.h>

#include <cstddef>

inline constexpr size_t kRootPathSize = 1024;

enum class InstallPreparation {
    Ready,
    // The install key could neither be opened nor created: nothing was done.
    RegistryMissing,
    // The root path had to be written and could not be; the module folder is
    // used, and the firewall entries were still made.
    RootPathNotWritten,
};

// `root` is HKEY_LOCAL_MACHINE for the launcher. Fills `rootPath` with the
// install key's "RootPath" (written there first, from the launcher's folder,
// when missing or empty), ending in a backslash, and adds the firewall
// entries of "Ironvale.exe" and "Engine.exe" under it where they are missing
// or empty.
InstallPreparation PrepareInstallRegistry(HKEY root, char (&rootPath)[kRootPathSize]);

// The launcher's folder: drive and directory, ending in a backslash.
void GetModuleFolder(char (&folder)[kRootPathSize]);
