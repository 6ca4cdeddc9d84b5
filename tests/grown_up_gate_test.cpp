// The grown-up gate in front of the menu's store links and the padlocks' videos, driven through the real
// scenes like a finger would: the numbers typed right, wrong, closed and backed out of.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/rewarded_video_ad_caller.h"
#include "app/commands.h"
#include "platform/ads/ad_creatives.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/ads/toast_display.h"
#include "platform/services/app_services.h"
#include "ads/grown_up_gate.h"
#include "ads/parents_choices.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// Drives the menu and hotel scenes through the harness and checks that a press which would lead
// out of play has no effect until the three asked-for digits are typed. The right digits are read
// from the running gate, so answer() can turn each way of responding into key presses, and both
// parameterised suites share it. What came of an answer is read from the recorded URLs, the toast
// text and the ads on screen. A test has to let its scene load before pressing anything, and has
// to read the digits while the card is asking.
const std::string kRateUrl = "https://play.google.com/store/apps/details?id=com.plumvale.kettlebrook";

// Toasts are switched on because the store test compares the toast's text as well as the recorded
// URL.
SetupOptions gateOn() {
    SetupOptions o;
    o.settings["grownUpGate"] = "true";
    o.showToasts = true;
    return o;
}

// The cast to a reference throws std::bad_cast if the harness runs with other services, so a wrong
// setup fails here and not as an empty URL list.
RecordingAppServices& app(Harness& h) { return dynamic_cast<RecordingAppServices&>(h->app()); }
GrownUpGate& gate(Harness& h) { return h.behaviour<GrownUpGate>("GrownUpGate"); }
bool cardShows(Harness& h) { return h.find("GrownUpGate/gateCard").activeInTree(); }

// Presses one key object per digit, in order: "472" presses gateKey4, gateKey7 and gateKey2.
void typeDigits(Harness& h, const std::string& digits) {
    for (char d : digits) h.press(std::string("gateKey") + d);
}

// How the grown-up answers the card.
enum class Answer { Right, WrongFirst, WrongLast, Close, Back };

// Call it while the card is up, since the right digits come from the live gate. A failed size
// check returns from this helper alone; the calling test still runs on to its own expectations.
void answer(Harness& h, Answer a) {
    const std::string right = gate(h).answer();
    ASSERT_EQ(right.size(), 3u);
    // A wrong digit is a neighbour of the right one, wrapped so that it stays a digit with a key:
    // for "908" the wrong first is '0', not the character after '9', and the wrong last is '7'.
    const char wrongFirst = right[0] == '9' ? '0' : static_cast<char>(right[0] + 1);
    const char wrongLast = right[2] == '0' ? '9' : static_cast<char>(right[2] - 1);
    switch (a) {
        case Answer::Right: typeDigits(h, right); break;
        // One key is enough: the store test expects the card to be gone after the first wrong
        // digit, without waiting for three.
        case Answer::WrongFirst: typeDigits(h, std::string(1, wrongFirst)); break;
        case Answer::WrongLast: typeDigits(h, right.substr(0, 2) + wrongLast); break;
        case Answer::Close: h.press("gateClose"); break;
        case Answer::Back: h.back(); break;
    }
}

struct StoreCase {
    const char* name;
    Answer answer;
    bool opens;
};

class StoreLinkGate : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreLinkGate, OpensThePageOnlyForTheRightNumbersAndTheBackKeyAsksNoQuestion) {
    const StoreCase& c = GetParam();
    Harness h("main", gateOn());
    h.advance(kMenuLoading);
    h.press("rateUsButton");
    ASSERT_TRUE(cardShows(h));
    EXPECT_TRUE(app(h).urls().empty());
    auto& toasts = *h->module<ToastDisplay>();
    EXPECT_EQ(toasts.current(), "");  // "Opening the store page ..." waits for the answer too
    EXPECT_EQ(h.find("GrownUpGate/gateCard/panel/numbers").get<Text>()->text(), digitsInWords(gate(h).answer()));

    answer(h, c.answer);
    EXPECT_FALSE(cardShows(h));
    EXPECT_EQ(app(h).urls(), c.opens ? std::vector<std::string>{kRateUrl} : std::vector<std::string>{});
    EXPECT_EQ(toasts.current(), c.opens ? "Opening the store page to rate the hotel" : "");
    EXPECT_FALSE(h.find("QuitGame").activeSelf());  // the back key that closed the card was the card's
    h.advance(2.0);  // game time went on, and nothing opens later
    EXPECT_EQ(app(h).urls().size(), c.opens ? 1u : 0u);
    h.back();  // with the card gone the back key is the menu's again
    EXPECT_TRUE(h.find("QuitGame").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Answers, StoreLinkGate,
                         ::testing::Values(StoreCase{"right", Answer::Right, true},
                                           StoreCase{"wrongFirst", Answer::WrongFirst, false},
                                           StoreCase{"wrongLast", Answer::WrongLast, false},
                                           StoreCase{"close", Answer::Close, false},
                                           StoreCase{"back", Answer::Back, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GrownUpGate, TheCardTakesEveryTouchWhileItShows) {
    Harness h("main", gateOn());
    h.advance(kMenuLoading);
    h.press("moreGameButton");
    ASSERT_TRUE(cardShows(h));
    h.tapAt({60, 620});   // beside the card, over the rate link
    h.tapAt({720, 330});  // on the card's words, over the play control
    h.tapAt({1400, 60});  // a corner beside the card
    EXPECT_EQ(h->scene()->name(), "main");
    EXPECT_TRUE(app(h).urls().empty());
    EXPECT_TRUE(cardShows(h));
    EXPECT_TRUE(h.effects().empty());  // nothing under the card answered
}

// Only neighbours are compared in the first run, so a number may come back later. The second run
// builds a fresh harness with the same options and must give the same 60 answers, index by index.
TEST(GrownUpGate, TwoGatesInARowNeverAskTheSameNumbersAndASeedRepeatsThem) {
    std::vector<std::string> asked;
    for (int run = 0; run < 2; ++run) {
        Harness h("main", gateOn());
        for (int i = 0; i < 60; ++i) {
            GrownUpGate::ask([] {});
            const std::string now = gate(h).answer();
            if (run == 0) {
                // The first question has none before it, and back() on an empty vector is
                // undefined.
                if (i > 0) {
                    EXPECT_NE(now, asked.back());
                }
                asked.push_back(now);
            } else {
                EXPECT_EQ(now, asked[static_cast<std::size_t>(i)]) << "seeded runs repeat";
            }
            h.press("gateClose");
        }
    }
}

TEST(GrownUpGate, SwitchedOffOrChosenOffByTheParentsOnePressGoesStraightOn) {
    struct Case {
        const char* name;
        const char* setting;
        int parentsChoice;  // -1 none
        bool asks;
    };
    const Case cases[] = {{"settingOff", "false", -1, false},
                          {"settingOn", "true", -1, true},
                          {"parentsOffWinOverSetting", "true", 0, false},
                          {"parentsOnWinOverSetting", "false", 1, true}};
    for (const Case& c : cases) {
        SetupOptions o;
        o.settings["grownUpGate"] = c.setting;
        Harness h("main", o);
        // Zero is a real choice, so only a negative value leaves the parents' choice unmade. In
        // parentsOffWinOverSetting the setting is "true", the 0 becomes setAskFirst(false), and
        // the press records one URL with no card shown.
        if (c.parentsChoice >= 0) ParentsChoices::of(h.engine()).setAskFirst(c.parentsChoice == 1);
        h.advance(kMenuLoading);
        h.press("rateUsButton");
        EXPECT_EQ(cardShows(h), c.asks) << c.name;
        EXPECT_EQ(app(h).urls().size(), c.asks ? 0u : 1u) << c.name;
    }
}

// The padlocks: a video is a way out of play too, asked for only when one would start.
struct LockCase {
    const char* name;
    bool online;
    bool videoReady;
    Answer answer;
    bool asks;
    bool videoStarts;
};

class PadlockGate : public ::testing::TestWithParam<LockCase> {};

TEST_P(PadlockGate, StartsTheVideoOnlyAfterTheRightNumbersAndOnlyAsksWhenOneWouldStart) {
    const LockCase& c = GetParam();
    Harness h("RestaurantScene", gateOn());
    auto& net = *h->module<DesktopAdNetwork>();
    // Has to come before the advance below: the rewarded ad loads during it, and a fill rate of 0
    // makes that load fail.
    if (!c.videoReady) net.configure([](AdNetworkSettings& s) { s.of(AdFormat::Rewarded).fillRate = 0; });
    h.advance(kHotelLoading);  // the rewarded ad has loaded (or failed to) by then
    // Changed only after loading, so the offline case has a video ready and tests the lost
    // connection on its own, apart from noVideoReady.
    app(h).setReachability(c.online ? Reachability::ViaLocalNetwork : Reachability::NotReachable);
    SceneObject& lock = h.find("panel8/dropLayer/slideLock");
    lock.get<RewardedVideoAdCaller>()->WatchRewardedVideo();
    h.frame();
    // An assertion, because answer() needs a card that is asking and the rest of the test means
    // nothing without it.
    ASSERT_EQ(cardShows(h), c.asks);
    if (c.asks) answer(h, c.answer);
    h.advance(0.2);
    const auto shown = net.onScreen();
    // Looks for the rewarded kind, since a banner can be on screen at the same time and a plain
    // count would mix the two.
    const bool video = std::any_of(shown.begin(), shown.end(),
                                   [](auto& v) { return v.kind == CreativeView::Kind::Rewarded; });
    EXPECT_EQ(video, c.videoStarts);
    EXPECT_TRUE(lock.activeSelf());  // the lock stays until the reward
    // From here on a video is running: it is watched, closed by its own control, and only then
    // must the lock be gone and its preference stored.
    if (!c.videoStarts) return;
    h.advance(5.2);
    h.tapAt(creativeCloseControl().centre());
    h.advance(0.2);
    EXPECT_FALSE(lock.activeSelf());
    EXPECT_EQ(h->prefs().getInt("slideLock"), 1);
}

// In the two cases that do not ask, the answer is never used; Answer::Right only fills the field.
INSTANTIATE_TEST_SUITE_P(
    Answers, PadlockGate,
    ::testing::Values(LockCase{"right", true, true, Answer::Right, true, true},
                      LockCase{"wrong", true, true, Answer::WrongFirst, true, false},
                      LockCase{"close", true, true, Answer::Close, true, false},
                      LockCase{"back", true, true, Answer::Back, true, false},
                      LockCase{"offline", false, true, Answer::Right, false, false},
                      LockCase{"noVideoReady", true, false, Answer::Right, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GrownUpGate, ALockGoneBeforeTheAnswerStartsNothing) {
    Harness h("RestaurantScene", gateOn());
    h.advance(kHotelLoading);
    SceneObject& lock = h.find("panel8/dropLayer/slideLock");
    lock.get<RewardedVideoAdCaller>()->WatchRewardedVideo();
    // Read while the card is certainly asking. After the destroy and the frame below, the lock
    // reference must not be used again.
    const std::string right = gate(h).answer();
    h->destroy(lock);
    h.frame();
    typeDigits(h, right);
    h.advance(0.2);
    EXPECT_EQ(h->module<DesktopAdNetwork>()->onScreen().size(), 1u);  // only the banner
    EXPECT_TRUE(h.errors().empty());
}

// `hotel run` shows the card and its numbers in the state dump, so a script can answer it: the same seed
// asks the same numbers again.
TEST(GrownUpGate, AScriptReadsTheNumbersFromTheDumpAndAnswersThem) {
    const auto dir = std::filesystem::temp_directory_path() / ("hotel-gate-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each call overwrites the same script and dump, so a result has to be parsed before the next
    // run. The streams are temporaries, closed at the end of their statement, which puts the
    // script on disk before the command reads it.
    auto run = [&](const std::string& script) {
        std::ofstream(dir / "in.txt") << script;
        std::ostringstream out, err;
        EXPECT_EQ(runCommand({"run", "--scene", "main", "--seed", "7", "--input", (dir / "in.txt").string(),
                              "--dump-state", (dir / "s.json").string()},
                             out, err),
                  0)
            << err.str();
        return nlohmann::json::parse(std::ifstream(dir / "s.json"));
    };
    const std::string ask = "wait 1.2\ntap rateUsButton\nwait 0.1\n";
    auto first = run(ask);
    std::string digits, words;
    bool cardActive = false;
    for (auto& o : first["objects"]) {
        if (o["path"] == "GrownUpGate/gateCard") cardActive = o["activeInTree"];
        if (o["path"] == "GrownUpGate/gateCard/panel/numbers") words = o["text"];
        if (o["path"] == "GrownUpGate") digits = o["behaviours"][0]["fields"]["answer"];
    }
    EXPECT_TRUE(cardActive);
    // Stops here if the dump gave no answer; otherwise the second script would tap nothing and
    // fail less clearly.
    ASSERT_EQ(digits.size(), 3u);
    EXPECT_EQ(words, digitsInWords(digits));
    EXPECT_TRUE(first["urls"].empty());
    // Asking is on although no choice was made: askChosen tells a default from a decision by the
    // parents.
    EXPECT_EQ(first["parents"]["askFirst"], true);
    EXPECT_EQ(first["parents"]["askChosen"], false);

    std::string script = ask;
    // Adds one tap line per digit, so "472" gives three lines. The second run starts afresh with
    // the same opening lines and seed, which is why digits read from the first run still fit.
    for (char d : digits) script += std::string("tap gateKey") + d + "\n";
    auto second = run(script);
    EXPECT_EQ(second["urls"], nlohmann::json::array({kRateUrl}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hotel::test
