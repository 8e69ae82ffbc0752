// The blocking receives' bookkeeping over scripted receives: a named frame
// whole, in pieces (its header too, and pieces that end inside a text unit),
// with a zero unit in its text, longer than the buffer, and a peer that
// closes or fails first.
#include "Upgrader/auth/BlockingReceive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A named frame of `text` (UTF-16LE, no terminator), then `after`.
Bytes NamedFrame(const std::u16string& text, const Bytes& after = {}) {
    Bytes out(8);
    const int32_t code = AUTH_LOGIN, length = static_cast<int32_t>(2 * text.size());
    std::memcpy(out.data(), &code, 4);
    std::memcpy(out.data() + 4, &length, 4);
    for (char16_t unit : text) {
        out.push_back(static_cast<uint8_t>(unit));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

// Hands out `stream` in the given pieces (each cut to what is asked; the
// rest in one when they run out), then `end`; keeps what was asked.
struct ScriptedPeer {
    Bytes stream;
    std::vector<size_t> pieces;
    int end;
    size_t sent = 0;
    std::vector<int> asked;

    int operator()(uint8_t* into, int size) {
        asked.push_back(size);
        const size_t index = asked.size() - 1;
        if (sent == stream.size())
            return end;
        size_t n = index < pieces.size() ? pieces[index] : stream.size() - sent;
        n = std::min({n, static_cast<size_t>(size), stream.size() - sent});
        std::memcpy(into, stream.data() + sent, n);
        sent += n;
        return static_cast<int>(n);
    }
};

TEST(BlockingReceive, NamedFrameIsTakenToItsLastByte) {
    const Bytes frame = NamedFrame(u"nUserNum\x0001"
                                   u"2735\x0001"); // 28 payload bytes
    const Bytes next = {1, 0, 0, 0, 0, 0, 0, 0};
    // A zero unit ends the text, not the frame; a 12-byte frame follows.
    const Bytes zeroUnit = NamedFrame(std::u16string(u"a\0b\x0001", 4), NamedFrame(u"xy"));
    // A frame longer than the buffer: the receives stop at the buffer's end.
    const Bytes overlong = NamedFrame(std::u16string(2048, u'x'));
    struct Case {
        const char* what;
        Bytes stream;
        std::vector<size_t> pieces;
        int end;
        int result;
        std::vector<int> asked;
    } cases[] = {
        {"whole", frame, {}, 0, 36, {4096}},
        {"two pieces", frame, {20, 16}, 0, 36, {4096, 16}},
        // The first receive may take what follows the frame; none after it does.
        {"with the next frame", NamedFrame(u"k\x0001v\x0001", next), {}, 0, 24, {4096}},
        {"next frame after the rest", NamedFrame(u"k\x0001v\x0001", next), {10}, 0, 16, {4096, 6}},
        {"zero unit, next frame in the first receive", zeroUnit, {}, 0, 28, {4096}},
        {"zero unit, next frame after the rest", zeroUnit, {10}, 0, 16, {4096, 6}},
        {"longer than the buffer", overlong, {100}, 0, 4096, {4096, 3996}},
        {"header in pieces", frame, {3, 2, 10}, 0, 36, {4096, 5, 3, 28}},
        {"a piece ends inside a unit", frame, {9, 3}, 0, 36, {4096, 27, 24}},
        // The peer sends the first bytes of the frame, then closes or fails.
        {"closed first", Bytes(frame.begin(), frame.begin() + 20), {}, 0, 0, {4096, 16}},
        {"failed first", Bytes(frame.begin(), frame.begin() + 5), {}, -1, -1, {4096, 3}},
        {"nothing at all", {}, {}, 0, 0, {4096}},
    };
    for (const Case& c : cases) {
        ScriptedPeer peer{c.stream, c.pieces, c.end};
        uint8_t buffer[AUTH_RECEIVE_BLOCK] = {};
        EXPECT_EQ(ReceiveNamedFrame(buffer, peer), c.result) << c.what;
        EXPECT_EQ(peer.asked, c.asked) << c.what;
        EXPECT_EQ(Bytes(buffer, buffer + peer.sent), Bytes(c.stream.begin(), c.stream.begin() + peer.sent))
            << c.what;
    }
}

TEST(BlockingReceive, SingleReceiveReadsWhatOneReceiveBrings) {
    const Bytes frame = NamedFrame(u"k\x0001v\x0001");
    struct Case {
        const char* what;
        Bytes stream;
        int end;
        int result;
        int32_t code, length;
    } cases[] = {
        {"whole", frame, 0, 16, AUTH_LOGIN, 8},
        {"a part", Bytes(frame.begin(), frame.begin() + 12), 0, 12, AUTH_LOGIN, 4},
        {"closed", {}, 0, 0, 0, 0},
        {"failed", {}, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        ScriptedPeer peer{c.stream, {}, c.end};
        CMsge msg;
        msg.SetCode(99);
        EXPECT_EQ(ReceiveFrameOnce(msg, peer), c.result) << c.what;
        EXPECT_EQ(msg.GetCode(), c.code) << c.what;
        EXPECT_EQ(msg.GetLength(), c.length) << c.what;
        EXPECT_EQ(peer.asked, std::vector<int>{AUTH_RECEIVE_BLOCK}) << c.what;
        if (c.result > 0) {
            EXPECT_EQ(Bytes(msg.GetBuffer(), msg.GetBuffer() + c.length),
                      Bytes(c.stream.begin() + 8, c.stream.begin() + 8 + c.length))
                << c.what;
        }
    }
}

} // namespace
