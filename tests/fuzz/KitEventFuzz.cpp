// Arbitrary event codes and frames through the event handler, each input
// from a clean state (the stand-in and the client state reset). The frame
// is one of the library's own from the stand-in: either a well-formed frame
// around arbitrary record bytes, or arbitrary bytes as they stand when they
// hold a frame head whose length fits them (the library never hands less).
//
//   bytes 0-3   the event code, low byte first
//   byte 4      bit 0: the raw bytes (else a frame around them)
//               bit 1: the code is an index into the event factory's table
//   the rest    the record bytes, or the raw bytes
//
// Checked: every frame goes back to the library exactly once; the event the
// handler dispatches is the one a reader of the same frame (bounded by its
// length field, and by its read budget) makes; writing it, reading that
// back and writing again gives the same bytes; the guild presence an event
// books is what the client state then holds, and no other event books any.
#include "tests/fuzz/KitClassTable.h"

#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/client/KSEventHandler.h"
#include "Upgrader/kit/client/KSFactory.h"
#include "Upgrader/kit/model/KSMessageEvents.h"
#include "standins/kscogame/StandinControl.h"

#include <cstring>
#include <memory>

namespace {

// The build runs this target with -max_len IV_FUZZ_MAX_LEN: raw bytes up to
// the frame cap, and record bytes whose frame passes it.
static_assert(IV_FUZZ_MAX_LEN == 5 + KS_EVENT_FRAME_MAX);

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// Keeps what the handler dispatches, as written.
class Recorder final : public CKSEventHandler {
public:
    int DispatchEvent(CKSEvent* event) override {
        ++m_nDispatched;
        m_written = kitfuzz::WrittenRecord(*event);
        return CKSEventHandler::DispatchEvent(event);
    }

    int m_nDispatched = 0;
    kitfuzz::Bytes m_written;
};

// The event of `code` read from the frame as the handler promises to: its
// head taken as there, its length field bounding the rest; an event read
// over its frame's budget keeps its default values.
std::unique_ptr<CKSEvent> ReadFrame(uint32_t code, const kitfuzz::Bytes& frame) {
    std::unique_ptr<CKSEvent> event{CreateEventByCode(code)};
    uint32_t magic = 0, length = 0;
    std::memcpy(&magic, frame.data(), 4);
    std::memcpy(&length, frame.data() + 4, 4);
    if (event == nullptr || magic != KS_FRAME_MAGIC || length > KS_EVENT_FRAME_MAX - KS_FRAME_OVERHEAD)
        return event;
    CKSSimpleStream stream;
    if (stream.Attach(frame.data(), length + KS_FRAME_OVERHEAD, 1) && event->Deserialize(stream) &&
        stream.m_bOverBudget)
        event.reset(CreateEventByCode(code));
    return event;
}

} // namespace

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
    CKSClientState* state = CKSClientState::GetInstance();
    Require(state != nullptr);
    state->ResetMyInfo();

    uint8_t* frame = rawFits ? KSStandin_AllocateBytes(rest, length) : KSStandin_AllocateFrame(rest, length);
    if (frame == nullptr)
        return 0;
    const kitfuzz::Bytes handed(frame, frame + (rawFits ? length : length + KS_FRAME_OVERHEAD));
    Recorder handler;
    handler.OnEventReceived(code, frame);
    Require(KSStandin_LiveBuffers() == 0 && KSStandin_BadFrees() == 0);

    const std::unique_ptr<CKSEvent> event = ReadFrame(code, handed);
    Require(handler.m_nDispatched == (event != nullptr ? 1 : 0));
    if (event == nullptr) {
        Require(state->m_guildOnlineList.empty());
        return 0;
    }
    const kitfuzz::Bytes once = kitfuzz::WrittenRecord(*event);
    Require(!once.empty() && handler.m_written == once);
    std::unique_ptr<CKSEvent> again{CreateEventByCode(code)};
    Require(kitfuzz::ReadOwnRecord(*again, once) && kitfuzz::WrittenRecord(*again) == once);

    if (code == CKSGuildOnlineInfoExEvent::kCode) {
        Require(state->m_guildOnlineList.size() == 1);
        Require(kitfuzz::WrittenRecord(state->m_guildOnlineList[0]) ==
                kitfuzz::WrittenRecord(static_cast<CKSGuildOnlineInfoExEvent&>(*event).m_info));
    } else {
        Require(state->m_guildOnlineList.empty());
    }
    KSStandin_Reset();
    return 0;
}
