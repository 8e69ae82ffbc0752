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

} // namespace kit
