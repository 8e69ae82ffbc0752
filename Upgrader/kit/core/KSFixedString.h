// The kit's fixed-capacity narrow string: no buffer until text is first
// stored, then a buffer of exactly N bytes; at most N - 1 characters, never
// half a double-byte one, always terminated. Copies never share a buffer.
#pragma once

#include "Upgrader/kit/platform/Platform.h"

#include <cstdint>
#include <string>
#include <vector>

template <uint32_t N> class CKSFixedString {
    static_assert(N >= 2, "room for a character and the terminator");

public:
    CKSFixedString() : m_psz(const_cast<char*>(s_szEmpty)) {}

    CKSFixedString(const CKSFixedString& source) : CKSFixedString() {
        if (Allocate())
            ksplat::BoundedCopy(m_psz, N, source.GetString());
    }

    // Takes the source's buffer over; the source is left without one.
    CKSFixedString(CKSFixedString&& source) noexcept : m_psz(source.m_psz) { source.m_psz = Empty(); }

    ~CKSFixedString() { Free(); }

    CKSFixedString& operator=(const CKSFixedString& source) { return *this = source.GetString(); }

    CKSFixedString& operator=(CKSFixedString&& source) noexcept {
        if (this != &source) {
            Free();
            m_psz = source.m_psz;
            source.m_psz = Empty();
        }
        return *this;
    }

    // A null text frees the buffer; any other text is copied, cut to N - 1
    // bytes of whole characters.
    CKSFixedString& operator=(const char* text) {
        if (text == nullptr)
            Free();
        else if (Allocate())
            ksplat::BoundedCopy(m_psz, N, text);
        return *this;
    }

    // Gives the string its buffer (holding the empty text) when it has none.
    // False when the buffer cannot be had: the string then stays the shared
    // empty text, which must not be written.
    bool Allocate() {
        if (HasBuffer())
            return true;
        char* buffer = static_cast<char*>(ksplat::Allocate(N));
        if (buffer == nullptr) {
            m_psz = Empty();
            return false;
        }
        buffer[0] = '\0';
        m_psz = buffer;
        return true;
    }

    const char* GetString() const { return m_psz != nullptr ? m_psz : s_szEmpty; }
    bool HasBuffer() const { return m_psz != nullptr && m_psz != s_szEmpty; }

    static constexpr uint32_t kCapacity = N;

    // A buffer of N bytes owned by the string, or s_szEmpty.
    char* m_psz;
    static constexpr char s_szEmpty[1] = {'\0'};

private:
    static char* Empty() { return const_cast<char*>(s_szEmpty); }
    void Free() {
        if (HasBuffer())
            ksplat::Release(m_psz);
        m_psz = Empty();
    }
};

// The non-empty tokens of `text` between characters of `separators`, with
// every blank, tab, line feed and carriage return removed from them.
std::vector<std::string> SplitString(const std::string& text, const std::string& separators);

// A server's address and an entry of the server lists.
struct CKSServerAddress {
    CKSFixedString<32> m_strHost;
    uint16_t m_wPort = 0;
};

struct CKSServerEntry {
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    CKSServerAddress m_address;
};
