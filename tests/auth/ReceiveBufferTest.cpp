// Cutting received bytes into frames.
#include "Upgrader/auth/ReceiveBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a frame as these tests lay it out: an 8-byte header of two int32 values in host byte
// order (the code, then the declared payload length), followed by payloadBytes filler bytes of
// 0xAB. The declared length and the real payload size may differ, which is how malformed frames
// are made; Frame(1, 4, 4) is 12 bytes.
Bytes Frame(int32_t code, int32_t length, size_t payloadBytes) {
    Bytes out(8 + payloadBytes, 0xAB);
    std::memcpy(out.data(), &code, 4);
    std::memcpy(out.data() + 4, &length, 4);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Feeds `chunks` as successive receives; records each frame cut and whether
// the stream stayed in the protocol.
struct Feed {
    std::vector<Bytes> frames;
    bool inProtocol = true;
    size_t fill = 0;
};

// Drives the buffer the way a receive loop would: copy each chunk into the free space, commit it,
// then cut every whole frame, copying each one out through the callback. Each chunk must fit in
// the free space at that moment. Feeding stops at the first chunk whose frames fall outside the
// protocol, and fill is read after the last receive.
Feed Receive(CReceiveBuffer& buffer, const std::vector<Bytes>& chunks) {
    Feed feed;
    for (const Bytes& chunk : chunks) {
        EXPECT_LE(chunk.size(), buffer.FreeBytes());
        std::memcpy(buffer.FreeSpace(), chunk.data(), chunk.size());
        buffer.Commit(chunk.size());
        feed.inProtocol = buffer.CutFrames(
            [&](const uint8_t* frame, size_t size) { feed.frames.emplace_back(frame, frame + size); });
        if (!feed.inProtocol)
            break;
    }
    feed.fill = buffer.GetFill();
    return feed;
}

TEST(ReceiveBuffer, TwoFramesInOneReceiveComeOutInOrder) {
    const Bytes a = Frame(1, 4, 4), b = Frame(2, 0, 0);
    CReceiveBuffer buffer;
    Feed feed = Receive(buffer, {Join({a, b})});
    ASSERT_EQ(feed.frames.size(), 2u);
    EXPECT_EQ(feed.frames[0], a);
    EXPECT_EQ(feed.frames[1], b) << "an empty payload is an 8-byte frame";
    EXPECT_EQ(feed.fill, 0u);
}

TEST(ReceiveBuffer, SplitFrameComesOutOnceWhenWhole) {
    // The reply is 580 bytes and the next frame 18, so the stream is 598. The chunks end at 3, 100
    // and 585: the reply is whole only after the third, and 585 - 580 = 5 bytes of the next frame
    // are left over.
    const Bytes reply = Frame(0x10001, 572, 572), next = Frame(3, 10, 10);
    const Bytes stream = Join({reply, next});
    CReceiveBuffer buffer;
    // Header in two pieces, then the rest of the reply and 5 bytes of the next.
    Feed feed = Receive(buffer, {Bytes(stream.begin(), stream.begin() + 3),
                                 Bytes(stream.begin() + 3, stream.begin() + 100),
                                 Bytes(stream.begin() + 100, stream.begin() + 585)});
    ASSERT_EQ(feed.frames.size(), 1u);
    EXPECT_EQ(feed.frames[0], reply);
    EXPECT_EQ(feed.fill, 5u) << "the next frame's first bytes wait at the front";
    // The last 13 bytes complete the second frame in the same buffer.
    feed = Receive(buffer, {Bytes(stream.begin() + 585, stream.end())});
    ASSERT_EQ(feed.frames.size(), 1u);
    EXPECT_EQ(feed.frames[0], next);
}

TEST(ReceiveBuffer, FramesOutsideTheProtocolEndTheCutting) {
    struct Case {
        const char* what;
        Bytes stream;
        size_t goodFrames;
        bool inProtocol;
    };
    // A declared length of 4088 makes an 8 + 4088 = 4096-byte frame, which is accepted. A length
    // of 4089 is refused though only 100 payload bytes have arrived, so the header's length is
    // judged as soon as the header is whole. A good frame ahead of a bad one is still delivered
    // before cutting ends.
    const Case cases[] = {
        {"frame filling the whole buffer", Frame(1, 4088, 4088), 1, true},
        {"one byte past the buffer", Frame(1, 4089, 100), 0, false},
        {"negative length", Frame(1, -8, 8), 0, false},
        {"good frame, then a negative length", Join({Frame(1, 2, 2), Frame(1, -1, 0)}), 1, false},
        {"garbage", Bytes{'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P'}, 0, false},
    };
    for (const Case& c : cases) {
        CReceiveBuffer buffer;
        Feed feed = Receive(buffer, {c.stream});
        EXPECT_EQ(feed.frames.size(), c.goodFrames) << c.what;
        EXPECT_EQ(feed.inProtocol, c.inProtocol) << c.what;
        // Fill is only checked for refused streams: a refusal leaves nothing, not even a partial
        // frame, for the next receive.
        if (!c.inProtocol) {
            EXPECT_EQ(feed.fill, 0u) << c.what << ": the bytes are dropped";
        }
    }
}

} // namespace
