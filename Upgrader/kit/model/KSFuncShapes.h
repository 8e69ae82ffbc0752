// Request shapes that several request families share: each class names its
// code, its class name and, where it has one, a non-zero default.
#pragma once

#include "Upgrader/kit/core/KSFields.h"

// One number in the request; the reply carries the result alone.
template <class D, uint32_t Code, uint32_t Default = 0> class KSOneValueFunc : public kit::Func<D, Code> {
public:
    uint32_t m_nValue = Default;

    KSOneValueFunc() = default;
    explicit KSOneValueFunc(uint32_t value) : m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u32(&KSOneValueFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(); }
};

// Two numbers in the request; the reply carries the result alone.
template <class D, uint32_t Code, uint32_t Default2 = 0> class KSTwoValuesFunc : public kit::Func<D, Code> {
public:
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = Default2;

    KSTwoValuesFunc() = default;
    KSTwoValuesFunc(uint32_t value1, uint32_t value2) : m_nValue1(value1), m_nValue2(value2) {}

    static auto RequestFields() {
        return kit::fields(kit::u32(&KSTwoValuesFunc::m_nValue1), kit::u32(&KSTwoValuesFunc::m_nValue2));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// One text in the request; the reply carries the result alone.
template <class D, uint32_t Code, size_t N> class KSOneTextFunc : public kit::Func<D, Code> {
public:
    char m_szText[N] = {};

    KSOneTextFunc() = default;
    explicit KSOneTextFunc(const char* text) { kit::CopyText(m_szText, text); }

    static auto RequestFields() { return kit::fields(kit::str(&KSOneTextFunc::m_szText)); }
    static auto ReplyFields() { return kit::fields(); }
};

// A number asks for a text, which the reply carries.
template <class D, uint32_t Code, size_t N> class KSTextByValueFunc : public kit::Func<D, Code> {
public:
    uint32_t m_nValue = 0;
    char m_szText[N] = {};

    KSTextByValueFunc() = default;
    explicit KSTextByValueFunc(uint32_t value) : m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u32(&KSTextByValueFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(kit::str(&KSTextByValueFunc::m_szText)); }
};
