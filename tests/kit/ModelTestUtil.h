// Helpers of the model tests: the filler (FieldFiller.h) and wire views.
#pragma once

#include "tests/kit/FieldFiller.h"
#include "tests/kit/KitTestUtil.h"

#include "Upgrader/kit/core/KSFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <tuple>

namespace kittest {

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
