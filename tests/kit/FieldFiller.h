// The model tests' filler: gives every field of a class a distinct value by
// walking the class's own field lists. Free of the test framework, so the
// fuzz targets' seed generator uses it too.
#pragma once

#include "Upgrader/kit/core/KSFields.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

namespace kittest {

// Gives each field reachable through a class's field lists a value of its
// wire width, different from the last (nested records and one-element lists
// included). Gates keep whatever their members were given.
class Filler {
public:
    // Fills the base record first when R names a BaseRecord, then R's own field list, so inherited
    // fields are filled too; the shared counter keeps advancing, so base and derived fields get
    // different values.
    template <class R> void Record(R& r) {
        if constexpr (requires { typename R::BaseRecord; })
            Record<typename R::BaseRecord>(r);
        Fill(r, R::Fields());
    }

    // Parameter and result come first, then the request fields, then the reply fields, all drawn
    // from the same running counter.
    template <class F> void Request(F& f) {
        f.m_nParam = Next();
        f.m_nResult = Next();
        Fill(f, F::RequestFields());
        Fill(f, F::ReplyFields());
    }

    // Types derived from CKSFunc go through Request; every other type goes through Record.
    template <class T> void Any(T& object) {
        if constexpr (std::is_base_of_v<CKSFunc, T>)
            Request(object);
        else
            Record(object);
    }

private:
    // Each call adds 0x01030507 to the counter, modulo 2^32: from the start of 0x10 the first draw
    // is 0x01030517, the second 0x02060A1E.
    uint32_t Next() { return m_nNext += 0x01030507; }
    // Two consecutive draws become the two halves of one 64-bit value, so the halves differ from
    // each other.
    uint64_t Next64() { return static_cast<uint64_t>(Next()) << 32 | Next(); }

    template <class O, class... K> void Fill(O& o, const kit::Group<K...>& group) {
        // The fold fills the group's kinds in their listed order, which fixes the order of the
        // draws.
        std::apply([&](const K&... kind) { (Fill(o, kind), ...); }, group.kinds);
    }
    template <class O, class W, class C, class M> void Fill(O& o, const kit::Int<W, C, M>& k) {
        // The draw is first cut to the wire width W, so the stored value fits what is sent; a
        // 16-bit field keeps only the low 16 bits.
        o.*k.member = static_cast<M>(static_cast<W>(Next64()));
    }
    template <class O, bool H, class C, class M> void Fill(O& o, const kit::Words64<H, C, M>& k) {
        o.*k.member = static_cast<M>(Next64());
    }
    template <class O, class C, class T, size_t N> void Fill(O& o, const kit::Array<C, T, N>& k) {
        // Each element gets its own draw.
        for (T& v : o.*k.member)
            v = static_cast<T>(Next64());
    }
    template <class O, class C, size_t N> void Fill(O& o, const kit::Text<C, N>& k) {
        // Longer than the smaller arrays, so that those travel full.
        const std::string text = std::to_string(Next()) + "-abcdefghijklmnopqrstuvwxyz0123456789";
        // The leading number keeps the texts of separate fields distinct.
        kit::CopyText(o.*k.member, text.c_str());
    }
    template <class O, class C, size_t K, size_t N> void Fill(O& o, const kit::TextArray<C, K, N>& k) {
        for (auto& row : o.*k.member)
            kit::CopyText(row,
                          (std::to_string(Next()) + "-rows-abcdefghijklmnopqrstuvwxyz0123456789").c_str());
    }
    template <class O, class C, uint32_t N> void Fill(O& o, const kit::Fixed<C, N>& k) {
        const std::string text = std::to_string(Next()) + "-fixed-abcdefghijklmnopqrstuvwxyz0123456789";
        // The assignment reads c_str() while the local string still exists.
        o.*k.member = text.c_str();
    }
    template <class O, class C, class B, size_t N, class L> void Fill(O& o, const kit::Bytes<C, B, N, L>& k) {
        FillBytes(o.*k.data, o.*k.length);
    }
    template <class O, class C, class B, size_t N, class L>
    void Fill(O& o, const kit::SizedBytes<C, B, N, L>& k) {
        FillBytes(o.*k.data, o.*k.length);
    }
    template <class B, size_t N, class L> void FillBytes(B (&data)[N], L& length) {
        // At most five bytes are filled, fewer if the array is smaller, and the length says how
        // many: a 4-byte array gets 4 and length 4.
        const size_t n = N < 5 ? N : 5;
        for (size_t i = 0; i < n; ++i)
            data[i] = static_cast<B>(Next());
        length = static_cast<L>(n);
    }
    template <class O, class C> void Fill(O& o, const kit::Date<C>& k) {
        // Only year, month and day are set; the other parts keep their values.
        KSDateTime& t = o.*k.member;
        t.wYear = static_cast<uint16_t>(Next());
        t.wMonth = static_cast<uint8_t>(Next());
        t.wDay = static_cast<uint8_t>(Next());
    }
    template <class O, class C> void Fill(O& o, const kit::NoteDate<C>& k) {
        KSDateTime& t = o.*k.member;
        t.wYear = static_cast<uint16_t>(Next());
        // Month through second get 8-bit values although the fields are 16 bits wide.
        for (uint16_t* part : {&t.wMonth, &t.wDay, &t.wHour, &t.wMinute, &t.wSecond})
            *part = static_cast<uint8_t>(Next());
    }
    // Recursing through Record also fills the nested record's base fields.
    template <class O, class C, class R> void Fill(O& o, const kit::Nested<C, R>& k) { Record(o.*k.member); }
    template <class O, class C, class E, bool F> void Fill(O& o, const kit::List<C, E, F>& k) {
        (o.*k.member).resize(2);
        for (E& element : o.*k.member)
            Record(element);
    }
    template <class O, class C, class E, class F, bool A> void Fill(O& o, const kit::Entries<C, E, F, A>& k) {
        (o.*k.member).resize(2);
        for (E& element : o.*k.member)
            Fill(element, F::Fields());
    }
    template <class O, class C, class S, size_t N, class L>
    void Fill(O& o, const kit::CountedArray<C, S, N, L>& k) {
        // At most two slots are filled, and the count records how many.
        const size_t n = N < 2 ? N : 2;
        for (size_t i = 0; i < n; ++i)
            Fill((o.*k.data)[i], S::Fields());
        o.*k.count = static_cast<L>(n);
    }
    // Only the gate's inner kinds are filled here.
    template <class O, class T, class... K> void Fill(O& o, const kit::When<T, K...>& k) { Fill(o, k.list); }
    template <class O, class C, class S, class F> void Fill(O& o, const kit::Embedded<C, S, F>& k) {
        Fill(o.*k.member, F::Fields());
    }
    // Constants and dropped texts carry nothing.
    template <class O, class K> void Fill(O&, const K&) {}

    // The counter starts at the same value for every Filler, so a new Filler repeats the same
    // sequence of values.
    uint32_t m_nNext = 0x10;
};

} // namespace kittest
