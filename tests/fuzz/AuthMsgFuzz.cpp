// Outside bytes through the authentication message layer and the frame
// cutting of the receive path, and frames built from outside texts. Every
// input runs all three:
// - the bytes as a received frame: the sizes the frame checks give, the
//   version-check reply read as the splash reads it, and the named fields
//   parsed, built into a frame and read back, which gives the same frame
//   again (each build sends the fields in the opposite order, so two
//   rounds give the first frame back);
// - the bytes as a received stream, cut into receives whose sizes the first
//   byte chooses: the frames cut off join back into the stream, and what the
//   buffer keeps is the rest;
// - the bytes as UTF-16 texts: the login request built from two of them and
//   the version check built from one read back to what was put in.
#include "Upgrader/auth/AuthText.h"
#include "Upgrader/auth/Msge.h"
#include "Upgrader/auth/ReceiveBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

int32_t Length(const uint8_t* frame) {
    int32_t length;
    std::memcpy(&length, frame + 4, 4);
    return length;
}

Bytes FrameOf(const CMsge& msg) {
    return Bytes(msg.GetFrame(), msg.GetFrame() + msg.GetSize());
}

// The named fields of `frame` built into a frame again (empty when the text
// does not fit one).
Bytes Rebuilt(const Bytes& frame, int32_t* fields) {
    CMsge msg;
    int32_t remaining = -1;
    Require(msg.ReadNamedFrame(frame.data(), frame.size(), &remaining) && remaining == 0);
    Require(msg.ParseNamedFields());
    *fields = msg.GetFieldCount();
    return msg.BuildNamedFrame() ? FrameOf(msg) : Bytes();
}

void MessageLayer(const uint8_t* data, size_t size) {
    size_t frameSize = 0;
    if (CMsge::IsFrameComplete(data, size, &frameSize))
        Require(frameSize >= AUTH_FRAME_HEADER && frameSize <= size);
    if (CMsge::CheckFrame(data, size, &frameSize, AUTH_MAX_RECV_PAYLOAD))
        Require(frameSize <= AUTH_RECV_BUFFER);

    CMsge msg;
    int32_t remaining = -1;
    if (msg.ReadFrame(data, size, &remaining)) {
        Require(remaining == 0);
        // The reply, read as the splash reads it, stays inside the payload.
        VersionCheckReply reply;
        if (ReadVersionCheckReply(msg, &reply)) {
            Require(msg.GetLength() >= static_cast<int32_t>(VERSION_CHECK_REPLY_FIXED));
            Require(reply.patchArg.size() <= 260);
            Require(reply.authIP.size() <= (msg.GetLength() - VERSION_CHECK_REPLY_FIXED) / 2);
            ToAnsiString(reply.patchArg.c_str(), 0);
            ToAnsiString(reply.authIP.c_str(), 0);
        }
        for (size_t i = CMsge::kFrameBytes - AUTH_FRAME_HEADER; i < CMsge::kFrameBytes; ++i)
            Require(msg.GetBuffer()[i] == 0);
    }
    if (!msg.ReadNamedFrame(data, size, &remaining))
        return;
    Require(remaining >= 0);
    Require(msg.ParseNamedFields());
    const int32_t fields = msg.GetFieldCount();
    Require(fields >= 0 && static_cast<size_t>(fields) <= CMsge::kFieldTextUnits / 2);
    // A name that is no field's gives the empty text.
    Require(*msg.FindField(u"\x0001") == 0);
    msg.SetCode(AUTH_LOGIN);
    if (!msg.BuildNamedFrame()) {
        Require(msg.GetSize() == 0);
        return;
    }
    Require(msg.GetSize() >= 8 && msg.GetSize() <= static_cast<int32_t>(CMsge::kFrameBytes));
    const Bytes once = FrameOf(msg);
    int32_t count = -1;
    const Bytes twice = Rebuilt(once, &count);
    Require(count == fields && twice.size() == once.size());
    Require(Rebuilt(twice, &count) == once && count == fields);
}

// The bytes as a received stream, cut into receives whose sizes the first
// byte chooses.
void FrameCutting(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    const size_t step = 1 + data[0] % 97;
    CReceiveBuffer buffer;
    Bytes joined;
    size_t offset = 1;
    while (offset < size) {
        const size_t chunk = std::min({step, size - offset, buffer.FreeBytes()});
        Require(chunk > 0);
        std::memcpy(buffer.FreeSpace(), data + offset, chunk);
        buffer.Commit(chunk);
        offset += chunk;
        const bool inProtocol = buffer.CutFrames([&](const uint8_t* frame, size_t frameSize) {
            Require(frameSize >= AUTH_FRAME_HEADER && frameSize <= AUTH_RECV_BUFFER);
            Require(static_cast<size_t>(Length(frame)) == frameSize - AUTH_FRAME_HEADER);
            joined.insert(joined.end(), frame, frame + frameSize);
        });
        Require(buffer.GetFill() < AUTH_RECV_BUFFER);
        Require(joined.size() <= offset - 1 && std::equal(joined.begin(), joined.end(), data + 1));
        if (!inProtocol) {
            Require(buffer.GetFill() == 0);
            break;
        }
        // What is kept is what follows the frames cut off, from the front.
        Require(joined.size() + buffer.GetFill() == offset - 1);
        Require(std::memcmp(buffer.FreeSpace() - buffer.GetFill(), data + 1 + joined.size(),
                            buffer.GetFill()) == 0);
    }
}

// UTF-16 texts from the bytes: the pieces between U+0001 units, zero units
// dropped.
std::vector<std::u16string> Texts(const uint8_t* data, size_t size) {
    std::vector<std::u16string> texts(1);
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == 1)
            texts.emplace_back();
        else if (unit != 0)
            texts.back().push_back(unit);
    }
    return texts;
}

void BuiltFrames(const uint8_t* data, size_t size) {
    const std::vector<std::u16string> texts = Texts(data, size);
    CMsge msg;
    // The version check: the version as sent, cut to 32 units but never
    // inside a surrogate pair.
    Require(MakeVersionCheck(msg, texts[0].c_str()));
    size_t units = std::min<size_t>(texts[0].size(), VERSION_CHECK_MAX_CHARS);
    if (texts[0].size() > units && texts[0][units - 1] >= 0xD800 && texts[0][units - 1] <= 0xDBFF)
        --units;
    CMsge read;
    const Bytes check = FrameOf(msg);
    Require(read.ReadFrame(check.data(), check.size()) && read.GetCode() == AUTH_VERSION_CHECK);
    Require(read.GetLength() == static_cast<int32_t>(VERSION_CHECK_REQUEST_SIZE));
    const uint8_t* version = read.GetBuffer() + VERSION_CHECK_VERSION_OFFSET;
    for (size_t i = 0; i <= units; ++i) {
        const char16_t unit = static_cast<char16_t>(version[2 * i] | version[2 * i + 1] << 8);
        Require(unit == (i < units ? texts[0][i] : 0));
    }

    // The login request: empty texts would leave empty pieces, which the
    // named-field text cannot carry.
    if (texts.size() < 2 || texts[0].empty() || texts[1].empty())
        return;
    if (!MakeLoginMessage(msg, texts[0].c_str(), texts[1].c_str())) {
        Require(msg.GetSize() == 0);
        return;
    }
    const Bytes login = FrameOf(msg);
    int32_t remaining = -1;
    Require(read.ReadNamedFrame(login.data(), login.size(), &remaining) && remaining == 0);
    Require(read.GetCode() == AUTH_LOGIN && read.ParseNamedFields() && read.GetFieldCount() == 5);
    Require(read.FindField(u"chUserID") == texts[0] && read.FindField(u"chUserPW") == texts[1]);
    Require(read.FindField(u"nProVer") == std::u16string(u"1028") &&
            read.FindField(u"nAuthType") == std::u16string(u"1") &&
            read.FindField(u"nUserNum") == std::u16string(u"2735"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MessageLayer(data, size);
    FrameCutting(data, size);
    BuiltFrames(data, size);
    return 0;
}
