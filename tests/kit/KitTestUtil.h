// Helpers of the kit tests: hex views of streams and hand-made frames.
#pragma once

#include "Upgrader/kit/core/KSDecoder.h"
#include "Upgrader/kit/core/KSEncoder.h"
#include "tests/support/DoubleByte.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace kittest {

using Bytes = std::vector<uint8_t>;

inline std::string Hex(const uint8_t* p, size_t n) {
    std::string out;
    char cell[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(cell, sizeof cell, i == 0 ? "%02x" : " %02x", p[i]);
        out += cell;
    }
    return out;
}

inline std::string Hex(const Bytes& b) {
    return Hex(b.data(), b.size());
}

// Parses "34 ca 1f 00" (blanks and '|' ignored).
inline Bytes FromHex(const char* text) {
    Bytes out;
    unsigned value = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        int d = *p >= '0' && *p <= '9' ? *p - '0' : *p >= 'a' && *p <= 'f' ? *p - 'a' + 10 : -1;
        if (d < 0)
            continue;
        value = value * 16 + static_cast<unsigned>(d);
        if (++digits == 2) {
            out.push_back(static_cast<uint8_t>(value));
            value = 0;
            digits = 0;
        }
    }
    return out;
}

// The payload written into a stream, in hex.
inline std::string PayloadHex(const CKSSimpleStream& s) {
    if (s.m_pBuffer == nullptr)
        return "<no buffer>";
    return Hex(s.m_pBuffer + KS_FRAME_HEAD_SIZE, s.m_nLength);
}

// The whole finished frame, in hex.
inline std::string FrameHex(CKSSimpleStream& s) {
    const uint8_t* frame = s.FinishFrame();
    return frame != nullptr ? Hex(frame, s.GetFrameSize()) : "<no frame>";
}

// A frame around the given payload bytes.
inline Bytes MakeFrame(const Bytes& payload) {
    Bytes out(payload.size() + 12);
    uint32_t magic = KS_FRAME_MAGIC, length = static_cast<uint32_t>(payload.size()),
             trailer = KS_FRAME_TRAILER;
    std::memcpy(out.data(), &magic, 4);
    std::memcpy(out.data() + 4, &length, 4);
    if (!payload.empty())
        std::memcpy(out.data() + 8, payload.data(), payload.size());
    std::memcpy(out.data() + 8 + payload.size(), &trailer, 4);
    return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Dword(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The compact count of n, as the encoder writes it.
inline Bytes Count(uint32_t n) {
    Bytes out(KSCountSize(n));
    uint8_t* at = out.data();
    KSStoreCount(at, n);
    return out;
}

// Text lengths for the block-wise conversions (blocks of 4 and 8 whose last
// one overlaps): every length to 40, then lengths around the one-byte count,
// the stack buffers of 64 and 256 units and the first stream block.
inline std::vector<uint32_t> TextLengthsAroundTheBlocks() {
    std::vector<uint32_t> lengths;
    for (uint32_t n = 0; n <= 40; ++n)
        lengths.push_back(n);
    lengths.insert(lengths.end(), {63, 64, 65, 255, 256, 257, 400, 1000});
    return lengths;
}

// Where a text of length n gets one other byte or unit: every place of a
// short text; the first and last 16 places and the middle of a long one; n
// for none.
inline std::vector<uint32_t> TextPlaces(uint32_t n) {
    std::vector<uint32_t> places;
    for (uint32_t i = 0; i <= n; ++i)
        if (n <= 40 || i < 16 || i + 16 >= n || i == n / 2)
            places.push_back(i);
    return places;
}

// A record: header word of `tag` (version 1, format 1), length, body.
inline Bytes Record(uint16_t tag, const Bytes& body, uint32_t length = UINT32_MAX) {
    return Concat(
        {Dword(KSHeaderWord(tag, 1, 1)), Dword(length == UINT32_MAX ? uint32_t(body.size()) : length), body});
}

// `n` empty records of `tag`: just their headers.
inline Bytes EmptyRecords(uint16_t tag, uint32_t n) {
    Bytes out;
    out.reserve(8 * static_cast<size_t>(n));
    const Bytes one = Record(tag, {});
    for (uint32_t i = 0; i < n; ++i)
        out.insert(out.end(), one.begin(), one.end());
    return out;
}

// A stream that owns a copy of a frame around `payload`.
struct AttachedStream {
    explicit AttachedStream(const Bytes& payload) : frame(MakeFrame(payload)) {
        stream.Attach(frame.data(), static_cast<uint32_t>(frame.size()), 0);
    }
    Bytes frame;
    CKSSimpleStream stream;
};

} // namespace kittest
