// The note and message records: a note in its flat form (a ';'-separated
// name list) and in its character form (a character and a character list),
// which convert into each other; a long note, a message, a report and a
// custom notification.
#pragma once

#include "Upgrader/kit/model/KSFriendRecords.h"
#include "Upgrader/kit/model/KSUserInfo.h"

#include <vector>

class CKSNoteInfo2;

// The flat form: the character's values and names copied out, its list of
// names joined with ';'. The avatar is always the default one.
class CKSNoteInfo final : public kit::Record<CKSNoteInfo, 0x6E69> { // "ni"
public:
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    uint32_t m_nCharacterCode = 0;
    uint32_t m_nCharacterValue = 0;
    uint32_t m_nField6 = 0; // a byte on the wire
    KSDateTime m_time = {};
    char m_szNameList[1024] = {};
    char m_szCharacterName[32] = {};
    char m_szCharacterSecondName[32] = {};
    char m_szField11[2048] = {};
    char m_szField12[256] = {};
    char m_szField13[256] = {};
    CKSAvatarFullInfo m_avatar;

    CKSNoteInfo() = default;
    // The character form flattened: only the second names of its list travel.
    explicit CKSNoteInfo(const CKSNoteInfo2& source);

    static auto Fields() {
        using C = CKSNoteInfo;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::u32(&C::m_nCharacterCode), kit::u32(&C::m_nCharacterValue),
                           kit::u8(&C::m_nField6), kit::noteDate(&C::m_time), kit::str(&C::m_szNameList),
                           kit::str(&C::m_szCharacterName), kit::str(&C::m_szCharacterSecondName),
                           kit::str(&C::m_szField11), kit::str(&C::m_szField12), kit::str(&C::m_szField13),
                           kit::record(&C::m_avatar));
    }
};

class CKSNoteInfo2 final : public kit::Record<CKSNoteInfo2, 0x6E32> { // "n2"
public:
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    KSDateTime m_time = {};
    uint32_t m_nField5 = 0; // fields 5 and 6: a byte each on the wire
    uint32_t m_nField6 = 0;
    char m_szField7[2048] = {};
    char m_szField8[256] = {};
    char m_szField9[256] = {};
    CKSCharacter m_character;
    std::vector<CKSCharacter> m_characterList;

    CKSNoteInfo2() = default;
    // The flat form expanded: each name of its list becomes a character
    // with the note's character code.
    explicit CKSNoteInfo2(const CKSNoteInfo& source) { *this = source; }
    // The same into this object; its header and its character's stay.
    CKSNoteInfo2& operator=(const CKSNoteInfo& source);

    // Appends the character when the list is empty, else assigns it to the
    // first element.
    void SetFirstCharacter(const CKSCharacter& character);

    static auto Fields() {
        using C = CKSNoteInfo2;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::noteDate(&C::m_time), kit::u8(&C::m_nField5), kit::u8(&C::m_nField6),
                           kit::str(&C::m_szField7), kit::str(&C::m_szField8), kit::str(&C::m_szField9),
                           kit::record(&C::m_character), kit::list(&C::m_characterList));
    }
};

class CKSNoteInfoEx final : public kit::Record<CKSNoteInfoEx, 0x6E65> { // "ne"
public:
    uint32_t m_nValue = 0;
    char m_szText[32768] = {};

    static auto Fields() {
        return kit::fields(kit::u32(&CKSNoteInfoEx::m_nValue), kit::str(&CKSNoteInfoEx::m_szText));
    }
};

class CKSMessageData final : public kit::Record<CKSMessageData, 0x6D64> { // "md"
public:
    uint32_t m_nValue = 0;
    char m_szText[4096] = {};

    CKSMessageData() = default;
    CKSMessageData(uint32_t value, const char* text) : m_nValue(value) { kit::CopyText(m_szText, text); }

    static auto Fields() {
        return kit::fields(kit::u32(&CKSMessageData::m_nValue), kit::str(&CKSMessageData::m_szText));
    }
};

// Shares its tag with the chat-room information record: a reader cannot
// tell the two apart.
class CKSReportInfo final : public kit::Record<CKSReportInfo, 0x7269> { // "ri"
public:
    uint32_t m_nField1 = 0; // fields 1 and 2: a byte each on the wire
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    uint32_t m_nField4 = 0;
    char m_szField5[32] = {};
    char m_szField6[4000] = {};
    char m_szField7[20000] = {};
    uint32_t m_nField8 = 0;
    char m_szField9[32] = {};

    static auto Fields() {
        using C = CKSReportInfo;
        return kit::fields(kit::u8(&C::m_nField1), kit::u8(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::u32(&C::m_nField4), kit::str(&C::m_szField5), kit::str(&C::m_szField6),
                           kit::str(&C::m_szField7), kit::u32(&C::m_nField8), kit::str(&C::m_szField9));
    }
};

class CKSCustomNotifyData final : public kit::Record<CKSCustomNotifyData, 0x636E> { // "cn"
public:
    uint32_t m_nField1 = 0;
    uint64_t m_nField2 = 0;
    uint32_t m_nField3 = 0;
    uint32_t m_nField4 = 0;
    uint64_t m_nField5 = 0;
    uint32_t m_nField6 = 0;
    uint32_t m_nField7 = 0;
    char m_szField8[32] = {};
    char m_szField9[32] = {};
    char m_szField10[256] = {};
    KSDateTime m_date = {};
    uint32_t m_nField12 = 0;

    static auto Fields() {
        using C = CKSCustomNotifyData;
        return kit::fields(kit::u32(&C::m_nField1), kit::u64(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::u32(&C::m_nField4), kit::u64(&C::m_nField5), kit::u32(&C::m_nField6),
                           kit::u32(&C::m_nField7), kit::str(&C::m_szField8), kit::str(&C::m_szField9),
                           kit::str(&C::m_szField10), kit::date(&C::m_date), kit::u32(&C::m_nField12));
    }
};
