// The platform service requests: the starters of platform programs, the
// path, URL and game-name queries, the game and game-server lists, the game
// token and the user's data list.
#pragma once

#include "Upgrader/kit/model/KSGameRecords.h"

#include <vector>

// Starts a patcher program. The constructor copies the three texts into fixed buffers.
// RequestFields lists those texts and then the two numbers. ReplyFields is empty, so the reply
// fills no member. A default-built object sends three empty texts, then 1 and 0.
class CKSExecutePatcherFunc final : public kit::Func<CKSExecutePatcherFunc, 0x8001> {
public:
    static constexpr char kClassName[] = "CKSExecutePatcherFunc";
    char m_szField1[256] = {};
    char m_szField2[256] = {};
    char m_szField3[2000] = {};
    uint32_t m_nField4 = 1;
    uint32_t m_nField5 = 0;

    CKSExecutePatcherFunc() = default;
    CKSExecutePatcherFunc(const char* text1, const char* text2, const char* text3, uint32_t value4,
                          uint32_t value5)
        : m_nField4(value4), m_nField5(value5) {
        kit::CopyText(m_szField1, text1);
        kit::CopyText(m_szField2, text2);
        kit::CopyText(m_szField3, text3);
    }

    // The order of the entries here, not the order of the member declarations, decides what is
    // written first.
    static auto RequestFields() {
        using C = CKSExecutePatcherFunc;
        return kit::fields(kit::str(&C::m_szField1), kit::str(&C::m_szField2), kit::str(&C::m_szField3),
                           kit::u32(&C::m_nField4), kit::u32(&C::m_nField5));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// Starts a launcher. The request carries two numbers, a 2000-byte text and a fourth number that
// defaults to 1. The reply carries nothing.
class CKSExecuteLauncherFunc final : public kit::Func<CKSExecuteLauncherFunc, 0x8002> {
public:
    static constexpr char kClassName[] = "CKSExecuteLauncherFunc";
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    char m_szField3[2000] = {};
    uint32_t m_nField4 = 1;

    CKSExecuteLauncherFunc() = default;
    CKSExecuteLauncherFunc(uint32_t value1, uint32_t value2, const char* text3, uint32_t value4)
        : m_nField1(value1), m_nField2(value2), m_nField4(value4) {
        kit::CopyText(m_szField3, text3);
    }

    static auto RequestFields() {
        using C = CKSExecuteLauncherFunc;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::str(&C::m_szField3),
                           kit::u32(&C::m_nField4));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// The request is one number followed by a 1024-byte text. The reply has no fields, so neither
// member changes after the call.
class CKSExecuteCommonFunc final : public kit::Func<CKSExecuteCommonFunc, 0x8003> {
public:
    static constexpr char kClassName[] = "CKSExecuteCommonFunc";
    uint32_t m_nField1 = 0;
    char m_szField2[1024] = {};

    CKSExecuteCommonFunc() = default;
    CKSExecuteCommonFunc(uint32_t value1, const char* text2) : m_nField1(value1) {
        kit::CopyText(m_szField2, text2);
    }

    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSExecuteCommonFunc::m_nField1),
                           kit::str(&CKSExecuteCommonFunc::m_szField2));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// Shaped like CKSExecuteLauncherFunc, but the third text is 1024 bytes and a second 1024-byte text
// follows the fourth number. m_nField4 again defaults to 1.
class CKSExecuteHGXLauncherFunc final : public kit::Func<CKSExecuteHGXLauncherFunc, 0x8016> {
public:
    static constexpr char kClassName[] = "CKSExecuteHGXLauncherFunc";
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    char m_szField3[1024] = {};
    uint32_t m_nField4 = 1;
    char m_szField5[1024] = {};

    CKSExecuteHGXLauncherFunc() = default;
    CKSExecuteHGXLauncherFunc(uint32_t value1, uint32_t value2, const char* text3, uint32_t value4,
                              const char* text5)
        : m_nField1(value1), m_nField2(value2), m_nField4(value4) {
        kit::CopyText(m_szField3, text3);
        kit::CopyText(m_szField5, text5);
    }

    static auto RequestFields() {
        using C = CKSExecuteHGXLauncherFunc;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::str(&C::m_szField3),
                           kit::u32(&C::m_nField4), kit::str(&C::m_szField5));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// All three numbers come before the three texts, and the last text is only 32 bytes. m_nField2
// defaults to 1 and the other numbers default to 0.
class CKSExecuteHGXInstallerFunc final : public kit::Func<CKSExecuteHGXInstallerFunc, 0x8020> {
public:
    static constexpr char kClassName[] = "CKSExecuteHGXInstallerFunc";
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 1;
    uint32_t m_nField3 = 0;
    char m_szField4[1024] = {};
    char m_szField5[1024] = {};
    char m_szField6[32] = {};

    CKSExecuteHGXInstallerFunc() = default;
    CKSExecuteHGXInstallerFunc(uint32_t value1, uint32_t value2, uint32_t value3, const char* text4,
                               const char* text5, const char* text6)
        : m_nField1(value1), m_nField2(value2), m_nField3(value3) {
        kit::CopyText(m_szField4, text4);
        kit::CopyText(m_szField5, text5);
        kit::CopyText(m_szField6, text6);
    }

    static auto RequestFields() {
        using C = CKSExecuteHGXInstallerFunc;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::str(&C::m_szField4), kit::str(&C::m_szField5), kit::str(&C::m_szField6));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// The kind goes out and the reply writes the path into m_szPath, a 260-byte buffer. The path is
// zero-filled, so it reads as empty until a reply fills it.
class CKSGetPathFunc final : public kit::Func<CKSGetPathFunc, 0x8005> {
public:
    static constexpr char kClassName[] = "CKSGetPathFunc";
    uint32_t m_nKind = 0;
    char m_szPath[260] = {};

    CKSGetPathFunc() = default;
    explicit CKSGetPathFunc(uint32_t kind) : m_nKind(kind) {}

    static auto RequestFields() { return kit::fields(kit::u32(&CKSGetPathFunc::m_nKind)); }
    static auto ReplyFields() { return kit::fields(kit::str(&CKSGetPathFunc::m_szPath)); }
};

// A game's code (and for the server name its game-server code) asks for
// one of its names.
template <class D, uint32_t Code> class KSGameNameQuery : public kit::Func<D, Code> {
public:
    uint32_t m_nGameCode = 0;
    char m_szName[128] = {};

    KSGameNameQuery() = default;
    explicit KSGameNameQuery(uint32_t gameCode) : m_nGameCode(gameCode) {}

    // Both lists name members through this base, so the derived queries share one layout: the game
    // code goes out and a 128-byte name comes back. They differ only in the Code and class name
    // they pass.
    static auto RequestFields() { return kit::fields(kit::u32(&KSGameNameQuery::m_nGameCode)); }
    static auto ReplyFields() { return kit::fields(kit::str(&KSGameNameQuery::m_szName)); }
};

// The using declaration inherits the game-code constructor, so CKSGetGameFullNameFunc(code) is
// built exactly as the base is.
class CKSGetGameFullNameFunc final : public KSGameNameQuery<CKSGetGameFullNameFunc, 0x800E> {
public:
    static constexpr char kClassName[] = "CKSGetGameFullNameFunc";
    using KSGameNameQuery::KSGameNameQuery;
};

// Same layout as the full-name query under its own code.
class CKSGetGameShortNameFunc final : public KSGameNameQuery<CKSGetGameShortNameFunc, 0x800F> {
public:
    static constexpr char kClassName[] = "CKSGetGameShortNameFunc";
    using KSGameNameQuery::KSGameNameQuery;
};

// Same layout as the full-name query under its own code.
class CKSGetGameFriendTitleFunc final : public KSGameNameQuery<CKSGetGameFriendTitleFunc, 0x8010> {
public:
    static constexpr char kClassName[] = "CKSGetGameFriendTitleFunc";
    using KSGameNameQuery::KSGameNameQuery;
};

// Not built on KSGameNameQuery because its request carries two numbers: the game code, then the
// game-server code. The name comes back into the same 128-byte buffer size.
class CKSGetGameServerNameFunc final : public kit::Func<CKSGetGameServerNameFunc, 0x8011> {
public:
    static constexpr char kClassName[] = "CKSGetGameServerNameFunc";
    uint32_t m_nGameCode = 0;
    uint32_t m_nGameServerCode = 0;
    char m_szName[128] = {};

    CKSGetGameServerNameFunc() = default;
    CKSGetGameServerNameFunc(uint32_t gameCode, uint32_t gameServerCode)
        : m_nGameCode(gameCode), m_nGameServerCode(gameServerCode) {}

    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSGetGameServerNameFunc::m_nGameCode),
                           kit::u32(&CKSGetGameServerNameFunc::m_nGameServerCode));
    }
    static auto ReplyFields() { return kit::fields(kit::str(&CKSGetGameServerNameFunc::m_szName)); }
};

// The text goes out in a 32-character CKSFixedString, and the reply fills the token and then a
// second value. A default-built object starts m_nToken at 20000, but the text constructor sets it
// to 0. Before a reply arrives, m_nToken therefore depends on which constructor was used.
class CKSGetGameTokenFunc final : public kit::Func<CKSGetGameTokenFunc, 0x1113> {
public:
    static constexpr char kClassName[] = "CKSGetGameTokenFunc";
    CKSFixedString<32> m_strText;
    uint32_t m_nToken = 20000;
    uint32_t m_nValue = 0;

    CKSGetGameTokenFunc() = default;
    explicit CKSGetGameTokenFunc(const char* text) : m_nToken(0) { m_strText = text; }

    static auto RequestFields() { return kit::fields(kit::fixed(&CKSGetGameTokenFunc::m_strText)); }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSGetGameTokenFunc::m_nToken),
                           kit::u32(&CKSGetGameTokenFunc::m_nValue));
    }
};

// No request fields. The reply fills the whole CKSGameListData record.
class CKSGetGameListFunc final : public kit::Func<CKSGetGameListFunc, 0x8008> {
public:
    static constexpr char kClassName[] = "CKSGetGameListFunc";
    CKSGameListData m_gameList;

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::record(&CKSGetGameListFunc::m_gameList)); }
};

// One byte goes out, and the reply's list of game codes fills m_games.
class CKSGetSupportGameListFunc final : public kit::Func<CKSGetSupportGameListFunc, 0x800C> {
public:
    static constexpr char kClassName[] = "CKSGetSupportGameListFunc";
    uint32_t m_nValue = 1; // a byte on the wire
    std::vector<CKSGameCode> m_games;

    CKSGetSupportGameListFunc() = default;
    explicit CKSGetSupportGameListFunc(uint32_t value) : m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u8(&CKSGetSupportGameListFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(kit::list(&CKSGetSupportGameListFunc::m_games)); }
};

// A game code goes out, and that game's server codes come back into m_servers.
class CKSGetGameServerListFunc final : public kit::Func<CKSGetGameServerListFunc, 0x800D> {
public:
    static constexpr char kClassName[] = "CKSGetGameServerListFunc";
    uint32_t m_nGameCode = 0;
    std::vector<CKSGameServerCode> m_servers;

    CKSGetGameServerListFunc() = default;
    explicit CKSGetGameServerListFunc(uint32_t gameCode) : m_nGameCode(gameCode) {}

    static auto RequestFields() { return kit::fields(kit::u32(&CKSGetGameServerListFunc::m_nGameCode)); }
    static auto ReplyFields() { return kit::fields(kit::list(&CKSGetGameServerListFunc::m_servers)); }
};

// A URL by kind: the kind picks which one of the four kind values goes on
// the wire; a kind outside 1 to 4 sends none. The client calls fill the
// members directly.
class CKSGetUrlFunc final : public kit::Func<CKSGetUrlFunc, 0x8004> {
public:
    static constexpr char kClassName[] = "CKSGetUrlFunc";
    // Kind 1 is the default, so a default-built request sends m_nKind1Value right after the kind.
    // For example, kind 4 with text "x" sends 4, "x", m_nField3, m_szField4 and the three bytes.
    // m_nKind1Value, m_nKind2Value and m_nKind3Value are then left out even if they were set.
    uint32_t m_nKind = 1;
    uint32_t m_nKind1Value = 0;
    uint32_t m_nKind2Value = 0;
    uint32_t m_nKind3Value = 0;
    char m_szKind4Text[256] = {};
    uint32_t m_nField3 = 0;
    char m_szField4[256] = {};
    uint32_t m_nByte1 = 0; // the three bytes of the request's end
    uint32_t m_nByte2 = 0;
    uint32_t m_nByte3 = 0;
    char m_szUrl[1024] = {};

    static auto RequestFields() {
        using C = CKSGetUrlFunc;
        // The four ifEquals entries compare m_nKind with the distinct constants 1 to 4, so at most
        // one of them applies to any request.
        return kit::fields(kit::u32(&C::m_nKind), kit::ifEquals(&C::m_nKind, 1u, kit::u32(&C::m_nKind1Value)),
                           kit::ifEquals(&C::m_nKind, 2u, kit::u32(&C::m_nKind2Value)),
                           kit::ifEquals(&C::m_nKind, 3u, kit::u32(&C::m_nKind3Value)),
                           kit::ifEquals(&C::m_nKind, 4u, kit::str(&C::m_szKind4Text)),
                           kit::u32(&C::m_nField3), kit::str(&C::m_szField4), kit::u8(&C::m_nByte1),
                           kit::u8(&C::m_nByte2), kit::u8(&C::m_nByte3));
    }
    // The URL comes back into a 1024-byte buffer.
    static auto ReplyFields() { return kit::fields(kit::str(&CKSGetUrlFunc::m_szUrl)); }
};

// The same with a 64-bit third kind, a longer fourth and a closing value.
class CKSGetUrlExFunc final : public kit::Func<CKSGetUrlExFunc, 0x8009> {
public:
    static constexpr char kClassName[] = "CKSGetUrlExFunc";
    uint32_t m_nKind = 1;
    uint32_t m_nKind1Value = 0;
    uint32_t m_nKind2Value = 0;
    // Under kind 3 this request writes eight bytes through kit::u64, where CKSGetUrlFunc writes a
    // u32.
    uint64_t m_nKind3Value = 0;
    char m_szKind4Text[512] = {};
    uint32_t m_nField3 = 0;
    char m_szField4[256] = {};
    uint32_t m_nByte1 = 0; // the three bytes before the closing value
    uint32_t m_nByte2 = 0;
    uint32_t m_nByte3 = 0;
    // Written last, after the three bytes. It defaults to 0x10000.
    uint32_t m_nField6 = 0x10000;
    char m_szUrl[1024] = {};

    static auto RequestFields() {
        using C = CKSGetUrlExFunc;
        return kit::fields(kit::u32(&C::m_nKind), kit::ifEquals(&C::m_nKind, 1u, kit::u32(&C::m_nKind1Value)),
                           kit::ifEquals(&C::m_nKind, 2u, kit::u32(&C::m_nKind2Value)),
                           kit::ifEquals(&C::m_nKind, 3u, kit::u64(&C::m_nKind3Value)),
                           kit::ifEquals(&C::m_nKind, 4u, kit::str(&C::m_szKind4Text)),
                           kit::u32(&C::m_nField3), kit::str(&C::m_szField4), kit::u8(&C::m_nByte1),
                           kit::u8(&C::m_nByte2), kit::u8(&C::m_nByte3), kit::u32(&C::m_nField6));
    }
    static auto ReplyFields() { return kit::fields(kit::str(&CKSGetUrlExFunc::m_szUrl)); }
};

// The reply holds up to half a megabyte inside the object.
class CKSGetUserDataListFunc final : public kit::Func<CKSGetUserDataListFunc, 0x2002> {
public:
    static constexpr char kClassName[] = "CKSGetUserDataListFunc";
    static constexpr uint32_t kDataCapacity = 524288;
    uint32_t m_nValue = 0;
    uint32_t m_nReplyValue = 0;
    // kit::bytes pairs m_abData with m_nDataLength, so the reply fills both together.
    // m_nReplyValue is a member separate from m_nValue, so the reply leaves the value that was
    // sent untouched.
    uint8_t m_abData[kDataCapacity] = {};
    uint32_t m_nDataLength = 0;

    static auto RequestFields() { return kit::fields(kit::u32(&CKSGetUserDataListFunc::m_nValue)); }
    static auto ReplyFields() {
        using C = CKSGetUserDataListFunc;
        return kit::fields(kit::u32(&C::m_nReplyValue), kit::bytes(&C::m_abData, &C::m_nDataLength));
    }
};
