// Lifecycle order, timed sequences at frame boundaries, broken links, destroying and copying.
#include <gtest/gtest.h>

#include "platform/services/log.h"
#include "support/harness.h"
#include "support/probe.h"

using namespace hotel;
using hotel::test::Harness;
using hotel::test::Probe;

namespace {

// Objects a and b are active, b as a child of a; c is created under an inactive parent, so it gets
// no onActivate and no onStart. Create and activate come object by object, but later calls go by
// phase: both starts before the first onFrame, and both deactivations before the first onDestroy.
TEST(Lifecycle, CreateActivateThenStartBeforeTheFirstFrame) {
    Harness h("engine_lifecycle", test::fixtureContent());
    EXPECT_EQ(h.logTexts(), (std::vector<std::string>{"probe a onCreate", "probe a onActivate", "probe b onCreate",
                                                      "probe b onActivate", "probe c onCreate"}));
    h.engine().log().clear();
    h.frame();
    EXPECT_EQ(h.logTexts(), (std::vector<std::string>{"probe a onStart", "probe b onStart", "probe a onFrame",
                                                      "probe b onFrame"}));
    h.engine().log().clear();
    h->destroy(h.find("a"));
    EXPECT_EQ(h.logTexts(), (std::vector<std::string>{"probe a onDeactivate", "probe b onDeactivate",
                                                      "probe a onDestroy", "probe b onDestroy"}));
    EXPECT_EQ(h.tryFind("a"), nullptr);
}

TEST(Lifecycle, DisabledBehaviourGetsNoFramesButKeepsItsSequences) {
    Harness h("engine_lifecycle", test::fixtureContent());
    auto& p = h.behaviour<Probe>("a");
    p.delay = 0.5f;
    p.startTimer();
    p.setEnabled(false);
    const int frames = p.frames;
    h.advance(1.1);
    EXPECT_EQ(p.frames, frames);
    // Steps fall at 0, 0.5 and 1.0 s of the 1.1 s, which makes three: disabling stops onFrame but
    // not a timer already running.
    EXPECT_EQ(p.fired.size(), 3u);
}

// Each wait ends on the first frame whose game time has reached its deadline, and never in the frame
// that started it.
struct TimingCase {
    // Seconds of game time to wait, against the frames of 1/60 s it takes to reach them: 0.02 s
    // lies past the first frame (0.0167) and ends on the second (0.0333); 0.51 s is 30.6 frames
    // and ends on the 31st.
    double delay;
    int framesToFirstStep;
};

class SequenceTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SequenceTiming, WaitEndsOnTheFirstFrameAfterItsTime) {
    Harness h("engine_lifecycle", test::fixtureContent());
    h.frame();
    auto& p = h.behaviour<Probe>("a");
    // The cast rounds 1/60 up to about 0.0166666675, so the one-frame case also demands that a
    // deadline less than a nanosecond past the frame's time counts as reached.
    p.delay = static_cast<float>(GetParam().delay);
    p.startTimer();
    ASSERT_EQ(p.fired.size(), 1u);  // the first step runs at once
    const double started = h->time();
    for (int i = 1; i < GetParam().framesToFirstStep; ++i) {
        h.frame();
        ASSERT_EQ(p.fired.size(), 1u) << "resumed early, at frame " << i;
    }
    h.frame();
    ASSERT_EQ(p.fired.size(), 2u);
    EXPECT_NEAR(p.fired[1] - started, GetParam().framesToFirstStep / 60.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, SequenceTiming,
                         ::testing::Values(TimingCase{0.0, 1}, TimingCase{1.0 / 60.0, 1}, TimingCase{0.02, 2},
                                           TimingCase{0.5, 30}, TimingCase{0.51, 31}, TimingCase{1.0, 60}));

TEST(Sequences, StopAtTheirNextWaitOnceTheObjectIsInactive) {
    Harness h("engine_lifecycle", test::fixtureContent());
    auto& p = h.behaviour<Probe>("a");
    p.delay = 0.25f;
    p.startSelfHider();
    h.advance(0.3);
    EXPECT_TRUE(p.stepFinished);  // the step that hid the object ran to its end
    // Activating the object again must not bring the sequence back: it was dropped at its wait, so
    // no entry is recorded and none is left running.
    h.find("a").setActive(true);
    h.advance(1.0);
    EXPECT_TRUE(p.fired.empty());
    EXPECT_EQ(p.runningSequences(), 0u);
}

TEST(Sequences, AHiddenObjectsSequenceDoesNotResumeWhenShownAgain) {
    Harness h("engine_lifecycle", test::fixtureContent());
    auto& p = h.behaviour<Probe>("b");
    p.startTimer();
    h.find("a").setActive(false);  // the parent: b is now inactive in the tree
    // Frames pass while b is hidden, so the sequence is given up before the parent comes back; the
    // 2.5 s after that give a surviving one time to show itself.
    h.advance(0.1);
    h.find("a").setActive(true);
    h.advance(2.5);
    EXPECT_EQ(p.fired.size(), 1u);
}

TEST(BrokenLinks, StopTheHandlerAtThatStepAndTheNextEventRunsAgain) {
    Harness h("engine_controls", test::fixtureContent());
    auto& broken = h.behaviour<Probe>("broken");
    h.press("brokenButton");
    EXPECT_EQ(broken.pokes, 1);
    EXPECT_EQ(broken.afterPokes, 0);  // stopped at the step that needs the link
    // One error for the failed call, and its text has to lead to the place: the object, the
    // handler and the link by name.
    auto errors = h.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Probe.poke"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("target"), std::string::npos) << errors[0];
    // The next click target of the same press still ran.
    EXPECT_EQ(h.behaviour<Probe>("host").seenSelected, "brokenButton");

    h.press("brokenButton");
    EXPECT_EQ(broken.pokes, 2);
    EXPECT_EQ(h.errors().size(), 2u);
}

TEST(BrokenLinks, ADestroyedTargetIsReportedAsDestroyed) {
    Harness h("engine_controls", test::fixtureContent());
    auto& host = h.behaviour<Probe>("host");
    h.press("button1");
    EXPECT_EQ(host.afterPokes, 1);
    // The press above went through with the link intact. After this the handler is entered again,
    // so pokes goes to 2, but afterPokes stays at 1.
    h->destroy(h.find("lamp"));
    h.frame();
    h.press("button1");
    EXPECT_EQ(host.pokes, 2);
    EXPECT_EQ(host.afterPokes, 1);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("destroyed reference target"), std::string::npos) << h.errors()[0];
}

TEST(Destroy, InsideItsOwnHandlerIsSafeAndDelayedDestroyWaits) {
    Harness h("engine_lifecycle", test::fixtureContent());
    auto& b = h.behaviour<Probe>("b");
    Ref<SceneObject> a = h.find("a");
    h->destroy(*a, 0.5);
    // b leaves its parent's child list at once, without a frame in between, while a still waits
    // for its half second: after 0.45 s the link holds, after 0.55 s it is empty.
    b.destroySelf();
    EXPECT_EQ(h.find("a").childCount(), 0u);
    h.advance(0.45);
    EXPECT_TRUE(a);
    h.advance(0.1);
    EXPECT_FALSE(a);
}

TEST(Copy, RemapsLinksInsideTheCopyAndKeepsLinksOutside) {
    Harness h("engine_template", test::fixtureContent());
    SceneObject& box = h.find("box");
    SceneObject& host = h->create("host");
    SceneObject& copy = h->copy(box, &host);
    auto* probe = copy.get<Probe>();
    ASSERT_NE(probe, nullptr);
    // The link must lead to the copy's own inner; one taken over unchanged would still point into
    // box.
    EXPECT_EQ(probe->target.get(), copy.findChild("inner"));
    EXPECT_EQ(copy.tag(), "boxes");
    EXPECT_EQ(copy.parent(), &host);
    EXPECT_TRUE(probe->live());
}

TEST(SingleInstances, FindSkipsInactiveAndKeptObjectsSurviveLoads) {
    Harness h("engine_lifecycle", test::fixtureContent());
    EXPECT_EQ(h->find<Probe>(), h.find("a").get<Probe>());
    h.find("a").setActive(false);
    EXPECT_EQ(h->find<Probe>(), nullptr);  // c sleeps too
    SceneObject& c = h.find("sleeping/c");
    // Keeping c takes it out of sleeping and makes it a root, so after the load it is looked up as
    // "c" and not as "sleeping/c".
    h->keepAcrossLoads(c);
    c.setActive(true);
    EXPECT_EQ(c.parent(), nullptr);
    h->loadScene("engine_template");
    h.frame();
    EXPECT_EQ(h->scene()->name(), "engine_template");
    EXPECT_EQ(h.tryFind("c"), &c);
    EXPECT_EQ(h.tryFind("a"), nullptr);
    EXPECT_EQ(h->scenesLoaded(), (std::vector<std::string>{"engine_lifecycle", "engine_template"}));
}

}  // namespace
