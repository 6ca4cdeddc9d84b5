// The desktop ad network: an in-process stand-in for the phone's ad SDK. It answers loads after a latency
// in game time, fills or fails them as its settings say, draws test creatives above the game and raises
// the ads' events on its own thread, or on the game thread at the start of the next frame when asked to.
#pragma once

#include <memory>
#include <thread>

#include "platform/ads/ad_event_thread.h"
#include "platform/ads/ad_network_state.h"
#include "platform/ads/ad_service.h"
#include "platform/core/engine_module.h"
#include "platform/render/overlay.h"

namespace hotel {

class DesktopAdNetwork final : public EngineModule, public AdService {
public:
    DesktopAdNetwork(Engine& engine, AdNetworkSettings settings);
    // Reads the "ads" section of the game's settings, logging what it cannot use.
    static DesktopAdNetwork& addTo(Engine& engine);
    ~DesktopAdNetwork() override;

    // Tests change the settings between frames; what changes applies to requests answered afterwards.
    template <class F>
    void configure(F&& change) {
        std::lock_guard lock(state_->mutex());
        change(state_->settings());
    }

    void setPauseAppOnBackground(bool on) override;
    void setRaiseEventsOnGameThread(bool on) override;
    void setRequestConfiguration(const RequestConfiguration& configuration) override;
    void start(StartDone done) override;
    AdSize landscapeAnchoredAdaptiveBannerSize(int width) const override;
    std::shared_ptr<BannerSlot> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    void loadInterstitial(const std::string& unitId, const AdLoadRequest& request, InterstitialLoaded done) override;
    void loadRewarded(const std::string& unitId, const AdLoadRequest& request, RewardedLoaded done) override;
    std::string testUnitId(AdFormat format) const override;

    void afterPhysics(float dt) override;
    double workDueIn() const override;
    void dumpState(JsonOut dump) const override;

    // What tests and the state dump read.
    struct Options {
        bool pauseAppOnBackground = false;
        bool eventsOnGameThread = false;
        RequestConfiguration requestConfiguration;
        int starts = 0;
    };
    Options options() const;
    int loads(AdFormat format) const;
    std::vector<std::string> bannerCalls() const;
    std::vector<CreativeView> onScreen() const;
    // The network's own thread, once it has raised something on it.
    std::thread::id eventThread() const { return thread_.id(); }

private:
    class Creatives;
    void deliver();

    Engine& engine_;
    std::shared_ptr<AdNetworkState> state_;
    AdEventThread thread_;
    std::unique_ptr<Creatives> creatives_;
};

}  // namespace hotel
