// The desktop ad network's state: its banners and full-screen ads, what they are doing and when they next
// change. One mutex guards it all, since the game and the network's thread both reach it; handlers are
// never called with it held: what the network raises goes to the outbox and is delivered afterwards.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_network_settings.h"
#include "platform/ads/ad_service.h"
#include "platform/core/math.h"

namespace hotel {

struct BannerRecord {
    enum class Load { None, Loading, Loaded, Failed };
    std::weak_ptr<BannerSlot> handle;
    std::string unit;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool shown = false;
    Load load = Load::None;
    double answerAt = 0;
    std::optional<AdResponse> response;
    bool impressionRaised = false;
};

struct FullScreenRecord {
    enum class Phase { Loading, Ready, Showing, Used };
    AdFormat format = AdFormat::Interstitial;
    std::weak_ptr<FullScreenAd> handle;
    std::string unit;
    Phase phase = Phase::Loading;
    double answerAt = 0;
    InterstitialLoaded interstitialDone;
    RewardedLoaded rewardedDone;
    std::optional<AdResponse> response;
    std::function<void(AdReward)> earned;
    double rewardAt = 0;
    bool rewarded = false;
    bool impressionRaised = false;
};

// What the creatives layer draws and hit-tests, copied out under the lock.
struct CreativeView {
    enum class Kind { Banner, Interstitial, Rewarded };
    Kind kind = Kind::Banner;
    int id = 0;
    Rect area;                     // reference pixels, y down
    AdSize size;                   // banners
    int secondsLeft = 0;           // rewarded: whole seconds of the countdown still to run
    bool closable = false;         // full-screen: the close control is up
};

class AdNetworkState : public std::enable_shared_from_this<AdNetworkState> {
public:
    explicit AdNetworkState(AdNetworkSettings settings) : settings_(std::move(settings)), fill_(settings_.seed) {}

    std::mutex& mutex() const { return mutex_; }
    // Everything below expects the mutex held by the caller.
    AdNetworkSettings& settings() { return settings_; }
    double now() const { return now_; }

    // Requests.
    int addBanner(std::weak_ptr<BannerSlot> handle, std::string unit, AdSize size, AdPosition position);
    void loadBanner(int id);
    void showBanner(int id, bool shown);
    void forgetBanner(int id);
    std::optional<AdResponse> bannerResponse(int id) const;
    void loadFullScreen(AdFormat format, std::string unit, InterstitialLoaded interstitial, RewardedLoaded rewarded);
    bool canShow(int id) const;
    void showFullScreen(int id, std::function<void(AdReward)> earned);
    void forgetFullScreen(int id);
    std::optional<AdResponse> fullScreenResponse(int id) const;
    void start(StartDone done);

    // Game time has moved on: answers loads, raises impressions, ends countdowns.
    void advance(double now);
    // A pointer or back-key event on the creatives; true when a creative takes it.
    bool press(bool back, bool down, bool up, Vec2 at);
    std::vector<CreativeView> views() const;
    // Game seconds until `advance` has something to do: a start-up or load to answer, an impression to
    // raise, the countdown's next second; infinity when only a request or a press can bring any.
    double workDueIn() const;

    // What is to be delivered, taken once per frame by the network, with the handles held meanwhile:
    // the last owner of a handle may let go of it only once the lock is released.
    struct Outbox {
        std::vector<std::function<void()>> calls;
        std::vector<std::shared_ptr<void>> held;
    };
    Outbox takeOutbox();
    bool takeRedraw();

    // Counters and options, for tests and the state dump.
    bool pauseAppOnBackground = false;
    bool eventsOnGameThread = false;
    RequestConfiguration requestConfiguration;
    int starts = 0;
    std::map<AdFormat, int> loads;
    // The latest changes of a banner's visibility in order, as "show 320x50" or "hide 300x250".
    static constexpr std::size_t kKeptBannerCalls = 256;
    std::vector<std::string> bannerCalls;

private:
    std::optional<AdError> answerFor(AdFormat format, const std::string& unit);
    Rect bannerArea(const BannerRecord& b) const;
    void raiseImpression(const AdScreenEvents* events, std::shared_ptr<void> keep, AdFormat format);
    void close(int id);
    template <class T>
    std::shared_ptr<T> hold(const std::weak_ptr<T>& weak) {
        auto strong = weak.lock();
        if (strong) held_.push_back(strong);
        return strong;
    }
    std::shared_ptr<FullScreenAd> makeFullScreen(int id, AdFormat format);

    mutable std::mutex mutex_;
    AdNetworkSettings settings_;
    std::mt19937_64 fill_;
    double now_ = 0;
    int nextId_ = 1;
    std::map<int, BannerRecord> banners_;
    std::map<int, FullScreenRecord> fullScreens_;
    struct PendingStart {
        StartDone done;
        double at;
    };
    std::vector<PendingStart> startsDue_;
    std::optional<int> showing_;  // the full-screen ad on screen
    int shownSecond_ = -1;
    bool pressOnBanner_ = false;
    std::vector<std::function<void()>> outbox_;
    std::vector<std::shared_ptr<void>> held_;
    bool redraw_ = false;
};

}  // namespace hotel
