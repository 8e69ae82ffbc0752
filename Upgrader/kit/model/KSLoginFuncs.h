// The requests that log a user in and out of the platform's authentication
// and messenger services, and ask for the passport, the matrix information
// and the hardware identifier that the platform library holds.
#pragma once

#include "Upgrader/kit/model/KSFuncShapes.h"

#include <algorithm>
#include <cstring>

// Two identifiers, a number and a 64-bit value: the head of the two login
// requests. Their default constructors give the request option 1, those
// with parameters option 0.
template <class D, uint32_t Code> class KSLoginHead : public kit::Func<D, Code> {
public:
    // Declares the requests that log in and out of authentication and messenger services, plus the
    // queries for a passport, matrix information and a hardware identifier. Each is a kit::Func
    // keyed by a function code, whose static RequestFields and ReplyFields give the wire order.
    // Repeated shapes come from the templates KSLoginHead and KSFixedReplyFunc and from those in
    // KSFuncShapes.h. The two requests built on KSLoginHead extend its field list by passing
    // KSLoginHead::RequestFields() as the first item of their own. The two authentication logins
    // read a single reply value, which stays kKSNoAuthReply until a reply is read.
    char m_szField1[32] = {};
    char m_szField2[32] = {};
    uint32_t m_nField3 = 0;
    uint64_t m_nField4 = 0;

    KSLoginHead() : kit::Func<D, Code>(0, 1) {}
    // m_nField3 is set by neither constructor here, nor by either derived request, so it is always
    // sent as 0 unless a caller assigns it.
    KSLoginHead(const char* text1, const char* text2, uint64_t value4) : m_nField4(value4) {
        kit::CopyText(m_szField1, text1);
        kit::CopyText(m_szField2, text2);
    }

    static auto RequestFields() {
        using C = KSLoginHead;
        // Inside the template, C names KSLoginHead<D, Code>, so these member pointers belong to
        // the base, and both derived requests reuse them unchanged.
        return kit::fields(kit::str(&C::m_szField1), kit::str(&C::m_szField2), kit::u32(&C::m_nField3),
                           kit::u64(&C::m_nField4));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// A 64-bit value from its two halves.
constexpr uint64_t KSJoinWords(uint32_t low, uint32_t high) {
    // The high word is widened before the shift so it is not lost. Example: low 0x00000002 and
    // high 0x00000001 give 0x0000000100000002.
    return static_cast<uint64_t>(high) << 32 | low;
}

class CKSLoginFunc final : public KSLoginHead<CKSLoginFunc, 0x1101> {
public:
    static constexpr char kClassName[] = "CKSLoginFunc";
    // Stays 0x10000 for a default-constructed request; the parameterized constructor replaces it
    // with value5.
    uint32_t m_nField5 = 0x10000;

    CKSLoginFunc() = default;
    CKSLoginFunc(const char* text1, const char* text2, uint32_t low4, uint32_t high4, uint32_t value5)
        : KSLoginHead(text1, text2, KSJoinWords(low4, high4)), m_nField5(value5) {}

    static auto RequestFields() {
        // The head's four fields go first, then m_nField5. The request is therefore text1, text2,
        // field 3, the joined 64-bit value and field 5.
        return kit::fields(KSLoginHead::RequestFields(), kit::u32(&CKSLoginFunc::m_nField5));
    }
};

class CKSLogoutFunc final : public kit::Func<CKSLogoutFunc, 0x1102> {
public:
    static constexpr char kClassName[] = "CKSLogoutFunc";
    uint32_t m_nValue = 0; // a byte on the wire, on both sides

    CKSLogoutFunc() = default;
    explicit CKSLogoutFunc(uint32_t value) : m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u8(&CKSLogoutFunc::m_nValue)); }
    // Reusing the request's list means a read reply lands in the same m_nValue that was sent,
    // overwriting it.
    static auto ReplyFields() { return RequestFields(); }
};

// The passport block holds at most 4096 bytes.
class CKSLoginPassportFunc final : public KSLoginHead<CKSLoginPassportFunc, 0x110A> {
public:
    static constexpr char kClassName[] = "CKSLoginPassportFunc";
    static constexpr uint32_t kPassportBytes = 4096;
    uint8_t m_abPassport[kPassportBytes] = {};
    uint32_t m_nPassportLength = 0;
    uint32_t m_nField6 = 0x10000;
    uint32_t m_nField7 = 0x80000000;
    uint32_t m_nField8 = 0;

    CKSLoginPassportFunc() = default;
    // This form sends a 64-bit value of 0 and keeps m_nField6 at 0x10000. The form below builds
    // the 64-bit value from two words and keeps m_nField7 at 0x80000000.
    CKSLoginPassportFunc(const char* text1, const char* text2, const void* passport, uint32_t length,
                         uint32_t value7, uint32_t value8)
        : KSLoginHead(text1, text2, 0), m_nField7(value7), m_nField8(value8) {
        SetPassport(passport, length);
    }
    CKSLoginPassportFunc(const char* text1, const char* text2, uint32_t low4, uint32_t high4,
                         const void* passport, uint32_t length, uint32_t value6, uint32_t value8)
        : KSLoginHead(text1, text2, KSJoinWords(low4, high4)), m_nField6(value6), m_nField8(value8) {
        SetPassport(passport, length);
    }

    static auto RequestFields() {
        using C = CKSLoginPassportFunc;
        // kit::bytes pairs the buffer with m_nPassportLength, which SetPassport keeps between 0
        // and kPassportBytes.
        return kit::fields(KSLoginHead::RequestFields(), kit::bytes(&C::m_abPassport, &C::m_nPassportLength),
                           kit::u32(&C::m_nField6), kit::u32(&C::m_nField7), kit::u32(&C::m_nField8));
    }

private:
    // The first 4096 bytes at most; a null block is empty.
    void SetPassport(const void* passport, uint32_t length) {
        // With a non-null block, a length of 5000 stores 4096 and a length of 300 stores 300. A
        // null block stores 0 whatever length is passed.
        m_nPassportLength = passport != nullptr ? std::min(length, kPassportBytes) : 0;
        // Skipping the copy when the length is 0 means a null block is never read.
        if (m_nPassportLength != 0)
            std::memcpy(m_abPassport, passport, m_nPassportLength);
    }
};

class CKSLoginKestrelPassportFunc final : public kit::Func<CKSLoginKestrelPassportFunc, 0x110C> {
public:
    static constexpr char kClassName[] = "CKSLoginKestrelPassportFunc";
    char m_szPassport[4096] = {};
    uint32_t m_nField2 = 0;
    uint64_t m_nField3 = 0;
    uint32_t m_nField4 = 0;

    CKSLoginKestrelPassportFunc() = default;
    // Unlike CKSLoginPassportFunc, the passport here is text in a 4096-byte buffer rather than
    // bytes with a length. No constructor sets m_nField2, so it is sent as 0.
    CKSLoginKestrelPassportFunc(const char* passport, uint32_t low3, uint32_t high3, uint32_t value4)
        : m_nField3(KSJoinWords(low3, high3)), m_nField4(value4) {
        kit::CopyText(m_szPassport, passport);
    }

    static auto RequestFields() {
        using C = CKSLoginKestrelPassportFunc;
        return kit::fields(kit::str(&C::m_szPassport), kit::u32(&C::m_nField2), kit::u64(&C::m_nField3),
                           kit::u32(&C::m_nField4));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// Takes its fields and constructors from KSOneValueFunc, with 0x80000000 as the last template
// argument.
class CKSLoginMessengerFunc final : public KSOneValueFunc<CKSLoginMessengerFunc, 0x110D, 0x80000000> {
public:
    static constexpr char kClassName[] = "CKSLoginMessengerFunc";
    using KSOneValueFunc::KSOneValueFunc;
};

class CKSLogoutMessengerFunc final : public kit::Func<CKSLogoutMessengerFunc, 0x110E> {
public:
    static constexpr char kClassName[] = "CKSLogoutMessengerFunc";
    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(); }
};

// The reply value the authentication logins keep when no reply was read.
inline constexpr uint32_t kKSNoAuthReply = 20000;

// Logs in by passport (mode 1) or by identifier and password (mode 2). The
// reply value is a member of its own, not the last request field.
class CKSLoginAuthFunc final : public kit::Func<CKSLoginAuthFunc, 0x110F> {
public:
    static constexpr char kClassName[] = "CKSLoginAuthFunc";
    static constexpr uint32_t kModePassport = 1, kModeIdentifier = 2;
    // Default construction leaves the mode at 0, neither of the two modes. The passport
    // constructor sets 1 and both identifier constructors set 2.
    uint32_t m_nMode = 0;
    char m_szPassport[4096] = {};
    char m_szField3[64] = {};
    char m_szField4[64] = {};
    uint32_t m_nField5 = 0;
    uint32_t m_nField6 = 0;
    char m_szField7[1024] = {};
    uint32_t m_nField8 = 0;
    uint32_t m_nReply = kKSNoAuthReply;

    CKSLoginAuthFunc() = default;
    // Passport mode fills only m_szPassport and m_nField6. Fields 3, 4, 7 and 8 keep their zero or
    // empty defaults.
    CKSLoginAuthFunc(const char* passport, uint32_t value6) : m_nMode(kModePassport), m_nField6(value6) {
        kit::CopyText(m_szPassport, passport);
    }
    CKSLoginAuthFunc(const char* text3, const char* text4, uint32_t value6)
        : CKSLoginAuthFunc(text3, text4, value6, nullptr, 0) {}
    CKSLoginAuthFunc(const char* text3, const char* text4, uint32_t value6, const char* text7,
                     uint32_t value8)
        : m_nMode(kModeIdentifier), m_nField6(value6), m_nField8(value8) {
        kit::CopyText(m_szField3, text3);
        kit::CopyText(m_szField4, text4);
        kit::CopyText(m_szField7, text7);
    }

    static auto RequestFields() {
        using C = CKSLoginAuthFunc;
        // Every field goes out in both modes; the fields a mode does not fill carry their zero or
        // empty defaults.
        return kit::fields(kit::u32(&C::m_nMode), kit::str(&C::m_szPassport), kit::str(&C::m_szField3),
                           kit::str(&C::m_szField4), kit::u32(&C::m_nField5), kit::u32(&C::m_nField6),
                           kit::str(&C::m_szField7), kit::u32(&C::m_nField8));
    }
    static auto ReplyFields() { return kit::fields(kit::u32(&CKSLoginAuthFunc::m_nReply)); }
};

class CKSLogoutAuthFunc final : public kit::Func<CKSLogoutAuthFunc, 0x1110> {
public:
    static constexpr char kClassName[] = "CKSLogoutAuthFunc";
    uint32_t m_nField1 = 0; // a byte on the wire
    uint32_t m_nField2 = 0;

    CKSLogoutAuthFunc() = default;
    CKSLogoutAuthFunc(uint32_t value1, uint32_t value2) : m_nField1(value1), m_nField2(value2) {}

    static auto RequestFields() {
        return kit::fields(kit::u8(&CKSLogoutAuthFunc::m_nField1), kit::u32(&CKSLogoutAuthFunc::m_nField2));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSLoginAuthMatrixFunc final : public kit::Func<CKSLoginAuthMatrixFunc, 0x1112> {
public:
    static constexpr char kClassName[] = "CKSLoginAuthMatrixFunc";
    CKSFixedString<4096> m_strField1;
    CKSFixedString<1024> m_strField2;
    uint32_t m_nReply = kKSNoAuthReply;

    CKSLoginAuthMatrixFunc() = default;
    // A null text leaves its string without a buffer.
    CKSLoginAuthMatrixFunc(const char* text1, const char* text2) {
        // Each text is checked on its own, so one string can be set while the other is left
        // unassigned.
        if (text1 != nullptr)
            m_strField1 = text1;
        if (text2 != nullptr)
            m_strField2 = text2;
    }

    static auto RequestFields() {
        return kit::fields(kit::fixed(&CKSLoginAuthMatrixFunc::m_strField1),
                           kit::fixed(&CKSLoginAuthMatrixFunc::m_strField2));
    }
    static auto ReplyFields() { return kit::fields(kit::u32(&CKSLoginAuthMatrixFunc::m_nReply)); }
};

// Takes its fields and constructors from KSTextByValueFunc, with 4096 as its size argument.
class CKSGetKestrelPassportFunc final : public KSTextByValueFunc<CKSGetKestrelPassportFunc, 0x2105, 4096> {
public:
    static constexpr char kClassName[] = "CKSGetKestrelPassportFunc";
    using KSTextByValueFunc::KSTextByValueFunc;
};

// Nothing in the request; the reply text in a fixed string.
template <class D, uint32_t Code, uint32_t N> class KSFixedReplyFunc : public kit::Func<D, Code> {
public:
    // N sets the string's capacity: 1024 for the matrix information and 64 for the hardware
    // identifier below.
    CKSFixedString<N> m_strText;

    static auto RequestFields() { return kit::fields(); }
    // The member pointer names the template's own member, so each derived request reads its reply
    // into the same inherited m_strText.
    static auto ReplyFields() { return kit::fields(kit::fixed(&KSFixedReplyFunc::m_strText)); }
};

class CKSGetMatrixInfoFunc final : public KSFixedReplyFunc<CKSGetMatrixInfoFunc, 0x2106, 1024> {
public:
    static constexpr char kClassName[] = "CKSGetMatrixInfoFunc";
};

class CKSGetKtHWIDFunc final : public KSFixedReplyFunc<CKSGetKtHWIDFunc, 0x2107, 64> {
public:
    static constexpr char kClassName[] = "CKSGetKtHWIDFunc";
};

// Takes its fields and constructors from KSOneTextFunc, with 4096 as its size argument.
class CKSIsGuestIDPassportFunc final : public KSOneTextFunc<CKSIsGuestIDPassportFunc, 0x801B, 4096> {
public:
    static constexpr char kClassName[] = "CKSIsGuestIDPassportFunc";
    using KSOneTextFunc::KSOneTextFunc;
};
