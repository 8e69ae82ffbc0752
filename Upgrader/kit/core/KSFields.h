// The kit class pattern: each class declares its fields once, in wire
// order, and that one list drives both its writer and its reader.
//
// A record:
//
//     class CKSCharacter final : public kit::Record<CKSCharacter, 0x6372> {
//     public:
//         char m_szName[32] = {};
//         uint32_t m_nCode = 0;
//         static auto Fields() {
//             return kit::fields(kit::str(&CKSCharacter::m_szName), kit::u32(&CKSCharacter::m_nCode));
//         }
//     };
//
// A record derived from another one that adds fields uses
// kit::Extends<Derived, Base>: the base part goes first, the version byte is
// one more than the base's. A request uses kit::Func<Derived, Code> with
// RequestFields() and ReplyFields() and a kClassName; an event
// kit::Event<Derived, Code> with Fields() and a kClassName, and optionally
// kSessionKey and kEventParam (pointers to the member behind them).
//
// Field kinds, each with its write and its read side by side below:
//   u8, u16, u16as32, u32, u64         integers (u8 may be kept in a wider member)
//   u64words, u64highFirst             a 64-bit member as two u32
//   str                                text in a char array, read bounded by its size
//   strArray                           texts in the rows of a two-dimensional char array
//   fixed                              text in a CKSFixedString
//   bytes                              counted bytes with their length member
//   record                             a nested record
//   list, listFresh                    a vector of records (one temporary, or a fresh one each)
//   entries, plainList                 a vector of plain structures, each inline by its field list (appended, or after emptying)
//   array                              a fixed array of integers
//   date, noteDate                     the date-time group in its two wire forms
//   constant, droppedString            written as a constant, read and dropped
//   when, ifBits, ifEquals             fields gated by an earlier member, as written or just read
//   presenceByte                       a flag sent as one byte, and fields sent when it is nonzero
//   trailing<C>                        C's last block, only while the object is a C itself
//   custom                             a hand-written write and read
//   embedded                           a plain structure by its own field list (or a form's), inline
//   countedArray                       a count member and the first count entries of an array
//   sizedBytes                         a u32 length, then counted bytes: the length sent twice
//
// A record's version byte is always its class's depth: a copy made from an
// object of a deeper class (a sliced copy) takes the depth of its own class.
#pragma once

#include "Upgrader/kit/core/KSFixedString.h"
#include "Upgrader/kit/core/KSSerializable.h"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kit {

// ---------------------------------------------------------------- field lists

namespace detail {

// A kind of fixed wire size (kFixedSize): besides Write and Read it has
// Size(), the bytes it takes, and Store and Load, which move a cursor over
// bytes already reserved or bounds-checked.
template <class K> constexpr bool kFixedSize = requires {
    K::kFixedSize;
};

// The most bytes a kind or a field list can write, to reserve room for a list
// before writing it: kUnbounded for kinds without a bound (MaxSize()).
constexpr uint64_t kUnbounded = UINT64_MAX;
constexpr uint64_t AddBounds(uint64_t a, uint64_t b) {
    return a > kUnbounded - b ? kUnbounded : a + b;
}
constexpr uint64_t TimesBound(uint64_t n, uint64_t bound) {
    return bound != 0 && n > kUnbounded / bound ? kUnbounded : n * bound;
}
template <class K> uint64_t MaxSize(const K& kind) {
    if constexpr (kFixedSize<K>)
        return kind.Size();
    else if constexpr (requires { kind.MaxSize(); })
        return kind.MaxSize();
    else
        return kUnbounded;
}
// A text of at most `bytes` bytes: its count and at most as many units.
constexpr uint64_t TextBound(uint32_t bytes) {
    return KSCountSize(bytes) + 2 * static_cast<uint64_t>(bytes);
}
// The most bytes of the general allocator that a kind's members take beside
// the object: the buffers of its fixed strings (HeapSize()). The elements of
// a list are counted as they are read.
template <class K> uint64_t HeapSize(const K& kind) {
    if constexpr (requires { kind.HeapSize(); })
        return kind.HeapSize();
    else
        return 0;
}
// The memory that the lists among a kind's members hold in the object `o`
// (Held()): their elements, which a copy of the object takes beside its
// footprint (KSHeldBytes).
template <class K, class O> uint64_t Held(const K& kind, const O& o) {
    if constexpr (requires { kind.Held(o); })
        return kind.Held(o);
    else
        return 0;
}
// Runs `then` with `list` set aside: the vector is empty while `then` runs
// and gets its elements back afterwards, also when `then` throws.
template <class E, class Then> void WithoutList(std::vector<E>& list, Then& then) {
    std::vector<E> aside;
    aside.swap(list);
    struct PutBack {
        std::vector<E>& list;
        std::vector<E>& aside;
        ~PutBack() { list.swap(aside); }
    } putBack{list, aside};
    then();
}
// Runs `then` with the lists among a kind's members in `o` that every read
// of them replaces set aside (WithoutReplaced()); with none for other kinds.
template <class K, class O, class Then> void WithoutReplaced(const K& kind, O& o, Then& then) {
    if constexpr (requires { kind.WithoutReplaced(o, then); })
        kind.WithoutReplaced(o, then);
    else
        then();
}
// What the elements of a list take: `each` bytes apiece and what each one's
// own lists hold (`heldBy`).
template <class E, class HeldBy>
uint64_t ElementsHeld(const std::vector<E>& list, uint64_t each, HeldBy&& heldBy) {
    uint64_t total = list.size() * each;
    for (const E& element : list)
        total += heldBy(element);
    return total;
}
// A whole record of class R: header, length and body.
template <class R> uint64_t RecordBound() {
    if constexpr (requires { R::MaxBodySize(); })
        return AddBounds(8, R::MaxBodySize());
    else
        return kUnbounded;
}

// The largest room reserved for a list up front.
constexpr uint64_t kListReserveLimit = 1 << 20;

// Room for `count` elements of at most `each` bytes, reserved at once before a
// list is written, when the bound is known and modest; the block then grows
// once instead of once for every 4 KiB.
inline void ReserveList(CKSSimpleStream& s, uint64_t count, uint64_t each) {
    const uint64_t total = TimesBound(count, each);
    if (total != 0 && total <= kListReserveLimit && !s.HasRoom(static_cast<uint32_t>(total)))
        s.EnsureCapacity(static_cast<uint32_t>(total));
}

} // namespace detail

// A list of fields, written and read in order. Lists nest. Each run of
// fixed-size fields is written through one reservation, and read after one
// bounds check; a run that does not fit whole is read field by field, each
// field as far as it fits.
template <class... K> struct Group {
    std::tuple<K...> kinds;
    template <class O> void Write(const O& o, CKSSerializableEncoder& e, CKSSimpleStream& s) const {
        WriteFrom<0>(o, e, s);
    }
    template <class O> void Read(O& o, CKSSerializableDecoder& d, CKSSimpleStream& s) const {
        ReadFrom<0>(o, d, s);
    }
    uint64_t MaxSize() const {
        return std::apply(
            [](const K&... kind) {
                uint64_t total = 0;
                ((total = detail::AddBounds(total, detail::MaxSize(kind))), ...);
                return total;
            },
            kinds);
    }
    uint64_t HeapSize() const {
        return std::apply([](const K&... kind) { return (uint64_t{0} + ... + detail::HeapSize(kind)); },
                          kinds);
    }
    template <class O> uint64_t Held(const O& o) const {
        return std::apply([&o](const K&... kind) { return (uint64_t{0} + ... + detail::Held(kind, o)); },
                          kinds);
    }
    // Runs `then` with the lists that every read of the fields replaces set
    // aside: those the fields read unconditionally, also inside embedded
    // structures. A list behind a gate or inside a nested record, which a
    // read may leave as it was, stays.
    template <class O, class Then> void WithoutReplaced(O& o, Then& then) const {
        WithoutReplacedFrom<0>(o, then);
    }
    template <size_t I, class O, class Then> void WithoutReplacedFrom(O& o, Then& then) const {
        if constexpr (I == sizeof...(K)) {
            then();
        } else {
            auto rest = [&] { WithoutReplacedFrom<I + 1>(o, then); };
            detail::WithoutReplaced(std::get<I>(kinds), o, rest);
        }
    }

    // The end of the run of fixed-size kinds that starts at index i.
    static constexpr size_t RunEnd(size_t i) {
        constexpr bool fixed[] = {detail::kFixedSize<K>..., false};
        while (fixed[i])
            ++i;
        return i;
    }

    template <size_t I, class O>
    void WriteFrom(const O& o, CKSSerializableEncoder& e, CKSSimpleStream& s) const {
        if constexpr (I < sizeof...(K)) {
            constexpr size_t end = RunEnd(I);
            if constexpr (end == I) {
                std::get<I>(kinds).Write(o, e, s);
                WriteFrom<I + 1>(o, e, s);
            } else {
                WriteRun<I>(o, e, std::make_index_sequence<end - I>());
                WriteFrom<end>(o, e, s);
            }
        }
    }
    template <size_t I, class O> void ReadFrom(O& o, CKSSerializableDecoder& d, CKSSimpleStream& s) const {
        if constexpr (I < sizeof...(K)) {
            constexpr size_t end = RunEnd(I);
            if constexpr (end == I) {
                std::get<I>(kinds).Read(o, d, s);
                ReadFrom<I + 1>(o, d, s);
            } else {
                ReadRun<I>(o, d, s, std::make_index_sequence<end - I>());
                ReadFrom<end>(o, d, s);
            }
        }
    }
    template <size_t I, class O, size_t... R>
    void WriteRun(const O& o, CKSSerializableEncoder& e, std::index_sequence<R...>) const {
        const uint32_t size = (std::get<I + R>(kinds).Size() + ...);
        if (size == 0)
            return; // constants sent no times
        if (uint8_t* at = e.Reserve(size))
            (std::get<I + R>(kinds).Store(o, at), ...);
    }
    template <size_t I, class O, size_t... R>
    void ReadRun(O& o, CKSSerializableDecoder& d, CKSSimpleStream& s, std::index_sequence<R...>) const {
        const uint32_t size = (std::get<I + R>(kinds).Size() + ...);
        if (const uint8_t* at = d.Take(size))
            (std::get<I + R>(kinds).Load(o, at), ...);
        else
            (std::get<I + R>(kinds).Read(o, d, s), ...);
    }
};

template <class... K> constexpr Group<K...> fields(K... kinds) {
    return {std::tuple<K...>(kinds...)};
}

namespace detail {

template <class Wire> void Put(CKSSimpleStreamEncoder& encoder, Wire value) {
    if constexpr (sizeof(Wire) == 1)
        encoder.WriteByte(static_cast<uint8_t>(value));
    else if constexpr (sizeof(Wire) == 2)
        encoder.WriteWord(static_cast<uint16_t>(value));
    else if constexpr (sizeof(Wire) == 4)
        encoder.WriteDword(static_cast<uint32_t>(value));
    else
        encoder.WriteQword(static_cast<uint64_t>(value));
}

template <class Wire> Wire Get(CKSSerializableDecoder& decoder) {
    if constexpr (sizeof(Wire) == 1)
        return static_cast<Wire>(decoder.ReadByte());
    else if constexpr (sizeof(Wire) == 2)
        return static_cast<Wire>(decoder.ReadWord());
    else if constexpr (sizeof(Wire) == 4)
        return static_cast<Wire>(decoder.ReadDword());
    else
        return static_cast<Wire>(decoder.ReadQword());
}

template <class M> constexpr bool kInteger = std::is_integral_v<M> || std::is_enum_v<M>;

} // namespace detail

// ---------------------------------------------------------------- integers

// The member's value in a Wire-sized integer: the low bytes are written, the
// read value is stored zero-extended (or truncated into a narrower member).
template <class Wire, class C, class M> struct Int {
    M C::*member;
    static constexpr bool kFixedSize = true;
    static constexpr uint32_t Size() { return sizeof(Wire); }
    void Store(const C& o, uint8_t*& at) const { KSStore(at, static_cast<Wire>(o.*member)); }
    void Load(C& o, const uint8_t*& at) const { o.*member = static_cast<M>(KSLoad<Wire>(at)); }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        detail::Put<Wire>(e, static_cast<Wire>(o.*member));
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        o.*member = static_cast<M>(detail::Get<Wire>(d));
    }
};

template <class C, class M> constexpr Int<uint8_t, C, M> u8(M C::*member) {
    static_assert(detail::kInteger<M>);
    return {member};
}
template <class C, class M> constexpr Int<uint16_t, C, M> u16(M C::*member) {
    static_assert(detail::kInteger<M> && sizeof(M) >= 2);
    return {member};
}
template <class C, class M> constexpr Int<uint32_t, C, M> u16as32(M C::*member) {
    static_assert(detail::kInteger<M> && sizeof(M) == 2);
    return {member};
}
template <class C, class M> constexpr Int<uint32_t, C, M> u32(M C::*member) {
    static_assert(detail::kInteger<M> && sizeof(M) >= 4, "a narrower member sent as u32 is u16as32");
    return {member};
}
template <class C, class M> constexpr Int<uint64_t, C, M> u64(M C::*member) {
    static_assert(detail::kInteger<M> && sizeof(M) == 8);
    return {member};
}

// A 64-bit member as two u32 words, low word first or high word first.
template <bool HighFirst, class C, class M> struct Words64 {
    M C::*member;
    static constexpr bool kFixedSize = true;
    static constexpr uint32_t Size() { return 8; }
    void Store(const C& o, uint8_t*& at) const {
        uint64_t v = static_cast<uint64_t>(o.*member);
        KSStore(at, static_cast<uint32_t>(HighFirst ? v >> 32 : v));
        KSStore(at, static_cast<uint32_t>(HighFirst ? v : v >> 32));
    }
    void Load(C& o, const uint8_t*& at) const {
        uint64_t first = KSLoad<uint32_t>(at);
        uint64_t second = KSLoad<uint32_t>(at);
        o.*member = static_cast<M>(HighFirst ? first << 32 | second : second << 32 | first);
    }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        uint64_t v = static_cast<uint64_t>(o.*member);
        e.WriteDword(static_cast<uint32_t>(HighFirst ? v >> 32 : v));
        e.WriteDword(static_cast<uint32_t>(HighFirst ? v : v >> 32));
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        uint64_t first = d.ReadDword();
        uint64_t second = d.ReadDword();
        o.*member = static_cast<M>(HighFirst ? first << 32 | second : second << 32 | first);
    }
};

template <class C, class M> constexpr Words64<false, C, M> u64words(M C::*member) {
    static_assert(detail::kInteger<M> && sizeof(M) == 8);
    return {member};
}
template <class C, class M> constexpr Words64<true, C, M> u64highFirst(M C::*member) {
    static_assert(detail::kInteger<M> && sizeof(M) == 8);
    return {member};
}

// A fixed array of integers, each in its own width, in index order: the
// array's own bytes, copied whole (a bool array is read as a byte each,
// nonzero being true).
template <class C, class T, size_t N> struct Array {
    T (C::*member)[N];
    static constexpr bool kFixedSize = true;
    static constexpr uint32_t Size() { return static_cast<uint32_t>(N * sizeof(T)); }
    void Store(const C& o, uint8_t*& at) const {
        Copy(at, o.*member);
        at += Size();
    }
    void Load(C& o, const uint8_t*& at) const {
        if constexpr (std::is_same_v<T, bool>) {
            for (T& v : o.*member)
                v = *at++ != 0;
        } else {
            Copy(o.*member, at);
            at += Size();
        }
    }
    static void Copy(void* to, const void* from) {
        // Small arrays become a few moves; large ones take the library copy.
        if constexpr (Size() <= 64)
            std::memcpy(to, from, Size());
        else
            KSCopyBlock(to, from, Size());
    }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        for (T v : o.*member)
            detail::Put<T>(e, v);
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        for (T& v : o.*member)
            v = detail::Get<T>(d);
    }
};

template <class C, class T, size_t N> constexpr Array<C, T, N> array(T (C::*member)[N]) {
    static_assert(std::is_integral_v<T> && N * sizeof(T) <= UINT32_MAX);
    return {member};
}

// ---------------------------------------------------------------- texts and bytes

// Text in a char array of N bytes: read back bounded by N (N - 1 bytes of
// whole characters and the terminator).
template <class C, size_t N> struct Text {
    char (C::*member)[N];
    static constexpr uint64_t MaxSize() { return detail::TextBound(N - 1); }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const { e.WriteString(o.*member); }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        d.ReadStringInto(o.*member, static_cast<uint32_t>(N));
    }
};

template <class C, size_t N> constexpr Text<C, N> str(char (C::*member)[N]) {
    static_assert(N <= UINT32_MAX);
    return {member};
}

// Texts in the K rows of a char array of K x N bytes, in row order, each
// as str.
template <class C, size_t K, size_t N> struct TextArray {
    char (C::*member)[K][N];
    static constexpr uint64_t MaxSize() { return detail::TimesBound(K, detail::TextBound(N - 1)); }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        for (const char* row : o.*member)
            e.WriteString(row);
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        for (char* row : o.*member)
            d.ReadStringInto(row, static_cast<uint32_t>(N));
    }
};

template <class C, size_t K, size_t N> constexpr TextArray<C, K, N> strArray(char (C::*member)[K][N]) {
    static_assert(N <= UINT32_MAX);
    return {member};
}

// Text in a CKSFixedString<N>. When its buffer cannot be had the text is
// read past and the string stays empty.
template <class C, uint32_t N> struct Fixed {
    CKSFixedString<N> C::*member;
    static constexpr uint64_t MaxSize() { return detail::TextBound(N - 1); }
    static constexpr uint64_t HeapSize() { return N; }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        e.WriteString((o.*member).GetString());
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        CKSFixedString<N>& text = o.*member;
        if (text.Allocate()) {
            d.ReadStringInto(text.m_psz, N);
        } else {
            char sink[1];
            d.ReadStringInto(sink, sizeof sink);
        }
    }
};

template <class C, uint32_t N> constexpr Fixed<C, N> fixed(CKSFixedString<N> C::*member) {
    return {member};
}

// Counted bytes held in an array of N bytes with a separate length member.
// The writer never sends more than the array holds; the reader stores the
// number of bytes copied (at most N; a longer block is consumed whole).
template <class C, class B, size_t N, class L> struct Bytes {
    B (C::*data)[N];
    L C::*length;
    static constexpr uint64_t MaxSize() { return KSCountSize(N) + static_cast<uint64_t>(N); }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        uint64_t n = static_cast<uint64_t>(o.*length);
        e.WriteBytes(o.*data, static_cast<uint32_t>(std::min<uint64_t>(n, N)));
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        o.*length = static_cast<L>(d.ReadBytes(o.*data, static_cast<uint32_t>(N)));
    }
};

template <class C, class B, size_t N, class L>
constexpr Bytes<C, B, N, L> bytes(B (C::*data)[N], L C::*length) {
    static_assert(sizeof(B) == 1 && N <= UINT32_MAX && detail::kInteger<L>);
    return {data, length};
}

// The empty text on the wire; a text read there is dropped.
struct DroppedString {
    static constexpr uint64_t MaxSize() { return 1; }
    template <class O> void Write(const O&, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        e.WriteString("");
    }
    template <class O> void Read(O&, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        char sink[1];
        d.ReadStringInto(sink, sizeof sink);
    }
};

constexpr DroppedString droppedString() {
    return {};
}

// `count` times a constant value of the Wire type; the values read there are
// dropped.
template <class Wire> struct Constant {
    Wire value;
    uint32_t count;
    static constexpr bool kFixedSize = true;
    uint32_t Size() const { return count * static_cast<uint32_t>(sizeof(Wire)); }
    template <class O> void Store(const O&, uint8_t*& at) const {
        for (uint32_t i = 0; i < count; ++i)
            KSStore(at, value);
    }
    template <class O> void Load(O&, const uint8_t*& at) const { at += Size(); }
    template <class O> void Write(const O&, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        for (uint32_t i = 0; i < count; ++i)
            detail::Put<Wire>(e, value);
    }
    template <class O> void Read(O&, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        for (uint32_t i = 0; i < count; ++i)
            detail::Get<Wire>(d);
    }
};

template <class Wire> constexpr Constant<Wire> constant(Wire value, uint32_t count = 1) {
    static_assert(std::is_integral_v<Wire>);
    return {value, count};
}

// ---------------------------------------------------------------- date-time group

// Date form: the year as a u32 (truncated to 16 bits when read), the month
// and the day as one byte each.
template <class C> struct Date {
    KSDateTime C::*member;
    static constexpr bool kFixedSize = true;
    static constexpr uint32_t Size() { return 6; }
    void Store(const C& o, uint8_t*& at) const {
        const KSDateTime& t = o.*member;
        KSStore(at, static_cast<uint32_t>(t.wYear));
        KSStore(at, static_cast<uint8_t>(t.wMonth));
        KSStore(at, static_cast<uint8_t>(t.wDay));
    }
    void Load(C& o, const uint8_t*& at) const {
        KSDateTime& t = o.*member;
        t.wYear = static_cast<uint16_t>(KSLoad<uint32_t>(at));
        t.wMonth = KSLoad<uint8_t>(at);
        t.wDay = KSLoad<uint8_t>(at);
    }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        const KSDateTime& t = o.*member;
        e.WriteDword(t.wYear);
        e.WriteByte(static_cast<uint8_t>(t.wMonth));
        e.WriteByte(static_cast<uint8_t>(t.wDay));
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        KSDateTime& t = o.*member;
        t.wYear = static_cast<uint16_t>(d.ReadDword());
        t.wMonth = d.ReadByte();
        t.wDay = d.ReadByte();
    }
};

template <class C> constexpr Date<C> date(KSDateTime C::*member) {
    return {member};
}

// Note form: the year as a u16, then month, day, hour, minute and second as
// one byte each.
template <class C> struct NoteDate {
    KSDateTime C::*member;
    static constexpr bool kFixedSize = true;
    static constexpr uint32_t Size() { return 7; }
    void Store(const C& o, uint8_t*& at) const {
        const KSDateTime& t = o.*member;
        KSStore(at, t.wYear);
        for (uint16_t part : {t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond})
            KSStore(at, static_cast<uint8_t>(part));
    }
    void Load(C& o, const uint8_t*& at) const {
        KSDateTime& t = o.*member;
        t.wYear = KSLoad<uint16_t>(at);
        for (uint16_t* part : {&t.wMonth, &t.wDay, &t.wHour, &t.wMinute, &t.wSecond})
            *part = KSLoad<uint8_t>(at);
    }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        const KSDateTime& t = o.*member;
        e.WriteWord(t.wYear);
        for (uint16_t part : {t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond})
            e.WriteByte(static_cast<uint8_t>(part));
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        KSDateTime& t = o.*member;
        t.wYear = d.ReadWord();
        for (uint16_t* part : {&t.wMonth, &t.wDay, &t.wHour, &t.wMinute, &t.wSecond})
            *part = d.ReadByte();
    }
};

template <class C> constexpr NoteDate<C> noteDate(KSDateTime C::*member) {
    return {member};
}

// ---------------------------------------------------------------- nested records and lists

template <class C, class R> struct Nested {
    R C::*member;
    static uint64_t MaxSize() { return detail::RecordBound<R>(); }
    static uint64_t HeapSize() { return R::HeapBound(); }
    uint64_t Held(const C& o) const { return KSHeldBytes(o.*member); }
    void Write(const C& o, CKSSerializableEncoder&, CKSSimpleStream& s) const { (o.*member).Serialize(s); }
    void Read(C& o, CKSSerializableDecoder&, CKSSimpleStream& s) const { (o.*member).Deserialize(s); }
};

template <class C, class R> constexpr Nested<C, R> record(R C::*member) {
    static_assert(std::is_base_of_v<CKSSerializable, R>);
    return {member};
}

// A u32 element count, then one record per element. The list is emptied
// and read up to its first element that does not decode (KSReadRecordVector).
template <class C, class E, bool FreshEach> struct List {
    std::vector<E> C::*member;
    uint64_t Held(const C& o) const {
        return detail::ElementsHeld(o.*member, KSFootprint<E>(), [](const E& e) { return KSHeldBytes(e); });
    }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream& s) const {
        const std::vector<E>& list = o.*member;
        e.WriteDword(static_cast<uint32_t>(list.size()));
        detail::ReserveList(s, list.size(), detail::RecordBound<E>());
        for (const E& element : list)
            element.Serialize(s);
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream& s) const {
        KSReadRecordVector(d, s, o.*member, FreshEach);
    }
    // A read empties the list before it reads the elements.
    template <class Then> void WithoutReplaced(C& o, Then& then) const {
        detail::WithoutList(o.*member, then);
    }
};

// One temporary element, reused for every element read.
template <class C, class E> constexpr List<C, E, false> list(std::vector<E> C::*member) {
    return {member};
}
// A fresh default element for every element read.
template <class C, class E> constexpr List<C, E, true> listFresh(std::vector<E> C::*member) {
    return {member};
}

// A u32 element count, then each element of a vector of plain structures
// (not records) inline, by the field list Form::Fields() over the element
// (the element type's own by default). `entries` appends what it reads after
// the elements the vector holds; `plainList` empties the vector first. Both
// stop at the first element of which nothing could be read, so a count from
// the wire never runs past the bytes that are there.
template <class C, class E, class Form, bool Append = true> struct Entries {
    std::vector<E> C::*member;
    uint64_t Held(const C& o) const {
        return detail::ElementsHeld(o.*member, sizeof(E) + detail::HeapSize(Form::Fields()),
                                    [](const E& e) { return detail::Held(Form::Fields(), e); });
    }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream& s) const {
        const std::vector<E>& list = o.*member;
        e.WriteDword(static_cast<uint32_t>(list.size()));
        detail::ReserveList(s, list.size(), detail::MaxSize(Form::Fields()));
        for (const E& element : list)
            Form::Fields().Write(element, e, s);
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream& s) const {
        std::vector<E>& list = o.*member;
        if constexpr (!Append)
            list = std::vector<E>();
        // Each element takes a byte at least.
        const uint32_t count =
            KSListLength(d, d.ReadDword(), 1, sizeof(E) + detail::HeapSize(Form::Fields()));
        list.reserve(list.size() + count);
        KSReadRecordList(d, count, [&] {
            const uint32_t before = s.m_nPosition;
            Form::Fields().Read(list.emplace_back(), d, s);
            if (s.m_nPosition != before)
                return true;
            list.pop_back();
            return false;
        });
    }
    // plainList's read empties the vector first; entries' keeps what it holds.
    template <class Then> void WithoutReplaced(C& o, Then& then) const {
        if constexpr (Append)
            then();
        else
            detail::WithoutList(o.*member, then);
    }
};

template <class Form = void, class C, class E> constexpr auto entries(std::vector<E> C::*member) {
    static_assert(!std::is_base_of_v<CKSSerializable, E>, "a list of records is kit::list");
    return Entries<C, E, std::conditional_t<std::is_void_v<Form>, E, Form>>{member};
}

template <class C, class E> constexpr Entries<C, E, E, false> plainList(std::vector<E> C::*member) {
    static_assert(!std::is_base_of_v<CKSSerializable, E>, "a list of records is kit::list");
    return {member};
}

// ---------------------------------------------------------------- counted runs

// A count member sent as a u32, then the first `count` entries of an array
// of N plain structures, each by S::Fields(). The writer sends at most N
// entries; the reader stores a count of at most N, reads that many entries
// and reads the surplus past while it takes bytes.
template <class C, class S, size_t N, class L> struct CountedArray {
    S (C::*data)[N];
    L C::*count;
    static uint64_t MaxSize() {
        return detail::AddBounds(4, detail::TimesBound(N, detail::MaxSize(S::Fields())));
    }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream& s) const {
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(o.*count), N));
        e.WriteDword(n);
        for (uint32_t i = 0; i < n; ++i)
            S::Fields().Write((o.*data)[i], e, s);
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream& s) const {
        const uint32_t wire = d.ReadDword();
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(wire, N));
        o.*count = static_cast<L>(n);
        for (uint32_t i = 0; i < n; ++i)
            S::Fields().Read((o.*data)[i], d, s);
        S surplus;
        for (uint32_t i = n; i < wire; ++i) {
            const uint32_t before = s.m_nPosition;
            S::Fields().Read(surplus, d, s);
            if (s.m_nPosition == before)
                break;
        }
    }
};

template <class C, class S, size_t N, class L>
constexpr CountedArray<C, S, N, L> countedArray(S (C::*data)[N], L C::*count) {
    static_assert(!std::is_base_of_v<CKSSerializable, S> && N <= UINT32_MAX && detail::kInteger<L>);
    return {data, count};
}

// A length member sent as a u32, then counted bytes held in an array of N
// bytes: the length travels twice. The writer sends at most N bytes and that
// length in both places; the reader copies at most the u32 length, cut to N,
// of the counted block (none for 0), moves over the whole block and stores
// the number of bytes it copied: a block that cannot be read leaves the
// length 0, never claiming what the array held before.
template <class C, class B, size_t N, class L> struct SizedBytes {
    B (C::*data)[N];
    L C::*length;
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream&) const {
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(o.*length), N));
        e.WriteDword(n);
        e.WriteBytes(o.*data, n);
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream&) const {
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(d.ReadDword(), N));
        o.*length = static_cast<L>(d.ReadBytes(o.*data, n));
    }
};

template <class C, class B, size_t N, class L>
constexpr SizedBytes<C, B, N, L> sizedBytes(B (C::*data)[N], L C::*length) {
    static_assert(sizeof(B) == 1 && N <= UINT32_MAX && detail::kInteger<L>);
    return {data, length};
}

// ---------------------------------------------------------------- gates

// The fields are written and read only while `test(object)` holds; the
// reader tests the members as it has just read them.
template <class Test, class... K> struct When {
    Test test;
    Group<K...> list;
    uint64_t MaxSize() const { return list.MaxSize(); }
    uint64_t HeapSize() const { return list.HeapSize(); }
    // The members are there whether or not the gate lets them on the wire.
    template <class O> uint64_t Held(const O& o) const { return list.Held(o); }
    template <class O> void Write(const O& o, CKSSerializableEncoder& e, CKSSimpleStream& s) const {
        if (test(o))
            list.Write(o, e, s);
    }
    template <class O> void Read(O& o, CKSSerializableDecoder& d, CKSSimpleStream& s) const {
        if (test(std::as_const(o)))
            list.Read(o, d, s);
    }
};

template <class Test, class... K> constexpr When<Test, K...> when(Test test, K... kinds) {
    return {test, fields(kinds...)};
}

// Gated by bits of a mask member.
template <class C, class M, class... K> constexpr auto ifBits(M C::*mask, M bits, K... kinds) {
    return when([mask, bits](const C& o) { return (o.*mask & bits) != 0; }, kinds...);
}

// Gated by a kind member's value.
template <class C, class M, class... K> constexpr auto ifEquals(M C::*kind, M value, K... kinds) {
    return when([kind, value](const C& o) { return o.*kind == value; }, kinds...);
}

// A presence byte: the member's low byte, then the fields exactly when that
// byte is nonzero (the reader stores the byte zero-extended and tests it).
template <class C, class M, class... K> constexpr auto presenceByte(M C::*flag, K... kinds) {
    return fields(u8(flag),
                  when([flag](const C& o) { return static_cast<uint8_t>(o.*flag) != 0; }, kinds...));
}

// The last block of a record class C that has subclasses: written and read
// only while the object's own version is C's depth, that is while it is a C
// and not a subclass (which may send the same members itself, later).
template <class C, class... K> constexpr auto trailing(K... kinds) {
    return when([](const C& o) { return o.m_byVersion == C::kDepth; }, kinds...);
}

// A hand-written piece of the wire form: write(object, encoder, stream) and
// read(object, decoder, stream).
template <class W, class R> struct Custom {
    W write;
    R read;
    template <class O> void Write(const O& o, CKSSerializableEncoder& e, CKSSimpleStream& s) const {
        write(o, e, s);
    }
    template <class O> void Read(O& o, CKSSerializableDecoder& d, CKSSimpleStream& s) const { read(o, d, s); }
};

template <class W, class R> constexpr Custom<W, R> custom(W write, R read) {
    return {write, read};
}

// A plain structure (not a record) held in a member, written inline by the
// field list Form::Fields() over it (the structure's own S::Fields() by
// default): a group of fields that several classes share.
template <class C, class S, class Form> struct Embedded {
    S C::*member;
    static uint64_t MaxSize() { return detail::MaxSize(Form::Fields()); }
    static uint64_t HeapSize() { return detail::HeapSize(Form::Fields()); }
    uint64_t Held(const C& o) const { return detail::Held(Form::Fields(), o.*member); }
    void Write(const C& o, CKSSerializableEncoder& e, CKSSimpleStream& s) const {
        Form::Fields().Write(o.*member, e, s);
    }
    void Read(C& o, CKSSerializableDecoder& d, CKSSimpleStream& s) const {
        Form::Fields().Read(o.*member, d, s);
    }
    template <class Then> void WithoutReplaced(C& o, Then& then) const {
        Form::Fields().WithoutReplaced(o.*member, then);
    }
};

template <class Form = void, class C, class S> constexpr auto embedded(S C::*member) {
    static_assert(!std::is_base_of_v<CKSSerializable, S>, "a nested record is kit::record");
    return Embedded<C, S, std::conditional_t<std::is_void_v<Form>, S, Form>>{member};
}

// ---------------------------------------------------------------- bases

// A record class derived directly from the root: tag Tag, version 1.
template <class D, uint16_t Tag> class Record : public detail::Operations<D, CKSSerializable> {
public:
    static constexpr uint16_t kTag = Tag;
    static constexpr uint8_t kDepth = 1;
    Record() : detail::Operations<D, CKSSerializable>(Tag, 1, KS_FORMAT_INLINE) {}
    Record(const Record& source) noexcept : detail::Operations<D, CKSSerializable>(source) {
        this->m_byVersion = kDepth;
    }
    Record& operator=(const Record&) = default;

    // The most bytes the body can take (detail::kUnbounded: no bound).
    static uint64_t MaxBodySize() { return detail::MaxSize(D::Fields()); }
    // The buffers the object's fixed strings take.
    static uint64_t HeapBound() { return detail::HeapSize(D::Fields()); }
    // The memory the object's lists hold (KSHeldBytes).
    uint64_t HeldBytes() const { return detail::Held(D::Fields(), this->Self()); }
    // Runs `then` with the lists that every read of the object replaces set
    // aside (KSWithoutReplacedLists).
    template <class Then> void WithoutReplacedLists(Then& then) {
        D::Fields().WithoutReplaced(this->Self(), then);
    }

    BOOL SerializeFields(CKSSerializableEncoder& e, CKSSimpleStream& s) const override {
        D::Fields().Write(this->Self(), e, s);
        return 1;
    }
    BOOL DeserializeFields(CKSSerializableDecoder& d, CKSSimpleStream& s) override {
        D::Fields().Read(this->Self(), d, s);
        return d.m_bOk;
    }
};

// A record class that adds fields to the record class Base: Base's tag, one
// version more; the base part goes first. D must declare its own Fields().
template <class D, class Base> class Extends : public detail::Operations<D, Base> {
public:
    using BaseRecord = Base;
    static constexpr uint8_t kDepth = Base::kDepth + 1;
    Extends() { this->m_byVersion = static_cast<uint8_t>(this->m_byVersion + 1); }
    Extends(const Extends& source) : detail::Operations<D, Base>(source) { this->m_byVersion = kDepth; }
    Extends& operator=(const Extends&) = default;

    // The base part, inline or as a record of its own, then D's fields.
    static uint64_t MaxBodySize() {
        return detail::AddBounds(detail::AddBounds(Base::MaxBodySize(), 8), detail::MaxSize(D::Fields()));
    }
    static uint64_t HeapBound() { return Base::HeapBound() + detail::HeapSize(D::Fields()); }
    uint64_t HeldBytes() const { return this->Base::HeldBytes() + detail::Held(D::Fields(), this->Self()); }
    // Only D's own fields: the base part may come as a record of its own,
    // which a read leaves as it was when that record is not the base's.
    template <class Then> void WithoutReplacedLists(Then& then) {
        D::Fields().WithoutReplaced(this->Self(), then);
    }

    BOOL SerializeFields(CKSSerializableEncoder& e, CKSSimpleStream& s) const override {
        this->Base::SerializeAsBase(e, s);
        D::Fields().Write(this->Self(), e, s);
        return 1;
    }
    BOOL DeserializeFields(CKSSerializableDecoder& d, CKSSimpleStream& s) override {
        this->Base::DeserializeAsBase(d, s);
        D::Fields().Read(this->Self(), d, s);
        return d.m_bOk;
    }
};

// A request class with code Code: the request parameter (or the result)
// first, then the request block while m_bRequest is set, else the reply
// block.
template <class D, uint32_t Code> class Func : public detail::Operations<D, CKSFunc> {
public:
    static constexpr uint32_t kCode = Code;
    explicit Func(uint32_t param = 0, uint32_t option = 0)
        : detail::Operations<D, CKSFunc>(Code, KS_FORMAT_INLINE, param, option) {}

    const char* GetClassName() const override {
        // The compiler's shadowing warning cannot see through a class template's
        // dependent base, so a request class that hides the code is caught here.
        static_assert(std::is_same_v<decltype(&D::m_nCode), uint32_t CKSFunc::*>,
                      "a request class must not hide the request code");
        return D::kClassName;
    }
    BOOL SerializeFields(CKSSerializableEncoder& e, CKSSimpleStream& s) const override {
        this->CKSFunc::SerializeAsBase(e, s);
        if (this->m_bRequest)
            D::RequestFields().Write(this->Self(), e, s);
        else
            D::ReplyFields().Write(this->Self(), e, s);
        return 1;
    }
    BOOL DeserializeFields(CKSSerializableDecoder& d, CKSSimpleStream& s) override {
        this->CKSFunc::DeserializeAsBase(d, s);
        if (this->m_bRequest)
            D::RequestFields().Read(this->Self(), d, s);
        else
            D::ReplyFields().Read(this->Self(), d, s);
        return d.m_bOk;
    }
};

// An event class with code Code. `a` is the event base's third constructor
// argument.
template <class D, uint32_t Code> class Event : public detail::Operations<D, CKSEvent> {
public:
    static constexpr uint32_t kCode = Code;
    explicit Event(uint32_t a = 0) : detail::Operations<D, CKSEvent>(Code, KS_FORMAT_INLINE, a, 0) {}

    const char* GetClassName() const override {
        static_assert(std::is_same_v<decltype(&D::m_nCode), uint32_t CKSEvent::*>,
                      "an event class must not hide the event code");
        return D::kClassName;
    }
    uint32_t GetSessionKey() const override {
        if constexpr (requires { D::kSessionKey; })
            return this->Self().*D::kSessionKey;
        else
            return 0;
    }
    uint32_t GetEventParam() const override {
        if constexpr (requires { D::kEventParam; })
            return this->Self().*D::kEventParam;
        else
            return 0;
    }
    void SetEventParam(uint32_t value) override {
        if constexpr (requires { D::kEventParam; })
            this->Self().*D::kEventParam = value;
        else
            (void)value;
    }
    BOOL SerializeFields(CKSSerializableEncoder& e, CKSSimpleStream& s) const override {
        this->CKSEvent::SerializeAsBase(e, s);
        D::Fields().Write(this->Self(), e, s);
        return 1;
    }
    BOOL DeserializeFields(CKSSerializableDecoder& d, CKSSimpleStream& s) override {
        this->CKSEvent::DeserializeAsBase(d, s);
        D::Fields().Read(this->Self(), d, s);
        return d.m_bOk;
    }
};

// ---------------------------------------------------------------- constructors' helpers

// Copies a constructor's text argument into a char array: at most N - 1
// bytes of whole characters, terminated; null gives the empty text.
template <size_t N> void CopyText(char (&target)[N], const char* text) {
    ksplat::BoundedCopy(target, N, text);
}

} // namespace kit
