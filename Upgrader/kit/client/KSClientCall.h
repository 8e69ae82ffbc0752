// The shape that the client calls share: build the request, run it through
// the bridge, hand back the result or a field of the reply.
#pragma once

#include "Upgrader/kit/core/KSFuncCaller.h"

#include <utility>

namespace kit {

// Runs a request of class F built from `args`; the call's value.
template <class F, class... A> uint32_t RunCall(A&&... args) {
    F request(std::forward<A>(args)...);
    return KSCallRequest(request);
}

// Runs a request of class F built from `args`; `pick` of the reply when the
// call's value is nonzero, else a value-initialised result.
template <class F, class Pick, class... A> auto RunCallFor(Pick pick, A&&... args) {
    F request(std::forward<A>(args)...);
    using R = decltype(pick(request));
    return KSCallRequest(request) != 0 ? pick(request) : R{};
}

// Runs a request of class F built from `args`; when the call's value is
// nonzero, `out` takes the reply's `member` and the result is 1, else 0 with
// `out` untouched.
template <class F, class M, class Out, class... A> uint32_t FetchReply(M F::*member, Out& out, A&&... args) {
    F request(std::forward<A>(args)...);
    if (KSCallRequest(request) == 0)
        return 0;
    out = request.*member;
    return 1;
}

} // namespace kit
