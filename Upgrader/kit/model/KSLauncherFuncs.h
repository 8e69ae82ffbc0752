// The requests on the launcher's own road: the locale, the game manager's
// presence and the hand-over of patching to the game manager.
#pragma once

#include "Upgrader/kit/core/KSFields.h"

// Declares three requests sent through the kit::Func machinery: setting a locale and region,
// asking whether HGX is installed, and starting the HGX patcher with texts and numbers. Each lists
// its wire fields in RequestFields and ReplyFields. Only the install check reads a reply, one
// 32-bit value into m_bInstalled; the other two declare an empty reply.
class CKSSetLocaleFunc final : public kit::Func<CKSSetLocaleFunc, 0x2104> {
public:
    static constexpr char kClassName[] = "CKSSetLocaleFunc";
    // A default-constructed request sends locale 1 with region 0. The two-argument constructor
    // replaces both.
    uint32_t m_nLocale = 1;
    uint32_t m_nRegion = 0;

    CKSSetLocaleFunc() = default;
    CKSSetLocaleFunc(uint32_t locale, uint32_t region) : m_nLocale(locale), m_nRegion(region) {}

    static auto RequestFields() {
        return kit::fields(kit::u32(&CKSSetLocaleFunc::m_nLocale), kit::u32(&CKSSetLocaleFunc::m_nRegion));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSIsHGXInstalledFunc final : public kit::Func<CKSIsHGXInstalledFunc, 0x8017> {
public:
    static constexpr char kClassName[] = "CKSIsHGXInstalledFunc";
    // Held as a 32-bit value because the reply field is read through kit::u32. It stays 0 until a
    // reply fills it.
    uint32_t m_bInstalled = 0;

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::u32(&CKSIsHGXInstalledFunc::m_bInstalled)); }
};

class CKSExecuteHGXPatcherFunc final : public kit::Func<CKSExecuteHGXPatcherFunc, 0x8015> {
public:
    static constexpr char kClassName[] = "CKSExecuteHGXPatcherFunc";
    uint32_t m_nGameCode = 0;
    char m_szPatchArg[256] = {};
    char m_szRootPath[256] = {};
    char m_szCommandLine[1024] = {};
    // Among the numbers, only m_nArg5 defaults to 1; the rest start at 0 unless the nine-argument
    // constructor sets them.
    uint32_t m_nArg5 = 1;
    uint32_t m_nArg6 = 0;
    uint32_t m_nArg7 = 0;
    char m_szArg8[32] = {};
    uint32_t m_nArg9 = 0;

    CKSExecuteHGXPatcherFunc() = default;
    CKSExecuteHGXPatcherFunc(uint32_t gameCode, const char* patchArg, const char* rootPath,
                             const char* commandLine, uint32_t arg5, uint32_t arg6, uint32_t arg7,
                             const char* arg8, uint32_t arg9)
        : m_nGameCode(gameCode), m_nArg5(arg5), m_nArg6(arg6), m_nArg7(arg7), m_nArg9(arg9) {
        // Each text goes into its own fixed buffer: 256, 256, 1024 and 32 bytes. The numbers were
        // already set by the member initializers.
        kit::CopyText(m_szPatchArg, patchArg);
        kit::CopyText(m_szRootPath, rootPath);
        kit::CopyText(m_szCommandLine, commandLine);
        kit::CopyText(m_szArg8, arg8);
    }

    static auto RequestFields() {
        using C = CKSExecuteHGXPatcherFunc;
        // The wire order follows the constructor's parameter order exactly: the game code, three
        // texts, three numbers, the short text and the last number.
        return kit::fields(kit::u32(&C::m_nGameCode), kit::str(&C::m_szPatchArg), kit::str(&C::m_szRootPath),
                           kit::str(&C::m_szCommandLine), kit::u32(&C::m_nArg5), kit::u32(&C::m_nArg6),
                           kit::u32(&C::m_nArg7), kit::str(&C::m_szArg8), kit::u32(&C::m_nArg9));
    }
    static auto ReplyFields() { return kit::fields(); }
};
