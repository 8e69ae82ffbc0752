// The connection configuration and the requests that read and change the
// platform library's configuration values, local configuration texts,
// counters, session values, connection configuration and server lists.
#pragma once

#include "Upgrader/kit/model/KSFuncShapes.h"
#include "Upgrader/kit/model/KSGameRecords.h"

#include <vector>

// Holds the connection settings as two 32-character char arrays, a fixed string of 32, three
// 16-bit numbers and one number that travels as a byte. The copy members write each member by
// hand, so the record header is never taken from the source.
class CKSConnConfig final : public kit::Record<CKSConnConfig, 0x6363> { // "cc"
public:
    char m_szField1[32] = {};
    uint16_t m_wField2 = 0;
    char m_szField3[32] = {};
    uint16_t m_wField4 = 0;
    uint32_t m_nField5 = 1; // a byte on the wire
    CKSFixedString<32> m_strField6;
    uint16_t m_wField7 = 0;

    CKSConnConfig() = default;
    // The numbers go through the initializer list, but the texts cannot, because the arrays need
    // kit::CopyText and the fixed string needs its own assignment.
    CKSConnConfig(const char* text1, uint16_t value2, const char* text3, uint16_t value4, uint32_t value5,
                  const char* text6, uint16_t value7)
        : m_wField2(value2), m_wField4(value4), m_nField5(value5), m_wField7(value7) {
        kit::CopyText(m_szField1, text1);
        kit::CopyText(m_szField3, text3);
        m_strField6 = text6;
    }
    // A copy has the header of a new record.
    CKSConnConfig(const CKSConnConfig& source) : Record() { *this = source; }

    // Member by member, without the copy through the wire form; the header
    // stays.
    CKSConnConfig& operator=(const CKSConnConfig& source) {
        // When a record is assigned to itself, no member is touched at all, so no text is copied
        // onto itself.
        if (this != &source) {
            kit::CopyText(m_szField1, source.m_szField1);
            m_wField2 = source.m_wField2;
            kit::CopyText(m_szField3, source.m_szField3);
            m_wField4 = source.m_wField4;
            m_nField5 = source.m_nField5;
            m_strField6 = source.m_strField6;
            m_wField7 = source.m_wField7;
        }
        return *this;
    }

    static auto Fields() {
        using C = CKSConnConfig;
        // This order is the wire order. It differs from nothing in the members, but member 5 is
        // written as a single byte even though it is held in 32 bits.
        return kit::fields(kit::str(&C::m_szField1), kit::u16(&C::m_wField2), kit::str(&C::m_szField3),
                           kit::u16(&C::m_wField4), kit::u8(&C::m_nField5), kit::fixed(&C::m_strField6),
                           kit::u16(&C::m_wField7));
    }
};

// A mask, then four values (a byte each on the wire) and the game
// settings, each only while its bit is set in the mask.
template <class D, uint32_t Code> class KSConfigShape : public kit::Func<D, Code> {
public:
    // Reading and writing test the same bit before each optional field. For example, a mask of
    // 0x11 carries value 1 and the game settings, and nothing for values 2 to 4.
    static constexpr uint32_t kValue1 = 0x1, kValue2 = 0x2, kValue3 = 0x4, kValue4 = 0x8, kGameInfo = 0x10;
    uint32_t m_nMask = 0;
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;
    uint32_t m_nValue4 = 0;
    CKSMyGameInfo m_gameInfo;

    // Both config requests share this layout: the reply of the get request and the request of the
    // change. The mask goes first so that a reader knows which optional fields follow.
    static auto MaskAndValues() {
        using C = KSConfigShape;
        return kit::fields(kit::u32(&C::m_nMask), kit::ifBits(&C::m_nMask, kValue1, kit::u8(&C::m_nValue1)),
                           kit::ifBits(&C::m_nMask, kValue2, kit::u8(&C::m_nValue2)),
                           kit::ifBits(&C::m_nMask, kValue3, kit::u8(&C::m_nValue3)),
                           kit::ifBits(&C::m_nMask, kValue4, kit::u8(&C::m_nValue4)),
                           kit::ifBits(&C::m_nMask, kGameInfo, kit::record(&C::m_gameInfo)));
    }
};

// Asks with the mask; the reply carries the mask and what it names.
class CKSGetConfigFunc final : public KSConfigShape<CKSGetConfigFunc, 0x2004> {
public:
    static constexpr char kClassName[] = "CKSGetConfigFunc";

    CKSGetConfigFunc() = default;
    // Only the mask is set. The values stay 0 until the reply fills those that the reply's own
    // mask names.
    explicit CKSGetConfigFunc(uint32_t mask) { m_nMask = mask; }

    static auto RequestFields() { return kit::fields(kit::u32(&CKSGetConfigFunc::m_nMask)); }
    static auto ReplyFields() { return MaskAndValues(); }
};

// Sends the values that are not 0 and the game settings when given.
class CKSChangeConfigFunc final : public KSConfigShape<CKSChangeConfigFunc, 0x2005> {
public:
    static constexpr char kClassName[] = "CKSChangeConfigFunc";

    CKSChangeConfigFunc() = default;
    // An argument of 0 leaves its bit clear, so 0 can never be sent as a value. For example, (5,
    // 0, 0, 2, nullptr) gives mask 0x9 and sends only values 1 and 4.
    CKSChangeConfigFunc(uint32_t value1, uint32_t value2, uint32_t value3, uint32_t value4,
                        const CKSMyGameInfo* gameInfo) {
        Set(m_nValue1, value1, kValue1);
        Set(m_nValue2, value2, kValue2);
        Set(m_nValue3, value3, kValue3);
        Set(m_nValue4, value4, kValue4);
        // A null pointer leaves bit 0x10 clear and m_gameInfo at its default, so no game settings
        // are written.
        if (gameInfo != nullptr) {
            m_gameInfo = *gameInfo;
            m_nMask |= kGameInfo;
        }
    }

    static auto RequestFields() { return MaskAndValues(); }
    static auto ReplyFields() { return kit::fields(); }

private:
    // Sets the member and its bit together, so the mask names only values that were given.
    void Set(uint32_t& member, uint32_t value, uint32_t bit) {
        if (value != 0) {
            member = value;
            m_nMask |= bit;
        }
    }
};

class CKSGetLocalConfigFunc final : public KSTextByValueFunc<CKSGetLocalConfigFunc, 0x2006, 1024> {
public:
    static constexpr char kClassName[] = "CKSGetLocalConfigFunc";
    using KSTextByValueFunc::KSTextByValueFunc;
};

class CKSChangeLocalConfigFunc final : public kit::Func<CKSChangeLocalConfigFunc, 0x2007> {
public:
    static constexpr char kClassName[] = "CKSChangeLocalConfigFunc";
    uint32_t m_nValue = 0;
    char m_szText[1024] = {};

    CKSChangeLocalConfigFunc() = default;
    // The text is cut to fit the 1024-character buffer by kit::CopyText, and the value is stored
    // as given.
    CKSChangeLocalConfigFunc(uint32_t value, const char* text) : m_nValue(value) {
        kit::CopyText(m_szText, text);
    }

    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSChangeLocalConfigFunc::m_nValue),
                           kit::str(&CKSChangeLocalConfigFunc::m_szText));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// The reply's count takes the place of the request's value on the wire.
class CKSGetCountFunc final : public kit::Func<CKSGetCountFunc, 0x2008> {
public:
    static constexpr char kClassName[] = "CKSGetCountFunc";
    // m_nValue is only written in the request and m_nCount is only read from the reply. A fresh
    // object's count stays 0 until a reply is read.
    uint32_t m_nValue = 0;
    uint32_t m_nCount = 0;

    CKSGetCountFunc() = default;
    explicit CKSGetCountFunc(uint32_t value) : m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u32(&CKSGetCountFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(kit::u32(&CKSGetCountFunc::m_nCount)); }
};

class CKSSetCountFunc final : public KSTwoValuesFunc<CKSSetCountFunc, 0x2009> {
public:
    static constexpr char kClassName[] = "CKSSetCountFunc";
    using KSTwoValuesFunc::KSTwoValuesFunc;
};

// The reply's value takes the place of the request's key on the wire.
class CKSGetSessionValueFunc final : public kit::Func<CKSGetSessionValueFunc, 0x8007> {
public:
    static constexpr char kClassName[] = "CKSGetSessionValueFunc";
    // The key and the value are separate buffers. Reading the reply fills m_szValue only, so
    // m_szKey still holds the request's key afterwards.
    char m_szKey[32] = {};
    char m_szValue[256] = {};

    CKSGetSessionValueFunc() = default;
    explicit CKSGetSessionValueFunc(const char* key) { kit::CopyText(m_szKey, key); }

    static auto RequestFields() { return kit::fields(kit::str(&CKSGetSessionValueFunc::m_szKey)); }
    static auto ReplyFields() { return kit::fields(kit::str(&CKSGetSessionValueFunc::m_szValue)); }
};

class CKSSetSessionValueFunc final : public kit::Func<CKSSetSessionValueFunc, 0x8006> {
public:
    static constexpr char kClassName[] = "CKSSetSessionValueFunc";
    char m_szKey[32] = {};
    char m_szValue[256] = {};
    // The constructor sets m_nField3, whose default is 1. m_nField4 has no constructor parameter,
    // so it goes out as 0 unless it is set directly.
    uint32_t m_nField3 = 1; // a byte on the wire
    uint32_t m_nField4 = 0;

    CKSSetSessionValueFunc() = default;
    CKSSetSessionValueFunc(const char* key, const char* value, uint32_t value3) : m_nField3(value3) {
        kit::CopyText(m_szKey, key);
        kit::CopyText(m_szValue, value);
    }

    static auto RequestFields() {
        using C = CKSSetSessionValueFunc;
        return kit::fields(kit::str(&C::m_szKey), kit::str(&C::m_szValue), kit::u8(&C::m_nField3),
                           kit::u32(&C::m_nField4));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSGetConnConfigFunc final : public kit::Func<CKSGetConnConfigFunc, 0x8012> {
public:
    static constexpr char kClassName[] = "CKSGetConnConfigFunc";
    // The reply is read into this whole record. No constructor is needed, because the request
    // sends nothing.
    CKSConnConfig m_config;

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::record(&CKSGetConnConfigFunc::m_config)); }
};

class CKSSetConnConfigFunc final : public kit::Func<CKSSetConnConfigFunc, 0x8013> {
public:
    static constexpr char kClassName[] = "CKSSetConnConfigFunc";
    CKSConnConfig m_config;

    CKSSetConnConfigFunc() = default;
    // Copies through CKSConnConfig's copy constructor, so the member gets the header of a new
    // record rather than the caller's.
    explicit CKSSetConnConfigFunc(const CKSConnConfig& config) : m_config(config) {}

    static auto RequestFields() { return kit::fields(kit::record(&CKSSetConnConfigFunc::m_config)); }
    static auto ReplyFields() { return kit::fields(); }
};

// An entry of the server lists on the wire: two numbers, the host (at most
// 31 characters) and the port.
struct KSServerAddressForm {
    // Lays out CKSServerAddress's members for the wire without the address being read or written
    // as a record of its own. The host travels as a fixed string.
    static auto Fields() {
        return kit::fields(kit::fixed(&CKSServerAddress::m_strHost), kit::u16(&CKSServerAddress::m_wPort));
    }
};

struct KSServerEntryForm {
    static auto Fields() {
        using E = CKSServerEntry;
        // Each entry is its two values, followed by the address's host and port placed inline
        // through the embedded form.
        return kit::fields(kit::u32(&E::m_nValue1), kit::u32(&E::m_nValue2),
                           kit::embedded<KSServerAddressForm>(&E::m_address));
    }
};

// A server list read into a request is appended to the entries it holds.
class CKSGetServerInfoFunc final : public kit::Func<CKSGetServerInfoFunc, 0x801E> {
public:
    static constexpr char kClassName[] = "CKSGetServerInfoFunc";
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    // Because a reply is appended, clear m_servers before a request object is used a second time;
    // otherwise the second reply's entries follow the first's.
    std::vector<CKSServerEntry> m_servers;

    CKSGetServerInfoFunc() = default;
    CKSGetServerInfoFunc(uint32_t value1, uint32_t value2) : m_nValue1(value1), m_nValue2(value2) {}

    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSGetServerInfoFunc::m_nValue1),
                           kit::u32(&CKSGetServerInfoFunc::m_nValue2));
    }
    static auto ReplyFields() {
        return kit::fields(kit::entries<KSServerEntryForm>(&CKSGetServerInfoFunc::m_servers));
    }
};

class CKSSetServerInfoFunc final : public kit::Func<CKSSetServerInfoFunc, 0x801C> {
public:
    static constexpr char kClassName[] = "CKSSetServerInfoFunc";
    std::vector<CKSServerEntry> m_servers;

    CKSSetServerInfoFunc() = default;
    // The list is copied, so the caller's vector can change after construction without affecting
    // the request.
    explicit CKSSetServerInfoFunc(const std::vector<CKSServerEntry>& servers) : m_servers(servers) {}

    static auto RequestFields() {
        return kit::fields(kit::entries<KSServerEntryForm>(&CKSSetServerInfoFunc::m_servers));
    }
    static auto ReplyFields() { return kit::fields(); }
};
