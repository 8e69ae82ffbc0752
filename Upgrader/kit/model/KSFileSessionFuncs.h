// The requests of the file-transfer and whiteboard sessions (their session
// key first) and the two file requests outside a session.
#pragma once

#include "Upgrader/kit/model/KSSessionRecords.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The request has no fields of its own. The reply fills m_events as a list of CKSFileEvent
// records, and the key given to Func is the session key.
class CKSFUDSGetFileEventFunc final : public kit::Func<CKSFUDSGetFileEventFunc, 0xC201> {
public:
    static constexpr char kClassName[] = "CKSFUDSGetFileEventFunc";
    std::vector<CKSFileEvent> m_events;

    CKSFUDSGetFileEventFunc() = default;
    explicit CKSFUDSGetFileEventFunc(uint32_t key) : Func(key) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::list(&CKSFUDSGetFileEventFunc::m_events)); }
};

// m_nSent never travels and no constructor sets it: it stays 0.
class CKSFUSSendFileFunc final : public kit::Func<CKSFUSSendFileFunc, 0xC202> {
public:
    static constexpr char kClassName[] = "CKSFUSSendFileFunc";
    char m_szPath[260] = {};
    uint32_t m_nSent = 0;

    CKSFUSSendFileFunc() = default;
    // The path is cut to fit the 260-character buffer by kit::CopyText.
    CKSFUSSendFileFunc(uint32_t key, const char* path) : Func(key) { kit::CopyText(m_szPath, path); }

    static auto RequestFields() { return kit::fields(kit::str(&CKSFUSSendFileFunc::m_szPath)); }
    static auto ReplyFields() { return kit::fields(); }
};

// A command number and its argument: the upload and download controls.
template <class D, uint32_t Code> class KSTransferControl : public kit::Func<D, Code> {
public:
    // The command and the argument go out exactly as given. Nothing here checks them, so their
    // meaning rests with the caller.
    uint32_t m_nCommand = 0;
    uint32_t m_nArgument = 0;

    KSTransferControl() = default;
    // The base is a dependent type, so it has to be spelled out in full as kit::Func<D, Code>. The
    // non-template classes can write Func(key) instead.
    KSTransferControl(uint32_t key, uint32_t command, uint32_t argument)
        : kit::Func<D, Code>(key), m_nCommand(command), m_nArgument(argument) {}

    static auto RequestFields() {
        return kit::fields(kit::u32(&KSTransferControl::m_nCommand),
                           kit::u32(&KSTransferControl::m_nArgument));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSFUSControlFunc final : public KSTransferControl<CKSFUSControlFunc, 0xC203> {
public:
    static constexpr char kClassName[] = "CKSFUSControlFunc";
    using KSTransferControl::KSTransferControl;
};

class CKSFDSControlFunc final : public KSTransferControl<CKSFDSControlFunc, 0xC301> {
public:
    static constexpr char kClassName[] = "CKSFDSControlFunc";
    using KSTransferControl::KSTransferControl;
};

// The directory arrives with the reply.
class CKSFDSGetDownloadDirFunc final : public kit::Func<CKSFDSGetDownloadDirFunc, 0xC302> {
public:
    static constexpr char kClassName[] = "CKSFDSGetDownloadDirFunc";
    // Stays empty until the reply is read, because the request sends nothing but the session key.
    char m_szDirectory[260] = {};

    CKSFDSGetDownloadDirFunc() = default;
    explicit CKSFDSGetDownloadDirFunc(uint32_t key) : Func(key) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::str(&CKSFDSGetDownloadDirFunc::m_szDirectory)); }
};

class CKSFDSSetDownloadDirFunc final : public kit::Func<CKSFDSSetDownloadDirFunc, 0xC303> {
public:
    static constexpr char kClassName[] = "CKSFDSSetDownloadDirFunc";
    char m_szDirectory[260] = {};

    CKSFDSSetDownloadDirFunc() = default;
    CKSFDSSetDownloadDirFunc(uint32_t key, const char* directory) : Func(key) {
        kit::CopyText(m_szDirectory, directory);
    }

    static auto RequestFields() { return kit::fields(kit::str(&CKSFDSSetDownloadDirFunc::m_szDirectory)); }
    static auto ReplyFields() { return kit::fields(); }
};

// A whiteboard message: a number, then the message as counted bytes, cut to
// 32768 bytes.
class CKSWSSendWBMessageFunc final : public kit::Func<CKSWSSendWBMessageFunc, 0xC401> {
public:
    static constexpr char kClassName[] = "CKSWSSendWBMessageFunc";
    uint32_t m_nValue = 0;
    // A fixed buffer of KS_WB_MESSAGE_MAX bytes. m_nLength counts how many of these bytes are in
    // use and travel.
    uint8_t m_abMessage[KS_WB_MESSAGE_MAX] = {};
    uint32_t m_nLength = 0;

    CKSWSSendWBMessageFunc() = default;
    // A null message with a length sends an empty one.
    CKSWSSendWBMessageFunc(uint32_t key, uint32_t value, const void* data, uint32_t length)
        : Func(key), m_nValue(value) {
        if (data != nullptr) {
            // The length is cut before the copy, so memcpy never runs past the buffer. For
            // example, a length of 40000 becomes 32768 and only the first 32768 bytes of data are
            // copied.
            m_nLength = std::min(length, KS_WB_MESSAGE_MAX);
            std::memcpy(m_abMessage, data, m_nLength);
        }
    }

    static auto RequestFields() {
        return kit::fields(
            kit::u32(&CKSWSSendWBMessageFunc::m_nValue),
            kit::bytes(&CKSWSSendWBMessageFunc::m_abMessage, &CKSWSSendWBMessageFunc::m_nLength));
    }
    static auto ReplyFields() { return kit::fields(); }
};

class CKSWSGetAssocSerialKeyFunc final : public kit::Func<CKSWSGetAssocSerialKeyFunc, 0xC402> {
public:
    static constexpr char kClassName[] = "CKSWSGetAssocSerialKeyFunc";
    // The reply's serial key, which stays 0 until a reply is read.
    uint32_t m_nSerialKey = 0;

    CKSWSGetAssocSerialKeyFunc() = default;
    explicit CKSWSGetAssocSerialKeyFunc(uint32_t key) : Func(key) {}

    static auto RequestFields() { return kit::fields(); }
    static auto ReplyFields() { return kit::fields(kit::u32(&CKSWSGetAssocSerialKeyFunc::m_nSerialKey)); }
};

class CKSDownloadFileFunc final : public kit::Func<CKSDownloadFileFunc, 0x800A> {
public:
    static constexpr char kClassName[] = "CKSDownloadFileFunc";
    char m_szText1[256] = {};
    char m_szText2[256] = {};

    CKSDownloadFileFunc() = default;
    // Both texts are cut to their 256-character buffers, and the reply carries nothing back.
    CKSDownloadFileFunc(const char* text1, const char* text2) {
        kit::CopyText(m_szText1, text1);
        kit::CopyText(m_szText2, text2);
    }

    static auto RequestFields() {
        return kit::fields(kit::str(&CKSDownloadFileFunc::m_szText1),
                           kit::str(&CKSDownloadFileFunc::m_szText2));
    }
    static auto ReplyFields() { return kit::fields(); }
};

// The reply's text is a member of its own, apart from the first request text.
class CKSUploadFileFunc final : public kit::Func<CKSUploadFileFunc, 0x800B> {
public:
    static constexpr char kClassName[] = "CKSUploadFileFunc";
    char m_szText1[1024] = {};
    char m_szText2[256] = {};
    char m_szText3[256] = {};
    // Held as 32 bits but written as one byte.
    uint32_t m_nFlag = 0; // a byte on the wire
    // A separate 1024-character buffer for the reply, so reading it leaves m_szText1 and the other
    // request texts unchanged.
    char m_szReply[1024] = {};

    CKSUploadFileFunc() = default;
    CKSUploadFileFunc(const char* text1, const char* text2, const char* text3, uint32_t flag)
        : m_nFlag(flag) {
        kit::CopyText(m_szText1, text1);
        kit::CopyText(m_szText2, text2);
        kit::CopyText(m_szText3, text3);
    }

    static auto RequestFields() {
        using C = CKSUploadFileFunc;
        return kit::fields(kit::str(&C::m_szText1), kit::str(&C::m_szText2), kit::str(&C::m_szText3),
                           kit::u8(&C::m_nFlag));
    }
    static auto ReplyFields() { return kit::fields(kit::str(&CKSUploadFileFunc::m_szReply)); }
};
