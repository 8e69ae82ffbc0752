// The kit's text conversions against the platform's plain ones. Built twice:
// fuzz_kit_text on the native core, fuzz_kit_text_scalar on the core with the
// unit-by-unit blocks of the product (IV_KIT_SCALAR_TEXT).
//
//   byte 0      bit 0: wire units to narrow (else bytes to widen)
//   bytes 1, 2  a number, low byte first: when widening, how many bytes the
//               stream holds before the text (modulo 4096, so that the text
//               lands anywhere in the first blocks, with room or growing
//               them); when narrowing, the size of the buffer read into
//               (modulo the units + 17)
//   the rest    the text: bytes of the ANSI code page up to the first 0, or
//               UTF-16 units, low byte first
//
// Checked: a widened text is its count and the platform's conversion; a text
// read into a buffer leaves it as the platform's bounded conversion of the
// text before its first unit 0 leaves it (nothing written past its
// terminator, nothing at all into a buffer of size 0); a text read whole is
// the platform's conversion of that text; each consumes exactly its count and
// units.
#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

using kittest::Bytes;

constexpr uint8_t kNext = 0x5A; // the value after the text

// The build runs this target with -max_len IV_FUZZ_MAX_LEN: texts as long as
// the largest frame the kit takes in, past every form of the count.
static_assert(IV_FUZZ_MAX_LEN == 3 + KS_REPLY_BUFFER_SIZE);

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

void Widen(const std::string& text, uint32_t before) {
    std::u16string units(text.size(), u'\0');
    units.resize(ksplat::AnsiToUtf16(text.data(), text.size(), units.data()));
    Bytes expected = kittest::Count(static_cast<uint32_t>(units.size()));
    for (char16_t unit : units)
        expected.insert(expected.end(), {uint8_t(unit), uint8_t(unit >> 8)});
    expected.push_back(kNext);

    CKSSimpleStream s;
    CKSSimpleStreamEncoder enc(&s);
    for (uint32_t i = 0; i < before; ++i)
        enc.WriteByte(0);
    Require(enc.WriteString(text.c_str()) && enc.WriteByte(kNext));
    Require(s.m_nLength == before + expected.size());
    Require(std::memcmp(s.m_pBuffer + KS_FRAME_HEAD_SIZE + before, expected.data(), expected.size()) == 0);
}

void Narrow(const std::u16string& units, uint32_t size) {
    const auto count = static_cast<uint32_t>(units.size());
    Bytes payload = kittest::Count(count);
    for (char16_t unit : units)
        payload.insert(payload.end(), {uint8_t(unit), uint8_t(unit >> 8)});
    payload.push_back(kNext);
    const size_t before = std::min<size_t>(units.find(u'\0'), count);

    // Into a buffer of exactly its size, so that a write past it is caught.
    {
        std::unique_ptr<char[]> expected(new char[size]);
        std::unique_ptr<char[]> buffer(new char[size]);
        std::memset(expected.get(), '#', size);
        std::memset(buffer.get(), '#', size);
        ksplat::Utf16ToAnsiBounded(units.data(), before, expected.get(), size);
        kittest::AttachedStream a(payload);
        CKSSimpleStreamDecoder dec(&a.stream);
        Require(dec.ReadStringInto(buffer.get(), size) == buffer.get());
        Require(std::memcmp(buffer.get(), expected.get(), size) == 0);
        Require(dec.ReadByte() == kNext);
    }
    // Whole.
    {
        std::string expected(2 * before, '\0');
        expected.resize(ksplat::Utf16ToAnsi(units.data(), before, expected.data()));
        kittest::AttachedStream a(payload);
        CKSSimpleStreamDecoder dec(&a.stream);
        const char* read = dec.ReadString();
        Require(read != nullptr && read == expected);
        Require(dec.ReadByte() == kNext);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const uint32_t number = data[1] | data[2] << 8;
    const uint8_t* text = data + 3;
    const size_t length = size - 3;
    if ((data[0] & 1) == 0) {
        const auto* bytes = reinterpret_cast<const char*>(text);
        Widen(std::string(bytes, strnlen(bytes, length)), number % 4096);
    } else {
        std::u16string units(length / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(text[2 * i] | text[2 * i + 1] << 8);
        Narrow(units, number % static_cast<uint32_t>(units.size() + 17));
    }
    return 0;
}
