// The desktop app services: SDL for links, getifaddrs for reachability; in the browser a new tab for links
// and the browser's own word on being online.
#include "platform/services/app_services.h"
#include "platform/services/log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/services/build_target.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef __linux__
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace hotel {

namespace {

// The length test must come first: std::equal reads as many characters from 'text' as the prefix
// has.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The casts matter because tolower() is undefined for negative values, which a
               // plain char above 0x7f can be.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool openWithSdl(const std::string& url, std::string& failure) {
#ifdef __EMSCRIPTEN__
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
    (void)failure;
    // Success is reported without looking at the result: with "noopener", window.open returns null
    // even when the tab opens.
    return true;
#endif
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    // Copied at once, as a later SDL call may replace the message.
    failure = SDL_GetError();
    return false;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // Scans the whole link, scheme included. Unsigned comparison lets UTF-8 bytes such as 0xC3
    // through; as signed values they would be negative and count as control characters.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    return !rest.empty() && clean;
}

DesktopAppServices::DesktopAppServices(Log& log) : DesktopAppServices(log, openWithSdl) {}

DesktopAppServices::DesktopAppServices(Log& log, UrlOpener opener) : log_(log), opener_(std::move(opener)) {}

void DesktopAppServices::setResolution(int width, int height, bool fullScreen) {
    if (resolutionHook_) resolutionHook_(width, height, fullScreen);
}

void DesktopAppServices::quit() {
    // Just raises a flag for others to read through quitRequested(); nothing is stopped here.
    if (canQuit()) quitRequested_ = true;
    else log_.info("quit: a web page cannot close itself; the game goes on");
}

bool DesktopAppServices::canQuit() const { return !kInBrowser; }

void DesktopAppServices::openUrl(const std::string& url) {
    // Tested before the opener is called, so a custom opener is handed checked links too.
    if (!isOpenableUrl(url)) {
        log_.error("openUrl: refused '" + url + "': only http:// and https:// links open");
        return;
    }
    std::string failure;
    if (!opener_(url, failure)) log_.error("openUrl: could not open '" + url + "': " + failure);
}

Reachability DesktopAppServices::reachability() const {
#if defined(__EMSCRIPTEN__)
    // The browser tells online from offline but not the kind of network, so online is reported as
    // the local one.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
#elif defined(__linux__)
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0) return Reachability::NotReachable;
    // Frees the list when the function returns; the loop's pointers are valid only until then.
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> list(first, ::freeifaddrs);
    bool found = false;
    for (const ifaddrs* it = list.get(); it != nullptr && !found; it = it->ifa_next) {
        const unsigned flags = it->ifa_flags;
        const bool live = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        // getifaddrs() lists an interface once per address, and ifa_addr may be null. An
        // interface's link-layer entry therefore fails here, while its AF_INET or AF_INET6 entry
        // can still pass.
        const bool addressed =
            it->ifa_addr != nullptr && (it->ifa_addr->sa_family == AF_INET || it->ifa_addr->sa_family == AF_INET6);
        found = live && addressed;
    }
    return found ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
#else
    return Reachability::NotReachable;
#endif
}

bool DesktopAppServices::isAndroid() const {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

const char* reachabilityName(Reachability reachability) {
    switch (reachability) {
        case Reachability::NotReachable: return "NotReachable";
        case Reachability::ViaCarrierNetwork: return "ViaCarrierNetwork";
        case Reachability::ViaLocalNetwork: return "ViaLocalNetwork";
    }
    // Reached just for a value outside the enumerators. Having no default case lets compilers warn
    // when a new enumerator lacks a name.
    return "NotReachable";
}

}  // namespace hotel
