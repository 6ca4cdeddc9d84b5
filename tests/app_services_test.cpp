// App services: the recording stand-in, the desktop link filter and reachability.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/app_services.h"
#include "platform/services/log.h"

using hotel::Reachability;

// Resolutions, URLs and quits are kept in separate stores, so the order checked here is the order
// within each list, not the order between a resolution and a URL.
TEST(RecordingAppServices, RecordsRequestsInOrder) {
    hotel::RecordingAppServices services(Reachability::NotReachable);
    services.setResolution(1440, 720, true);
    services.openUrl("https://example.org/a");
    services.setResolution(800, 400, false);
    // No link filter runs here: a file URL is recorded just like a web one, so a test can see
    // exactly what was asked for.
    services.openUrl("file:///not/checked/here");
    EXPECT_FALSE(services.quitRequested());
    services.quit();

    EXPECT_EQ(services.resolutions(),
              (std::vector<hotel::ResolutionRequest>{{1440, 720, true}, {800, 400, false}}));
    EXPECT_EQ(services.urls(), (std::vector<std::string>{"https://example.org/a", "file:///not/checked/here"}));
    EXPECT_EQ(services.quitCount(), 1);
    EXPECT_EQ(services.reachability(), Reachability::NotReachable);
    services.setReachability(Reachability::ViaCarrierNetwork);
    services.setAndroid(true);
    EXPECT_EQ(services.reachability(), Reachability::ViaCarrierNetwork);
    EXPECT_TRUE(services.isAndroid());
}

// Each row gets its own log and service, so the counts start from zero. The injected opener takes
// the place of the system's browser, so an accepted link is only noted.
TEST(DesktopAppServices, OpensOnlyWebLinksAndNeverReachesTheSystemOtherwise) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The refused rows cover other schemes, no host, no slashes, a leading space, an inner space,
    // a line break and an empty text. The upper-case row requires the scheme to match whatever its
    // case.
    const Case cases[] = {
        {"https://example.org/store?id=1", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"https:example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        hotel::Log log;
        log.setEcho(false);
        // The opener holds this vector by reference, so it is declared before the service and
        // outlives it.
        std::vector<std::string> opened;
        hotel::DesktopAppServices services(log, [&](const std::string& url, std::string&) {
            opened.push_back(url);
            return true;
        });
        services.openUrl(c.url);
        // Two outcomes are allowed: one call of the opener with no error, or no call and one error
        // that says "refused".
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(log.errorCount(), c.opens ? 0u : 1u);
        EXPECT_EQ(log.contains("refused"), !c.opens);
    }
}

TEST(DesktopAppServices, ReportsAFailedOpenAsAnError) {
    hotel::Log log;
    log.setEcho(false);
    // An opener fails by returning false and puts the reason in its second argument; that reason
    // has to turn up in the log.
    hotel::DesktopAppServices services(log, [](const std::string&, std::string& failure) {
        failure = "no browser";
        return false;
    });
    services.openUrl("https://example.org");
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(log.contains("no browser"));
}

TEST(DesktopAppServices, ForwardsResolutionAndRecordsQuit) {
    hotel::Log log;
    hotel::DesktopAppServices services(log);
    services.setResolution(1440, 720, true);  // no window yet: dropped
    std::vector<hotel::ResolutionRequest> seen;
    // Set after the first request, so a single entry in `seen` shows that the dropped request is
    // not replayed later.
    services.setResolutionHook([&](int w, int h, bool full) { seen.push_back({w, h, full}); });
    services.setResolution(1440, 720, true);
    EXPECT_EQ(seen, (std::vector<hotel::ResolutionRequest>{{1440, 720, true}}));

    EXPECT_FALSE(services.quitRequested());
    services.quit();
    EXPECT_TRUE(services.quitRequested());
    EXPECT_FALSE(services.isAndroid());
}

TEST(DesktopAppServices, ReachabilityIsOneOfTheThreeStates) {
    hotel::Log log;
    // The answer depends on the network of the machine running the test, so no particular state
    // can be expected.
    const Reachability state = hotel::DesktopAppServices(log).reachability();
    EXPECT_TRUE(state == Reachability::NotReachable || state == Reachability::ViaCarrierNetwork ||
                state == Reachability::ViaLocalNetwork)
        << static_cast<int>(state);
}
