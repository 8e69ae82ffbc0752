/*
 * Format measures the output once and then writes it into a buffer of exactly that size.
 * LoadString converts the resource's UTF-16 text to the ANSI code page. Left and Mid clamp their
 * arguments instead of failing.
 */
#include "framework/Strings.h"

#include "framework/App.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The first vsnprintf consumes args, so the second one needs its own copy.
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) {
        m_text.clear();
    } else {
        // The extra byte holds the terminator that vsnprintf writes. For a length of 5 the buffer
        // is 6, and the string is trimmed back to 5 afterwards.
        m_text.assign(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(m_text.data(), m_text.size(), format, again);
        m_text.resize(static_cast<size_t>(length));
    }
    va_end(again);
}

BOOL CString::LoadString(UINT id) {
    m_text.clear();
    // With a zero buffer size LoadStringW hands out the resource text itself.
    const wchar_t* text = nullptr;
    // The text this hands out is not null-terminated, which is why units is passed on to
    // WideCharToMultiByte as the length.
    int units = ::LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (units <= 0 || text == nullptr)
        return FALSE;
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return FALSE;
    m_text.assign(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, units, m_text.data(), bytes, nullptr, nullptr);
    return TRUE;
}

int CString::ReverseFind(char ch) const {
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
    // Left(-2) gives "" and Left(10) on "abc" gives "abc". In the same way, Mid(10) on "abc" gives
    // "".
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.c_str(), count);
}

CString CString::Mid(int first) const {
    first = std::clamp(first, 0, GetLength());
    return CString(m_text.c_str() + first, GetLength() - first);
}
