/*
 * Converts between UTF-16 and narrow code-page text, and prints trace lines to standard output.
 * Each conversion calls the platform converter twice: first with no output buffer to learn the
 * size, then to fill a string of that size.
 */
#include "Upgrader/auth/AuthText.h"

#include "Upgrader/kit/platform/Platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string ToAnsiString(const char16_t* text, unsigned codePage) {
    if (text == nullptr)
        return std::string();
    const size_t units = std::char_traits<char16_t>::length(text);
    const size_t bytes = ksplat::Utf16ToMultiByte(codePage, text, units, nullptr, 0);
    if (bytes == 0)
        return std::string();
    std::string result(bytes, '\0');
    // The string is resized to the count the second call reports, so no unused zero bytes from the
    // first measurement remain at its end.
    result.resize(ksplat::Utf16ToMultiByte(codePage, text, units, result.data(), bytes));
    return result;
}

std::u16string ToWideString(const char* text, unsigned codePage) {
    if (text == nullptr)
        return std::u16string();
    const size_t bytes = std::strlen(text);
    const size_t units = ksplat::MultiByteToUtf16(codePage, text, bytes, nullptr, 0);
    if (units == 0)
        return std::u16string();
    std::u16string result(units, u'\0');
    result.resize(ksplat::MultiByteToUtf16(codePage, text, bytes, result.data(), units));
    return result;
}

int PrintTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = std::vfprintf(stdout, format, args);
    va_end(args);
    return result;
}
