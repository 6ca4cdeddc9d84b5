// A call the engine keeps to make later (a posted call, the wake hook): any callable, owned. The engine's
// header holds these rather than std::function, whose header costs every behaviour's source 16,000 lines.
#pragma once

#include <utility>

#include "platform/core/owned.h"

namespace hotel {

class EngineCall {
public:
    virtual ~EngineCall() = default;
    virtual void operator()() = 0;
};

template <class F>
Owned<EngineCall> makeCall(F fn) {
    struct Held final : EngineCall {
        explicit Held(F f) : fn(std::move(f)) {}
        void operator()() override { fn(); }
        F fn;
    };
    return makeOwned<Held>(std::move(fn));
}

}  // namespace hotel
