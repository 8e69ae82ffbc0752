// Arbitrary replies to the kit's requests through the bridge and the
// platform library's stand-in: any bytes, placed in the buffer the bridge
// offers or in one of the library's own, with any reported length, or a
// refused call. Each input starts from a clean state: the stand-in is reset
// and the offered buffer holds zeros. Replies run up to the largest one the
// bridge reads from a buffer of the library's own; one longer than the
// offered buffer goes to a buffer of the library's own, as the library
// (and its stand-in) does.
//
//   bytes 0, 1  the request, an index into the request factory's table
//               (low byte first, modulo its size)
//   byte 2      bits 0-1: the placement (offered, own, null, none)
//               bit 2: the library refuses the call
//               bit 3: the reported length is bytes 3-6 (else the bytes
//                      placed; a buffer of the library's own always holds
//                      what it reports, so there it is cut to those)
//               bit 4: the request is made again from inside the call
//   bytes 3-6   the reported length, low byte first
//   the rest    the reply bytes
//
// Checked: the request goes out as a well-formed frame, once; a call made
// from inside it is refused without reaching the library; every buffer of
// the library's own that a successful call hands out goes back exactly once
// (a refused call hands nothing out); the result and the request's
// reply block are what reading the reply bytes the bridge was given (as far
// as the reported length, and no further than the offered buffer or the
// largest reply of the library's own; a read over its budget gives 0) makes
// of them, and writing that block, reading it back and writing again gives
// the same bytes; and the memory the call takes at its peak stays within the
// reply's read budget and a few times the reply's bytes.
#include "tests/fuzz/KitClassTable.h"

#include "Upgrader/kit/client/KSFactory.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "standins/kscogame/StandinControl.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace {

// The build runs this target with -max_len IV_FUZZ_MAX_LEN: replies up to
// the largest the bridge reads.
constexpr size_t kHead = 7;
static_assert(IV_FUZZ_MAX_LEN == kHead + KS_REPLY_OWN_MAX);

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The bytes the process holds through the sanitizer's allocator, counted
// from the hooks' installation (so it may go below 0 as blocks taken before
// are freed), and their peak since the last Mark.
class HeldMemory {
public:
    static void Install() {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        Require(installed);
    }
    // Starts a measure: returns what is held now, the peak from here on.
    static int64_t Mark() {
        const int64_t held = s_held.load();
        s_peak.store(held);
        return held;
    }
    static int64_t Peak() { return s_peak.load(); }

private:
    static void OnMalloc(const volatile void*, size_t bytes) {
        const int64_t held = s_held.fetch_add(static_cast<int64_t>(bytes)) + static_cast<int64_t>(bytes);
        int64_t peak = s_peak.load();
        while (held > peak && !s_peak.compare_exchange_weak(peak, held))
            ;
    }
    static void OnFree(const volatile void* p) {
        const void* block = const_cast<const void*>(p);
        if (__sanitizer_get_ownership(block))
            s_held.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(block)));
    }
    static inline std::atomic<int64_t> s_held{0};
    static inline std::atomic<int64_t> s_peak{0};
};

struct Nested {
    CKSFuncCaller* caller;
    CKSFunc* request;
    uint32_t result = 1;
};

void KSCO_CALL CallAgain(uint32_t, void* user) {
    auto* nested = static_cast<Nested*>(user);
    nested->result = nested->caller->Call(nested->request);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHead || size - kHead > KS_REPLY_OWN_MAX)
        return 0;
    HeldMemory::Install();
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    Require(caller != nullptr);
    static const bool cleared = [&] {
        std::memset(caller->m_pReplyBuffer, 0, KS_REPLY_BUFFER_SIZE);
        return true;
    }();
    (void)cleared;
    KSStandin_Reset();

    const auto table = kit::FuncFactoryTable();
    const auto& line = table[(data[0] | data[1] << 8) % table.size()];
    const bool refused = (data[2] & 4) != 0;
    const bool nestedCall = (data[2] & 16) != 0;
    const uint8_t* reply = data + kHead;
    const auto placed = static_cast<uint32_t>(size - kHead);
    // A reply longer than the offered buffer goes to one of the library's own.
    int placement = data[2] & 3;
    if (placement == KSSTANDIN_PLACE_OFFERED && placed > KS_REPLY_BUFFER_SIZE)
        placement = KSSTANDIN_PLACE_OWN;
    uint32_t reported = KSSTANDIN_LENGTH_AUTO;
    if ((data[2] & 8) != 0) {
        std::memcpy(&reported, data + 3, 4);
        if (placement == KSSTANDIN_PLACE_OWN)
            reported = std::min(reported, placed);
    }
    Require(KSStandin_QueueReply(line.code, refused ? 0 : 1, placement, reply, placed, reported) == 1);

    std::unique_ptr<CKSFunc> request{line.make()};
    Nested nested{caller, request.get()};
    if (nestedCall)
        KSStandin_SetCallHook(CallAgain, &nested);
    const int64_t mark = HeldMemory::Mark();
    const uint32_t result = caller->Call(request.get());
    const auto peak = static_cast<uint64_t>(HeldMemory::Peak() - mark);
    KSStandin_SetCallHook(nullptr, nullptr);

    Require(KSStandin_CallCount() == 1);
    KSStandinCall call{};
    Require(KSStandin_GetCall(0, &call) == 1 && call.frameOk == 1 && call.code == line.code);
    Require(!nestedCall || nested.result == 0);
    // A refused call hands nothing out, so nothing is freed then.
    const bool leftWithLibrary = refused && placement == KSSTANDIN_PLACE_OWN;
    Require(KSStandin_LiveBuffers() == (leftWithLibrary ? 1u : 0u) && KSStandin_BadFrees() == 0);

    // The bytes the bridge was given to read, and how far.
    uint32_t bound = 0;
    bool inOffered = false;
    switch (placement) {
    case KSSTANDIN_PLACE_OFFERED:
        inOffered = true;
        bound = reported == KSSTANDIN_LENGTH_AUTO ? placed : reported;
        break;
    case KSSTANDIN_PLACE_OWN:
        bound = std::min(reported == KSSTANDIN_LENGTH_AUTO ? placed : reported, KS_REPLY_OWN_MAX);
        break;
    case KSSTANDIN_PLACE_NONE:
        inOffered = true;
        bound = reported == KSSTANDIN_LENGTH_AUTO ? KS_REPLY_BUFFER_SIZE : reported;
        break;
    default:
        break;
    }
    if (inOffered)
        bound = std::min(bound, KS_REPLY_BUFFER_SIZE);
    if (refused || placement == KSSTANDIN_PLACE_NULL) {
        Require(result == 0);
    } else {
        kitfuzz::Bytes given(bound, 0);
        if (placement != KSSTANDIN_PLACE_NONE && std::min(bound, placed) > 0)
            std::memcpy(given.data(), reply, std::min(bound, placed));
        std::unique_ptr<CKSFunc> expected{line.make()};
        expected->m_bRequest = 0;
        CKSSimpleStream stream;
        const BOOL read = stream.Attach(given.data(), bound, 1)
                              ? expected->Deserialize(stream) && !stream.m_bOverBudget
                              : 0;
        Require(result == (read ? expected->m_nResult : 0));
        // The read within the budget of what it was given; the library's
        // own copy of the reply, the texts' scratch and the request frame
        // within a few times the reply's bytes.
        Require(peak <= KSReadBudget(bound) + 4 * static_cast<uint64_t>(placed) + (1 << 20));
        const kitfuzz::Bytes block = kitfuzz::WrittenRecord(*request);
        Require(request->m_bRequest == 0 && block == kitfuzz::WrittenRecord(*expected));

        std::unique_ptr<CKSFunc> again{line.make()};
        again->m_bRequest = 0;
        Require(kitfuzz::ReadOwnRecord(*again, block) && kitfuzz::WrittenRecord(*again) == block);
    }
    if (placement == KSSTANDIN_PLACE_OFFERED)
        std::memset(caller->m_pReplyBuffer, 0, placed);
    KSStandin_Reset();
    return 0;
}
