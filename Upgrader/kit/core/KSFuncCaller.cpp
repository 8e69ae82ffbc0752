#include "Upgrader/kit/core/KSFuncCaller.h"

#include "Upgrader/kit/core/KSCOApi.h"

#include <new>

namespace {

CKSFuncCaller* g_pFuncCaller = nullptr;

// Marks the calling thread as inside Call until the scope ends.
class CallingThread {
public:
    CallingThread(std::atomic<bool>& inCall, std::atomic<uint32_t>& thread) : m_inCall(inCall) {
        thread.store(ksplat::CurrentThreadId(), std::memory_order_relaxed);
        m_inCall.store(true, std::memory_order_relaxed);
    }
    ~CallingThread() { m_inCall.store(false, std::memory_order_relaxed); }
    CallingThread(const CallingThread&) = delete;
    CallingThread& operator=(const CallingThread&) = delete;

private:
    std::atomic<bool>& m_inCall;
};

} // namespace

CKSFuncCaller* CKSFuncCaller::GetInstance() {
    if (g_pFuncCaller == nullptr) {
        void* block = ksplat::Allocate(sizeof(CKSFuncCaller));
        if (block == nullptr)
            return nullptr;
        CKSFuncCaller* caller = new (block) CKSFuncCaller;
        if (caller->m_pReplyBuffer == nullptr) {
            caller->~CKSFuncCaller();
            ksplat::Release(block);
            return nullptr;
        }
        g_pFuncCaller = caller;
    }
    return g_pFuncCaller;
}

CKSFuncCaller::CKSFuncCaller()
    : m_pReplyBuffer(static_cast<uint8_t*>(ksplat::Allocate(KS_REPLY_BUFFER_SIZE))), m_bInCall(false),
      m_nCallingThread(0) {}

CKSFuncCaller::~CKSFuncCaller() {
    ksplat::Release(m_pReplyBuffer);
}

uint32_t CKSFuncCaller::Call(CKSFunc* request) {
    if (request == nullptr || m_pReplyBuffer == nullptr)
        return 0;
    // A call from inside a call (an event delivered during the library call,
    // say) would overwrite the reply buffer in use: refused.
    if (m_bInCall.load(std::memory_order_relaxed) &&
        m_nCallingThread.load(std::memory_order_relaxed) == ksplat::CurrentThreadId())
        return 0;

    CKSAutoLock lock(&m_cs);
    CallingThread inside(m_bInCall, m_nCallingThread);
    CKSSimpleStream stream;
    uint8_t* reply = m_pReplyBuffer;
    uint32_t replyLength = KS_REPLY_BUFFER_SIZE;

    request->m_bRequest = 1;
    request->Serialize(stream);
    uint8_t* frame = stream.FinishFrame();
    if (frame == nullptr)
        return 0; // the request could not be written: nothing goes to the library
    if (KSCO_CallKSFunc(request->m_nCode, frame, &reply, &replyLength) != 1)
        return 0;

    // The reply is read in place, within the length the library reports and
    // within the offered buffer, or KS_REPLY_OWN_MAX for a buffer of its own.
    const uint32_t cap = reply == m_pReplyBuffer ? KS_REPLY_BUFFER_SIZE : KS_REPLY_OWN_MAX;
    request->m_bRequest = 0;
    const BOOL read = KSReadReceivedFrame(stream, *request, reply, replyLength < cap ? replyLength : cap);
    if (reply != nullptr && reply != m_pReplyBuffer)
        KSCO_MemoryFree(reply);
    return read ? request->m_nResult : 0;
}

int CKSFuncCaller::MemoryFree(uint8_t* buffer) {
    return KSCO_MemoryFree(buffer);
}

int CKSFuncCaller::SetPatchOption(int value) {
    return KSCO_SetPatchOption(value);
}

int CKSFuncCaller::SetLocaleAndRegion(int locale, int region) {
    return KSCO_SetLocaleAndRegion(locale, region);
}

int CKSFuncCaller::SetLocale(int locale) {
    return KSCO_SetLocale(locale);
}

int CKSFuncCaller::SetUseFriendModuleOption(int value) {
    return KSCO_SetUseFriendModuleOption(value);
}

int CKSFuncCaller::SetUseHGXOption(int value) {
    return KSCO_SetUseHGXOption(value);
}

int CKSFuncCaller::SetVersionFileUrl(const char* url) {
    return KSCO_SetVersionFileUrlA(url);
}
