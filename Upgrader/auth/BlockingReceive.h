// The bookkeeping of the connection's blocking receives, apart from the
// socket: `receive(into, size)` stands for one recv of at most `size` bytes
// and returns its result (the count received, 0 when the peer has closed,
// negative on an error).
#pragma once

#include "Upgrader/auth/Msge.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The bytes a blocking receive takes at most, and the size of the caller's
// buffer of a named frame.
constexpr int AUTH_RECEIVE_BLOCK = 4096;

// One receive into a zeroed buffer of AUTH_RECEIVE_BLOCK bytes, read into
// the cleared `msg` as a frame: the count received, or the failing
// receive's result.
template <class Receive> int ReceiveFrameOnce(CMsge& msg, Receive&& receive) {
    msg.Clear();
    uint8_t buffer[AUTH_RECEIVE_BLOCK] = {};
    const int received = receive(buffer, AUTH_RECEIVE_BLOCK);
    if (received <= 0)
        return received;
    msg.ReadFrame(buffer, static_cast<size_t>(received));
    return received;
}

// Receives a frame of named-field text into `buffer` (AUTH_RECEIVE_BLOCK
// bytes): first as much as the buffer takes (which may bring bytes that
// follow the frame), then what the frame still lacks by its length field,
// until nothing is missing; those later receives end at the frame's end and
// never pass the buffer. The total received, or the failing receive's result.
template <class Receive> int ReceiveNamedFrame(uint8_t* buffer, Receive&& receive) {
    CMsge msg;
    int total = 0;
    int32_t missing = AUTH_RECEIVE_BLOCK;
    while (missing > 0 && total < AUTH_RECEIVE_BLOCK) {
        const int received = receive(buffer + total, std::min(missing, AUTH_RECEIVE_BLOCK - total));
        if (received <= 0)
            return received;
        total += received;
        // Until the header is whole the frame lacks at least the header's rest.
        if (static_cast<size_t>(total) < AUTH_FRAME_HEADER)
            missing = static_cast<int32_t>(AUTH_FRAME_HEADER) - total;
        else
            msg.ReadNamedFrame(buffer, static_cast<size_t>(total), &missing);
    }
    return total;
}
