// The kit's process-wide client object: here its start-up option calls.
#pragma once

#include "Upgrader/kit/platform/Platform.h"

class CKSClientState {
public:
    // The process-wide instance, created on first use (without a lock) and
    // never destroyed. Null when it cannot be had; a later call tries again.
    static CKSClientState* GetInstance();

    CKSClientState() = default;
    CKSClientState(const CKSClientState&) = delete;
    CKSClientState& operator=(const CKSClientState&) = delete;

    // The library options through the bridge; 0 when there is no bridge.
    int SetPatchOption(int value);
    int SetUseFriendModuleOption(int value);
    // The library option, then, only when it succeeded, the locale request
    // with the same two values; the request's result.
    int SetLocaleAndRegion(int locale, int region);

    ksplat::Lock m_cs;
};
