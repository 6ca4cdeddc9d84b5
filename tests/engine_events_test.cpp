// The selected control, clicks, pointer events, drags and the back key, through hit testing.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "platform/ui/button.h"
#include "platform/core/event_system.h"
#include "platform/core/input.h"
#include "support/probe.h"

using namespace hotel;
using hotel::test::Dragger;
using hotel::test::Harness;
using hotel::test::Probe;

namespace {

constexpr Vec2 kButton1{420, 360};
constexpr Vec2 kButton2{1020, 360};
constexpr Vec2 kSky{100, 100};
constexpr Vec2 kDrag{720, 610};

TEST(SelectedControl, SetByAnEnabledButtonAndClearedByAPressElsewhere) {
    Harness h("engine_controls", test::fixtureContent());
    auto& host = h.behaviour<Probe>("host");
    EXPECT_EQ(h->events().selected(), nullptr);

    h.down(kButton1);
    EXPECT_EQ(h->events().selectedName(), "button1");
    h.up(kButton1);
    EXPECT_EQ(host.seenSelected, "button1");  // the click handler reads it
    EXPECT_EQ(host.pokes, 1);
    EXPECT_EQ(h->events().selectedName(), "button1");  // stays selected after the release

    h.tapAt(kSky);
    EXPECT_EQ(h->events().selected(), nullptr);

    h.tapAt(kButton1);
    h.tapAt(kButton2);  // disabled: clears the selection and is not clicked
    EXPECT_EQ(h->events().selected(), nullptr);
    EXPECT_EQ(host.pokes, 2);

    h.find("button2").get<Button>()->setEnabled(true);
    h.tapAt(kButton2);
    EXPECT_EQ(h->events().selectedName(), "button2");
    EXPECT_EQ(host.pokes, 3);
}

TEST(Clicks, NeedTheReleaseOverThePressedControlAndHiddenControlsGetNothing) {
    Harness h("engine_controls", test::fixtureContent());
    auto& host = h.behaviour<Probe>("host");
    h.down(kButton1);
    h.up(kSky);
    EXPECT_EQ(host.pokes, 0);

    h.find("button1").setActive(false);
    h.tapAt(kButton1);  // the background is under it now
    EXPECT_EQ(host.pokes, 0);
    EXPECT_EQ(h->events().selected(), nullptr);

    h.find("button1").setActive(true);
    h.press("button1");  // by name, through hit testing
    EXPECT_EQ(host.pokes, 1);
}

TEST(PointerEvents, UpReachesABehaviourOnAnotherObject) {
    Harness h("engine_controls", test::fixtureContent());
    auto& host = h.behaviour<Probe>("host");
    h.tapAt(kButton1);
    ASSERT_EQ(host.seenSelected, "button1");
    h.press("pad");
    EXPECT_EQ(host.seenSelected, "");  // the pad is no button: the press cleared the selection
}

TEST(Drag, BeginsPastTheThresholdGoesToTheNearestHandlerAndEndsOnRelease) {
    Harness h("engine_controls", test::fixtureContent());
    auto& d = h.behaviour<Dragger>("dragme");
    h.down(kDrag);  // on the handle, a child without a drag handler
    h.move({kDrag.x + 5, kDrag.y});
    EXPECT_EQ(d.begins, 0);
    h.move({kDrag.x + 30, kDrag.y});
    EXPECT_EQ(d.begins, 1);
    EXPECT_EQ(d.steps, 1);
    h.move({kDrag.x + 60, kDrag.y - 72});
    EXPECT_EQ(d.steps, 2);
    EXPECT_NEAR(d.lastWorld.x, 60 / 72.0, 1e-4);
    EXPECT_NEAR(d.lastWorld.y, -250 / 72.0 + 1.0, 1e-4);
    EXPECT_EQ(d.ends, 0);
    h.up({kDrag.x + 60, kDrag.y - 72});
    EXPECT_EQ(d.ends, 1);
    h.move({kDrag.x, kDrag.y});  // no button held: nothing
    EXPECT_EQ(d.steps, 2);
}

TEST(Drag, ScriptedDragCrossesTheThresholdOnItsFirstMovesAndStepsEveryFrame) {
    Harness h("engine_controls", test::fixtureContent());
    auto& d = h.behaviour<Dragger>("dragme");
    h.script("drag dragme -> 100 100 0.5");
    EXPECT_EQ(d.begins, 1);
    EXPECT_EQ(d.ends, 1);
    EXPECT_EQ(d.steps, 30);  // 30 moves, each past the threshold
}

TEST(BackKey, IsSeenForOneFrame) {
    Harness h("engine_controls", test::fixtureContent());
    h.back();
    EXPECT_TRUE(h->input().backThisFrame());
    h.frame();
    EXPECT_FALSE(h->input().backThisFrame());
}

}  // namespace
