/*
 * Forwards the two launcher calls to the kit's request helpers. The install check reads one reply
 * field, and the patcher hand-off passes its nine arguments through unchanged and in order.
 */
#include "Upgrader/kit/client/KSLauncherCalls.h"

#include "Upgrader/kit/client/KSClientCall.h"
#include "Upgrader/kit/model/KSLauncherFuncs.h"

uint32_t IsHGXInstalled() {
    return kit::RunCallFor(&CKSIsHGXInstalledFunc::m_bInstalled);
}

uint32_t ExecuteHGXPatcher(uint32_t gameCode, const char* patchArg, const char* rootPath,
                           const char* commandLine, uint32_t arg5, uint32_t arg6, uint32_t arg7,
                           const char* arg8, uint32_t arg9) {
    return kit::RunCall<CKSExecuteHGXPatcherFunc>(gameCode, patchArg, rootPath, commandLine, arg5, arg6, arg7,
                                                  arg8, arg9);
}
