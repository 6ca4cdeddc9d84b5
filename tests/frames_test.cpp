// Drawing only on change: what moves the change counter, when the next frame has work, calls posted from
// other threads, and the window loop that sleeps between them.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include "app/engine_setup.h"
#include "app/script.h"
#include "app/window_loop.h"
#include "platform/animation/animation_player.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/core/assets.h"
#include "platform/core/engine_config.h"
#include "platform/core/input.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/physics_world.h"
#include "platform/render/game_window.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"
#include "platform/services/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/harness.h"
#include "support/probe.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

// Gives the tests a scene whose start is behind it: two frames run before it is handed over, so
// the work of starting up is not mistaken for a change or for work still due.
Harness settled(const std::string& scene = "frames_changes") {
    Harness h(scene, test::fixtureContent());
    h.frame();
    h.frame();
    return h;
}

struct ChangeCase {
    const char* name;
    // May be null, which skips it. What it moves itself does not count towards the result: an
    // image is switched off here, for instance, so that switching it on is a change.
    std::function<void(Harness&)> prepare;  // before the counter is read
    std::function<void(Harness&)> change;
};

class ChangeCounter : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeCounter, MovesForEveryChangeToWhatIsDrawn) {
    Harness h = settled();
    if (GetParam().prepare) GetParam().prepare(h);
    const std::uint64_t before = h->changes();
    GetParam().change(h);
    EXPECT_GT(h->changes(), before);
}

Image& image(Harness& h) { return *h.find("box").get<Image>(); }

// An overlay that draws nothing; being shown is enough of a change.
struct BlankOverlay final : Overlay {
    void draw(OverlayPainter&) const override {}
};
// Lives at namespace scope, so it outlasts the engine whose overlay stack is handed a reference to
// it.
BlankOverlay blank;

// In animationStep and particleAlive the change is just a frame: what the preparation started must
// move the counter by itself as time passes. The lambda at the end turns each case's name into the
// test's name, so the names have to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeCounter,
    ::testing::Values(
        ChangeCase{"move", nullptr, [](Harness& h) { h.find("box").setLocalPosition({1, 1}); }},
        ChangeCase{"turn", nullptr, [](Harness& h) { h.find("box").setWorldRotation(30); }},
        ChangeCase{"hide", nullptr, [](Harness& h) { h.find("label").setActive(false); }},
        ChangeCase{"reparent", nullptr, [](Harness& h) { h.find("label").setParent(&h.find("shelf")); }},
        ChangeCase{"drawOrder", nullptr, [](Harness& h) { h.find("box").setLastSibling(); }},
        ChangeCase{"destroy", nullptr, [](Harness& h) { h->destroy(h.find("label")); }},
        ChangeCase{"enable", [](Harness& h) { image(h).setEnabled(false); },
                   [](Harness& h) { image(h).setEnabled(true); }},
        ChangeCase{"imageColour", nullptr, [](Harness& h) { image(h).setColor({1, 0, 0, 1}); }},
        ChangeCase{"imageAlpha", nullptr, [](Harness& h) { image(h).setAlpha(0.5f); }},
        ChangeCase{"imageFill", nullptr, [](Harness& h) { image(h).setFill(0.5f); }},
        ChangeCase{"imageSprite", nullptr, [](Harness& h) { image(h).setSprite({"anim_on"}); }},
        ChangeCase{"text", nullptr, [](Harness& h) { h.find("label").get<Text>()->setText("bye"); }},
        ChangeCase{"animationStep", [](Harness& h) { h.find("box").get<AnimationPlayer>()->play("move"); },
                   [](Harness& h) { h.frame(); }},
        ChangeCase{"particleAlive", [](Harness& h) {
                       h.find("tap").get<ParticleEffect>()->play();
                       // A tenth of a second, six frames, gives the effect time to bring out a
                       // particle, so the frame that follows has one to move.
                       h.advance(0.1);
                   },
                   [](Harness& h) { h.frame(); }},
        ChangeCase{"overlay", nullptr, [](Harness& h) { OverlayStack::of(*h.operator->()).add(blank); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeCounter, QuietFramesAndUndrawnChangesLeaveItAlone) {
    Harness h = settled();
    const std::uint64_t before = h->changes();
    h.advance(1.0);
    h.find("box").setLayer(3);
    h.find("label").setTag("Sign");
    image(h).setHitTestable(false);
    h.find("label").get<Text>()->setText("hello");  // the same text
    h.find("box").get<AnimationPlayer>()->setEnabled(false);
    h.find("box").get<AnimationPlayer>()->setEnabled(true);
    const std::uint64_t after = h->changes();
    // A second quiet run after the edits: none of them may have started something that goes on
    // moving the counter.
    h.advance(1.0);
    EXPECT_EQ(h->changes(), after);
    // Enabling a component is a change even when it draws nothing; the rest were not.
    EXPECT_LE(after - before, 2u);
}

// When the next frame has work, in game seconds.
struct DueCase {
    const char* name;
    const char* scene;
    std::function<void(Harness&)> act;
    // Seconds until a frame is needed: 0 asks for the very next one, and Engine::kNoWork says that
    // nothing is pending, so a caller may sleep until something happens.
    double due;
};

class WorkDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(WorkDue, SaysWhenTheNextFrameHasWork) {
    Harness h = settled(GetParam().scene);
    if (GetParam().act) GetParam().act(h);
    const double due = h->workDueIn();
    // The marker is compared exactly, as it is no measured time; real times get a margin for
    // rounding.
    if (GetParam().due == Engine::kNoWork) EXPECT_EQ(due, Engine::kNoWork);
    else EXPECT_NEAR(due, GetParam().due, 1e-6);
}

void playMove(Harness& h) { h.find("box").get<AnimationPlayer>()->play("move"); }
void playTap(Harness& h) { h.find("tap").get<ParticleEffect>()->play(); }

// Things that go on by themselves (a playing clip, live particles, a falling body) and things
// already waiting (a post, an input, a load) give 0; a timer or a delayed destroy gives the time
// left. What has ended or was hidden must drop out again, or it would keep the loop awake.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkDue,
    ::testing::Values(
        DueCase{"atRest", "frames_changes", nullptr, Engine::kNoWork},
        DueCase{"timer", "frames_changes", [](Harness& h) { h.behaviour<test::Probe>("clock").startTimer(); }, 0.5},
        DueCase{"timerHalfway", "frames_changes",
                [](Harness& h) {
                    h.behaviour<test::Probe>("clock").startTimer();
                    // Fifteen frames of the timer's 0.5 s have gone, which leaves 0.25 s.
                    h.advance(0.25);
                },
                0.5 - 15.0 / 60},
        DueCase{"timerOfHiddenObject", "frames_changes",
                [](Harness& h) {
                    h.behaviour<test::Probe>("clock").startTimer();
                    h.find("clock").setActive(false);
                    // A frame runs after the hiding, so the engine can give up the waiting timer
                    // before it is asked.
                    h.frame();
                },
                Engine::kNoWork},
        DueCase{"delayedDestroy", "frames_changes", [](Harness& h) { h->destroy(h.find("label"), 2.0); }, 2.0},
        DueCase{"animationPlaying", "frames_changes", playMove, 0},
        DueCase{"animationEnded", "frames_changes",
                [](Harness& h) {
                    playMove(h);
                    h.advance(1.1);
                },
                Engine::kNoWork},
        DueCase{"particlesAlive", "frames_changes", playTap, 0},
        DueCase{"particlesGone", "frames_changes",
                [](Harness& h) {
                    playTap(h);
                    h.advance(0.2);
                    // After the stop another 0.6 s pass before the question, time for particles
                    // still alive to run out.
                    h.find("tap").get<ParticleEffect>()->stop();
                    h.advance(0.6);
                },
                Engine::kNoWork},
        DueCase{"posted", "frames_changes", [](Harness& h) { h->post([] {}); }, 0},
        DueCase{"input", "frames_changes", [](Harness& h) { h->input().push({InputKind::PointerMove, {1, 1}}); }, 0},
        DueCase{"load", "frames_changes", [](Harness& h) { h->loadScene("frames_changes"); }, 0},
        DueCase{"bodyFalling", "physics_fall", nullptr, 0},
        DueCase{"bodyAtRest", "physics_fall", [](Harness& h) { h.advance(5); }, Engine::kNoWork},
        DueCase{"bodyHiddenWhileFalling", "physics_fall",
                [](Harness& h) {
                    h.advance(0.2);
                    // The body is caught in mid-fall; hidden, it must no longer count as moving,
                    // although it never came to rest.
                    h.find("box").setActive(false);
                    h.advance(0.1);
                },
                Engine::kNoWork}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Post, EveryCallRunsOnceOnTheGameThreadInOrderPerThread) {
    Harness h = settled();
    constexpr int kThreads = 4, kCalls = 500;
    const auto gameThread = std::this_thread::get_id();
    std::map<int, std::vector<int>> seen;  // touched only on the game thread
    int offThread = 0;
    // Written by the posting threads and read by the game thread, hence atomic; seen and offThread
    // are changed by the posted calls, which are to run on the game thread.
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each call holds t and i by value, since it may run when this loop has moved on; the
            // rest is by reference and lives until the last frame below has run.
            for (int i = 0; i < kCalls; ++i)
                h->post([&, t, i] {
                    if (std::this_thread::get_id() != gameThread) ++offThread;
                    seen[t].push_back(i);
                });
            // Counted after the thread's last post, so once the loop below sees 4, the 2000 calls
            // have been handed over.
            ++finished;
        });
    // Frames go on while the threads post: each call runs at the start of some frame.
    while (finished < kThreads) h.frame();
    for (auto& th : threads) th.join();
    // Runs what was posted after the last frame of the loop had taken its calls.
    h.frame();
    EXPECT_EQ(offThread, 0);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads));
    // Each thread's list must be exactly 0 to 499: a lost, doubled or overtaken call would show.
    // Order between threads is left open.
    std::vector<int> want(kCalls);
    for (int i = 0; i < kCalls; ++i) want[i] = i;
    for (auto& [t, calls] : seen) EXPECT_EQ(calls, want) << "thread " << t;
}

TEST(Post, RunsBeforeInputAndACallPostedByACallWaitsForTheNextFrame) {
    Harness h = settled();
    std::vector<std::string> order;
    h->post([&] {
        order.push_back("first");
        // Posted while the frame is working through its calls. It has to wait a frame, or a call
        // that posts itself again would hold the frame up for ever.
        h->post([&] { order.push_back("second"); });
    });
    // A call that throws costs one logged error; the frame goes on and later frames still run
    // their calls.
    h->post([&] { throw std::runtime_error("the ad network said no"); });
    h.frame();
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_EQ(h.errors().size(), 1u);
    h.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(SoundRecord, KeepsOnlyTheLatestUpToItsLimitAndNoneWithoutOne) {
    // With a limit of 3, five sounds leave clip2 to clip4, the oldest dropped first; with 0
    // nothing is kept, and front and back are not asked, as they need at least one entry.
    for (std::size_t limit : {std::size_t{0}, std::size_t{3}}) {
        EngineConfig config;
        config.contentDir = test::fixtureContent();
        config.echoLog = false;
        config.soundRecordLimit = limit;
        Engine engine(std::move(config));
        for (int i = 0; i < 5; ++i) engine.recordSound({"clip" + std::to_string(i), "src", 0});
        ASSERT_EQ(engine.sounds().size(), limit);
        if (limit) {
            EXPECT_EQ(engine.sounds().front().clip, "clip2");
            EXPECT_EQ(engine.sounds().back().clip, "clip4");
        }
    }
}

// The real loop in an offscreen window: it draws when something changed, and otherwise sleeps.
class WindowLoopTest : public ::testing::Test {
protected:
    // A failed check or a skip in here keeps the test's body from running, so the tests may use
    // the window, harness and renderer without asking.
    void SetUp() override {
        // SDL's own software renderer: the GL one would load the system's GL drivers into the test.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_TRUE(video.ok()) << SDL_GetError();
        std::string why;
        window = GameWindow::open("frames test", false, why);
        if (!window) GTEST_SKIP() << "no offscreen window here: " << why;
        // scene() is virtual and SetUp runs after construction, so a derived fixture's choice is
        // in force here.
        h = std::make_unique<Harness>(scene(), test::fixtureContent());
        renderer = std::make_unique<Renderer>(window->renderer(), h->engine().assets(), h->engine().log());
    }
    virtual const char* scene() const { return "frames_changes"; }
    // The order matters: members go in reverse, so the renderer ends before the harness and the
    // window it was built from, and the window before SDL's video.
    SdlVideo video;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Harness> h;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(WindowLoopTest, AtRestItDrawsOnceAndSleeps) {
    WindowLoop loop(*window, h->engine(), *renderer);
    loop.run(0.3);  // the first frame, with its pictures
    // Counts go on adding up over runs of the same loop; this copy lets the checks measure the
    // second run alone.
    const LoopCounts first = loop.counts();
    EXPECT_GE(first.drawn, 1u);
    loop.run(0.5);
    EXPECT_EQ(loop.counts().drawn, first.drawn);
    EXPECT_LE(loop.counts().steps - first.steps, 3u);
    EXPECT_GE(loop.counts().sleeps - first.sleeps, 1u);
}

TEST_F(WindowLoopTest, WhileSomethingMovesItDrawsAtMostSixtyFramesASecond) {
    WindowLoop loop(*window, h->engine(), *renderer);
    loop.run(0.3);
    const LoopCounts first = loop.counts();
    const double started = h->engine().time();
    auto& player = *h->find("box").get<AnimationPlayer>();
    player.play("move");
    loop.run(0.5);
    // Half a second at 60 a second is 30 frames, and 2 more are allowed for the edges; the low
    // bound of 3 lets a slow machine pass.
    EXPECT_GE(loop.counts().drawn - first.drawn, 3u);
    EXPECT_LE(loop.counts().drawn - first.drawn, 32u);
    // Game time keeps to the clock whether the loop drew or slept.
    EXPECT_NEAR(h->engine().time() - started, 0.5, 0.1);
    EXPECT_NEAR(player.stateTime(), 0.5, 0.1);
}

// A window that paces itself draws one physics step a frame: at 60 frames a second every sixth would show
// the swinging lamp where the frame before left it, and the swing would jerk.
TEST(WindowPace, EachFrameOfTheReceptionsSwingingLampShowsAStepOfItsOwn) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SdlVideo video;
    ASSERT_TRUE(video.ok()) << SDL_GetError();
    std::string why;
    auto window = GameWindow::open("pace test", false, why);
    if (!window) GTEST_SKIP() << "no offscreen window here: " << why;
    ASSERT_TRUE(window->drawsInPlace());
    Harness h("RestaurantScene");
    Renderer renderer(window->renderer(), h->assets(), h->log(), gamePictureSources());
    WindowLoop loop(*window, h.engine(), renderer);
    // Leaves the start out of the measure: the counters are read after it and compared over the
    // one second that follows.
    loop.run(0.5);
    const PhysicsWorld& physics = *PhysicsWorld::of(h.engine());
    const std::uint64_t drawn = loop.counts().drawn, steps = physics.steps();
    loop.run(1.0);
    // If 60 frames were drawn over 50 steps, ten would show the lamp unmoved and the check would
    // fail, 60 being more than 51.
    const std::uint64_t framesDrawn = loop.counts().drawn - drawn, stepsTaken = physics.steps() - steps;
    EXPECT_GE(framesDrawn, 10u) << "the lamp swings for ever";
    // The first frame of a run may come before its step.
    EXPECT_LE(framesDrawn, stepsTaken + 1) << stepsTaken << " steps";
}

// The menu at rest with its music playing from its file: the loop wakes to refill the music's parts
// (about once a second) and steps no frame of the game for it; the music plays on.
TEST(WindowPace, TheMenuAtRestRefillsItsMusicWithoutAFrameOfTheGame) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SdlVideo video;
    ASSERT_TRUE(video.ok()) << SDL_GetError();
    std::string why;
    auto window = GameWindow::open("rest test", false, why);
    if (!window) GTEST_SKIP() << "no offscreen window here: " << why;
    Harness h("main");
    Renderer renderer(window->renderer(), h->assets(), h->log(), gamePictureSources());
    WindowLoop loop(*window, h.engine(), renderer);
    loop.run(6.0);  // the loading bar, then the menu at rest
    const LoopCounts before = loop.counts();
    loop.run(3.0);  // twice what the music's parts hold
    EXPECT_EQ(loop.counts().drawn, before.drawn);
    EXPECT_LE(loop.counts().steps - before.steps, 1u) << "the music's parts are refilled between frames";
    const auto al = h.find("Background").get<AudioSource>()->alState();
    ASSERT_TRUE(al);
    EXPECT_TRUE(al->playing) << "its parts were refilled as they were played through";
}

TEST_F(WindowLoopTest, ATimerDueWhileAsleepFiresOnTime) {
    auto& clock = h->behaviour<test::Probe>("clock");
    clock.delay = 0.3f;
    // The first step runs here, before there is a loop; the second is due 0.3 s on, while the loop
    // sleeps. Stepping through 0.6 s frame by frame would take 36 steps, against the 8 allowed.
    clock.startTimer();
    WindowLoop loop(*window, h->engine(), *renderer);
    loop.run(0.6);
    ASSERT_EQ(clock.fired.size(), 2u);
    EXPECT_NEAR(clock.fired[1] - clock.fired[0], 0.3, 0.05);
    EXPECT_LE(loop.counts().steps, 8u);
}

TEST_F(WindowLoopTest, AHiddenWindowStepsNothingAndGameTimeAndSoundStandStill) {
    // A playing clip asks for a frame at once, so the zero frames drawn below come from the window
    // being hidden and not from a scene at rest.
    h->find("box").get<AnimationPlayer>()->play("move");
    // The events only go into SDL's queue; the loop takes them up in its next run.
    auto windowEvent = [this](std::uint8_t what, std::uint32_t window) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = window;
        SDL_PushEvent(&e);
    };
    const std::uint32_t ours = SDL_GetWindowID(&window->window());
    windowEvent(SDL_WINDOWEVENT_MINIMIZED, ours);
    WindowLoop loop(*window, h->engine(), *renderer);
    const double before = h->engine().time();
    loop.run(0.4);
    EXPECT_EQ(loop.counts().drawn, 0u);
    EXPECT_LE(loop.counts().steps, 1u);
    EXPECT_LE(h->engine().time() - before, 0.05);
    auto* audio = h->engine().module<AudioModule>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->device().paused());

    windowEvent(SDL_WINDOWEVENT_RESTORED, ours);
    loop.run(0.3);
    EXPECT_GE(loop.counts().drawn, 1u);
    EXPECT_FALSE(audio->device().paused());
    // Another window going away (the renderer probe's) is not ours being hidden.
    windowEvent(SDL_WINDOWEVENT_HIDDEN, ours + 1000);
    // The foreign event is still in the queue; during this run time must go on at its usual pace,
    // 0.3 s of game for 0.3 s of clock.
    const double shown = h->engine().time();
    loop.run(0.3);
    EXPECT_NEAR(h->engine().time() - shown, 0.3, 0.1);
}

// A window's sound device waits for its first frame, which so shows sooner; then it opens, and the music
// the scene started plays.
TEST(WindowSound, TheDeviceOpensOnceTheFirstFrameIsShown) {
    // SDL's own software renderer, drawing into the window's pixels: nothing of GL is loaded.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SdlVideo video;
    ASSERT_TRUE(video.ok()) << SDL_GetError();
    std::string why;
    auto window = GameWindow::open("sound test", false, why);
    if (!window) GTEST_SKIP() << "no offscreen window here: " << why;
    EngineConfig config;
    config.contentDir = test::fixtureContent();
    config.echoLog = false;
    Engine engine(std::move(config));
    AudioOptions later;
    // The module is given its options and added by hand, before the scene is loaded, so the
    // scene's music starts while the device is still closed.
    later.openLater = true;
    AudioModule& audio = engine.addModule(std::make_unique<AudioModule>(engine, later));
    ASSERT_TRUE(engine.loadSceneNow("audio_sources").empty());
    Renderer renderer(window->renderer(), engine.assets(), engine.log());
    WindowLoop loop(*window, engine, renderer);
    // Loading the scene must not open the device; that is left to the loop's first frame.
    EXPECT_TRUE(audio.device().waitingToOpen());
    loop.run(0.2);
    EXPECT_GE(loop.counts().drawn, 1u);
    EXPECT_FALSE(audio.device().waitingToOpen());
    ASSERT_FALSE(audio.isSilent());
    const auto music = engine.findObject("sound/music")->get<AudioSource>()->alState();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->playing);
}

// A script played by the window loop in game time, against the fixture's buttons and draggable.
class ScriptedWindow : public WindowLoopTest {
protected:
    const char* scene() const override { return "engine_controls"; }
};

TEST_F(ScriptedWindow, PlaysInGameTimeAndEndsWithIt) {
    const Script script = parseScript("wait 0.5\n"
                                      "tap button1\n"
                                      "drag dragme -> 720 400 0.25\n"
                                      "wait 0.5\n",
                                      "moves.txt");
    WindowLoop loop(*window, h->engine(), *renderer);
    // With 0 the script's own length decides when the run ends; a longer time, like the 0.8 in the
    // next test, keeps it going after the last step.
    loop.play(script, 0);
    const double started = h->engine().time();
    loop.run(5.0);  // a safety net: the script ends the run long before
    EXPECT_EQ(h->behaviour<test::Probe>("host").pokes, 1);
    auto& drag = h->behaviour<test::Dragger>("dragme");
    EXPECT_EQ(drag.begins, 1);
    EXPECT_EQ(drag.steps, 15);  // one move a frame, each its own step
    EXPECT_EQ(drag.ends, 1);
    // 30 + 2 + (15 + 2) + 30 frames, from the first frame shown
    EXPECT_NEAR(h->engine().time() - started, 79.0 / 60, 0.05);
    // The waits are slept through, not stepped frame by frame.
    EXPECT_LT(loop.counts().steps, 60u);
    EXPECT_GE(loop.counts().sleeps, 2u);
}

TEST_F(ScriptedWindow, SecondsLongerThanTheScriptEndTheRun) {
    const Script script = parseScript("tap button1\n", "moves.txt");
    WindowLoop loop(*window, h->engine(), *renderer);
    loop.play(script, 0.8);
    // The tap is over within a few frames; the run must still last the 0.8 s asked for, and no
    // more.
    const double started = h->engine().time();
    loop.run(5.0);
    EXPECT_EQ(h->behaviour<test::Probe>("host").pokes, 1);
    EXPECT_NEAR(h->engine().time() - started, 0.8, 0.05);
}

TEST_F(ScriptedWindow, ATargetThatMatchesNothingStopsTheRun) {
    // The script parses, since the target is looked up only when its step is played; the message
    // then names the file and the second line, where the tap stands.
    const Script script = parseScript("wait 0.1\ntap nowhere\n", "moves.txt");
    WindowLoop loop(*window, h->engine(), *renderer);
    loop.play(script, 0);
    try {
        loop.run(5.0);
        ADD_FAILURE() << "the run went on";
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "moves.txt:2: no active object matches 'nowhere'");
    }
}

TEST(RendererChoice, KnowsTheGlDriversThatRasteriseOnTheCpu) {
    EXPECT_TRUE(isSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(isSoftwareRasteriser("Software Rasterizer"));
    EXPECT_TRUE(isSoftwareRasteriser("Google SwiftShader"));
    EXPECT_TRUE(isSoftwareRasteriser("softpipe"));
    // This name holds "LLVM 15.0.6" just as the llvmpipe one does, yet belongs to a graphics card:
    // looking for LLVM alone would sort it wrongly.
    EXPECT_FALSE(isSoftwareRasteriser("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
    EXPECT_FALSE(isSoftwareRasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(isSoftwareRasteriser(""));
}

}  // namespace
