// The requests that start the platform library's client side, register its
// callbacks, attach to and detach from its server side, drive the
// stand-alone messenger window and ask for the library's version and domain.
#pragma once

#include "Upgrader/kit/model/KSFuncShapes.h"

// A number, a text and a number (0x80000000 by default): the two start-up
// calls.
template <class D, uint32_t Code, size_t N> class KSInitShape : public kit::Func<D, Code> {
public:
    uint32_t m_nValue1 = 0;
    // N sets the text's size: 1024 for CKSInitFunc and 4096 for CKSInitClientObjectFunc.
    char m_szText[N] = {};
    // The 0x80000000 default applies only to default-constructed objects. The three-argument
    // constructor replaces it with value3.
    uint32_t m_nValue3 = 0x80000000;

    KSInitShape() = default;
    // The numbers are set in the initializer list. The text is copied in the body through
    // kit::CopyText.
    KSInitShape(uint32_t value1, const char* text, uint32_t value3) : m_nValue1(value1), m_nValue3(value3) {
        kit::CopyText(m_szText, text);
    }

    static auto RequestFields() {
        using C = KSInitShape;
        return kit::fields(kit::u32(&C::m_nValue1), kit::str(&C::m_szText), kit::u32(&C::m_nValue3));
    }
    // No reply field is listed. Derived classes inherit this empty reply.
    static auto ReplyFields() { return kit::fields(); }
};

// The shape with a 1024-byte text and nothing added.
class CKSInitFunc final : public KSInitShape<CKSInitFunc, 0x1001, 1024> {
public:
    static constexpr char kClassName[] = "CKSInitFunc";
    using KSInitShape::KSInitShape;
};

class CKSRegisterCallbackFunc final : public KSTwoValuesFunc<CKSRegisterCallbackFunc, 0x1002> {
public:
    static constexpr char kClassName[] = "CKSRegisterCallbackFunc";
    using KSTwoValuesFunc::KSTwoValuesFunc;
};

class CKSResetCallbackFunc final : public KSOneValueFunc<CKSResetCallbackFunc, 0x1003> {
public:
    static constexpr char kClassName[] = "CKSResetCallbackFunc";
    using KSOneValueFunc::KSOneValueFunc;
};

class CKSAttachToKSCOServerFunc final : public kit::Func<CKSAttachToKSCOServerFunc, 0x1004> {
public:
    static constexpr char kClassName[] = "CKSAttachToKSCOServerFunc";
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;
    // This default of 1 holds only for a default-constructed object. The five-argument constructor
    // sets it from value4.
    uint32_t m_nValue4 = 1;
    uint32_t m_nValue5 = 0;

    CKSAttachToKSCOServerFunc() = default;
    CKSAttachToKSCOServerFunc(uint32_t value1, uint32_t value2, uint32_t value3, uint32_t value4,
                              uint32_t value5)
        : m_nValue1(value1), m_nValue2(value2), m_nValue3(value3), m_nValue4(value4), m_nValue5(value5) {}

    // Five u32 in member order.
    static auto RequestFields() {
        using C = CKSAttachToKSCOServerFunc;
        return kit::fields(kit::u32(&C::m_nValue1), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3),
                           kit::u32(&C::m_nValue4), kit::u32(&C::m_nValue5));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSDetachFromKSCOServerFunc final : public KSOneValueFunc<CKSDetachFromKSCOServerFunc, 0x1005> {
public:
    static constexpr char kClassName[] = "CKSDetachFromKSCOServerFunc";
    using KSOneValueFunc::KSOneValueFunc;
};

class CKSBringForwardStandAloneMsgFunc final : public kit::Func<CKSBringForwardStandAloneMsgFunc, 0x1006> {
public:
    static constexpr char kClassName[] = "CKSBringForwardStandAloneMsgFunc";

    // Neither request nor reply lists a field, so no constructor argument reaches the wire.
    CKSBringForwardStandAloneMsgFunc() = default;
    // The value is not sent.
    explicit CKSBringForwardStandAloneMsgFunc(uint32_t) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(); }
};

// The text shape from KSFuncShapes.h with a 1024-byte text.
class CKSStartStandAloneMsgFunc final : public KSOneTextFunc<CKSStartStandAloneMsgFunc, 0x1007, 1024> {
public:
    static constexpr char kClassName[] = "CKSStartStandAloneMsgFunc";
    using KSOneTextFunc::KSOneTextFunc;
};

class CKSInitClientObjectFunc final : public KSInitShape<CKSInitClientObjectFunc, 0x1008, 4096> {
public:
    static constexpr char kClassName[] = "CKSInitClientObjectFunc";
    // Written with kit::u8 after the three base fields. The default 1 holds only for
    // default-constructed objects.
    uint32_t m_nValue4 = 1; // a byte on the wire

    CKSInitClientObjectFunc() = default;
    // No base constructors are brought in with using, so only this four-argument form and the
    // default one exist.
    CKSInitClientObjectFunc(uint32_t value1, const char* text, uint32_t value3, uint32_t value4)
        : KSInitShape(value1, text, value3), m_nValue4(value4) {}

    // Hides the base list and nests it first, so the wire order is the number, the 4096-byte text,
    // the number, then the byte.
    static auto RequestFields() {
        return kit::fields(KSInitShape::RequestFields(), kit::u8(&CKSInitClientObjectFunc::m_nValue4));
    }
};

class CKSInitializeFunc final : public KSTwoValuesFunc<CKSInitializeFunc, 0x1111, 0x80000000> {
public:
    static constexpr char kClassName[] = "CKSInitializeFunc";
    using KSTwoValuesFunc::KSTwoValuesFunc;
};

class CKSMinimizeAllFunc final : public kit::Func<CKSMinimizeAllFunc, 0x8019> {
public:
    static constexpr char kClassName[] = "CKSMinimizeAllFunc";
    uint32_t m_nValue = 0; // a byte on the wire

    CKSMinimizeAllFunc() = default;
    explicit CKSMinimizeAllFunc(uint32_t value) : m_nValue(value) {}

    // The only request field, narrowed to a byte.
    static auto RequestFields() { return kit::fields(kit::u8(&CKSMinimizeAllFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSGetVersionFunc final : public kit::Func<CKSGetVersionFunc, 0x2102> {
public:
    static constexpr char kClassName[] = "CKSGetVersionFunc";
    uint32_t m_nKind = 0;
    // Appears only in ReplyFields and is read whole as a u64. It stays 0 until a reply fills it.
    uint64_t m_nVersion = 0;

    CKSGetVersionFunc() = default;
    explicit CKSGetVersionFunc(uint32_t kind) : m_nKind(kind) {}

    static auto RequestFields() { return kit::fields(kit::u32(&CKSGetVersionFunc::m_nKind)); }
    static auto ReplyFields() { return kit::fields(kit::u64(&CKSGetVersionFunc::m_nVersion)); }
};

class CKSGetDomainFunc final : public kit::Func<CKSGetDomainFunc, 0x2101> {
public:
    static constexpr char kClassName[] = "CKSGetDomainFunc";
    // Filled only from the reply. The request has no fields.
    char m_szDomain[1024] = {};

    static auto RequestFields() { return kit::fields(); }
    // The reply is one string read into the 1024-byte buffer.
    static auto ReplyFields() { return kit::fields(kit::str(&CKSGetDomainFunc::m_szDomain)); }
};
