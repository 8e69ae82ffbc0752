// The note requests: reading a note box in either note form, sending,
// processing and reporting notes, and the long note.
#pragma once

#include "Upgrader/kit/model/KSNoteRecords.h"

#include <vector>

// A note box: a byte and two values ask, the notes and a byte answer.
template <class D, uint32_t Code, class Note> class KSNoteBoxFunc : public kit::Func<D, Code> {
public:
    // Defaults to 2, and the next field to 0xFFFFFFFF, so a default-built request sends those
    // values rather than zeros.
    uint32_t m_nField1 = 2; // a byte on the wire
    uint32_t m_nField2 = 0xFFFFFFFF;
    uint32_t m_nField3 = 0;
    // Filled from the reply. The Note parameter picks the form: CKSNoteInfo for code 0x6001 and
    // CKSNoteInfo2 for 0x6005.
    std::vector<Note> m_noteList;
    // Holds the byte that follows the list in the reply.
    uint32_t m_nField5 = 0; // a byte on the wire

    KSNoteBoxFunc() = default;
    KSNoteBoxFunc(uint32_t first, uint32_t second, uint32_t third)
        : m_nField1(first), m_nField2(second), m_nField3(third) {}

    static auto RequestFields() {
        using C = KSNoteBoxFunc;
        return kit::fields(kit::u8(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3));
    }
    static auto ReplyFields() {
        using C = KSNoteBoxFunc;
        return kit::fields(kit::list(&C::m_noteList), kit::u8(&C::m_nField5));
    }
};

class CKSGetNoteBoxFunc final : public KSNoteBoxFunc<CKSGetNoteBoxFunc, 0x6001, CKSNoteInfo> {
public:
    static constexpr char kClassName[] = "CKSGetNoteBoxFunc";
    using KSNoteBoxFunc::KSNoteBoxFunc;
    // Declared because the two-argument constructor below suppresses the implicit default one.
    CKSGetNoteBoxFunc() = default;
    // Sends the third value as 0.
    CKSGetNoteBoxFunc(uint32_t first, uint32_t second) : KSNoteBoxFunc(first, second, 0) {}
};

// Having no constructors of its own, it offers the default constructor and the inherited
// three-argument one.
class CKSGetNoteBox2Func final : public KSNoteBoxFunc<CKSGetNoteBox2Func, 0x6005, CKSNoteInfo2> {
public:
    static constexpr char kClassName[] = "CKSGetNoteBox2Func";
    using KSNoteBoxFunc::KSNoteBoxFunc;
};

class CKSSendNoteMsgFunc final : public kit::Func<CKSSendNoteMsgFunc, 0x6002> {
public:
    static constexpr char kClassName[] = "CKSSendNoteMsgFunc";
    uint32_t m_nValue = 0; // a byte on the wire
    CKSNoteInfo m_note;

    CKSSendNoteMsgFunc() = default;
    // Delegates to the full constructor with the character code and value set to 0.
    CKSSendNoteMsgFunc(uint32_t a, uint32_t b, const char* nameList, const char* text2048,
                       const char* text256a, const char* text256b, uint32_t last)
        : CKSSendNoteMsgFunc(a, b, 0, 0, nameList, text2048, text256a, text256b, last) {}
    // Fills only some of the note's fields; the rest, such as field 1, the time, the character
    // names and the avatar, keep their defaults. The value from last goes out as a byte before the
    // note record.
    CKSSendNoteMsgFunc(uint32_t a, uint32_t b, uint32_t code, uint32_t value, const char* nameList,
                       const char* text2048, const char* text256a, const char* text256b, uint32_t last)
        : m_nValue(last) {
        m_note.m_nField2 = a;
        m_note.m_nField3 = b;
        m_note.m_nCharacterCode = code;
        m_note.m_nCharacterValue = value;
        kit::CopyText(m_note.m_szNameList, nameList);
        kit::CopyText(m_note.m_szField11, text2048);
        kit::CopyText(m_note.m_szField12, text256a);
        kit::CopyText(m_note.m_szField13, text256b);
    }

    static auto RequestFields() {
        return kit::fields(kit::u8(&CKSSendNoteMsgFunc::m_nValue), kit::record(&CKSSendNoteMsgFunc::m_note));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSProcessNoteFunc final : public kit::Func<CKSProcessNoteFunc, 0x6003> {
public:
    static constexpr char kClassName[] = "CKSProcessNoteFunc";
    uint32_t m_nMode = 0; // a byte on the wire
    uint32_t m_nValue = 0;

    CKSProcessNoteFunc() = default;
    CKSProcessNoteFunc(uint32_t mode, uint32_t value) : m_nMode(mode), m_nValue(value) {}

    static auto RequestFields() {
        return kit::fields(kit::u8(&CKSProcessNoteFunc::m_nMode), kit::u32(&CKSProcessNoteFunc::m_nValue));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// Sends the character form; its field 6 is always 1.
class CKSSendNoteInfoFunc final : public kit::Func<CKSSendNoteInfoFunc, 0x6004> {
public:
    static constexpr char kClassName[] = "CKSSendNoteInfoFunc";
    uint32_t m_nValue = 0; // a byte on the wire
    CKSNoteInfo2 m_note;

    CKSSendNoteInfoFunc() { m_note.m_nField6 = 1; }
    CKSSendNoteInfoFunc(const CKSNoteInfo& note, uint32_t value) : m_nValue(value) {
        // Goes through CKSNoteInfo2::operator=(const CKSNoteInfo&), which expands the name list
        // and sets field 6 to 0, so the next line must come after it.
        m_note = note;
        m_note.m_nField6 = 1;
    }

    static auto RequestFields() {
        return kit::fields(kit::u8(&CKSSendNoteInfoFunc::m_nValue),
                           kit::record(&CKSSendNoteInfoFunc::m_note));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSSendAccuseNoteMsgFunc final : public kit::Func<CKSSendAccuseNoteMsgFunc, 0x6006> {
public:
    static constexpr char kClassName[] = "CKSSendAccuseNoteMsgFunc";
    CKSReportInfo m_report;

    CKSSendAccuseNoteMsgFunc() = default;
    // Only fields 2, 6 and 8 of the report are set. Field 2 goes out as a byte, and every other
    // field keeps its zero or empty default.
    CKSSendAccuseNoteMsgFunc(uint32_t a, const char* text, uint32_t b) {
        m_report.m_nField2 = a;
        kit::CopyText(m_report.m_szField6, text);
        m_report.m_nField8 = b;
    }

    static auto RequestFields() { return kit::fields(kit::record(&CKSSendAccuseNoteMsgFunc::m_report)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSSendNoteExMsgFunc final : public kit::Func<CKSSendNoteExMsgFunc, 0x9004> {
public:
    static constexpr char kClassName[] = "CKSSendNoteExMsgFunc";
    // The copy is limited by this constant, not by the 32768-byte buffer of CKSNoteInfoEx.
    static constexpr size_t kTextLimit = 2048; // the text sent: at most 2047 bytes
    CKSNoteInfoEx m_note;

    CKSSendNoteExMsgFunc() = default;
    CKSSendNoteExMsgFunc(uint32_t value, const char* text) {
        m_note.m_nValue = value;
        ksplat::BoundedCopy(m_note.m_szText, kTextLimit, text);
    }

    static auto RequestFields() { return kit::fields(kit::record(&CKSSendNoteExMsgFunc::m_note)); }
    static auto ReplyFields() { return kit::fields(); }
};
