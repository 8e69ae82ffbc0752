// The bridge to the platform library: one request object in, its frame to
// KSCO_CallKSFunc, the reply frame read back into the same object; and the
// library's option functions.
#pragma once

#include "Upgrader/kit/core/KSSerializable.h"
#include "Upgrader/kit/platform/Platform.h"

#include <atomic>
#include <utility>

constexpr uint32_t KS_REPLY_BUFFER_SIZE = 0x100000;
// The largest reply read from a buffer of the library's own, which it hands
// out for a reply that outgrows the offered one: twice the offered buffer,
// so that no reply is read with a budget above 36 MiB (KSReadBudget). A
// larger one is refused, and still freed.
constexpr uint32_t KS_REPLY_OWN_MAX = 2 * KS_REPLY_BUFFER_SIZE;

// Holds a lock for its lifetime.
class CKSAutoLock {
public:
    explicit CKSAutoLock(ksplat::Lock* lock) : m_pcs(lock) { m_pcs->Enter(); }
    ~CKSAutoLock() { m_pcs->Leave(); }
    CKSAutoLock(const CKSAutoLock&) = delete;
    CKSAutoLock& operator=(const CKSAutoLock&) = delete;

    ksplat::Lock* m_pcs;
};

class CKSFuncCaller {
public:
    // The process-wide instance, created on first use (without a lock) and
    // never destroyed. Null when it or its reply buffer cannot be had; a
    // later call tries again.
    static CKSFuncCaller* GetInstance();

    CKSFuncCaller();
    ~CKSFuncCaller();
    CKSFuncCaller(const CKSFuncCaller&) = delete;
    CKSFuncCaller& operator=(const CKSFuncCaller&) = delete;

    // Runs one request under the lock and returns the reply's result: 0 when
    // the library refused the call, when the reply is not a frame of the
    // request's record or could not be read within its read budget or the
    // memory there is, when the request could not be written, and for a call
    // made from inside another call on the same thread.
    uint32_t Call(CKSFunc* request);

    int MemoryFree(uint8_t* buffer);
    int SetPatchOption(int value);
    int SetLocaleAndRegion(int locale, int region);
    int SetLocale(int locale);
    int SetUseFriendModuleOption(int value);
    int SetUseHGXOption(int value);
    int SetVersionFileUrl(const char* url);

    uint8_t* m_pReplyBuffer; // offered to the library for every reply
    ksplat::Lock m_cs;       // held for the whole of each call

private:
    // The thread inside Call, if any.
    std::atomic<bool> m_bInCall;
    std::atomic<uint32_t> m_nCallingThread;
};

// The shape of a client call: the request through the process-wide bridge;
// 0 when there is no bridge.
inline uint32_t KSCallRequest(CKSFunc& request) {
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    return caller != nullptr ? caller->Call(&request) : 0;
}
