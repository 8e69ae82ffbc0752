// Basic types and wire constants shared by the messenger kit.
#pragma once

#include <bit>
#include <cstdint>

// The kit's 32-bit boolean: nonzero is true. The same type as the Windows
// BOOL, so the two declarations agree when both are seen.
typedef int BOOL;

static_assert(std::endian::native == std::endian::little,
              "the kit stores its little-endian wire form directly");

// Frame of the stream exchanged with the platform library.
constexpr uint32_t KS_FRAME_MAGIC = 0x001FCA34;
constexpr uint32_t KS_FRAME_TRAILER = 0x008A119E;
constexpr uint32_t KS_FRAME_HEAD_SIZE = 8;
constexpr uint32_t KS_FRAME_OVERHEAD = 12; // head and trailer
constexpr uint32_t KS_STREAM_INITIAL = 1024;
constexpr uint32_t KS_STREAM_BLOCK = 0x1000;

// What the lists of a received frame may hold in memory: a base that a few
// hundred full-sized elements fit in, and 16 bytes for each byte of
// payload. A record can be as small as its 8-byte header while the element
// it becomes takes kilobytes, so the bytes alone do not bound the memory.
constexpr uint32_t KS_READ_BUDGET_BASE = 4 << 20;
constexpr uint32_t KS_READ_BUDGET_PER_BYTE = 16;

// Two-bit tags of the compact count form.
constexpr uint8_t KS_COUNT_1BYTE = 0;
constexpr uint8_t KS_COUNT_2BYTE = 1;
constexpr uint8_t KS_COUNT_4BYTE = 2;
constexpr uint8_t KS_COUNT_5BYTE = 3;

// Object tags of the base classes and the record formats.
constexpr uint16_t KS_TAG_FUNC = 0x666F;
constexpr uint16_t KS_TAG_EVENT = 0x656F;
constexpr uint8_t KS_FORMAT_INLINE = 1;
constexpr uint8_t KS_FORMAT_NESTED = 2;

// The record header word: tag, version byte, format byte.
constexpr uint32_t KSHeaderWord(uint16_t tag, uint8_t version, uint8_t format) {
    return (static_cast<uint32_t>(tag) << 16) | (static_cast<uint32_t>(version) << 8) | format;
}

// The date-time group: eight u16 words in the order of the Windows SYSTEMTIME.
struct KSDateTime {
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

// A 64-bit key from its two halves as the platform builds it: the low half
// is sign-extended, so a low half with its top bit set turns the whole high
// half into ones. The words of a key are its plain halves.
constexpr uint64_t KSJoinKey(uint32_t high, int32_t low) {
    return (static_cast<uint64_t>(high) << 32) | static_cast<uint64_t>(static_cast<int64_t>(low));
}
constexpr uint32_t KSKeyLow(uint64_t key) {
    return static_cast<uint32_t>(key);
}
constexpr uint32_t KSKeyHigh(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}
