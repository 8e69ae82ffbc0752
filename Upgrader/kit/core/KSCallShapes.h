// The shapes that the client calls share: build a request, run it through
// the bridge, and hand back the result or copy a reply member out.
#pragma once

#include "Upgrader/kit/core/KSFuncCaller.h"

#include <utility>

// Builds the request from `args` and returns what the call gave.
template <class F, class... A> uint32_t KSRunRequest(A&&... args) {
    F request(std::forward<A>(args)...);
    return KSCallRequest(request);
}

// Builds the request from `args`; when the call gave nonzero, `out` takes the
// reply's `member` and the result is 1, else 0 with `out` untouched.
template <class F, class M, class Out, class... A>
uint32_t KSFetchReply(M F::*member, Out& out, A&&... args) {
    F request(std::forward<A>(args)...);
    if (KSCallRequest(request) == 0)
        return 0;
    out = request.*member;
    return 1;
}
