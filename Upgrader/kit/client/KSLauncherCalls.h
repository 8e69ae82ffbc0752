// The client calls on the launcher's road. Each runs one request through
// the bridge; a refused or failed call gives 0.
#pragma once

#include <cstdint>

// Nonzero when the platform's game manager is installed; 0 when it is not
// or when the request failed.
uint32_t IsHGXInstalled();

// Hands patching to the game manager; nonzero when it took it over.
uint32_t ExecuteHGXPatcher(uint32_t gameCode, const char* patchArg, const char* rootPath,
                           const char* commandLine, uint32_t arg5, uint32_t arg6, uint32_t arg7,
                           const char* arg8, uint32_t arg9);
