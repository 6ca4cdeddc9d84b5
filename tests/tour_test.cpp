// The measuring tour (tools/tour.txt) still finds every control it names and goes through every place.
#include <gtest/gtest.h>

#include <set>

#include "app/script_player.h"
#include "support/harness.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

TEST(Tour, GoesThroughEveryPlace) {
    SetupOptions o;
    o.consent = DesktopConsentConfig{};  // a first run: the tour answers the form
    Harness h("main", o);
    const Script script = loadScript(std::filesystem::path(HOTEL_SOURCE_DIR) / "tools/tour.txt");
    ScriptPlayer player(script);
    std::set<std::string> seen;
    const char* places[] = {"panel1", "panel2", "panel3", "panel4", "panel5", "panel6", "panel8"};
    while (!player.ended()) {
        player.playFrame(h.engine());
        h.frame();
        seen.insert(h->scene()->name());
        for (const char* p : places)
            if (h.tryFind(std::string("Hotel/") + p, true)) seen.insert(p);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"main", "outdoorScene", "RestaurantScene", "panel1", "panel2", "panel3",
                                           "panel4", "panel5", "panel6", "panel8"}));
    EXPECT_EQ(h->scene()->name(), "main");  // and back to the menu at the end
    EXPECT_EQ(h.errors(), std::vector<std::string>{});
}

}  // namespace
