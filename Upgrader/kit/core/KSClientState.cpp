/*
 * Keeps one process-wide client state and forwards start-up options to the CKSFuncCaller
 * singleton, which is looked up again on each call. Without a caller, every option returns 0.
 * SetLocaleAndRegion also sends a CKSSetLocaleFunc request through that same caller after the
 * option.
 */
#include "Upgrader/kit/core/KSClientState.h"

#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/model/KSLauncherFuncs.h"

#include <new>

namespace {
CKSClientState* g_pClientState = nullptr;
} // namespace

CKSClientState* CKSClientState::GetInstance() {
    if (g_pClientState == nullptr) {
        // The state is built in place in a block from ksplat::Allocate, and nothing here destroys
        // it or gives the block back.
        void* block = ksplat::Allocate(sizeof(CKSClientState));
        if (block != nullptr)
            g_pClientState = new (block) CKSClientState;
    }
    return g_pClientState;
}

int CKSClientState::SetPatchOption(int value) {
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    return caller != nullptr ? caller->SetPatchOption(value) : 0;
}

int CKSClientState::SetUseFriendModuleOption(int value) {
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    return caller != nullptr ? caller->SetUseFriendModuleOption(value) : 0;
}

int CKSClientState::SetLocaleAndRegion(int locale, int region) {
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    if (caller == nullptr || caller->SetLocaleAndRegion(locale, region) == 0)
        return 0;
    CKSSetLocaleFunc request(static_cast<uint32_t>(locale), static_cast<uint32_t>(region));
    return static_cast<int>(caller->Call(&request));
}
