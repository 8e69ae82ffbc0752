// Frames per second through the authentication receive path (receive
// buffer, frame cutting, a copy of each frame as the post makes), beside a
// plain copy of the same bytes in the same receives.
#include "Upgrader/auth/ReceiveBuffer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReceive = 1460; // one TCP segment a receive
// Each figure is the best of this many runs, which cuts scheduling noise.
constexpr int kRounds = 200;

// A stream of frames of the sizes the protocol carries: empty frames,
// version checks, replies and small named-field frames.
std::vector<uint8_t> MakeStream(size_t* frames) {
    // Each frame is an 8-byte header (the code, then the payload length, in host byte order)
    // followed by the payload filled with the length's low byte. One pass of the six frames is 866
    // bytes, so the stream stops after 1211 passes: 7266 frames and 1048726 bytes.
    const int32_t payloads[] = {0, 74, 572, 142, 0, 30};
    std::vector<uint8_t> stream;
    *frames = 0;
    // Whole passes are appended until the stream reaches 1 MiB, so it always ends on a frame
    // boundary.
    while (stream.size() < (1u << 20)) {
        for (int32_t length : payloads) {
            const int32_t code = 0x10001;
            const size_t at = stream.size();
            stream.resize(at + 8 + static_cast<size_t>(length), static_cast<uint8_t>(length));
            std::memcpy(&stream[at], &code, 4);
            std::memcpy(&stream[at + 4], &length, 4);
            ++*frames;
        }
    }
    return stream;
}

template <typename Body> double BestSeconds(Body&& body) {
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        body();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

} // namespace

int main() {
    size_t frames = 0;
    const std::vector<uint8_t> stream = MakeStream(&frames);
    // One byte beyond the receive buffer's size leaves room for the terminator written after each
    // frame.
    static uint8_t posted[AUTH_RECV_BUFFER + 1];
    // Summing one byte of each copy keeps the copies from being optimised away, and the sum is
    // printed at the end.
    size_t checksum = 0;

    const double cut = BestSeconds([&] {
        CReceiveBuffer buffer;
        size_t cutFrames = 0;
        for (size_t offset = 0; offset < stream.size();) {
            // Each receive is bounded by the buffer's free bytes as well as by the segment size
            // and the bytes left.
            const size_t chunk = std::min({kReceive, stream.size() - offset, buffer.FreeBytes()});
            std::memcpy(buffer.FreeSpace(), stream.data() + offset, chunk);
            buffer.Commit(chunk);
            offset += chunk;
            buffer.CutFrames([&](const uint8_t* frame, size_t size) {
                std::memcpy(posted, frame, size);
                posted[size] = 0;
                checksum += posted[0];
                ++cutFrames;
            });
        }
        // A count that differs from MakeStream's is reported, but the timing is still printed.
        if (cutFrames != frames)
            std::fprintf(stderr, "cut %zu frames of %zu\n", cutFrames, frames);
    });

    const double copy = BestSeconds([&] {
        static uint8_t target[AUTH_RECV_BUFFER];
        for (size_t offset = 0; offset < stream.size();) {
            // The baseline copies the same chunks into a fixed array, with no buffer and no frame
            // cutting.
            const size_t chunk = std::min(kReceive, stream.size() - offset);
            std::memcpy(target, stream.data() + offset, chunk);
            checksum += target[0];
            offset += chunk;
        }
    });

    const double megabytes = static_cast<double>(stream.size()) / 1e6;
    std::printf("stream: %zu frames, %.2f MB, receives of %zu bytes (best of %d rounds)\n", frames, megabytes,
                kReceive, kRounds);
    // Rates divide the frame count and the megabytes by the best round's seconds.
    std::printf("receive path (cut + copy per frame): %12.0f frames/s %9.1f MB/s\n", frames / cut,
                megabytes / cut);
    std::printf("plain copy of the same receives:     %12.0f frames/s %9.1f MB/s\n", frames / copy,
                megabytes / copy);
    std::printf("ratio receive path / plain copy (time): %.2f  [checksum %zu]\n", cut / copy, checksum);
    return 0;
}
