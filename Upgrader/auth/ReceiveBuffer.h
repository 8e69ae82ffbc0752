// A connection's receive buffer: received bytes are appended after the ones
// it holds, and whole frames are cut off its front in place.
#pragma once

#include "Upgrader/auth/Msge.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class CReceiveBuffer {
public:
    static constexpr size_t kCapacity = AUTH_RECV_BUFFER;

    // Where the next receive goes, and how much it may take.
    uint8_t* FreeSpace() { return m_abData + m_nFill; }
    size_t FreeBytes() const { return kCapacity - m_nFill; }
    // Counts `bytes` received into FreeSpace (at most FreeBytes).
    void Commit(size_t bytes) { m_nFill += bytes < FreeBytes() ? bytes : FreeBytes(); }
    size_t GetFill() const { return m_nFill; }
    void Reset() { m_nFill = 0; }

    // Hands each whole frame at the front to onFrame(frame, size), in order,
    // and keeps the bytes of a following partial frame. A frame outside the
    // protocol (negative length, or too long for the buffer) ends the cutting:
    // the bytes from it on are dropped and the result is false.
    template <typename OnFrame> bool CutFrames(OnFrame&& onFrame) {
        size_t offset = 0;
        bool inProtocol = true;
        while (m_nFill - offset >= AUTH_FRAME_HEADER) {
            const uint8_t* frame = m_abData + offset;
            const size_t held = m_nFill - offset;
            size_t size = 0;
            if (!CMsge::CheckFrame(frame, held, &size, AUTH_MAX_RECV_PAYLOAD)) {
                inProtocol = false;
                break;
            }
            if (!CMsge::IsFrameComplete(frame, held, &size))
                break;
            onFrame(frame, size);
            offset += size;
        }
        if (!inProtocol) {
            m_nFill = 0;
            return false;
        }
        if (offset > 0) {
            std::memmove(m_abData, m_abData + offset, m_nFill - offset);
            m_nFill -= offset;
        }
        return true;
    }

private:
    alignas(4) uint8_t m_abData[kCapacity];
    size_t m_nFill = 0;
};
