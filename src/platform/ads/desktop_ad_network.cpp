/*
 * Runs an ad network inside the game's process on top of AdNetworkState, which holds the requests,
 * creatives and options. Calls from the game change that state under its mutex. Once a frame
 * afterPhysics advances it to the engine's time, takes the callbacks that have gathered and hands
 * them to the game thread or the network's own. Creatives draws from the same state and feeds
 * input back into it. As callbacks may run on the other thread, code that touches the state has to
 * hold the mutex.
 */
#include "platform/ads/desktop_ad_network.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_creatives.h"
#include "platform/ads/ad_network_handles.h"
#include "platform/core/engine.h"
#include "platform/services/build_target.h"
#include "platform/core/engine_config.h"
#include "platform/core/input.h"
#include "platform/core/json_slot_access.h"
#include "platform/services/log.h"

namespace hotel {

AdService* AdService::of(Engine& engine) { return engine.module<AdService>(); }

// The network's layer above the game: its creatives, and the input they take.
class DesktopAdNetwork::Creatives final : public Overlay {
public:
    // The stack is made before the network joins the engine, so it is destroyed after it.
    Creatives(Engine& engine, std::shared_ptr<AdNetworkState> state)
        : stack_(OverlayStack::of(engine)), state_(std::move(state)) {
        stack_.add(*this);
    }
    ~Creatives() override { stack_.remove(*this); }
    void draw(OverlayPainter& painter) const override {
        // The views are copied under the lock and painted after it is released, so drawing does
        // not keep the network's thread waiting.
        std::vector<CreativeView> views;
        {
            std::lock_guard lock(state_->mutex());
            views = state_->views();
        }
        for (auto& v : views) drawCreative(painter, v);
    }
    bool takeInput(InputKind kind, Vec2 at) override {
        std::lock_guard lock(state_->mutex());
        // An input of any other kind arrives as three false flags. The state's answer decides
        // whether the input is taken or passes on.
        return state_->press(kind == InputKind::Back, kind == InputKind::PointerDown, kind == InputKind::PointerUp, at);
    }

private:
    OverlayStack& stack_;
    std::shared_ptr<AdNetworkState> state_;
};

// creatives_ is the last member, so it is destroyed first and leaves the overlay stack while the
// thread and the state still exist. The state is shared because Creatives and the banners are
// given it too.
DesktopAdNetwork::DesktopAdNetwork(Engine& engine, AdNetworkSettings settings)
    : engine_(engine),
      state_(std::make_shared<AdNetworkState>(std::move(settings))),
      thread_(engine.log()),
      creatives_(std::make_unique<Creatives>(engine, state_)) {}

DesktopAdNetwork& DesktopAdNetwork::addTo(Engine& engine) {
    std::vector<std::string> problems;
    auto settings = loadAdNetworkSettings(engine.config().contentDir / "settings.json", problems);
    // Problems are logged but do not keep the network out: it is added with whatever settings the
    // loader returned.
    for (auto& p : problems) engine.log().error(p);
    return engine.addModule(std::make_unique<DesktopAdNetwork>(engine, std::move(settings)));
}

// Defaulted here and not in the header, because unique_ptr needs the complete Creatives type to
// destroy it.
DesktopAdNetwork::~DesktopAdNetwork() = default;

void DesktopAdNetwork::setPauseAppOnBackground(bool on) {
    std::lock_guard lock(state_->mutex());
    state_->pauseAppOnBackground = on;
}

void DesktopAdNetwork::setRaiseEventsOnGameThread(bool on) {
    std::lock_guard lock(state_->mutex());
    state_->eventsOnGameThread = on;
}

void DesktopAdNetwork::setRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(state_->mutex());
    state_->requestConfiguration = configuration;
}

void DesktopAdNetwork::start(StartDone done) {
    std::lock_guard lock(state_->mutex());
    state_->start(std::move(done));
}

// The width is returned unchanged and only the height is held to 32 to 90: 320 gives 50, 800 gives
// 125 and is cut to 90, 160 gives 25 and is raised to 32.
AdSize DesktopAdNetwork::landscapeAnchoredAdaptiveBannerSize(int width) const {
    // The standard banner's proportions, kept between the heights a landscape strip can spare.
    const int height = std::clamp(static_cast<int>(std::lround(width * 50.0 / 320.0)), 32, 90);
    return {width, height};
}

std::shared_ptr<BannerSlot> DesktopAdNetwork::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
    auto banner = std::make_shared<NetworkBanner>(state_);
    std::lock_guard lock(state_->mutex());
    // The state needs the banner in order to register it, and only then is there an id. Both steps
    // share one lock, so no other holder of the mutex meets a banner still waiting for its id.
    banner->setId(state_->addBanner(banner, unitId, size, position));
    return banner;
}

void DesktopAdNetwork::loadInterstitial(const std::string& unitId, const AdLoadRequest&, InterstitialLoaded done) {
    std::lock_guard lock(state_->mutex());
    // Only the callback that fits the format is given; the other is null. loadRewarded does the
    // reverse.
    state_->loadFullScreen(AdFormat::Interstitial, unitId, std::move(done), nullptr);
}

void DesktopAdNetwork::loadRewarded(const std::string& unitId, const AdLoadRequest&, RewardedLoaded done) {
    std::lock_guard lock(state_->mutex());
    state_->loadFullScreen(AdFormat::Rewarded, unitId, nullptr, std::move(done));
}

std::string DesktopAdNetwork::testUnitId(AdFormat format) const {
    std::lock_guard lock(state_->mutex());
    return state_->settings().testUnits[format];
}

void DesktopAdNetwork::afterPhysics(float) {
    // All that is needed is taken in one locked stretch, and the callbacks are handed on after it.
    // A callback may therefore call this class again, whose methods take the same mutex.
    AdNetworkState::Outbox out;
    bool gameThread = false, redraw = false;
    {
        std::lock_guard lock(state_->mutex());
        state_->advance(engine_.time());
        out = state_->takeOutbox();
        // Read once for the whole batch, so all of this frame's calls go the same way even if the
        // option changes meanwhile.
        gameThread = state_->eventsOnGameThread;
        redraw = state_->takeRedraw();
    }
    if (redraw) OverlayStack::of(engine_).changed();
    for (auto& call : out.calls) {
        // The browser build starts no threads: the network's calls wait for the game thread there.
        if (gameThread || !kOwnThreads) engine_.post(std::move(call));
        else thread_.run(std::move(call));
    }
}

double DesktopAdNetwork::workDueIn() const {
    std::lock_guard lock(state_->mutex());
    return state_->workDueIn();
}

DesktopAdNetwork::Options DesktopAdNetwork::options() const {
    std::lock_guard lock(state_->mutex());
    return {state_->pauseAppOnBackground, state_->eventsOnGameThread, state_->requestConfiguration, state_->starts};
}

int DesktopAdNetwork::loads(AdFormat format) const {
    std::lock_guard lock(state_->mutex());
    auto it = state_->loads.find(format);
    // A format without an entry counts as 0; indexing would add an entry from what is meant to be
    // a plain read.
    return it == state_->loads.end() ? 0 : it->second;
}

std::vector<std::string> DesktopAdNetwork::bannerCalls() const {
    std::lock_guard lock(state_->mutex());
    return state_->bannerCalls;
}

std::vector<CreativeView> DesktopAdNetwork::onScreen() const {
    std::lock_guard lock(state_->mutex());
    return state_->views();
}

void DesktopAdNetwork::dumpState(JsonOut slot) const {
    nlohmann::json& dump = jsonOf(slot);
    auto creatives = nlohmann::json::array();
    // onScreen and options lock for themselves, one after the other, so the creatives and the
    // options in a dump may come from slightly different moments.
    for (const CreativeView& v : onScreen()) {
        nlohmann::json c;
        c["kind"] = v.kind == CreativeView::Kind::Banner         ? "banner"
                    : v.kind == CreativeView::Kind::Interstitial ? "interstitial"
                                                                 : "rewarded";
        c["area"] = {v.area.min.x, v.area.min.y, v.area.max.x, v.area.max.y};
        // Fields that do not apply to a kind are left out, so a reader of the dump must look at
        // "kind" before expecting "size", "secondsLeft" or "closable".
        if (v.kind == CreativeView::Kind::Banner) c["size"] = {v.size.width, v.size.height};
        if (v.kind == CreativeView::Kind::Rewarded) c["secondsLeft"] = v.secondsLeft;
        if (v.kind != CreativeView::Kind::Banner) c["closable"] = v.closable;
        creatives.push_back(std::move(c));
    }
    const Options o = options();
    dump["ads"] = {{"started", o.starts},
                   {"eventsOnGameThread", o.eventsOnGameThread},
                   {"childDirected", static_cast<int>(o.requestConfiguration.childDirected)},
                   {"onScreen", std::move(creatives)}};
}

}  // namespace hotel
