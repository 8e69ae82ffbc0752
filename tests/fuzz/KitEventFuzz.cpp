// Arbitrary event codes and frames through the event handler. The frame is
// one of the library's own from the stand-in: either a well-formed frame
// around arbitrary record bytes, or arbitrary bytes as they stand when they
// hold a frame head whose length fits them (the library never hands less).
// Bit 1 of byte 4 picks the code among those the event factory makes; bit 0
// asks for raw bytes. Every frame must go back to the library exactly once.
#include "Upgrader/kit/client/KSEventHandler.h"
#include "Upgrader/kit/client/KSFactory.h"
#include "standins/kscogame/StandinControl.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    uint32_t code = 0;
    std::memcpy(&code, data, 4);
    const bool raw = (data[4] & 1) != 0;
    const uint8_t* rest = data + 5;
    const auto length = static_cast<uint32_t>(size - 5);

    if ((data[4] & 2) != 0) {
        const auto table = kit::EventFactoryTable();
        code = table[code % table.size()].code;
    }

    // Raw bytes are read past their head only as far as the head's length
    // claims.
    bool rawFits = false;
    if (raw && length >= KS_FRAME_HEAD_SIZE) {
        uint32_t magic = 0;
        uint32_t claimed = 0;
        std::memcpy(&magic, rest, 4);
        std::memcpy(&claimed, rest + 4, 4);
        rawFits = magic != KS_FRAME_MAGIC || claimed > KS_EVENT_FRAME_MAX ||
                  (length >= KS_FRAME_OVERHEAD && claimed <= length - KS_FRAME_OVERHEAD);
    }

    KSStandin_Reset();
    uint8_t* frame = rawFits ? KSStandin_AllocateBytes(rest, length) : KSStandin_AllocateFrame(rest, length);
    if (frame == nullptr)
        return 0;
    CKSEventHandler handler;
    handler.OnEventReceived(code, frame);
    if (KSStandin_LiveBuffers() != 0 || KSStandin_BadFrees() != 0)
        std::abort();
    return 0;
}
