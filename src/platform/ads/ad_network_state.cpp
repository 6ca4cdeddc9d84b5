/*
 * Simulates an ad network against a clock that moves only when `advance` is called. Requests do no
 * more than write records and due times. `advance` then compares those with the new time, settles
 * loads and start-ups, records impressions and runs the reward countdown. Whatever the game should
 * hear is queued as a closure in the outbox, in the order it happened, and `takeOutbox` hands the
 * queue over. `views`, `takeRedraw` and `workDueIn` tell the caller what to draw, whether the
 * picture changed and how long it can wait before the next `advance`.
 */
#include "platform/ads/ad_network_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/ads/ad_creatives.h"
#include "platform/ads/ad_network_handles.h"

namespace hotel {

namespace {
// `kNoFill` answers a load, while the other two answer a show and reach the game through
// `failedToOpen`.
const AdError kNoFill{3, "No fill."};
const AdError kAlreadyShown{4, "The ad has already been shown or destroyed."};
const AdError kAnotherShowing{5, "Another full-screen ad is showing."};
}  // namespace

// Only records the banner: it starts hidden and with no load under way. Ids come from one counter
// shared with the full-screen ads, so no two ads of either kind have the same id.
int AdNetworkState::addBanner(std::weak_ptr<BannerSlot> handle, std::string unit, AdSize size, AdPosition position) {
    const int id = nextId_++;
    BannerRecord& b = banners_[id];
    b.handle = std::move(handle);
    b.unit = std::move(unit);
    b.size = size;
    b.position = position;
    return id;
}

void AdNetworkState::loadBanner(int id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    ++loads[AdFormat::Banner];
    it->second.load = BannerRecord::Load::Loading;
    // The due time is fixed here, so a later change of `loadSeconds` leaves this load alone.
    // Whether it succeeds is decided from the settings in force when it is answered.
    it->second.answerAt = now_ + settings_.of(AdFormat::Banner).loadSeconds;
}

void AdNetworkState::showBanner(int id, bool shown) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    const AdSize size = it->second.size;
    bannerCalls.push_back((shown ? "show " : "hide ") + std::to_string(size.width) + "x" + std::to_string(size.height));
    // Only the latest: every place a child enters shows or hides the banner, for as long as it plays.
    if (bannerCalls.size() > kKeptBannerCalls) bannerCalls.erase(bannerCalls.begin());
    // A repeated show or hide is still logged above, but changes nothing on screen and so asks for
    // no redraw.
    if (it->second.shown == shown) return;
    it->second.shown = shown;
    redraw_ = true;
}

void AdNetworkState::forgetBanner(int id) {
    if (banners_.erase(id)) redraw_ = true;
}

std::optional<AdResponse> AdNetworkState::bannerResponse(int id) const {
    auto it = banners_.find(id);
    return it == banners_.end() ? std::nullopt : it->second.response;
}

// The record has no handle while it loads; the game first gets one through the callback. The
// callback that is set must match `format`, because `advance` casts the finished ad by which
// callback it finds.
void AdNetworkState::loadFullScreen(AdFormat format, std::string unit, InterstitialLoaded interstitial,
                                    RewardedLoaded rewarded) {
    ++loads[format];
    FullScreenRecord& r = fullScreens_[nextId_++];
    r.format = format;
    r.unit = std::move(unit);
    r.answerAt = now_ + settings_.of(format).loadSeconds;
    r.interstitialDone = std::move(interstitial);
    r.rewardedDone = std::move(rewarded);
}

bool AdNetworkState::canShow(int id) const {
    auto it = fullScreens_.find(id);
    return it != fullScreens_.end() && it->second.phase == FullScreenRecord::Phase::Ready && !showing_;
}

void AdNetworkState::showFullScreen(int id, std::function<void(AdReward)> earned) {
    auto it = fullScreens_.find(id);
    if (it == fullScreens_.end()) return;  // destroyed: it raises nothing any more
    FullScreenRecord& r = it->second;
    // The handle is captured by every closure queued below, which keeps the ad alive until its
    // event has been raised.
    auto handle = hold(r.handle);
    if (!handle) return;
    auto fail = [&](const AdError& e) { outbox_.push_back([handle, e] { handle->failedToOpen.raise(e); }); };
    // A loading ad has no handle and has already returned above, so this catches ads that are
    // showing or used up.
    if (r.phase != FullScreenRecord::Phase::Ready) return fail(kAlreadyShown);
    // The phase stays Ready here, so the same ad can be shown once the other has closed. A
    // configured `showError` below uses the ad up instead.
    if (showing_) return fail(kAnotherShowing);
    if (auto& e = settings_.of(r.format).showError) {
        r.phase = FullScreenRecord::Phase::Used;
        return fail(*e);
    }
    r.phase = FullScreenRecord::Phase::Showing;
    r.earned = std::move(earned);
    r.rewardAt = now_ + settings_.rewardSeconds;
    showing_ = id;
    // No countdown value is negative, so -1 makes the first `advance` of a rewarded ad count as a
    // change of second.
    shownSecond_ = -1;
    redraw_ = true;
    outbox_.push_back([handle] { handle->events.fullScreenOpened.raise(); });
}

void AdNetworkState::forgetFullScreen(int id) {
    if (!fullScreens_.erase(id)) return;
    // `showing_` must never name an erased record: `advance`, `press`, `views` and `workDueIn`
    // look it up with `at`, which throws for a missing id.
    if (showing_ == id) {
        showing_.reset();
        redraw_ = true;
    }
}

std::optional<AdResponse> AdNetworkState::fullScreenResponse(int id) const {
    auto it = fullScreens_.find(id);
    return it == fullScreens_.end() ? std::nullopt : it->second.response;
}

void AdNetworkState::start(StartDone done) {
    ++starts;
    startsDue_.push_back({std::move(done), now_ + settings_.startSeconds});
}

// Returns the error a load ends with, or nothing when it is filled. Unknown units and a configured
// `loadError` return before the random draw, so they do not shift the fill sequence for later
// loads.
std::optional<AdError> AdNetworkState::answerFor(AdFormat format, const std::string& unit) {
    if (unit != settings_.testUnits[format])
        return AdError{1, "Unknown ad unit '" + unit + "' for " + formatName(format) + " ads."};
    const AdFormatSettings& f = settings_.of(format);
    if (f.loadError) return f.loadError;
    // The draw lies in [0, 1), so a `fillRate` of 1 fills every load and 0 fills none. At 0.25 a
    // draw of 0.2 is filled and one of 0.25 is not.
    if (std::uniform_real_distribution<double>(0, 1)(fill_) >= f.fillRate) return kNoFill;
    return std::nullopt;
}

// The handle gets a weak pointer to this state, so it does not keep the network alive.
// `weak_from_this` yields a usable pointer only if a `shared_ptr` owns the state.
std::shared_ptr<FullScreenAd> AdNetworkState::makeFullScreen(int id, AdFormat format) {
    if (format == AdFormat::Rewarded) return std::make_shared<NetworkRewarded>(weak_from_this(), id);
    return std::make_shared<NetworkInterstitial>(weak_from_this(), id);
}

// `events` points inside the ad's handle, so `keep` must own that same handle until the closure
// has run. The paid value is copied now, and later changes to the settings do not alter it.
void AdNetworkState::raiseImpression(const AdScreenEvents* events, std::shared_ptr<void> keep, AdFormat format) {
    const AdValue paid = settings_.of(format).paid;
    outbox_.push_back([events, keep = std::move(keep), paid] {
        events->impressionRecorded.raise();
        events->paid.raise(paid);
    });
}

void AdNetworkState::advance(double now) {
    now_ = now;
    for (auto it = startsDue_.begin(); it != startsDue_.end();) {
        if (it->at > now_) {
            ++it;
            continue;
        }
        std::optional<StartStatus> status;
        if (!settings_.startFails) status = StartStatus{"Desktop test network: ready"};
        outbox_.push_back([done = std::move(it->done), status] { done(status); });
        it = startsDue_.erase(it);
    }

    for (auto& [id, b] : banners_) {
        auto handle = hold(b.handle);
        if (!handle) continue;
        if (b.load == BannerRecord::Load::Loading && b.answerAt <= now_) {
            if (auto error = answerFor(AdFormat::Banner, b.unit)) {
                b.load = BannerRecord::Load::Failed;
                outbox_.push_back([handle, e = *error] { handle->loadFailed.raise(e); });
            } else {
                b.load = BannerRecord::Load::Loaded;
                b.response = AdResponse{settings_.of(AdFormat::Banner).response};
                // Each answered load brings a new ad with an impression of its own. If the banner
                // is hidden, the impression waits until it is shown.
                b.impressionRaised = false;
                redraw_ = redraw_ || b.shown;
                outbox_.push_back([handle] { handle->loaded.raise(); });
            }
        }
        if (b.shown && b.load == BannerRecord::Load::Loaded && !b.impressionRaised) {
            b.impressionRaised = true;
            raiseImpression(&handle->events, handle, AdFormat::Banner);
        }
    }

    for (auto it = fullScreens_.begin(); it != fullScreens_.end();) {
        FullScreenRecord& r = it->second;
        if (r.phase != FullScreenRecord::Phase::Loading || r.answerAt > now_) {
            ++it;
            continue;
        }
        if (auto error = answerFor(r.format, r.unit)) {
            if (r.interstitialDone) outbox_.push_back([done = std::move(r.interstitialDone), e = *error] { done(nullptr, e); });
            if (r.rewardedDone) outbox_.push_back([done = std::move(r.rewardedDone), e = *error] { done(nullptr, e); });
            // The game never received a handle for this ad, so nothing else needs the record.
            // `erase` returns the next element, which keeps the loop valid.
            it = fullScreens_.erase(it);
            continue;
        }
        r.phase = FullScreenRecord::Phase::Ready;
        r.response = AdResponse{settings_.of(r.format).response};
        auto ad = makeFullScreen(it->first, r.format);
        // The record keeps only a weak reference; the closure below holds the ad until the game's
        // callback has received it.
        r.handle = ad;
        if (r.interstitialDone)
            outbox_.push_back([done = std::move(r.interstitialDone), ad] {
                done(std::static_pointer_cast<InterstitialAd>(ad), std::nullopt);
            });
        if (r.rewardedDone)
            outbox_.push_back([done = std::move(r.rewardedDone), ad] {
                done(std::static_pointer_cast<RewardedAd>(ad), std::nullopt);
            });
        ++it;
    }

    if (!showing_) return;
    FullScreenRecord& r = fullScreens_.at(*showing_);
    auto handle = hold(r.handle);
    if (!handle) return;
    if (!r.impressionRaised) {
        r.impressionRaised = true;
        raiseImpression(&handle->events, handle, r.format);
    }
    if (r.format != AdFormat::Rewarded || r.rewarded) return;
    // Rounded up, so the count reaches 0 only when the time is over: with 4.3 s left it shows 5,
    // and at exactly 4.0 s it shows 4. A redraw is asked for only when this number changes.
    const int second = static_cast<int>(std::ceil(std::max(0.0, r.rewardAt - now_)));
    if (second != shownSecond_) {
        shownSecond_ = second;
        redraw_ = true;
    }
    if (now_ < r.rewardAt) return;
    // Set once per ad; it stops the countdown, makes the ad closable and keeps the reward from
    // being queued again.
    r.rewarded = true;
    redraw_ = true;
    if (r.earned) outbox_.push_back([earned = r.earned, reward = settings_.reward, handle] { earned(reward); });
}

void AdNetworkState::close(int id) {
    FullScreenRecord& r = fullScreens_.at(id);
    // The record stays after closing, so its response can still be read and another show is
    // answered with `kAlreadyShown`. `forgetFullScreen` removes it.
    r.phase = FullScreenRecord::Phase::Used;
    showing_.reset();
    redraw_ = true;
    if (auto handle = hold(r.handle)) outbox_.push_back([handle] { handle->events.fullScreenClosed.raise(); });
}

bool AdNetworkState::press(bool back, bool down, bool up, Vec2 at) {
    if (showing_) {
        const FullScreenRecord& r = fullScreens_.at(*showing_);
        const bool closable = r.format != AdFormat::Rewarded || r.rewarded;
        if (back || (down && closable && creativeCloseControl().contains(at))) {
            close(*showing_);
        } else if (down) {
            if (auto handle = hold(r.handle))
                outbox_.push_back([handle] { handle->events.clicked.raise(); });
        }
        return true;  // nothing reaches the game under a full-screen ad
    }
    if (back) return false;
    // A banner takes the presses that begin on it, to their end; a drag from the game passes over it.
    if (!down) {
        if (!up) return pressOnBanner_;
        return std::exchange(pressOnBanner_, false);
    }
    // Ids grow with creation, so going backwards offers the press to the newest banner first where
    // two overlap.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
        const BannerRecord& b = it->second;
        if (!b.shown || b.load != BannerRecord::Load::Loaded || !bannerArea(b).contains(at)) continue;
        if (auto handle = hold(b.handle)) outbox_.push_back([handle] { handle->events.clicked.raise(); });
        return pressOnBanner_ = true;
    }
    return false;
}

Rect AdNetworkState::bannerArea(const BannerRecord& b) const {
    return creativeBannerArea(b.size, b.position, settings_.pixelsPerPoint);
}

// Banners come in order of creation and the full-screen ad last, covering the whole reference
// area.
std::vector<CreativeView> AdNetworkState::views() const {
    std::vector<CreativeView> out;
    for (auto& [id, b] : banners_)
        if (b.shown && b.load == BannerRecord::Load::Loaded)
            out.push_back({CreativeView::Kind::Banner, id, bannerArea(b), b.size, 0, false});
    if (showing_) {
        const FullScreenRecord& r = fullScreens_.at(*showing_);
        CreativeView v;
        v.kind = r.format == AdFormat::Rewarded ? CreativeView::Kind::Rewarded : CreativeView::Kind::Interstitial;
        v.id = *showing_;
        v.area = {{0, 0}, {kReferenceWidth, kReferenceHeight}};
        v.secondsLeft = r.rewarded ? 0 : static_cast<int>(std::ceil(std::max(0.0, r.rewardAt - now_)));
        v.closable = r.format != AdFormat::Rewarded || r.rewarded;
        out.push_back(v);
    }
    return out;
}

double AdNetworkState::workDueIn() const {
    // Undelivered calls or a pending redraw are work for right now, whatever the timers say.
    if (redraw_ || !outbox_.empty()) return 0;
    double due = std::numeric_limits<double>::infinity();
    for (auto& s : startsDue_) due = std::min(due, s.at - now_);
    for (auto& [id, b] : banners_) {
        if (b.load == BannerRecord::Load::Loading) due = std::min(due, b.answerAt - now_);
        if (b.shown && b.load == BannerRecord::Load::Loaded && !b.impressionRaised) return 0;
    }
    for (auto& [id, r] : fullScreens_)
        if (r.phase == FullScreenRecord::Phase::Loading) due = std::min(due, r.answerAt - now_);
    if (showing_) {
        const FullScreenRecord& r = fullScreens_.at(*showing_);
        if (!r.impressionRaised) return 0;
        if (r.format == AdFormat::Rewarded && !r.rewarded) {
            const double left = std::max(0.0, r.rewardAt - now_);
            // Time until the rounded-up count drops: with 4.3 s left that is 0.3 s. On a whole
            // number such as 5.0 the fraction is 0, so a full second is used instead.
            const double toNextSecond = left - std::floor(left);
            due = std::min(due, toNextSecond > 0 ? toNextSecond : std::min(left, 1.0));
        }
    }
    // A due time already past gives a negative wait, which is returned as 0.
    return std::max(due, 0.0);
}

AdNetworkState::Outbox AdNetworkState::takeOutbox() { return {std::exchange(outbox_, {}), std::exchange(held_, {})}; }

bool AdNetworkState::takeRedraw() { return std::exchange(redraw_, false); }

}  // namespace hotel
