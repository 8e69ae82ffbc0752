// The authentication protocol's message object and its exception class.
#pragma once

#include "Upgrader/auth/AuthProtocol.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A message: a code and a payload, which is either raw bytes or a text of
// named fields (name U+0001 value U+0001 ..., UTF-16LE, no terminator).
class CMsge {
public:
    static constexpr size_t kFieldTextUnits = 4096;
    static constexpr size_t kFrameBytes = AUTH_FRAME_HEADER + AUTH_MAX_PAYLOAD;

    CMsge();
    virtual ~CMsge();
    CMsge(const CMsge&) = delete;
    CMsge& operator=(const CMsge&) = delete;

    // Back to the empty message: no code, no payload, no fields.
    void Clear();

    // Adds a field at the head of the lists (it goes out first). Null texts
    // count as empty.
    bool AddField(const char16_t* name, const char16_t* value);
    bool AddIntField(const char16_t* name, int32_t value);
    bool AddLongField(const char16_t* name, int32_t value);
    bool AddInt64Field(const char16_t* name, int64_t value);

    // Makes the frame from a raw payload of at most AUTH_MAX_PAYLOAD bytes.
    bool SetPayload(const void* bytes, int32_t length);
    // Makes the frame from the fields, head first, and empties the lists.
    // False, with nothing to send, when the text passes AUTH_MAX_PAYLOAD.
    bool BuildNamedFrame();

    // Reads a received frame of `frameSize` bytes: the payload goes to the
    // start of the frame buffer (GetBuffer), whose bytes after it are zero.
    // False for code 0, a negative length or less than a header.
    bool ReadFrame(const void* frame, size_t frameSize, int32_t* remaining = nullptr);
    // Reads a frame whose payload is named-field text into the field text.
    // `remaining` gets the payload bytes the frame still lacks: its length
    // less the bytes held, whether or not the text stops at a zero unit.
    bool ReadNamedFrame(const void* frame, size_t frameSize, int32_t* remaining = nullptr);
    // Splits the field text into fields (the last pair ends at the head).
    bool ParseNamedFields();
    // The value of the head-most field called `name`; the empty text if none.
    const char16_t* FindField(const char16_t* name) const;

    // True when `bytes` (count of them) start with a whole frame of a
    // non-negative length; `size` gets the frame's size.
    static bool IsFrameComplete(const void* bytes, size_t count, size_t* size);
    // True when the header at `frame` (count bytes held) has a length from 0
    // to `limit`; `size` gets the frame's size.
    static bool CheckFrame(const void* frame, size_t count, size_t* size, int32_t limit);

    uint8_t* GetFrame() { return m_abFrame; }
    const uint8_t* GetFrame() const { return m_abFrame; }
    uint8_t* GetBuffer() { return m_abFrame; }
    const uint8_t* GetBuffer() const { return m_abFrame; }
    int32_t GetSize() const { return m_nSize; }
    int32_t GetCode() const { return m_nCode; }
    void SetCode(int32_t code) { m_nCode = code; }
    int32_t GetLength() const { return m_nLength; }
    int32_t GetFieldCount() const { return m_nFieldCount; }
    const char16_t* GetFieldText() const { return m_szFieldText; }

private:
    struct Field {
        std::u16string name;
        std::u16string value;
    };

    // Field text with room for one terminator unit past its capacity.
    char16_t m_szFieldText[kFieldTextUnits + 1];
    int32_t m_nCode = 0;
    int32_t m_nLength = 0;
    const char16_t m_szEmpty[4] = {};
    // The frame buffer; its last header-sized bytes stay zero after a read, so
    // every text read from it ends inside it.
    alignas(4) uint8_t m_abFrame[kFrameBytes];
    // The head of the lists is the back of the vector.
    std::vector<Field> m_fields;
    int32_t m_nFieldCount = 0;
    int32_t m_nSize = 0;
};

// The client's exception: a text of at most 199 bytes and a terminator.
class CMsgException {
public:
    static constexpr size_t kTextBytes = 200;

    CMsgException();
    explicit CMsgException(const char* text);
    virtual ~CMsgException();
    const char* GetText() const { return m_szText; }

private:
    char m_szText[kTextBytes];
};

// The version check's message for `version` (at most 32 characters are sent).
bool MakeVersionCheck(CMsge& msg, const char16_t* version);
// The login request's message with its named fields, built.
bool MakeLoginMessage(CMsge& msg, const char16_t* userId, const char16_t* password);

// The version-check reply's fields as the client uses them.
struct VersionCheckReply {
    int32_t nAllow = 0;
    int32_t nErrorCode = 0;
    std::u16string patchArg;
    int32_t nAuthPort = 0;
    std::u16string authIP;
};

// Reads the reply from a message filled by ReadFrame. False for another code
// or a payload too short for the fixed fields (all before the IP text). Each
// text ends at its terminator, at the end of its field (the patch text) or
// at the end of the payload, whichever comes first.
bool ReadVersionCheckReply(const CMsge& msg, VersionCheckReply* reply);
