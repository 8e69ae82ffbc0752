/*
 * Implements the root record's default operations, copying through the wire form, reading a
 * received frame, and the request and event bases. A request writes and reads one u32 whose
 * meaning follows m_bRequest: Call sets it to 1 before Serialize and to 0 before the reply is
 * read, so the same object carries its parameter out and its result back.
 */
#include "Upgrader/kit/core/KSSerializable.h"

#include <new>

// Every root operation writes or reads nothing and returns 0, so a read or write that ends up at
// the root reports failure.
BOOL CKSSerializable::SerializeFields(CKSSerializableEncoder&, CKSSimpleStream&) const {
    return 0;
}
BOOL CKSSerializable::Serialize(CKSSimpleStream&) const {
    return 0;
}
BOOL CKSSerializable::SerializeAsBase(CKSSerializableEncoder&, CKSSimpleStream&) const {
    return 0;
}
BOOL CKSSerializable::DeserializeFields(CKSSerializableDecoder&, CKSSimpleStream&) {
    return 0;
}
BOOL CKSSerializable::Deserialize(CKSSimpleStream&) {
    return 0;
}
BOOL CKSSerializable::DeserializeAsBase(CKSSerializableDecoder&, CKSSimpleStream&) {
    return 0;
}

CKSSerializable& CKSSerializable::operator=(const CKSSerializable& source) {
    if (this == &source)
        return *this;
    CKSSimpleStream stream;
    source.Serialize(stream);
    // Without the rewind the position would sit at the frame end and Deserialize would find
    // nothing to read.
    stream.Rewind();
    Deserialize(stream);
    return *this;
}

BOOL KSReadReceivedFrame(CKSSimpleStream& stream, CKSSerializable& object, const uint8_t* frame,
                         uint32_t size) {
    BOOL read = 0;
    // The frame is borrowed (keep = 1), so it stays the caller's to free; the stream is released
    // on every path below.
    if (frame != nullptr && stream.Attach(frame, size, 1)) {
        try {
            // Deserialize can succeed on a list that Afford cut short, so the over-budget flag
            // must also fail the read.
            read = object.Deserialize(stream) && !stream.m_bOverBudget;
        } catch (const std::bad_alloc&) {
            read = 0;
        }
    }
    stream.Release();
    return read;
}

CKSFunc::CKSFunc(uint32_t code, uint8_t format, uint32_t param, uint32_t option)
    : Operations(KS_TAG_FUNC, 1, format), m_nCode(code), m_bRequest(0), m_dwReserved1(0), m_dwReserved2(0),
      m_nOption(option), m_nParam(param), m_nResult(0) {}

BOOL CKSFunc::SerializeFields(CKSSerializableEncoder& encoder, CKSSimpleStream&) const {
    // With m_bRequest 1 the parameter goes out; with 0 the result is written instead.
    encoder.WriteDword(m_bRequest ? m_nParam : m_nResult);
    return 1;
}

BOOL CKSFunc::DeserializeFields(CKSSerializableDecoder& decoder, CKSSimpleStream&) {
    (m_bRequest ? m_nParam : m_nResult) = decoder.ReadDword();
    // A record too short for its dword leaves the decoder not ok, and the read fails.
    return decoder.m_bOk;
}

CKSEvent::CKSEvent(uint32_t code, uint8_t format, uint32_t a, uint32_t b)
    : Operations(KS_TAG_EVENT, 1, format), m_nCode(code), m_bHandled(0), m_dwReserved1(1), m_dwReserved2(a),
      m_dwReserved3(0), m_dwReserved4(b) {}

// The event's own record part is empty: nothing is written, and the write still counts as done.
BOOL CKSEvent::SerializeFields(CKSSerializableEncoder&, CKSSimpleStream&) const {
    return 1;
}

BOOL CKSEvent::DeserializeFields(CKSSerializableDecoder& decoder, CKSSimpleStream&) {
    return decoder.m_bOk;
}
