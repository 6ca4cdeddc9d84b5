// The sound manager: one instance for the whole run, overlapping one-shots, the toilet sequence, voices.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "support/harness.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

// Walks the trees under all the engine's roots, so a second manager left by a scene load would be
// counted wherever it hangs.
std::vector<const SoundManager*> managers(Engine& e) {
    std::vector<const SoundManager*> out;
    for (auto* root : e.roots())
        forEachInTree(*root, [&](SceneObject& o) {
            if (auto* s = o.get<SoundManager>()) out.push_back(s);
        });
    return out;
}

// Takes the instance before the scene change and compares pointers after it, which tells a
// surviving manager from a new one that merely took its place. The lamp press then shows that the
// new scene's sounds still go through it.
TEST(SoundManager, TheFirstInstanceSurvivesLoadsAndALaterCopyRemovesItself) {
    Harness h("main");
    auto first = SoundManager::Instance();
    ASSERT_TRUE(first);
    h.advance(1.1);  // the menu shows once its loading bar is full
    h.press("playButton");
    ASSERT_EQ(h->scene()->name(), "outdoorScene");
    EXPECT_EQ(managers(h.engine()).size(), 1u);
    EXPECT_EQ(SoundManager::Instance().get(), first.get());
    h.press("lampButton");
    EXPECT_EQ(h->sounds().back().source, "SoundManager");
}

// The second call comes with no frame between, so a source that restarted or refused while busy
// would leave fewer than two clicks.
TEST(SoundManager, TwoQuickCallsOverlapOnTheEffectsSource) {
    Harness h("main");
    SoundManager::Instance()->PlayClickSound();
    SoundManager::Instance()->PlayClickSound();
    EXPECT_EQ(h.effects(), (std::vector<std::string>{"click", "click"}));
    auto* effects = h.find("SoundManager").get<AudioSource>();
    ASSERT_NE(effects, nullptr);
}

// One sequence plays fart at once, fart1 after 1 s and flush after 2.5 s. With the second started
// 0.5 s later, the six sounds fall at about 0, 0.5, 1, 1.5, 2.5 and 3 s, which is why the two runs
// alternate in the list.
TEST(SoundManager, TheToiletSequenceRunsOnAcrossASceneChangeAtItsTimes) {
    Harness h("main");
    h.frame();
    const double t0 = h->time();
    SoundManager::Instance()->PlayFartingSound();
    h.advance(0.5);
    SoundManager::Instance()->PlayFartingSound();  // a second sequence, half a second behind
    const double t1 = h->time();
    h->loadScene("outdoorScene");
    // The last flush is due 2.5 s after t1, so 3.5 s leaves a second in which a surplus sound
    // would show up in the count.
    h.advance(3.5);
    std::vector<std::pair<std::string, double>> got;
    for (auto& s : h->sounds())
        if (s.source == "SoundManager") got.emplace_back(s.clip, s.time);
    const double frame = 1.0 / 60;
    // A wait can end only on a frame, so a sound may come up to one frame late but not early. The
    // 1e-6 takes up rounding in the summed frame times.
    auto near = [&](const std::pair<std::string, double>& g, const char* clip, double at) {
        return g.first == clip && g.second >= at - 1e-6 && g.second < at + frame + 1e-6;
    };
    // Stops the test here on a wrong count, because the lines below index all six.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_TRUE(near(got[0], "fart", t0));
    EXPECT_TRUE(near(got[1], "fart", t1));
    EXPECT_TRUE(near(got[2], "fart1", t0 + 1.0));
    EXPECT_TRUE(near(got[3], "fart1", t1 + 1.0));
    EXPECT_TRUE(near(got[4], "flush", t0 + 2.5));
    EXPECT_TRUE(near(got[5], "flush", t1 + 2.5));
    EXPECT_EQ(h->scene()->name(), "outdoorScene");
}

TEST(SoundManager, MicrophoneVoicesComeFromTheFirstSevenOnly) {
    Harness h("main", std::nullopt, 7);
    auto sm = SoundManager::Instance();
    sm->mic.push_back(ClipId{"beep"});  // an eighth clip is never chosen
    std::set<std::string> heard;
    // The 400 calls are split evenly between the two methods. So many draws make it very unlikely
    // that one of the seven voices goes unheard, and the seed is fixed.
    for (int i = 0; i < 400; ++i) {
        if (i % 2) sm->PlayMicSound();
        else sm->PlayMic1Sound();
    }
    for (auto& c : h.effects()) heard.insert(c);
    EXPECT_EQ(heard, (std::set<std::string>{"mic0", "mic1", "mic2", "mic3", "mic4", "mic5", "mic6"}));
}

TEST(SoundManager, TooFewVoicesPlayNothingForAMissingIndexAndSaySo) {
    Harness h("main", std::nullopt, 3);
    auto sm = SoundManager::Instance();
    // Leaves only indexes 0 and 1, so a draw of a later voice finds no clip.
    sm->mic.resize(2);
    for (int i = 0; i < 50; ++i) sm->PlayMicSound();
    const auto clips = h.effects();
    const auto errors = h.errors();
    // Each call must give either one clip or one error; a silent miss or a call that did both
    // would break the sum.
    EXPECT_EQ(clips.size() + errors.size(), 50u);
    EXPECT_FALSE(errors.empty());
    for (auto& c : clips) EXPECT_TRUE(c == "mic0" || c == "mic1") << c;
    EXPECT_NE(errors.front().find("no microphone voice"), std::string::npos);
}

TEST(SoundManager, BackgroundSettersChangeOnlyTheBackgroundSource) {
    Harness h("main");
    auto sm = SoundManager::Instance();
    // The effects source sits on the manager's own object, apart from the one in Background, so
    // both can be read side by side.
    auto* effects = h.find("SoundManager").get<AudioSource>();
    const float effectsVolume = effects->volume();
    sm->SetBackgroundMusicVolume(0.1f);
    sm->SetBackgroundMusicPitch(1.5f);
    EXPECT_FLOAT_EQ(sm->Background->volume(), 0.1f);
    EXPECT_FLOAT_EQ(sm->Background->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(effects->volume(), effectsVolume);
    EXPECT_FLOAT_EQ(effects->pitch(), 1.0f);
}

TEST(SoundManager, TheMusicLoopsFromTheStart) {
    Harness h("main");
    h.frame();
    auto sm = SoundManager::Instance();
    EXPECT_TRUE(sm->Background->loop());
    // The music has to be the very first sound of the run, not just one among those played.
    EXPECT_EQ(h->sounds().front().clip, "music_loop");
    EXPECT_EQ(h->sounds().front().source, "SoundManager/Background");
}

}  // namespace
