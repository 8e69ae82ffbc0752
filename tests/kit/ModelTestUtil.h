// Helpers of the model tests: a filler that gives every field of a class a
// distinct value by walking the class's own field lists, and wire views.
#pragma once

#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/core/KSFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <tuple>

namespace kittest {

// Gives each field reachable through a class's field lists a value of its
// wire width, different from the last (nested records and one-element lists
// included). Gates keep whatever their members were given.
class Filler {
public:
    template <class R> void Record(R& r) {
        if constexpr (requires { typename R::BaseRecord; })
            Record<typename R::BaseRecord>(r);
        Fill(r, R::Fields());
    }

    template <class F> void Request(F& f) {
        f.m_nParam = Next();
        f.m_nResult = Next();
        Fill(f, F::RequestFields());
        Fill(f, F::ReplyFields());
    }

    template <class T> void Any(T& object) {
        if constexpr (std::is_base_of_v<CKSFunc, T>)
            Request(object);
        else
            Record(object);
    }

private:
    uint32_t Next() { return m_nNext += 0x01030507; }
    uint64_t Next64() { return static_cast<uint64_t>(Next()) << 32 | Next(); }

    template <class O, class... K> void Fill(O& o, const kit::Group<K...>& group) {
        std::apply([&](const K&... kind) { (Fill(o, kind), ...); }, group.kinds);
    }
    template <class O, class W, class C, class M> void Fill(O& o, const kit::Int<W, C, M>& k) {
        o.*k.member = static_cast<M>(static_cast<W>(Next64()));
    }
    template <class O, bool H, class C, class M> void Fill(O& o, const kit::Words64<H, C, M>& k) {
        o.*k.member = static_cast<M>(Next64());
    }
    template <class O, class C, class T, size_t N> void Fill(O& o, const kit::Array<C, T, N>& k) {
        for (T& v : o.*k.member)
            v = static_cast<T>(Next64());
    }
    template <class O, class C, size_t N> void Fill(O& o, const kit::Text<C, N>& k) {
        // Longer than the smaller arrays, so that those travel full.
        const std::string text = std::to_string(Next()) + "-abcdefghijklmnopqrstuvwxyz0123456789";
        kit::CopyText(o.*k.member, text.c_str());
    }
    template <class O, class C, size_t K, size_t N> void Fill(O& o, const kit::TextArray<C, K, N>& k) {
        for (auto& row : o.*k.member)
            kit::CopyText(row,
                          (std::to_string(Next()) + "-rows-abcdefghijklmnopqrstuvwxyz0123456789").c_str());
    }
    template <class O, class C, uint32_t N> void Fill(O& o, const kit::Fixed<C, N>& k) {
        const std::string text = std::to_string(Next()) + "-fixed-abcdefghijklmnopqrstuvwxyz0123456789";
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
        const size_t n = N < 5 ? N : 5;
        for (size_t i = 0; i < n; ++i)
            data[i] = static_cast<B>(Next());
        length = static_cast<L>(n);
    }
    template <class O, class C> void Fill(O& o, const kit::Date<C>& k) {
        KSDateTime& t = o.*k.member;
        t.wYear = static_cast<uint16_t>(Next());
        t.wMonth = static_cast<uint8_t>(Next());
        t.wDay = static_cast<uint8_t>(Next());
    }
    template <class O, class C> void Fill(O& o, const kit::NoteDate<C>& k) {
        KSDateTime& t = o.*k.member;
        t.wYear = static_cast<uint16_t>(Next());
        for (uint16_t* part : {&t.wMonth, &t.wDay, &t.wHour, &t.wMinute, &t.wSecond})
            *part = static_cast<uint8_t>(Next());
    }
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
        const size_t n = N < 2 ? N : 2;
        for (size_t i = 0; i < n; ++i)
            Fill((o.*k.data)[i], S::Fields());
        o.*k.count = static_cast<L>(n);
    }
    template <class O, class T, class... K> void Fill(O& o, const kit::When<T, K...>& k) { Fill(o, k.list); }
    template <class O, class C, class S> void Fill(O& o, const kit::Embedded<C, S>& k) {
        Fill(o.*k.member, S::Fields());
    }
    // Constants and dropped texts carry nothing.
    template <class O, class K> void Fill(O&, const K&) {}

    uint32_t m_nNext = 0x10;
};

// The record as written, without the frame.
inline Bytes Written(const CKSSerializable& object) {
    CKSSimpleStream s;
    object.Serialize(s);
    return Bytes(s.m_pBuffer + KS_FRAME_HEAD_SIZE, s.m_pBuffer + s.FrameEnd());
}

// The record's body as hex.
inline std::string BodyHex(const CKSSerializable& object) {
    Bytes w = Written(object);
    return Hex(w.data() + 8, w.size() - 8);
}

// The record's header word and length as hex.
inline std::string HeadHex(const CKSSerializable& object) {
    return Hex(Written(object).data(), 8);
}

// Reads the record `payload` into `object`; what Deserialize gave.
inline BOOL ReadRecord(CKSSerializable& object, const Bytes& payload) {
    AttachedStream a(payload);
    return object.Deserialize(a.stream);
}

inline Bytes Zeros(size_t n) {
    return Bytes(n, 0);
}

// The block after the base part on one side of a request, as hex (the
// request parameter and the result are set to markers on the way).
inline std::string SideHex(CKSFunc& f, uint32_t requestSide) {
    f.m_bRequest = requestSide;
    f.m_nParam = 0xAA;
    f.m_nResult = 0xBB;
    const std::string body = BodyHex(f);
    EXPECT_EQ(body.substr(0, 11), requestSide ? "aa 00 00 00" : "bb 00 00 00");
    return body.size() > 12 ? body.substr(12) : "";
}

// A default-constructed request: its code, name and both blocks.
struct FuncDefaults {
    std::unique_ptr<CKSFunc> f;
    uint32_t code;
    const char* name;
    std::string request;
    std::string reply;
};

inline void CheckFuncDefaults(std::span<FuncDefaults> cases) {
    for (FuncDefaults& c : cases) {
        EXPECT_EQ(c.f->m_nCode, c.code) << c.name;
        EXPECT_STREQ(c.f->GetClassName(), c.name);
        EXPECT_EQ(c.f->m_bRequest, 0u) << c.name;
        EXPECT_EQ(c.f->m_nResult, 0u) << c.name;
        EXPECT_EQ(c.f->HeaderWord(), 0x666F0101u) << c.name;
        EXPECT_EQ(SideHex(*c.f, 1), c.request) << c.name;
        EXPECT_EQ(SideHex(*c.f, 0), c.reply) << c.name;
    }
}

// A default-constructed event outside any session: its code, name and body.
struct EventDefaults {
    std::unique_ptr<CKSEvent> e;
    uint32_t code;
    const char* name;
    std::string body;
};

inline void CheckEventDefaults(std::span<EventDefaults> cases) {
    for (EventDefaults& c : cases) {
        EXPECT_EQ(c.e->m_nCode, c.code) << c.name;
        EXPECT_STREQ(c.e->GetClassName(), c.name);
        EXPECT_EQ(c.e->HeaderWord(), 0x656F0101u) << c.name;
        EXPECT_EQ(BodyHex(*c.e), c.body) << c.name;
        EXPECT_EQ(c.e->GetSessionKey(), 0u) << c.name;
        EXPECT_EQ(c.e->GetEventParam(), 0u) << c.name;
    }
}

// `cell` (hex) n times, blank-separated.
inline std::string Repeat(const std::string& cell, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += (i == 0 ? "" : " ") + cell;
    return out;
}

} // namespace kittest
