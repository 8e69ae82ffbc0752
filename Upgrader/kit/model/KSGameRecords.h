// The game records: a game code, a game-server code, the player's game
// settings, a game's full information and the list of games.
#pragma once

#include "Upgrader/kit/core/KSFields.h"

#include <vector>

class CKSGameCode final : public kit::Record<CKSGameCode, 0x6763> { // "gc"
public:
    uint32_t m_nGameCode = 0;

    CKSGameCode() = default;
    // Explicit, so a bare uint32_t never converts implicitly into a game code. CKSGameServerCode
    // follows the same rule.
    explicit CKSGameCode(uint32_t gameCode) : m_nGameCode(gameCode) {}

    static auto Fields() { return kit::fields(kit::u32(&CKSGameCode::m_nGameCode)); }
};

class CKSGameServerCode final : public kit::Record<CKSGameServerCode, 0x6773> { // "gs"
public:
    uint32_t m_nGameServerCode = 0;

    CKSGameServerCode() = default;
    explicit CKSGameServerCode(uint32_t gameServerCode) : m_nGameServerCode(gameServerCode) {}

    static auto Fields() { return kit::fields(kit::u32(&CKSGameServerCode::m_nGameServerCode)); }
};

// The player's game settings: ten values, carried by the configuration
// requests.
class CKSMyGameInfo final : public kit::Record<CKSMyGameInfo, 0x6D67> { // "mg"
public:
    // All ten values start at zero and travel as one array in index order.
    uint32_t m_anValue[10] = {};

    static auto Fields() { return kit::fields(kit::array(&CKSMyGameInfo::m_anValue)); }
};

// Five 1024-char texts plus 128 chars in three smaller ones make each object over 5 KB, so copies
// and lists of it are heavy.
class CKSGameInfo final : public kit::Record<CKSGameInfo, 0x6766> { // "gf"
public:
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    char m_szField3[32] = {};
    char m_szField4[64] = {};
    char m_szField5[32] = {};
    char m_szField6[1024] = {};
    char m_szField7[1024] = {};
    char m_szField8[1024] = {};
    // The only field here stored as uint8_t. It goes out with kit::u8, between field 8 and field
    // 10.
    uint8_t m_byField9 = 0;
    uint32_t m_nField10 = 0;
    char m_szField11[1024] = {};
    char m_szField12[1024] = {};
    uint32_t m_nField13 = 0;

    static auto Fields() {
        using C = CKSGameInfo;
        // Wire order follows declaration order, from field 1 through field 13.
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::str(&C::m_szField3),
                           kit::str(&C::m_szField4), kit::str(&C::m_szField5), kit::str(&C::m_szField6),
                           kit::str(&C::m_szField7), kit::str(&C::m_szField8), kit::u8(&C::m_byField9),
                           kit::u32(&C::m_nField10), kit::str(&C::m_szField11), kit::str(&C::m_szField12),
                           kit::u32(&C::m_nField13));
    }
};

class CKSGameListData final : public kit::Record<CKSGameListData, 0x6764> { // "gd"
public:
    // Each element carries a full CKSGameInfo, so a list of 100 games holds over 500 KB of text
    // buffers.
    std::vector<CKSGameInfo> m_games;

    static auto Fields() { return kit::fields(kit::list(&CKSGameListData::m_games)); }
};
