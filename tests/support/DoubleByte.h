// Finds a double-byte character of the current ANSI code page, for tests of
// cuts that must not split one.
#pragma once

#include "Upgrader/kit/platform/Platform.h"

#include <cstring>

namespace testsupport {

// True, with the two bytes and their UTF-16 unit, when the code page has a
// double-byte character that converts both ways.
inline bool FindDoubleByte(char out[2], char16_t* unit) {
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        if (!ksplat::IsLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
            char text[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char16_t u[2] = {};
            if (ksplat::AnsiToUtf16(text, 2, u) != 1 || u[0] == u'?')
                continue;
            char back[4] = {};
            if (ksplat::Utf16ToAnsi(u, 1, back) == 2 && std::memcmp(back, text, 2) == 0) {
                std::memcpy(out, text, 2);
                *unit = u[0];
                return true;
            }
        }
    }
    return false;
}

} // namespace testsupport
