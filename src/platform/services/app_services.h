// App services: resolution, quit, opening links, internet reachability and the platform test,
// with the desktop implementation and a recording one for tests and headless runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/log.h"

namespace hotel {

enum class Reachability { NotReachable, ViaCarrierNetwork, ViaLocalNetwork };

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void setResolution(int width, int height, bool fullScreen) = 0;
    virtual void quit() = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual Reachability reachability() const = 0;
    virtual bool isAndroid() const = 0;
    // False where the game cannot end itself (a web page): there quit() leaves the game as it is.
    virtual bool canQuit() const { return true; }
};

// Only web links leave the game: an http:// or https:// scheme (any letter case), something after
// it, and no spaces or control characters.
bool isOpenableUrl(std::string_view url);

class DesktopAppServices final : public AppServices {
public:
    using ResolutionHook = std::function<void(int width, int height, bool fullScreen)>;
    // Hands a checked link to the system; returns false with a reason when it could not.
    using UrlOpener = std::function<bool(const std::string& url, std::string& failure)>;

    explicit DesktopAppServices(Log& log);  // opens links with SDL_OpenURL
    DesktopAppServices(Log& log, UrlOpener opener);

    // The window installs this once it exists; until then requests are dropped.
    void setResolutionHook(ResolutionHook hook) { resolutionHook_ = std::move(hook); }
    bool quitRequested() const { return quitRequested_; }

    void setResolution(int width, int height, bool fullScreen) override;
    void quit() override;
    bool canQuit() const override;
    // Refuses anything but an openable web link with an error line; never goes through a shell.
    void openUrl(const std::string& url) override;
    // Linux: an interface that is up, running, not loopback and has an IP address counts as the
    // local network. Elsewhere, and with no such interface: not reachable.
    Reachability reachability() const override;
    bool isAndroid() const override;

private:
    Log& log_;
    UrlOpener opener_;
    ResolutionHook resolutionHook_;
    bool quitRequested_ = false;
};

struct ResolutionRequest {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    bool operator==(const ResolutionRequest&) const = default;
};

class RecordingAppServices final : public AppServices {
public:
    explicit RecordingAppServices(Reachability reachability = Reachability::ViaLocalNetwork, bool android = false)
        : reachability_(reachability), android_(android) {}

    void setResolution(int width, int height, bool fullScreen) override {
        resolutions_.push_back({width, height, fullScreen});
    }
    void quit() override { ++quitCount_; }
    // Records every request as given, in order, and opens nothing.
    void openUrl(const std::string& url) override { urls_.push_back(url); }
    Reachability reachability() const override { return reachability_; }
    bool isAndroid() const override { return android_; }

    void setReachability(Reachability reachability) { reachability_ = reachability; }
    void setAndroid(bool android) { android_ = android; }

    const std::vector<ResolutionRequest>& resolutions() const { return resolutions_; }
    int quitCount() const { return quitCount_; }
    bool quitRequested() const { return quitCount_ > 0; }
    const std::vector<std::string>& urls() const { return urls_; }

private:
    Reachability reachability_;
    bool android_;
    std::vector<ResolutionRequest> resolutions_;
    int quitCount_ = 0;
    std::vector<std::string> urls_;
};

const char* reachabilityName(Reachability reachability);

}  // namespace hotel
