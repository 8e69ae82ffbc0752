// The launcher's own switches handed on to the game engine. Portable: it
// builds natively too, for the fuzz target.
#pragma once

#include <string>

// The engine switches for the launcher switches of `commandLine`, split at
// blanks: "/KestrelPP:P" becomes " -Passport P" and replaces everything
// gathered before it; "/Server:S" (also what follows a passport switch in
// the same token) adds " -ServerCode S".
std::string TranslateSwitches(const char* commandLine);
