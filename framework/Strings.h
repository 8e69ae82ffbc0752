// CString: the framework's narrow string, a plain value over std::string with
// the operations the launcher uses.
#pragma once

#include <windows.h>

#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(const char* text, int length) : m_text(text, static_cast<size_t>(length)) {}

    operator const char*() const { return m_text.c_str(); }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    // printf-style formatting; the result replaces the text.
    void Format(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

    // Loads a string-table entry of the resource module; FALSE (and the empty
    // string) when there is none.
    BOOL LoadString(UINT id);

    // Index of the last `ch`, or -1.
    int ReverseFind(char ch) const;
    // The first `count` characters (clamped).
    CString Left(int count) const;
    // From `first` (clamped) to the end.
    CString Mid(int first) const;

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }

private:
    std::string m_text;
};
