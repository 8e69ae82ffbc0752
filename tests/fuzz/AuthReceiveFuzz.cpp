// The blocking receives' bookkeeping over a scripted peer: the input's tail
// is the byte stream the peer sends, handed out in receives of at most the
// size the input's head chooses; once the stream is spent the peer closes
// (or fails). Checked: every receive stays inside the buffer, the buffer
// holds the stream's bytes in order, a frame of named-field text that the
// buffer holds whole (zero units in its text included) is received to its
// last byte and no receive after the first asks for a byte past it, and a
// single receive reads into the message what the frame reader makes of
// those bytes.
//
//   byte 0      bit 0: the single receive (else the named frame)
//               bit 1: the peer fails at the end (else it closes)
//   byte 1      the largest receive, 1 to 256 bytes
//   the rest    the stream
#include "Upgrader/auth/BlockingReceive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

int32_t Le32(const uint8_t* p) {
    int32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

// The peer: the stream in pieces of at most `step` bytes, then `end`.
struct Peer {
    const uint8_t* stream;
    size_t size;
    size_t step;
    int end;
    size_t sent = 0;
    size_t first = 0; // what the first receive took
    int calls = 0;

    int Send(uint8_t* into, int asked, size_t room) {
        ++calls;
        Require(asked > 0 && static_cast<size_t>(asked) <= room);
        const size_t n = std::min({static_cast<size_t>(asked), step, size - sent});
        if (n == 0)
            return end;
        std::memcpy(into, stream + sent, n);
        sent += n;
        if (calls == 1)
            first = n;
        return static_cast<int>(n);
    }
};

// The size of the frame the stream starts with when it is a named frame the
// buffer holds whole (a positive code, a length from 0 to what the buffer
// takes beside the header), else 0. Its text may hold zero units.
size_t NamedFrameSize(const uint8_t* stream, size_t size) {
    if (size < AUTH_FRAME_HEADER)
        return 0;
    const int32_t code = Le32(stream), length = Le32(stream + 4);
    if (code < 1 || length < 0 || length > AUTH_RECEIVE_BLOCK - 8)
        return 0;
    return AUTH_FRAME_HEADER + static_cast<size_t>(length);
}

void NamedFrame(Peer& peer) {
    uint8_t buffer[AUTH_RECEIVE_BLOCK];
    std::memset(buffer, 0xEE, sizeof buffer);
    const size_t frame = NamedFrameSize(peer.stream, peer.size);
    const int result = ReceiveNamedFrame(buffer, [&](uint8_t* into, int size) {
        Require(into >= buffer && into < buffer + sizeof buffer);
        // The first receive may take more than the frame; the later ones
        // ask for no byte of what follows it.
        if (frame != 0 && peer.calls > 0)
            Require(static_cast<size_t>(into - buffer) + static_cast<size_t>(size) <= frame);
        return peer.Send(into, size, static_cast<size_t>(buffer + sizeof buffer - into));
    });
    Require(std::memcmp(buffer, peer.stream, peer.sent) == 0);
    if (result > 0)
        Require(static_cast<size_t>(result) == peer.sent);
    else
        Require(result == peer.end && peer.sent == peer.size);
    if (frame != 0) {
        if (peer.size >= frame)
            Require(result > 0 && static_cast<size_t>(result) == std::max(frame, peer.first));
        else
            Require(result == peer.end);
    }
}

void SingleReceive(Peer& peer) {
    CMsge msg;
    msg.SetCode(7);
    const int result = ReceiveFrameOnce(
        msg, [&](uint8_t* into, int size) { return peer.Send(into, size, static_cast<size_t>(size)); });
    Require(peer.calls == 1);
    if (result <= 0) {
        Require(result == peer.end && peer.size == 0);
        Require(msg.GetCode() == 0 && msg.GetLength() == 0);
        return;
    }
    Require(static_cast<size_t>(result) == std::min({peer.size, peer.step, size_t(AUTH_RECEIVE_BLOCK)}));
    CMsge expected;
    expected.ReadFrame(peer.stream, static_cast<size_t>(result));
    Require(msg.GetCode() == expected.GetCode() && msg.GetLength() == expected.GetLength());
    Require(std::memcmp(msg.GetBuffer(), expected.GetBuffer(), CMsge::kFrameBytes) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    Peer peer{data + 2, size - 2, 1 + size_t(data[1]), (data[0] & 2) != 0 ? -1 : 0};
    if ((data[0] & 1) != 0)
        SingleReceive(peer);
    else
        NamedFrame(peer);
    return 0;
}
