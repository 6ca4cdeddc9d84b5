// The parents' corner of the menu: behind the gate, it mutes the music and every sound, and says whether
// links and videos ask first; the choices are kept in parents.json beside the preferences.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <fstream>
#include <sstream>

#include "audio/sound_manager.h"
#include "platform/audio/audio_module.h"
#include "platform/services/app_services.h"
#include "platform/ui/image.h"
#include "ads/grown_up_gate.h"
#include "ads/parents_choices.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// Each test works in a directory of its own making. Calling menu() twice on it stands for two runs
// of the game: what the second one knows, it has read from the files the first one left.
class ParentsCornerTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("hotel-parents-" + std::to_string(::getpid()));
    std::filesystem::path prefs = dir / "prefs.json";
    // This path is never handed to the harness, which gets only the preferences file; the game has
    // to find parents.json beside it.
    std::filesystem::path parents = dir / "parents.json";
    void SetUp() override {
        // A directory left by an earlier test in the same process has the same name, so it is
        // cleared first. Removing one that does not exist is no error.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Waits until the menu's controls show, so the caller can press them at once. The caller owns
    // the harness, and letting it go ends the run.
    std::unique_ptr<Harness> menu(const char* gateSetting = "true") {
        SetupOptions o;
        o.prefsFile = prefs;
        o.settings["grownUpGate"] = gateSetting;
        auto h = std::make_unique<Harness>("main", o);
        h->advance(kMenuLoading);
        return h;
    }
    // Through the gate into the corner's panel.
    static void openCorner(Harness& h) {
        h.press("parentsButton");
        // The answer is read after the gate has been opened, then typed one key per digit: "472"
        // would press gateKey4, gateKey7, gateKey2. A failed assertion leaves only this helper,
        // not the test that called it.
        const std::string right = h.behaviour<GrownUpGate>("GrownUpGate").answer();
        ASSERT_EQ(right.size(), 3u);
        for (char d : right) h.press(std::string("gateKey") + d);
        ASSERT_TRUE(h.find("parentsPanel").activeInTree());
    }
    static float listenerGain() {
        // No real gain is negative, so a -1 that comes back shows that nothing was read.
        ALfloat gain = -1;
        alGetListenerf(AL_GAIN, &gain);
        return gain;
    }
    static float musicGain() {
        auto al = SoundManager::Instance()->Background->alState();
        return al ? al->gain : -1;
    }
    // Gains are read from OpenAL only when this is true. The game's own state is checked either
    // way, so the tests also run where the module is silent.
    static bool heard(Harness& h) { return !h->module<AudioModule>()->isSilent(); }
};

TEST_F(ParentsCornerTest, TheCornerAlwaysAsksAGrownUpFirstAndAWrongDigitKeepsItShut) {
    auto h = menu("false");  // even where links go straight on
    h->press("parentsButton");
    EXPECT_TRUE(h->find("GrownUpGate/gateCard").activeInTree());
    const std::string right = h->behaviour<GrownUpGate>("GrownUpGate").answer();
    // Picks a digit that is surely not the first right one: 2 if that is 1, otherwise 1. One wrong
    // key is enough to shut the gate.
    h->press(std::string("gateKey") + (right[0] == '1' ? '2' : '1'));
    EXPECT_FALSE(h->find("GrownUpGate/gateCard").activeInTree());
    EXPECT_FALSE(h->find("parentsPanel").activeInTree());
    openCorner(*h);
    h->back();  // the panel takes the back key: it closes, and no quit question comes
    EXPECT_FALSE(h->find("parentsPanel").activeInTree());
    EXPECT_FALSE(h->find("QuitGame").activeSelf());
}

TEST_F(ParentsCornerTest, SoundsOffSilencesTheListenerMusicOffOnlyTheMusicAndBothSurviveANewRun) {
    {
        // The harness dies at the end of this block, so the first run is over before the second
        // one opens the same files.
        auto h = menu();
        openCorner(*h);
        if (heard(*h)) {
            EXPECT_FLOAT_EQ(listenerGain(), 1.0f);
            EXPECT_GT(musicGain(), 0.0f);
        }
        h->press("musicToggle");
        EXPECT_TRUE(SoundManager::Instance()->Background->muted());
        EXPECT_FALSE(ParentsChoices::of(h->engine()).music());
        if (heard(*h)) {
            EXPECT_FLOAT_EQ(musicGain(), 0.0f);
            EXPECT_FLOAT_EQ(listenerGain(), 1.0f);  // effects still heard
        }
        h->press("soundsToggle");
        // The device keeps its own record of the gain, which can be checked even in a silent run.
        EXPECT_EQ(h->engine().module<AudioModule>()->device().listenerGain(), 0.0f);
        if (heard(*h)) {
            EXPECT_FLOAT_EQ(listenerGain(), 0.0f);
        }
        EXPECT_EQ(h->find("soundsToggle/switch").get<Image>()->sprite().id, "parents_switch_off");
        h->press("askToggle");
        h->press("parentsClose");
        EXPECT_FALSE(h->find("parentsPanel").activeInTree());
        // Into the hotel: its sources (the piano bench's among them) are made after the choice, still silent.
        h->engine().loadScene("RestaurantScene");
        h->frame();
        if (heard(*h)) {
            EXPECT_FLOAT_EQ(listenerGain(), 0.0f);
        }
        EXPECT_TRUE(SoundManager::Instance()->Background->muted());
    }
    {
        auto h = menu();  // a new run: the same choices, read at start-up
        auto& choices = ParentsChoices::of(h->engine());
        EXPECT_FALSE(choices.music());
        EXPECT_FALSE(choices.sounds());
        // menu() passed "true" again, so only the askToggle press of the first run can explain
        // this.
        EXPECT_FALSE(choices.askFirst());  // the parents' "no" wins over the setting's "true"
        EXPECT_EQ(h->engine().module<AudioModule>()->device().listenerGain(), 0.0f);
        if (heard(*h)) {
            EXPECT_FLOAT_EQ(listenerGain(), 0.0f);
        }
        EXPECT_TRUE(SoundManager::Instance()->Background->muted());
        h->press("rateUsButton");
        // The link opened with no digits typed, because asking first is off. The corner just below
        // still wants its answer.
        EXPECT_EQ(dynamic_cast<RecordingAppServices&>(h->engine().app()).urls().size(), 1u);
        openCorner(*h);
        EXPECT_EQ(h->find("musicToggle/switch").get<Image>()->sprite().id, "parents_switch_off");
        h->press("soundsToggle");
        h->press("musicToggle");
        if (heard(*h)) {
            EXPECT_FLOAT_EQ(listenerGain(), 1.0f);
            EXPECT_GT(musicGain(), 0.0f);
        }
    }
    // The stored preferences hold only the locks.
    std::ifstream in(prefs);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("music"), std::string::npos);
}

TEST_F(ParentsCornerTest, ABrokenFileGivesTheDefaultsWithOneLineAndIsSetAsideOnTheNextChoice) {
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before the game starts.
    std::ofstream(parents) << "{ \"music\": 0, ";
    {
    auto h = menu();
    int lines = 0;
    // Each log line that names the file adds one, so a complaint repeated on a second line would
    // fail the test.
    for (const auto& t : h->logTexts()) lines += t.find("parents.json") != std::string::npos;
    EXPECT_EQ(lines, 1);
    auto& choices = ParentsChoices::of(h->engine());
    // The broken text does say music 0, yet nothing is taken from it: all three choices are at
    // their defaults.
    EXPECT_TRUE(choices.music());
    EXPECT_TRUE(choices.sounds());
    EXPECT_TRUE(choices.askFirst());
    EXPECT_FALSE(SoundManager::Instance()->Background->muted());
    openCorner(*h);
    h->press("musicToggle");
    EXPECT_TRUE(std::filesystem::exists(dir / "parents.json.unreadable"));
    }
    auto again = menu();
    // Music is off in a new run only if the choice went into a fresh, readable file after the
    // broken one was moved away.
    EXPECT_FALSE(ParentsChoices::of(again->engine()).music());
}

}  // namespace
}  // namespace hotel::test
