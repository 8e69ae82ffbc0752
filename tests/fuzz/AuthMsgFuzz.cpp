// Outside bytes through the authentication message layer and the frame
// cutting of the receive path.
#include "Upgrader/auth/AuthText.h"
#include "Upgrader/auth/Msge.h"
#include "Upgrader/auth/ReceiveBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

int32_t Length(const uint8_t* frame) {
    int32_t length;
    std::memcpy(&length, frame + 4, 4);
    return length;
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
    if (msg.ReadNamedFrame(data, size, &remaining)) {
        Require(remaining >= 0);
        msg.ParseNamedFields();
        msg.FindField(u"chUserID");
        msg.SetCode(AUTH_LOGIN);
        if (msg.BuildNamedFrame())
            Require(msg.GetSize() >= 8 && msg.GetSize() <= static_cast<int32_t>(CMsge::kFrameBytes));
        else
            Require(msg.GetSize() == 0);
    }
}

// The bytes as a received stream, cut into receives whose sizes the first
// byte chooses.
void FrameCutting(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    const size_t step = 1 + data[0] % 97;
    CReceiveBuffer buffer;
    size_t offset = 1;
    while (offset < size) {
        const size_t chunk = std::min({step, size - offset, buffer.FreeBytes()});
        Require(chunk > 0);
        std::memcpy(buffer.FreeSpace(), data + offset, chunk);
        buffer.Commit(chunk);
        offset += chunk;
        const bool inProtocol = buffer.CutFrames([](const uint8_t* frame, size_t frameSize) {
            Require(frameSize >= AUTH_FRAME_HEADER && frameSize <= AUTH_RECV_BUFFER);
            Require(static_cast<size_t>(Length(frame)) == frameSize - AUTH_FRAME_HEADER);
        });
        Require(buffer.GetFill() < AUTH_RECV_BUFFER);
        if (!inProtocol)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MessageLayer(data, size);
    FrameCutting(data, size);
    return 0;
}
