/*
 * Forwards the handles' calls to the shared network state, each with the handle's id. withState()
 * does the common part: it turns the weak link into a strong one, takes the state's mutex and runs
 * the call.
 */
#include "platform/ads/ad_network_handles.h"

#include <type_traits>

namespace hotel {

namespace {
// Runs `fn` on the state under its lock, or returns `none` when the network is gone.
template <class F>
auto withState(const std::weak_ptr<AdNetworkState>& weak, F&& fn) {
    using R = std::invoke_result_t<F, AdNetworkState&>;
    // Locals are destroyed in reverse order, so the mutex is unlocked before this pointer, perhaps
    // the last owner, lets go of the state.
    const auto state = weak.lock();  // released after the lock below
    // Once the network is gone, canShow() answers false and response() an empty optional; the
    // calls without a result simply return.
    if (!state) {
        if constexpr (std::is_void_v<R>) return;
        else return R{};
    }
    std::lock_guard lock(state->mutex());
    return fn(*state);
}
}  // namespace

void NetworkBanner::load(const AdLoadRequest&) {
    withState(state_, [&](AdNetworkState& s) { s.loadBanner(id_); });
}
void NetworkBanner::show() {
    withState(state_, [&](AdNetworkState& s) { s.showBanner(id_, true); });
}
void NetworkBanner::hide() {
    withState(state_, [&](AdNetworkState& s) { s.showBanner(id_, false); });
}
void NetworkBanner::destroy() {
    withState(state_, [&](AdNetworkState& s) { s.forgetBanner(id_); });
}
std::optional<AdResponse> NetworkBanner::response() const {
    return withState(state_, [&](AdNetworkState& s) { return s.bannerResponse(id_); });
}

bool NetworkFullScreen::canShow() const {
    return withState(state_, [&](AdNetworkState& s) { return s.canShow(id_); });
}
void NetworkFullScreen::show(std::function<void(AdReward)> earned) {
    withState(state_, [&](AdNetworkState& s) { s.showFullScreen(id_, std::move(earned)); });
}
void NetworkFullScreen::destroy() {
    withState(state_, [&](AdNetworkState& s) { s.forgetFullScreen(id_); });
}
std::optional<AdResponse> NetworkFullScreen::response() const {
    return withState(state_, [&](AdNetworkState& s) { return s.fullScreenResponse(id_); });
}

}  // namespace hotel
