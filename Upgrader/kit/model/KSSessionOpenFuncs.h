// The requests that open a general session with other users (a chat, a
// multi-user chat, a file upload, a whiteboard), answer a session request or
// send one to another user. None is bound to an open session.
#pragma once

#include "Upgrader/kit/model/KSSessionRecords.h"

#include <utility>
#include <vector>

// The default constructor leaves every field 0. The four-argument constructor fills only the
// request fields, so m_nReply1 and m_nReply2 stay 0 until a reply is read into them. The request
// is one whole u64 followed by three u32, and the reply is two u32.
class CKSRequestChatSessionFunc final : public kit::Func<CKSRequestChatSessionFunc, 0xA001> {
public:
    static constexpr char kClassName[] = "CKSRequestChatSessionFunc";
    // Sent first and whole through kit::u64. Unlike m_nValue4 in the Ex variants, it is not split
    // into words.
    uint64_t m_nId = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;
    uint32_t m_nValue4 = 0;
    // Neither reply field is set by a constructor or listed in RequestFields. They appear only in
    // ReplyFields, so they carry only what a reply holds.
    uint32_t m_nReply1 = 0;
    uint32_t m_nReply2 = 0;

    CKSRequestChatSessionFunc() = default;
    CKSRequestChatSessionFunc(uint64_t id, uint32_t value2, uint32_t value3, uint32_t value4)
        : m_nId(id), m_nValue2(value2), m_nValue3(value3), m_nValue4(value4) {}

    // The order of this list is the order on the wire, so moving an entry changes the bytes sent.
    // Giving the constructor the arguments (7, 1, 2, 3) sends 7 as a u64, then 1, 2 and 3 as u32.
    static auto RequestFields() {
        using C = CKSRequestChatSessionFunc;
        return kit::fields(kit::u64(&C::m_nId), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3),
                           kit::u32(&C::m_nValue4));
    }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSRequestChatSessionFunc::m_nReply1),
                           kit::u32(&CKSRequestChatSessionFunc::m_nReply2));
    }
};

// The second 64-bit value travels as two u32, low word first.
class CKSRequestChatSessionExFunc final : public kit::Func<CKSRequestChatSessionExFunc, 0xA00B> {
public:
    static constexpr char kClassName[] = "CKSRequestChatSessionExFunc";
    uint64_t m_nId = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;
    // Sent through kit::u64words, not kit::u64. For example, 0x0000000500000007 goes out as the
    // u32 7 followed by the u32 5.
    uint64_t m_nValue4 = 0;
    uint32_t m_nValue5 = 0;
    uint32_t m_nReply1 = 0;
    uint32_t m_nReply2 = 0;

    CKSRequestChatSessionExFunc() = default;
    CKSRequestChatSessionExFunc(uint64_t id, uint32_t value2, uint32_t value3, uint64_t value4,
                                uint32_t value5)
        : m_nId(id), m_nValue2(value2), m_nValue3(value3), m_nValue4(value4), m_nValue5(value5) {}

    // This matches the plain chat request except that the fourth value is widened to 64 bits and
    // split, and one more u32 follows it.
    static auto RequestFields() {
        using C = CKSRequestChatSessionExFunc;
        return kit::fields(kit::u64(&C::m_nId), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3),
                           kit::u64words(&C::m_nValue4), kit::u32(&C::m_nValue5));
    }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSRequestChatSessionExFunc::m_nReply1),
                           kit::u32(&CKSRequestChatSessionExFunc::m_nReply2));
    }
};

// The request is the chat request's shape with a fifth value: one u64 and four u32. The reply is
// the same two u32 as the chat requests.
class CKSRequestWBSessionFunc final : public kit::Func<CKSRequestWBSessionFunc, 0xA004> {
public:
    static constexpr char kClassName[] = "CKSRequestWBSessionFunc";
    uint64_t m_nId = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;
    uint32_t m_nValue4 = 0;
    uint32_t m_nValue5 = 0;
    uint32_t m_nReply1 = 0;
    uint32_t m_nReply2 = 0;

    CKSRequestWBSessionFunc() = default;
    CKSRequestWBSessionFunc(uint64_t id, uint32_t value2, uint32_t value3, uint32_t value4, uint32_t value5)
        : m_nId(id), m_nValue2(value2), m_nValue3(value3), m_nValue4(value4), m_nValue5(value5) {}

    static auto RequestFields() {
        using C = CKSRequestWBSessionFunc;
        return kit::fields(kit::u64(&C::m_nId), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3),
                           kit::u32(&C::m_nValue4), kit::u32(&C::m_nValue5));
    }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSRequestWBSessionFunc::m_nReply1),
                           kit::u32(&CKSRequestWBSessionFunc::m_nReply2));
    }
};

// The second 64-bit value travels as two u32, low word first.
class CKSRequestWBSessionExFunc final : public kit::Func<CKSRequestWBSessionExFunc, 0xA00E> {
public:
    static constexpr char kClassName[] = "CKSRequestWBSessionExFunc";
    uint64_t m_nId = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0;
    uint64_t m_nValue4 = 0;
    uint32_t m_nValue5 = 0;
    // m_nValue6 is the last request field and follows m_nValue5. It is the only addition over the
    // Ex chat request's layout.
    uint32_t m_nValue6 = 0;
    uint32_t m_nReply1 = 0;
    uint32_t m_nReply2 = 0;

    CKSRequestWBSessionExFunc() = default;
    CKSRequestWBSessionExFunc(uint64_t id, uint32_t value2, uint32_t value3, uint64_t value4, uint32_t value5,
                              uint32_t value6)
        : m_nId(id), m_nValue2(value2), m_nValue3(value3), m_nValue4(value4), m_nValue5(value5),
          m_nValue6(value6) {}

    // The request has six entries: the whole id, two u32, the split 64-bit value, then two u32.
    static auto RequestFields() {
        using C = CKSRequestWBSessionExFunc;
        return kit::fields(kit::u64(&C::m_nId), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3),
                           kit::u64words(&C::m_nValue4), kit::u32(&C::m_nValue5), kit::u32(&C::m_nValue6));
    }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSRequestWBSessionExFunc::m_nReply1),
                           kit::u32(&CKSRequestWBSessionExFunc::m_nReply2));
    }
};

// The targets of a multi-user chat: plain entries without a record of their
// own.
struct CKSMultiChatTarget {
    uint64_t nId = 0;
    uint32_t nValue2 = 0;
    uint32_t nValue3 = 0;

    // Gives each entry's layout to kit::plainList in KSMultiChatSession: one u64 and two u32, with
    // no record of its own around it.
    static auto Fields() {
        using S = CKSMultiChatTarget;
        return kit::fields(kit::u64(&S::nId), kit::u32(&S::nValue2), kit::u32(&S::nValue3));
    }
};

// The plain target's three fields followed by two more u32. Its u64 goes whole, not split.
struct CKSMultiChatTargetEx {
    uint64_t nId = 0;
    uint32_t nValue2 = 0;
    uint32_t nValue3 = 0;
    uint32_t nValue4 = 0;
    uint32_t nValue5 = 0;

    static auto Fields() {
        using S = CKSMultiChatTargetEx;
        return kit::fields(kit::u64(&S::nId), kit::u32(&S::nValue2), kit::u32(&S::nValue3),
                           kit::u32(&S::nValue4), kit::u32(&S::nValue5));
    }
};

// Two numbers, the constructor's last number, then the targets.
template <class D, uint32_t Code, class Target> class KSMultiChatSession : public kit::Func<D, Code> {
public:
    uint32_t m_nValue1 = 0;
    uint32_t m_nValue2 = 0;
    uint32_t m_nValue3 = 0; // the constructor's last argument, sent before the targets
    // Copied from the constructor's vector and sent in the order given.
    std::vector<Target> m_targets;
    // A multi-user chat request is answered with a single u32, unlike the two-word replies of the
    // other session requests here.
    uint32_t m_nReply = 0;

    KSMultiChatSession() = default;
    // The arguments take the targets before value3. Members are initialized in declaration order,
    // so m_nValue3 is set before m_targets, which matches the initializer list.
    KSMultiChatSession(uint32_t value1, uint32_t value2, const std::vector<Target>& targets, uint32_t value3)
        : m_nValue1(value1), m_nValue2(value2), m_nValue3(value3), m_targets(targets) {}

    // The member pointers name the base template. Both derived classes inherit these lists, so
    // their wire forms differ only in the code and the Target type.
    static auto RequestFields() {
        using C = KSMultiChatSession;
        return kit::fields(kit::u32(&C::m_nValue1), kit::u32(&C::m_nValue2), kit::u32(&C::m_nValue3),
                           kit::plainList(&C::m_targets));
    }
    static auto ReplyFields() { return kit::fields(kit::u32(&KSMultiChatSession::m_nReply)); }
};

// Targets are CKSMultiChatTarget entries. Only the code and class name are added; the constructors
// come from the base.
class CKSRequestMultiChatSessionFunc final
    : public KSMultiChatSession<CKSRequestMultiChatSessionFunc, 0xA002, CKSMultiChatTarget> {
public:
    static constexpr char kClassName[] = "CKSRequestMultiChatSessionFunc";
    using KSMultiChatSession::KSMultiChatSession;
};

// The Ex form differs only in its code and its wider CKSMultiChatTargetEx entries.
class CKSRequestMultiChatSessionExFunc final
    : public KSMultiChatSession<CKSRequestMultiChatSessionExFunc, 0xA00C, CKSMultiChatTargetEx> {
public:
    static constexpr char kClassName[] = "CKSRequestMultiChatSessionExFunc";
    using KSMultiChatSession::KSMultiChatSession;
};

// The parameter blocks of the file-upload sessions, sent as they stand.
struct CKSFileUploadSessionParam {
    uint64_t nId = 0;
    uint32_t nValue2 = 0;
    uint32_t nValue3 = 0;
    uint32_t nValue4 = 0;
    // Sent through kit::list because each entry is a CKSFilePath record, while multi-chat targets,
    // which have no record, go through kit::plainList.
    std::vector<CKSFilePath> files;

    static auto Fields() {
        using S = CKSFileUploadSessionParam;
        return kit::fields(kit::u64(&S::nId), kit::u32(&S::nValue2), kit::u32(&S::nValue3),
                           kit::u32(&S::nValue4), kit::list(&S::files));
    }
};

// Its second 64-bit value travels as two u32, low word first.
struct CKSFileUploadSessionExParam {
    uint64_t nId = 0;
    uint32_t nValue2 = 0;
    uint32_t nValue3 = 0;
    // For example, 0x0000000100000002 goes out as the u32 2 followed by the u32 1.
    uint64_t nValue4 = 0;
    uint32_t nValue5 = 0;
    std::vector<CKSFilePath> files;

    static auto Fields() {
        using S = CKSFileUploadSessionExParam;
        return kit::fields(kit::u64(&S::nId), kit::u32(&S::nValue2), kit::u32(&S::nValue3),
                           kit::u64words(&S::nValue4), kit::u32(&S::nValue5), kit::list(&S::files));
    }
};

template <class D, uint32_t Code, class Param> class KSFileUploadSession : public kit::Func<D, Code> {
public:
    // The whole request body: RequestFields lists nothing besides it.
    Param m_param;
    uint32_t m_nReply1 = 0;
    uint32_t m_nReply2 = 0;

    KSFileUploadSession() = default;
    // The parameter is taken by value and moved in, so a caller that passes an rvalue avoids
    // copying the file list.
    explicit KSFileUploadSession(Param param) : m_param(std::move(param)) {}

    // The request is exactly the block's own Fields, with nothing added before or after it.
    static auto RequestFields() { return kit::fields(kit::embedded(&KSFileUploadSession::m_param)); }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&KSFileUploadSession::m_nReply1),
                           kit::u32(&KSFileUploadSession::m_nReply2));
    }
};

// Uses the plain parameter block, whose 64-bit value goes whole.
class CKSRequestFileUploadSessionFunc final
    : public KSFileUploadSession<CKSRequestFileUploadSessionFunc, 0xA003, CKSFileUploadSessionParam> {
public:
    static constexpr char kClassName[] = "CKSRequestFileUploadSessionFunc";
    using KSFileUploadSession::KSFileUploadSession;
};

// Uses the Ex block, which splits its second 64-bit value and adds a u32 before the file list.
class CKSRequestFileUploadSessionExFunc final
    : public KSFileUploadSession<CKSRequestFileUploadSessionExFunc, 0xA00D, CKSFileUploadSessionExParam> {
public:
    static constexpr char kClassName[] = "CKSRequestFileUploadSessionExFunc";
    using KSFileUploadSession::KSFileUploadSession;
};

// The answer to a session request: its second field is always 0 from the
// constructor, the answer a byte on the wire.
class CKSReplySessionRequestFunc final : public kit::Func<CKSReplySessionRequestFunc, 0xA005> {
public:
    static constexpr char kClassName[] = "CKSReplySessionRequestFunc";
    uint64_t m_nId = 0;
    uint32_t m_nField2 = 0;
    // Stored in 32 bits but written with kit::u8.
    uint32_t m_nAnswer = 0;

    CKSReplySessionRequestFunc() = default;
    CKSReplySessionRequestFunc(uint64_t id, uint32_t answer) : m_nId(id), m_nAnswer(answer) {}

    static auto RequestFields() {
        using C = CKSReplySessionRequestFunc;
        return kit::fields(kit::u64(&C::m_nId), kit::u32(&C::m_nField2), kit::u8(&C::m_nAnswer));
    }
    // No reply field is listed, so nothing is read back into this object.
    static auto ReplyFields() { return kit::fields(); }
};

// A session request to another user: with a file list (list form) or with a
// last number instead (value form). Its third field is always 0 from the
// constructors.
class CKSRequestSessionToOtherFunc final : public kit::Func<CKSRequestSessionToOtherFunc, 0xA008> {
public:
    static constexpr char kClassName[] = "CKSRequestSessionToOtherFunc";
    uint32_t m_nField1 = 0;
    // The default 2 holds only for a default-constructed object. Both other constructors overwrite
    // it with value2.
    uint32_t m_nField2 = 2;
    uint32_t m_nField3 = 0;
    uint32_t m_nField4 = 0;
    uint32_t m_nField5 = 0;
    // Both argument constructors fill it from text through kit::CopyText after the member
    // initializers have run.
    char m_szText[32] = {};
    uint32_t m_nField7 = 0;
    // The value form leaves this list empty and the list form leaves m_nField9 at 0. Both fields
    // are always sent, so either form carries a list and a trailing number.
    std::vector<CKSFilePath> m_files;
    uint32_t m_nField9 = 0;
    uint32_t m_nReply1 = 0;
    uint32_t m_nReply2 = 0;

    CKSRequestSessionToOtherFunc() = default;
    // The parameter names skip value3 and value6 because field 3 is never taken from an argument
    // and field 6 is the text.
    CKSRequestSessionToOtherFunc(uint32_t value1, uint32_t value2, uint32_t value4, uint32_t value5,
                                 const char* text, uint32_t value7, const std::vector<CKSFilePath>& files)
        : m_nField1(value1), m_nField2(value2), m_nField4(value4), m_nField5(value5), m_nField7(value7),
          m_files(files) {
        kit::CopyText(m_szText, text);
    }
    CKSRequestSessionToOtherFunc(uint32_t value1, uint32_t value2, uint32_t value4, uint32_t value5,
                                 const char* text, uint32_t value7, uint32_t value9)
        : m_nField1(value1), m_nField2(value2), m_nField4(value4), m_nField5(value5), m_nField7(value7),
          m_nField9(value9) {
        kit::CopyText(m_szText, text);
    }

    // Nine entries in member order, with the text as a kit::str between field 5 and field 7.
    static auto RequestFields() {
        using C = CKSRequestSessionToOtherFunc;
        return kit::fields(kit::u32(&C::m_nField1), kit::u32(&C::m_nField2), kit::u32(&C::m_nField3),
                           kit::u32(&C::m_nField4), kit::u32(&C::m_nField5), kit::str(&C::m_szText),
                           kit::u32(&C::m_nField7), kit::list(&C::m_files), kit::u32(&C::m_nField9));
    }
    static auto ReplyFields() {
        return kit::fields(kit::u32(&CKSRequestSessionToOtherFunc::m_nReply1),
                           kit::u32(&CKSRequestSessionToOtherFunc::m_nReply2));
    }
};
