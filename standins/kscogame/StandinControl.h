// Test-only control of the kscogame stand-in. Never included by the product.
//
// The native build links these functions from the stand-in's static library
// (CMake target iv_kscogame_control); the win32 build imports them from the
// stand-in kscogame.dll through their own import library (same target name).
//
// Every function is safe to call from any thread. The state they control is
// the stand-in's only state: it starts empty, and KSStandin_Reset brings it
// back there.
#pragma once

#include "Upgrader/kit/core/KSCOApi.h"

#ifdef __cplusplus
extern "C" {
#endif

// Where a reply goes.
enum {
    KSSTANDIN_PLACE_OFFERED = 0, // into the caller's offered buffer when it fits, else as KSSTANDIN_PLACE_OWN
    KSSTANDIN_PLACE_OWN = 1,     // into a buffer of the library's own (counted as live until freed)
    KSSTANDIN_PLACE_NULL = 2,    // *reply := null
    KSSTANDIN_PLACE_NONE = 3     // *reply and the offered buffer are left as they are
};

// Reported length: the number of reply bytes placed (0 for a null reply;
// KSSTANDIN_PLACE_NONE then leaves *replyLength as it is).
#define KSSTANDIN_LENGTH_AUTO 0xFFFFFFFFu

// The option functions, as numbered in the calls read back and in
// KSStandin_SetOptionResult.
enum {
    KSSTANDIN_OPTION_PATCH = 0,             // KSCO_SetPatchOption
    KSSTANDIN_OPTION_LOCALE_AND_REGION = 1, // KSCO_SetLocaleAndRegion
    KSSTANDIN_OPTION_LOCALE = 2,            // KSCO_SetLocale
    KSSTANDIN_OPTION_USE_HGX = 3,           // KSCO_SetUseHGXOption
    KSSTANDIN_OPTION_USE_FRIEND_MODULE = 4, // KSCO_SetUseFriendModuleOption
    KSSTANDIN_OPTION_VERSION_FILE_URL = 5,  // KSCO_SetVersionFileUrlA
    KSSTANDIN_OPTION_COUNT = 6
};

// One KSCO_CallKSFunc call as the stand-in saw it.
typedef struct KSStandinCall {
    uint32_t code;
    int frameOk;                // 1 when the request frame passed every check
    const char* check;          // "ok", or which check failed: "null", "magic", "length", "trailer",
                                // "tag", "record-length", "arguments"
    int returned;               // what KSCO_CallKSFunc returned
    const unsigned char* frame; // the whole request frame (12 + payload bytes); null when frameOk is 0
    uint32_t frameLength;
} KSStandinCall;

// One call of an option function.
typedef struct KSStandinOptionCall {
    int option;       // KSSTANDIN_OPTION_...
    int arg1;         // the first int argument (0 for KSCO_SetVersionFileUrlA)
    int arg2;         // the region of KSCO_SetLocaleAndRegion, else 0
    const char* text; // the URL of KSCO_SetVersionFileUrlA (null when it was given null), else null
    int returned;
} KSStandinOptionCall;

// Called at the start of every KSCO_CallKSFunc, before the stand-in takes
// its lock: the hook may call into the library again.
typedef void(KSCO_CALL* KSStandinCallHook)(uint32_t code, void* user);

// Back to the state of a freshly loaded library: no queued replies, option
// results 1, no recorded calls, counters 0, no hook. Buffers of the library's
// own that are still live are freed (a later KSCO_MemoryFree of one counts as
// a bad free). KSCO_STANDIN_LOG and KSCO_STANDIN_SCRIPT are read again at the
// next library call. Pointers handed out by KSStandin_GetCall and
// KSStandin_GetOptionCall become invalid.
void KSCO_CALL KSStandin_Reset(void);

// Queues a reply for the next call with `code` (first in, first out for each
// code; once a code's queue is empty its default reply returns). The call
// returns `returnValue`, places the `length` bytes at `bytes` (copied now; any
// bytes, well-formed or not) as `placement` says and stores `reportedLength`
// (or KSSTANDIN_LENGTH_AUTO) in *replyLength. A call whose request frame is
// bad consumes nothing. Returns 1, or 0 on a bad placement or no memory.
int KSCO_CALL KSStandin_QueueReply(uint32_t code, int returnValue, int placement, const unsigned char* bytes,
                                   uint32_t length, uint32_t reportedLength);

// As KSStandin_QueueReply, with a well-formed reply frame: magic, payload
// length, record header 01 01 6f 66, body length, `result`, then the
// `blockLength` bytes of the reply block, trailer.
int KSCO_CALL KSStandin_QueueResult(uint32_t code, int returnValue, int placement, uint32_t result,
                                    const unsigned char* block, uint32_t blockLength,
                                    uint32_t reportedLength);

// Sets what an option function returns from now on (default 1). Returns 0
// for an unknown option.
int KSCO_CALL KSStandin_SetOptionResult(int option, int result);

// The recorded KSCO_CallKSFunc calls, in order. Every call is kept until the
// next reset (a long run, such as a benchmark, resets now and then). GetCall
// returns 0 when `index` is out of range.
uint32_t KSCO_CALL KSStandin_CallCount(void);
int KSCO_CALL KSStandin_GetCall(uint32_t index, KSStandinCall* out);

// The recorded option calls, in order.
uint32_t KSCO_CALL KSStandin_OptionCallCount(void);
int KSCO_CALL KSStandin_GetOptionCall(uint32_t index, KSStandinOptionCall* out);

// A buffer of the library's own holding a frame around the `length` bytes
// of `record` (an event frame, say), or holding exactly the `length` raw
// bytes. Give it back with KSCO_MemoryFree. Null when out of memory.
unsigned char* KSCO_CALL KSStandin_AllocateFrame(const unsigned char* record, uint32_t length);
unsigned char* KSCO_CALL KSStandin_AllocateBytes(const unsigned char* bytes, uint32_t length);

// Buffers of the library's own not yet freed, and KSCO_MemoryFree calls with
// a pointer the library did not hand out, already freed, or null.
uint32_t KSCO_CALL KSStandin_LiveBuffers(void);
uint32_t KSCO_CALL KSStandin_BadFrees(void);

// Applies a reply script (the format is described in the stand-in's source).
// Returns the number of lines ignored as malformed, or -1 when the file
// cannot be read.
int KSCO_CALL KSStandin_LoadScript(const char* path);

// Sets (or with null clears) the hook run at the start of every call.
void KSCO_CALL KSStandin_SetCallHook(KSStandinCallHook hook, void* user);

#ifdef __cplusplus
}
#endif
