// The report, custom notification, refresh-message, restricted-words and
// news requests.
#pragma once

#include "Upgrader/kit/core/KSFixedString.h"
#include "Upgrader/kit/model/KSNoteRecords.h"

// Sends one CKSReportInfo record and expects no reply fields.
class CKSSendReportMsgFunc final : public kit::Func<CKSSendReportMsgFunc, 0x9005> {
public:
    static constexpr char kClassName[] = "CKSSendReportMsgFunc";
    CKSReportInfo m_report;

    CKSSendReportMsgFunc() = default;
    // The report's field 8 stays 0.
    CKSSendReportMsgFunc(uint32_t a, uint32_t b, const char* text32, const char* text4000,
                         const char* text20000, uint32_t c, uint32_t d, const char* text32b) {
        // The parameters do not follow the record's field order. c and d come after the three
        // texts yet land in fields 3 and 4, and the texts go to fields 5, 6, 7 and 9. For example,
        // (1, 2, "a", "b", "c", 3, 4, "d") gives fields 1 to 4 the values 1, 2, 3 and 4.
        m_report.m_nField1 = a;
        m_report.m_nField2 = b;
        m_report.m_nField3 = c;
        m_report.m_nField4 = d;
        kit::CopyText(m_report.m_szField5, text32);
        kit::CopyText(m_report.m_szField6, text4000);
        kit::CopyText(m_report.m_szField7, text20000);
        kit::CopyText(m_report.m_szField9, text32b);
    }

    static auto RequestFields() { return kit::fields(kit::record(&CKSSendReportMsgFunc::m_report)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCustomNotifyFunc final : public kit::Func<CKSCustomNotifyFunc, 0x9006> {
public:
    static constexpr char kClassName[] = "CKSCustomNotifyFunc";
    CKSCustomNotifyData m_data;

    CKSCustomNotifyFunc() = default;
    // Takes over the whole record by assignment.
    explicit CKSCustomNotifyFunc(const CKSCustomNotifyData& data) { m_data = data; }
    CKSCustomNotifyFunc(uint32_t a, const char* text, uint32_t b) {
        // Only fields 1, 10 and 12 are set here. Every other field of m_data keeps the value a
        // default CKSCustomNotifyData holds.
        m_data.m_nField1 = a;
        kit::CopyText(m_data.m_szField10, text);
        m_data.m_nField12 = b;
    }

    static auto RequestFields() { return kit::fields(kit::record(&CKSCustomNotifyFunc::m_data)); }
    static auto ReplyFields() { return kit::fields(); }
};

// One number out, nothing back.
class CKSSendRefreshMessageFunc final : public kit::Func<CKSSendRefreshMessageFunc, 0x1107> {
public:
    static constexpr char kClassName[] = "CKSSendRefreshMessageFunc";
    uint32_t m_nValue = 0;

    CKSSendRefreshMessageFunc() = default;
    explicit CKSSendRefreshMessageFunc(uint32_t value) : m_nValue(value) {}

    static auto RequestFields() { return kit::fields(kit::u32(&CKSSendRefreshMessageFunc::m_nValue)); }
    static auto ReplyFields() { return kit::fields(); }
};

// Mode 1 checks a text (the reply value is the answer); mode 2 filters it,
// and the filtered text comes back in the same member. The reply's text is
// read by the mode the request was built with.
class CKSRestrictedWordsFunc final : public kit::Func<CKSRestrictedWordsFunc, 0x8018> {
public:
    static constexpr char kClassName[] = "CKSRestrictedWordsFunc";
    static constexpr uint32_t kModeFilter = 2;
    // Mode 1 is the default, so a default-built object reads only m_nReply from the reply.
    uint32_t m_nMode = 1;
    uint32_t m_nValue = 0;
    CKSFixedString<1024> m_text;
    uint32_t m_nReply = 0;

    CKSRestrictedWordsFunc() = default;
    // A null text leaves the text without its buffer.
    CKSRestrictedWordsFunc(uint32_t mode, uint32_t value, const char* text) : m_nMode(mode), m_nValue(value) {
        if (text != nullptr)
            m_text = text;
    }

    static auto RequestFields() {
        using C = CKSRestrictedWordsFunc;
        return kit::fields(kit::u32(&C::m_nMode), kit::u32(&C::m_nValue), kit::fixed(&C::m_text));
    }
    static auto ReplyFields() {
        using C = CKSRestrictedWordsFunc;
        // Take mode 2 with text "abc": the request sends 2, m_nValue and "abc", and the reply
        // writes m_nReply, then replaces "abc" in m_text with the returned text. With mode 1 the
        // reply stops after m_nReply, and m_text keeps what was sent.
        return kit::fields(kit::u32(&C::m_nReply),
                           kit::ifEquals(&C::m_nMode, kModeFilter, kit::fixed(&C::m_text)));
    }
};

// Carries no fields in either direction. Only its code and class name set it apart.
class CKSRequestNewsFunc final : public kit::Func<CKSRequestNewsFunc, 0x200C> {
public:
    static constexpr char kClassName[] = "CKSRequestNewsFunc";
    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSCheckNewsFunc final : public kit::Func<CKSCheckNewsFunc, 0x200D> {
public:
    static constexpr char kClassName[] = "CKSCheckNewsFunc";
    uint32_t m_nField1 = 0;
    uint32_t m_nField2 = 0;
    uint32_t m_nField3 = 0;

    CKSCheckNewsFunc() = default;
    // Three numbers go out in constructor order, and nothing comes back.
    CKSCheckNewsFunc(uint32_t a, uint32_t b, uint32_t c) : m_nField1(a), m_nField2(b), m_nField3(c) {}

    static auto RequestFields() {
        using C = CKSCheckNewsFunc;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3));
    }
    static auto ReplyFields() { return kit::fields(); }
};
