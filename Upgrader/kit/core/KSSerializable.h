// The roots of every kit object: CKSSerializable (records), CKSFunc
// (requests) and CKSEvent (events).
//
// Every class has the same eight virtual operations, in this order: the
// destructor, SerializeFields, Serialize, SerializeAsBase, DeserializeFields,
// Deserialize, DeserializeAsBase and the assignment, which copies through
// the wire form. Classes are written on the pattern of KSFields.h, which
// provides the operations from each class's field list.
#pragma once

#include "Upgrader/kit/core/KSDecoder.h"
#include "Upgrader/kit/core/KSEncoder.h"

class CKSSerializable {
public:
    CKSSerializable(uint16_t tag, uint8_t version, uint8_t format)
        : m_wTag(tag), m_byVersion(version), m_byFormat(format) {}
    CKSSerializable(const CKSSerializable&) = default;
    virtual ~CKSSerializable() = default;

    // The root writes and reads nothing and returns 0.
    virtual BOOL SerializeFields(CKSSerializableEncoder& encoder, CKSSimpleStream& stream) const;
    virtual BOOL Serialize(CKSSimpleStream& stream) const;
    virtual BOOL SerializeAsBase(CKSSerializableEncoder& encoder, CKSSimpleStream& stream) const;
    virtual BOOL DeserializeFields(CKSSerializableDecoder& decoder, CKSSimpleStream& stream);
    virtual BOOL Deserialize(CKSSimpleStream& stream);
    virtual BOOL DeserializeAsBase(CKSSerializableDecoder& decoder, CKSSimpleStream& stream);

    // Copy through the wire form: the source is written into a local stream
    // and read back into this object. Only a record of this object's tag is
    // read; this object's tag, version and format never change.
    virtual CKSSerializable& operator=(const CKSSerializable& source);

    uint32_t HeaderWord() const { return KSHeaderWord(m_wTag, m_byVersion, m_byFormat); }

    uint16_t m_wTag;
    uint8_t m_byVersion;
    uint8_t m_byFormat;
};

// Reads a frame received from outside (at most `size` bytes, read in place
// through `stream`) into `object`. Nonzero when the frame is whole, holds
// the object's record and was read within the frame's read budget; a read
// that runs out of memory fails like any other. The stream is released.
BOOL KSReadReceivedFrame(CKSSimpleStream& stream, CKSSerializable& object, const uint8_t* frame,
                         uint32_t size);

inline CKSSerializableEncoder::CKSSerializableEncoder(CKSSimpleStream* stream, const CKSSerializable& object)
    : CKSSerializableEncoder(stream, object.HeaderWord()) {}

inline CKSSerializableDecoder::CKSSerializableDecoder(CKSSimpleStream* stream, const CKSSerializable& object)
    : CKSSerializableDecoder(stream, object.m_wTag) {}

namespace kit {

// The body of the operations that every class has, for the class T whose
// own SerializeFields or DeserializeFields they call (directly, not through
// the virtual table).
template <class T> BOOL SerializeAs(const T& object, CKSSimpleStream& stream) {
    CKSSerializableEncoder encoder(&stream, object);
    return object.T::SerializeFields(encoder, stream);
}

template <class T>
BOOL SerializeAsBaseAs(const T& object, CKSSerializableEncoder& encoder, CKSSimpleStream& stream) {
    if (object.m_byFormat == KS_FORMAT_INLINE)
        return object.T::SerializeFields(encoder, stream);
    return object.T::Serialize(stream);
}

template <class T> BOOL DeserializeAs(T& object, CKSSimpleStream& stream) {
    CKSSerializableDecoder decoder(&stream, object);
    if (!decoder.m_bOk)
        return 0;
    return object.T::DeserializeFields(decoder, stream);
}

template <class T>
BOOL DeserializeAsBaseAs(T& object, CKSSerializableDecoder& decoder, CKSSimpleStream& stream) {
    if (decoder.m_byFormat == KS_FORMAT_NESTED)
        return object.T::Deserialize(stream);
    return object.T::DeserializeFields(decoder, stream);
}

namespace detail {

// The four operations whose body is the same in every class, for class D.
template <class D, class Base> class Operations : public Base {
public:
    using Base::Base;
    BOOL Serialize(CKSSimpleStream& s) const override { return SerializeAs<D>(Self(), s); }
    BOOL SerializeAsBase(CKSSerializableEncoder& e, CKSSimpleStream& s) const override {
        return SerializeAsBaseAs<D>(Self(), e, s);
    }
    BOOL Deserialize(CKSSimpleStream& s) override { return DeserializeAs<D>(Self(), s); }
    BOOL DeserializeAsBase(CKSSerializableDecoder& d, CKSSimpleStream& s) override {
        return DeserializeAsBaseAs<D>(Self(), d, s);
    }

protected:
    const D& Self() const { return static_cast<const D&>(*this); }
    D& Self() { return static_cast<D&>(*this); }
};

} // namespace detail
} // namespace kit

// Base of every request. Its record part is one u32: the request parameter
// on the request side, the result on the reply side.
class CKSFunc : public kit::detail::Operations<CKSFunc, CKSSerializable> {
public:
    CKSFunc(uint32_t code, uint8_t format, uint32_t param, uint32_t option);

    BOOL SerializeFields(CKSSerializableEncoder& encoder, CKSSimpleStream& stream) const override;
    BOOL DeserializeFields(CKSSerializableDecoder& decoder, CKSSimpleStream& stream) override;
    virtual const char* GetClassName() const { return "CKSFunc"; }

    uint32_t m_nCode;    // handed to the platform library beside the frame
    uint32_t m_bRequest; // 1 while the request side is written, 0 while the reply is read
    uint32_t m_dwReserved1;
    uint32_t m_dwReserved2;
    uint32_t m_nOption;
    uint32_t m_nParam;  // session key of a session-scoped request, else 0
    uint32_t m_nResult; // the reply's result
};

// Base of every event. Its record part is empty.
class CKSEvent : public kit::detail::Operations<CKSEvent, CKSSerializable> {
public:
    CKSEvent(uint32_t code, uint8_t format, uint32_t a, uint32_t b);

    BOOL SerializeFields(CKSSerializableEncoder& encoder, CKSSimpleStream& stream) const override;
    BOOL DeserializeFields(CKSSerializableDecoder& decoder, CKSSimpleStream& stream) override;
    virtual const char* GetClassName() const { return "CKSEvent"; }
    virtual uint32_t GetSessionKey() const { return 0; }
    virtual uint32_t GetEventParam() const { return 0; }
    virtual void SetEventParam(uint32_t) {}

    uint32_t m_nCode; // travels beside the frame
    uint32_t m_bHandled;
    uint32_t m_dwReserved1;
    uint32_t m_dwReserved2;
    uint32_t m_dwReserved3;
    uint32_t m_dwReserved4;
};
