// The platform's client library kscogame.dll, as the kit calls it.
//
// The win32 build imports these functions at load time through an import
// library made from kscogame.def, so the program does not start without the
// library. Every function uses the C calling convention (__cdecl) and is
// exported under its plain, undecorated name; every argument and result is
// 32 bits wide. The native build links the development stand-in directly.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define KSCO_CALL __cdecl
#else
#define KSCO_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Runs one request. `frame` is a complete request frame (its payload length
// stands at offset 4). On the way in, *reply points to a buffer the caller
// offers and *replyLength holds its size. Returns 1 on success: *reply then
// points to the reply frame, either in the offered buffer or in a buffer of
// the library's own (to be given back with KSCO_MemoryFree). Any other
// result is failure.
int KSCO_CALL KSCO_CallKSFunc(uint32_t code, unsigned char* frame, unsigned char** reply,
                              uint32_t* replyLength);

// Gives back a buffer the library handed out: a reply frame of its own or a
// received event frame.
int KSCO_CALL KSCO_MemoryFree(unsigned char* buffer);

// Library options; nonzero on success.
int KSCO_CALL KSCO_SetPatchOption(int value);
int KSCO_CALL KSCO_SetLocaleAndRegion(int locale, int region);
int KSCO_CALL KSCO_SetLocale(int locale);
int KSCO_CALL KSCO_SetUseHGXOption(int value);
int KSCO_CALL KSCO_SetUseFriendModuleOption(int value);
int KSCO_CALL KSCO_SetVersionFileUrlA(const char* url);

#ifdef __cplusplus
}
#endif
