// Text conversions between UTF-16 and a code page (0: the ANSI code page),
// and the trace printer.
#pragma once

#include <string>

// The terminated UTF-16 `text` in `codePage`; empty for a null text or a
// failed conversion.
std::string ToAnsiString(const char16_t* text, unsigned codePage);
// The terminated narrow `text` of `codePage` in UTF-16; empty for a null
// text or a failed conversion.
std::u16string ToWideString(const char* text, unsigned codePage);

#if defined(__GNUC__)
#define IV_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define IV_PRINTF_FORMAT(f, a)
#endif

// Prints a formatted trace line to the standard output; the vfprintf result.
int PrintTrace(const char* format, ...) IV_PRINTF_FORMAT(1, 2);
