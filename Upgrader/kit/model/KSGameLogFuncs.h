// The game log, Wiselog, statistics and log-report requests, and the event
// that answers a log-report synchronisation.
#pragma once

#include "Upgrader/kit/core/KSFields.h"

// Sends three texts of 32, 256 and 32 chars in that order, and nothing but the result comes back.
class CKSGameLogInitializeFunc final : public kit::Func<CKSGameLogInitializeFunc, 0xF010> {
public:
    static constexpr char kClassName[] = "CKSGameLogInitializeFunc";
    char m_szField1[32] = {};
    char m_szField2[256] = {};
    char m_szField3[32] = {};

    CKSGameLogInitializeFunc() = default;
    CKSGameLogInitializeFunc(const char* text1, const char* text2, const char* text3) {
        kit::CopyText(m_szField1, text1);
        kit::CopyText(m_szField2, text2);
        kit::CopyText(m_szField3, text3);
    }

    static auto RequestFields() {
        using C = CKSGameLogInitializeFunc;
        // Wire order matches declaration order: field 1, then field 2, then field 3.
        return kit::fields(kit::str(&C::m_szField1), kit::str(&C::m_szField2), kit::str(&C::m_szField3));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// The request and the reply are both empty.
class CKSGameLogFinalizeFunc final : public kit::Func<CKSGameLogFinalizeFunc, 0xF011> {
public:
    static constexpr char kClassName[] = "CKSGameLogFinalizeFunc";
    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(); }
};

// A code and a line: the stage and error logs.
template <class D, uint32_t Code> class KSGameLogLine : public kit::Func<D, Code> {
public:
    // The stage and error logs share this layout, a 32-bit code then a 256-char line, and differ
    // only in their code and class name.
    uint32_t m_nLogCode = 0;
    char m_szText[256] = {};

    KSGameLogLine() = default;
    // The derived classes take this constructor through their using-declarations.
    KSGameLogLine(uint32_t code, const char* text) : m_nLogCode(code) { kit::CopyText(m_szText, text); }

    static auto RequestFields() {
        return kit::fields(kit::u32(&KSGameLogLine::m_nLogCode), kit::str(&KSGameLogLine::m_szText));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSGameLogWriteStageLogFunc final : public KSGameLogLine<CKSGameLogWriteStageLogFunc, 0xF012> {
public:
    static constexpr char kClassName[] = "CKSGameLogWriteStageLogFunc";
    using KSGameLogLine::KSGameLogLine;
};

class CKSGameLogWriteErrorLogFunc final : public KSGameLogLine<CKSGameLogWriteErrorLogFunc, 0xF013> {
public:
    static constexpr char kClassName[] = "CKSGameLogWriteErrorLogFunc";
    using KSGameLogLine::KSGameLogLine;
};

class CKSGameLogGetSessionIDFunc final : public kit::Func<CKSGameLogGetSessionIDFunc, 0xF014> {
public:
    static constexpr char kClassName[] = "CKSGameLogGetSessionIDFunc";
    // Filled from the reply and 32 chars long. The request itself is empty.
    char m_szSessionId[32] = {};

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::str(&CKSGameLogGetSessionIDFunc::m_szSessionId)); }
};

class CKSWriteToWiselogFunc final : public kit::Func<CKSWriteToWiselogFunc, 0x801F> {
public:
    static constexpr char kClassName[] = "CKSWriteToWiselogFunc";
    // At 1024 chars this is the largest text among these requests, and the whole buffer lives
    // inside the object.
    char m_szText[1024] = {};

    CKSWriteToWiselogFunc() = default;
    // Explicit, so a plain char pointer never turns into this request implicitly.
    explicit CKSWriteToWiselogFunc(const char* text) { kit::CopyText(m_szText, text); }

    static auto RequestFields() { return kit::fields(kit::str(&CKSWriteToWiselogFunc::m_szText)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSSetStatInfoFunc final : public kit::Func<CKSSetStatInfoFunc, 0x2103> {
public:
    static constexpr char kClassName[] = "CKSSetStatInfoFunc";
    // The five constructor arguments land in index order and go out as one array of five 32-bit
    // values.
    uint32_t m_anValue[5] = {};

    CKSSetStatInfoFunc() = default;
    CKSSetStatInfoFunc(uint32_t value1, uint32_t value2, uint32_t value3, uint32_t value4, uint32_t value5)
        : m_anValue{value1, value2, value3, value4, value5} {}

    static auto RequestFields() { return kit::fields(kit::array(&CKSSetStatInfoFunc::m_anValue)); }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSLogReportSyncFunc final : public kit::Func<CKSLogReportSyncFunc, 0x801A> {
public:
    static constexpr char kClassName[] = "CKSLogReportSyncFunc";
    // Written with kit::u16, so it spans 0 to 65535, the same width as the value in
    // CKSLogReportSyncEvent.
    uint16_t m_wValue = 0;

    CKSLogReportSyncFunc() = default;
    explicit CKSLogReportSyncFunc(uint16_t value) : m_wValue(value) {}

    // Only the 16-bit value is sent, and the reply has no fields.
    static auto RequestFields() { return kit::fields(kit::u16(&CKSLogReportSyncFunc::m_wValue)); }
    static auto ReplyFields() { return kit::fields(); }
};

// An event rather than a call: it has a single field list and carries a 16-bit value like the
// synchronisation request.
class CKSLogReportSyncEvent final : public kit::Event<CKSLogReportSyncEvent, 0xD001> {
public:
    static constexpr char kClassName[] = "CKSLogReportSyncEvent";
    uint16_t m_wValue = 0;

    CKSLogReportSyncEvent() = default;
    explicit CKSLogReportSyncEvent(uint16_t value) : m_wValue(value) {}

    static auto Fields() { return kit::fields(kit::u16(&CKSLogReportSyncEvent::m_wValue)); }
};
