/*
 * Builds and reads frames made of a header and a payload: the header holds the code and then the
 * length, each as a little-endian 32-bit value. A payload is either raw bytes, kept in m_abFrame,
 * or named-field text. Fields added with AddField are joined by BuildNamedFrame into
 * m_szFieldText. On the receiving side, ReadNamedFrame fills m_szFieldText and ParseNamedFields
 * splits it back into m_fields for FindField. IsFrameComplete and CheckFrame measure a frame
 * within a byte stream, and the free functions build the version-check and login requests and read
 * the version-check reply.
 */
#include "Upgrader/auth/Msge.h"

#include "Upgrader/kit/platform/Platform.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>

namespace {

int32_t GetLE32(const uint8_t* p) {
    // The bytes are assembled as unsigned and then cast, so bit 31 gives a negative value without
    // a signed-shift overflow. For example, bytes 01 00 00 00 give 1, and FF FF FF FF give -1.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutLE32(uint8_t* p, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    // The lowest byte comes first, matching GetLE32; for example, 258 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Units of `text` before its terminator, looking at no more than `limit`.
size_t TextUnits(const char16_t* text, size_t limit) {
    size_t n = 0;
    if (text != nullptr)
        while (n < limit && text[n] != 0)
            ++n;
    return n;
}

std::u16string Text(const char16_t* text) {
    // A null pointer becomes an empty string, because std::u16string cannot be built from null.
    return text == nullptr ? std::u16string() : std::u16string(text);
}

// The header of a received frame and the payload bytes that came with it.
struct ReceivedHeader {
    int32_t code = 0;
    int32_t length = 0;
    const uint8_t* payload = nullptr;
    // These are the payload bytes actually received after the header, which may be fewer or more
    // than length says. For example, length 10 with 6 bytes held copies 6.
    size_t held = 0;

    // Payload bytes to copy into a buffer of `capacity` bytes: never more than
    // the length says, the frame holds or the buffer takes.
    size_t Copyable(size_t capacity) const { return std::min({static_cast<size_t>(length), held, capacity}); }
};

// False when `frame` holds less than a header. `remaining` starts at 0.
bool TakeHeader(const void* frame, size_t frameSize, int32_t* remaining, ReceivedHeader* header) {
    // remaining is zeroed before any check, so a failed read reports nothing missing.
    if (remaining != nullptr)
        *remaining = 0;
    if (frame == nullptr || frameSize < AUTH_FRAME_HEADER)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(frame);
    header->code = GetLE32(p);
    header->length = GetLE32(p + 4);
    header->payload = p + AUTH_FRAME_HEADER;
    header->held = frameSize - AUTH_FRAME_HEADER;
    return true;
}

template <typename Int> bool AddNumber(CMsge& msg, const char16_t* name, Int value) {
    // 24 characters hold any 64-bit value in decimal, which needs at most 20 characters including
    // the sign. wide is zeroed, so the copied digits are terminated.
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    char16_t wide[24] = {};
    std::copy(digits, result.ptr, wide);
    return msg.AddField(name, wide);
}

} // namespace

CMsge::CMsge() {
    Clear();
}

CMsge::~CMsge() = default;

void CMsge::Clear() {
    m_nCode = 0;
    m_nLength = 0;
    m_nSize = 0;
    m_nFieldCount = 0;
    std::memset(m_szFieldText, 0, sizeof m_szFieldText);
    std::memset(m_abFrame, 0, sizeof m_abFrame);
    m_fields.clear();
}

bool CMsge::AddField(const char16_t* name, const char16_t* value) {
    // Duplicate names are kept rather than replaced, and fields keep the order they were added in.
    m_fields.push_back(Field{Text(name), Text(value)});
    return true;
}

bool CMsge::AddIntField(const char16_t* name, int32_t value) {
    return AddNumber(*this, name, value);
}

bool CMsge::AddLongField(const char16_t* name, int32_t value) {
    return AddNumber(*this, name, value);
}

bool CMsge::AddInt64Field(const char16_t* name, int64_t value) {
    return AddNumber(*this, name, value);
}

bool CMsge::SetPayload(const void* bytes, int32_t length) {
    m_nLength = length;
    // An out-of-range length is still stored in m_nLength, but m_nSize becomes 0, so the frame
    // counts as empty.
    if (length < 0 || length > AUTH_MAX_PAYLOAD || (bytes == nullptr && length > 0)) {
        m_nSize = 0;
        return false;
    }
    // The code is taken from m_nCode, so SetCode has to be called before SetPayload.
    PutLE32(m_abFrame, m_nCode);
    PutLE32(m_abFrame + 4, length);
    if (length > 0)
        std::memmove(m_abFrame + AUTH_FRAME_HEADER, bytes, static_cast<size_t>(length));
    m_nSize = length + static_cast<int32_t>(AUTH_FRAME_HEADER);
    return true;
}

bool CMsge::BuildNamedFrame() {
    std::memset(m_abFrame, 0, sizeof m_abFrame);
    std::memset(m_szFieldText, 0, sizeof m_szFieldText);

    // Joins head first; stops copying once the field text is full but goes on
    // counting, so the length says how long the text would have been.
    static const std::u16string separator(1, u'\x0001');
    size_t units = 0;
    auto append = [&](const std::u16string& piece) {
        // The test is written as a subtraction so that units + size cannot overflow. Once a piece
        // does not fit, units passes kFieldTextUnits and nothing more is copied.
        if (units <= kFieldTextUnits && piece.size() <= kFieldTextUnits - units)
            std::copy(piece.begin(), piece.end(), m_szFieldText + units);
        units += piece.size();
    };
    // Taking fields from the back emits the last one added first and empties m_fields. For
    // example, a=1 then b=2 give b, 0x0001, 2, 0x0001, a, 0x0001, 1, 0x0001.
    while (!m_fields.empty()) {
        const Field& field = m_fields.back();
        append(field.name);
        append(separator);
        append(field.value);
        append(separator);
        m_fields.pop_back();
    }

    // Each UTF-16 unit takes two bytes; for example, the pieces "a", separator, "1", separator
    // make 4 units, which is 8 bytes.
    const size_t bytes = 2 * units;
    // min keeps the cast to int32_t from wrapping for huge counts.
    m_nLength = static_cast<int32_t>(std::min<size_t>(bytes, INT32_MAX));
    // If the text did not fit, or is too large for a payload, the build fails and leaves no frame;
    // m_nLength still holds the byte count the text would have needed.
    if (units > kFieldTextUnits || bytes > static_cast<size_t>(AUTH_MAX_PAYLOAD)) {
        std::memset(m_szFieldText, 0, sizeof m_szFieldText);
        m_nSize = 0;
        return false;
    }
    PutLE32(m_abFrame, m_nCode);
    PutLE32(m_abFrame + 4, m_nLength);
    std::memcpy(m_abFrame + AUTH_FRAME_HEADER, m_szFieldText, bytes);
    m_nSize = m_nLength + static_cast<int32_t>(AUTH_FRAME_HEADER);
    return true;
}

bool CMsge::ReadFrame(const void* frame, size_t frameSize, int32_t* remaining) {
    ReceivedHeader header;
    if (!TakeHeader(frame, frameSize, remaining, &header))
        return false;
    m_nCode = header.code;
    // A code of 0 is rejected only after m_nCode has been overwritten.
    if (header.code == 0 || header.length < 0)
        return false;
    // The payload is copied to the start of m_abFrame, with no header in front, and the rest of
    // the buffer is zeroed. m_nLength becomes the number of bytes copied: for example, length 100
    // with 60 bytes held gives 60.
    const size_t copy = header.Copyable(AUTH_MAX_PAYLOAD);
    std::memmove(m_abFrame, header.payload, copy);
    std::memset(m_abFrame + copy, 0, sizeof m_abFrame - copy);
    m_nLength = static_cast<int32_t>(copy);
    return true;
}

bool CMsge::ReadNamedFrame(const void* frame, size_t frameSize, int32_t* remaining) {
    ReceivedHeader header;
    if (!TakeHeader(frame, frameSize, remaining, &header))
        return false;
    m_nCode = header.code;
    m_nLength = header.length;
    // Here every code below 1 is rejected, while ReadFrame rejects only 0.
    if (m_nCode < 1 || m_nLength < 0)
        return false;
    // An empty payload leaves m_szFieldText as it was; it is not cleared.
    if (m_nLength == 0)
        return true;
    std::memset(m_szFieldText, 0, sizeof m_szFieldText);
    // At most the field text's size in bytes is copied, so a longer payload is cut short.
    const size_t copy = header.Copyable(kFieldTextUnits * sizeof(char16_t));
    std::memcpy(m_szFieldText, header.payload, copy);
    // A zero unit may end the text early, never the frame: what the frame
    // lacks is its length less the payload bytes held.
    if (remaining != nullptr)
        *remaining = m_nLength - static_cast<int32_t>(std::min(header.held, static_cast<size_t>(m_nLength)));
    return true;
}

bool CMsge::ParseNamedFields() {
    // The text ends at the first zero unit, or at the full buffer when there is none, so an
    // unterminated full buffer still parses.
    const std::u16string text(m_szFieldText, TextUnits(m_szFieldText, kFieldTextUnits));
    std::vector<std::u16string> pieces;
    size_t start = 0;
    // The condition uses <= so that a text without a final separator still yields its last piece.
    // Empty pieces between adjacent separators are dropped.
    while (start <= text.size()) {
        size_t end = text.find(u'\x0001', start);
        if (end == std::u16string::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Pieces are paired in order as name then value, and an odd last piece is ignored; for
    // example, the pieces a, 1, b give the single field a=1.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2)
        AddField(pieces[i].c_str(), pieces[i + 1].c_str());
    // Fields that were added before parsing are counted too, since m_fields is not cleared here.
    m_nFieldCount = static_cast<int32_t>(m_fields.size());
    return true;
}

const char16_t* CMsge::FindField(const char16_t* name) const {
    const std::u16string wanted = Text(name);
    // The search starts from the newest field, so the last of several duplicates wins. A missing
    // name yields m_szEmpty, never null.
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it)
        if (it->name == wanted)
            return it->value.c_str();
    return m_szEmpty;
}

bool CMsge::IsFrameComplete(const void* bytes, size_t count, size_t* size) {
    if (bytes == nullptr || count < AUTH_FRAME_HEADER)
        return false;
    const int32_t length = GetLE32(static_cast<const uint8_t*>(bytes) + 4);
    // The subtraction follows the count check, so it cannot underflow. The frame is complete only
    // when all length bytes follow the header.
    if (length < 0 || count - AUTH_FRAME_HEADER < static_cast<size_t>(length))
        return false;
    *size = AUTH_FRAME_HEADER + static_cast<size_t>(length);
    return true;
}

bool CMsge::CheckFrame(const void* frame, size_t count, size_t* size, int32_t limit) {
    if (frame == nullptr || count < AUTH_FRAME_HEADER)
        return false;
    const int32_t length = GetLE32(static_cast<const uint8_t*>(frame) + 4);
    // Unlike IsFrameComplete, this checks the length against `limit` rather than against the bytes
    // held, so it can size a frame before all of it has arrived.
    if (length < 0 || length > limit)
        return false;
    *size = AUTH_FRAME_HEADER + static_cast<size_t>(length);
    return true;
}

CMsgException::CMsgException() {
    std::memset(m_szText, 0, sizeof m_szText);
}

CMsgException::CMsgException(const char* text) {
    std::memset(m_szText, 0, sizeof m_szText);
    ksplat::BoundedCopy(m_szText, sizeof m_szText, text);
}

CMsgException::~CMsgException() = default;

bool MakeVersionCheck(CMsge& msg, const char16_t* version) {
    msg.Clear();
    msg.SetCode(AUTH_VERSION_CHECK);
    uint8_t request[VERSION_CHECK_REQUEST_SIZE] = {};
    // The request carries its own code and size as its first two fields, inside the payload, in
    // addition to the frame header.
    PutLE32(request, AUTH_VERSION_CHECK);
    PutLE32(request + 4, static_cast<int32_t>(VERSION_CHECK_REQUEST_SIZE));
    // A longer version is cut to 32 characters, never inside a surrogate pair.
    size_t units = TextUnits(version, VERSION_CHECK_MAX_CHARS + 1);
    if (units > VERSION_CHECK_MAX_CHARS) {
        units = VERSION_CHECK_MAX_CHARS;
        // If the last unit kept is a high surrogate (0xD800 to 0xDBFF), its pair would be split,
        // so it is dropped too; for example, 33 units whose 32nd is a high surrogate keep 31.
        if (version[units - 1] >= 0xD800 && version[units - 1] <= 0xDBFF)
            --units;
    }
    // Each unit is written as a little-endian byte pair; the zeroed request supplies the
    // terminator when fewer than the maximum units are written.
    for (size_t i = 0; i < units; ++i) {
        request[VERSION_CHECK_VERSION_OFFSET + 2 * i] = static_cast<uint8_t>(version[i]);
        request[VERSION_CHECK_VERSION_OFFSET + 2 * i + 1] = static_cast<uint8_t>(version[i] >> 8);
    }
    return msg.SetPayload(request, static_cast<int32_t>(sizeof request));
}

bool MakeLoginMessage(CMsge& msg, const char16_t* userId, const char16_t* password) {
    msg.Clear();
    msg.SetCode(AUTH_LOGIN);
    // BuildNamedFrame emits fields in reverse order, so the text starts with nUserNum and ends
    // with chUserID.
    msg.AddField(u"chUserID", userId);
    msg.AddField(u"chUserPW", password);
    msg.AddIntField(u"nProVer", 1028);
    msg.AddIntField(u"nAuthType", 1);
    msg.AddIntField(u"nUserNum", 2735);
    return msg.BuildNamedFrame();
}

namespace {

// The UTF-16LE text at `p`: up to its terminator or `units`, whichever is first.
std::u16string ReadText(const uint8_t* p, size_t units) {
    std::u16string text;
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

} // namespace

bool ReadVersionCheckReply(const CMsge& msg, VersionCheckReply* reply) {
    // A negative length is rejected before the size_t cast could turn it into a huge value.
    if (msg.GetCode() != AUTH_VERSION_CHECK_REPLY || msg.GetLength() < 0)
        return false;
    const size_t length = static_cast<size_t>(msg.GetLength());
    // The whole fixed part must be present; the address text takes what follows, so 20 bytes past
    // the fixed part give at most 10 units.
    if (length < VERSION_CHECK_REPLY_FIXED)
        return false;
    const uint8_t* payload = msg.GetBuffer();
    // The fields are read byte by byte at offsets taken from the layout of VERSION_CHECK_REPLY, so
    // the buffer's alignment does not matter.
    reply->nAllow = GetLE32(payload + offsetof(VERSION_CHECK_REPLY, nAllow));
    reply->nErrorCode = GetLE32(payload + offsetof(VERSION_CHECK_REPLY, nErrorCode));
    reply->patchArg = ReadText(payload + offsetof(VERSION_CHECK_REPLY, chPatchArg),
                               sizeof(VERSION_CHECK_REPLY::chPatchArg) / sizeof(char16_t));
    reply->nAuthPort = GetLE32(payload + offsetof(VERSION_CHECK_REPLY, nAuthPort));
    reply->authIP = ReadText(payload + VERSION_CHECK_REPLY_FIXED, (length - VERSION_CHECK_REPLY_FIXED) / 2);
    return true;
}
