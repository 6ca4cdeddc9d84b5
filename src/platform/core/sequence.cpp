/*
 * Runs a coroutine's steps and stamps each wait with its deadline and frame.
 */
#include "platform/core/sequence.h"

#include "platform/core/engine.h"

namespace hotel {

void Sequence::resume() {
    // The local copy still names the coroutine if this Sequence is moved during the step.
    Handle h = h_;
    h.resume();
    if (h.promise().error) std::rethrow_exception(std::exchange(h.promise().error, nullptr));
}

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    Engine& e = Engine::current();
    h.promise().deadline = e.time() + seconds;
    h.promise().issuedFrame = e.frame();
}

}  // namespace hotel
