// The shapes that the client calls share, each written once: a request is
// built from the call's arguments (or by the caller, for the few requests
// that take fields after their construction), runs through the bridge
// (KSCallRequest), and the call gives its value or hands over what the reply
// carries. Every domain's calls use these; none runs a request its own way.
#pragma once

#include "Upgrader/kit/core/KSFields.h"
#include "Upgrader/kit/core/KSFixedString.h"
#include "Upgrader/kit/core/KSFuncCaller.h"
#include "Upgrader/kit/platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace kit {

// The request class of a reply member: the class that the request base
// kit::Func was made for, also when the member is declared by a base that
// several request classes share.
template <class D, uint32_t Code> D RequestClassOf(const Func<D, Code>*);
template <class C> using RequestOf = decltype(RequestClassOf(static_cast<C*>(nullptr)));

// A call value: runs a request of class F built from `args`; the call's
// value.
template <class F, class... A> uint32_t RunCall(A&&... args) {
    F request(std::forward<A>(args)...);
    return KSCallRequest(request);
}

// A reply value: runs a request built from `args`; the reply's `member` when
// the call's value is nonzero, else a value-initialised one.
template <class M, class C, class... A> M RunCallFor(M C::*member, A&&... args) {
    using R = RequestOf<C>;
    R request(std::forward<A>(args)...);
    return KSCallRequest(request) != 0 ? request.*member : M{};
}

// A reply value whatever the call gave: runs `request` and returns its
// `member`, which keeps what the request was built with when no reply was
// read.
template <class F, class M, class C> M ReplyAfterCall(F& request, M C::*member) {
    KSCallRequest(request);
    return request.*member;
}

template <class M, class C, class... A> M ReplyAfterCall(M C::*member, A&&... args) {
    using R = RequestOf<C>;
    R request(std::forward<A>(args)...);
    return ReplyAfterCall(request, member);
}

// A reply handed over: runs a request of class F built from `args`; when the
// call's value is nonzero, `take(reply)` gets the reply first. The call's
// value.
template <class F, class Take, class... A> uint32_t RunAndTake(Take take, A&&... args) {
    F request(std::forward<A>(args)...);
    const uint32_t result = KSCallRequest(request);
    if (result != 0)
        take(static_cast<const F&>(request));
    return result;
}

// Hands a reply's value to the caller's object, or through the caller's
// pointer when it is not null.
template <class Out, class V> void HandOver(Out& out, const V& value) {
    out = value;
}

template <class Out, class V> void HandOver(Out* out, const V& value) {
    if (out != nullptr)
        *out = value;
}

// A reply object or list into the caller's: `out` (an object, or a pointer
// that may be null) takes the reply's `member` and the result is 1 when the
// call's value is nonzero, else 0 with `out` untouched.
template <class M, class C, class Out, class... A> uint32_t FetchReply(M C::*member, Out&& out, A&&... args) {
    using R = RequestOf<C>;
    const auto take = [&](const R& reply) { HandOver(out, reply.*member); };
    return RunAndTake<R>(take, std::forward<A>(args)...) != 0 ? 1 : 0;
}

// The text of a reply member: a character array or a fixed string.
inline const char* ReplyText(const char* text) {
    return text;
}

template <uint32_t N> const char* ReplyText(const CKSFixedString<N>& text) {
    return text.GetString();
}

// What a failed call leaves in the caller's text buffer.
enum class OnFailure { KeepBuffer, EmptyBuffer };

// A reply text into the caller's buffer of `size` bytes: runs `request`;
// when the call's value is nonzero the buffer takes the reply's `text` (cut
// to whole characters, terminated) and the result is 1; else 0 and the
// buffer is kept or emptied. A null buffer takes nothing (the request is
// still made).
template <class F, class M, class C>
uint32_t CopyReplyText(F& request, M C::*text, char* buffer, size_t size, OnFailure onFailure) {
    if (KSCallRequest(request) == 0) {
        if (buffer != nullptr && onFailure == OnFailure::EmptyBuffer)
            buffer[0] = '\0';
        return 0;
    }
    if (buffer != nullptr)
        ksplat::BoundedCopy(buffer, size, ReplyText(request.*text));
    return 1;
}

// The two ways the calls report a reply text, with a request built from
// `args`; a null buffer makes no request in either.
// 1 after the copy, else 0 with the buffer untouched.
template <class M, class C, class... A>
uint32_t FetchText(M C::*text, char* buffer, size_t size, A&&... args) {
    using R = RequestOf<C>;
    if (buffer == nullptr)
        return 0;
    R request(std::forward<A>(args)...);
    return CopyReplyText(request, text, buffer, size, OnFailure::KeepBuffer);
}

// The buffer after the copy, else null with the buffer emptied.
template <class M, class C, class... A> char* TextOrNull(M C::*text, char* buffer, size_t size, A&&... args) {
    using R = RequestOf<C>;
    if (buffer == nullptr)
        return nullptr;
    R request(std::forward<A>(args)...);
    return CopyReplyText(request, text, buffer, size, OnFailure::EmptyBuffer) != 0 ? buffer : nullptr;
}

} // namespace kit
