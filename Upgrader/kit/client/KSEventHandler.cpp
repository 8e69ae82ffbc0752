#include "Upgrader/kit/client/KSEventHandler.h"

#include "Upgrader/kit/client/KSClientState.h"
#include "Upgrader/kit/client/KSFactory.h"
#include "Upgrader/kit/core/KSCOApi.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/core/KSStream.h"
#include "Upgrader/kit/model/KSAccountEvents.h"
#include "Upgrader/kit/model/KSMessageEvents.h"

#include <algorithm>
#include <iterator>
#include <cstring>
#include <memory>

namespace {

struct HandlerSlot {
    uint32_t code;
    void (CKSEventHandler::*handler)(CKSEvent*);
};

// Each event code with a handler, and its handler, sorted by code.
constexpr HandlerSlot kSlots[] = {
#define KS_EVENT_HANDLER_SLOT(code, name) {code, &CKSEventHandler::name},
    KS_EVENT_HANDLERS(KS_EVENT_HANDLER_SLOT)
#undef KS_EVENT_HANDLER_SLOT
};
static_assert(std::ranges::is_sorted(kSlots, {}, &HandlerSlot::code) &&
              std::ranges::adjacent_find(kSlots, {}, &HandlerSlot::code) == std::end(kSlots));

// How many bytes the frame at `frame` spans. The library hands the frame
// without its size, so the frame's head is taken as there (8 bytes) and its
// length field bounds the rest: the head, that many payload bytes and the
// trailer. 0 when the head is not a kit frame's or claims more than
// KS_EVENT_FRAME_MAX.
uint32_t EventFrameSize(const uint8_t* frame) {
    uint32_t magic = 0;
    uint32_t length = 0;
    std::memcpy(&magic, frame, 4);
    std::memcpy(&length, frame + 4, 4);
    if (magic != KS_FRAME_MAGIC || length > KS_EVENT_FRAME_MAX - KS_FRAME_OVERHEAD)
        return 0;
    return length + KS_FRAME_OVERHEAD;
}

// The event of `code` as read from `frame`. An event that cannot be read
// (not a kit frame, another record, over its read budget, out of memory)
// keeps its default values. Null when no event can be made.
std::unique_ptr<CKSEvent> ReadEvent(uint32_t code, const uint8_t* frame) {
    std::unique_ptr<CKSEvent> event{CreateEventByCode(code)};
    if (event == nullptr || frame == nullptr)
        return event;
    const uint32_t size = EventFrameSize(frame);
    CKSSimpleStream stream;
    if (size != 0 && !KSReadReceivedFrame(stream, *event, frame, size)) {
        // Whatever a failed read left goes, the memory it holds with it.
        event.reset();
        event.reset(CreateEventByCode(code));
    }
    return event;
}

// What the client state keeps of the event.
void Book(CKSEvent& event) {
    CKSClientState* state = CKSClientState::GetInstance();
    if (state == nullptr)
        return;
    switch (event.m_nCode) {
    case CKSMessengerReplyEvent::kCode: {
        const uint32_t reply = static_cast<CKSMessengerReplyEvent&>(event).m_nValue;
        if (reply == 0 || reply == 1)
            state->GetMyInfo();
        break;
    }
    case CKSRefreshEvent::kCode:
        if (static_cast<CKSRefreshEvent&>(event).m_nValue == 1)
            state->GetMyInfo();
        break;
    case CKSGuildOnlineInfoExEvent::kCode:
        state->UpdateGuildOnlineInfo(static_cast<CKSGuildOnlineInfoExEvent&>(event).m_info);
        break;
    case CKSMsgConnectionClosedEvent::kCode:
        state->ClearGuildOnlineList();
        state->GetMyInfo();
        break;
    case CKSAuthConnectionClosedEvent::kCode:
        state->ResetMyInfo();
        break;
    default:
        break;
    }
}

} // namespace

int CKSEventHandler::OnEventReceived(uint32_t code, uint8_t* frame) noexcept {
    // The library calls this from its own code, which nothing thrown may
    // reach: an event that cannot be made, booked or dispatched (out of
    // memory, or a handler that throws) is dropped here; one that could not
    // be read goes on with its default values (ReadEvent). Booking changes
    // the client state whole or not at all.
    try {
        if (std::unique_ptr<CKSEvent> event = ReadEvent(code, frame)) {
            Book(*event);
            DispatchEvent(event.get());
        }
    } catch (...) {
    }
    if (frame == nullptr)
        return 0;
    CKSFuncCaller* caller = CKSFuncCaller::GetInstance();
    return caller != nullptr ? caller->MemoryFree(frame) : KSCO_MemoryFree(frame);
}

int CKSEventHandler::DispatchEvent(CKSEvent* event) {
    if (event == nullptr)
        return 0;
    auto it = std::ranges::lower_bound(kSlots, event->m_nCode, {}, &HandlerSlot::code);
    if (it == std::end(kSlots) || it->code != event->m_nCode)
        return 0;
    (this->*(it->handler))(event);
    event->m_bHandled = 1;
    return 1;
}
