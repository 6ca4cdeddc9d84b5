// Physics contacts: begin, stay and end, triggers, the touched object, layers, ignored pairs, contacts that
// end when something leaves the simulation, and handlers that change the world inside a call.
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "support/contact_probe.h"
#include "support/harness.h"
#include "support/physics_of.h"

using namespace hotel;
using hotel::test::ContactProbe;
using hotel::test::Harness;
using hotel::test::world;

namespace {

ContactProbe& probe(Harness& h, const std::string& name) { return h.behaviour<ContactProbe>(name); }

std::vector<std::string> contactLines(Harness& h) {
    std::vector<std::string> out;
    for (auto& t : h.logTexts())
        if (t.rfind("contact ", 0) == 0) out.push_back(t);
    return out;
}

TEST(Contacts, ABoxOnAFloorBeginsOnceStaysWhileRestingAndEndsWhenLifted) {
    Harness h("physics_fall", test::fixtureContent());
    auto& box = probe(h, "box");
    auto& floor = probe(h, "floor");
    h.advance(2);
    EXPECT_EQ(box.begins, 1);
    EXPECT_EQ(floor.begins, 1);
    EXPECT_EQ(box.lastOther, "floor");
    EXPECT_EQ(floor.lastOther, "box");
    EXPECT_NEAR(h.find("box").worldPosition().y, -3.0f, 0.03f);

    const int stays = box.stays;
    EXPECT_GT(stays, 0);
    h.advance(1);  // resting (and asleep) still stays, once per step
    EXPECT_EQ(box.stays, stays + 50);
    EXPECT_EQ(floor.stays, box.stays);
    EXPECT_EQ(box.ends, 0);

    h.find("box").setWorldPosition({0, 2});
    h.frame();
    h.frame();
    EXPECT_EQ(box.ends, 1);
    EXPECT_EQ(floor.ends, 1);
    const int after = box.stays;
    h.advance(0.3);
    EXPECT_EQ(box.stays, after);
    EXPECT_EQ(box.begins, 1);
    EXPECT_TRUE(h.errors().empty());
}

Sequence showAfter(double seconds, SceneObject& object) {
    co_await wait(seconds);
    object.setActive(true);
}

// A place shown by a timed sequence steps physics in that same frame: what it touches then must already
// have started (the hotel's instruments once lost their rectangle that way). Physics steps on five
// frames of six, so the box is shown on each of six frames in turn.
TEST(Contacts, ReachOnlyStartedBehavioursEvenWhenShownBySequenceThisFrame) {
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        Harness h("physics_fall", test::fixtureContent());
        SceneObject& box = h.find("box");
        box.setActive(false);
        box.setWorldPosition({0, -3});  // resting on the floor: it touches on its first step
        h.frame();
        probe(h, "floor").start(showAfter(0.5 + k / 60.0, box));
        h.advance(1);
        auto& boxProbe = probe(h, "box");
        EXPECT_EQ(boxProbe.begins, 1);
        EXPECT_FALSE(boxProbe.calledBeforeStart);
        EXPECT_TRUE(h.errors().empty());
    }
}

TEST(Contacts, GoToBothObjectsLowerColliderFirstAndRepeatExactly) {
    auto run = [] {
        Harness h("physics_fall", test::fixtureContent());
        h.advance(2);
        h.find("box").setWorldPosition({0, 2});
        h.advance(1.5);
        return std::make_pair(contactLines(h), h.find("box").worldPosition());
    };
    const auto [lines, pos] = run();
    const std::vector<std::string> want{"contact floor begin box", "contact box begin floor", "contact floor end box",
                                        "contact box end floor", "contact floor begin box", "contact box begin floor"};
    EXPECT_EQ(lines, want);
    const auto [again, pos2] = run();
    EXPECT_EQ(again, lines);
    EXPECT_EQ(pos2, pos);  // the same inputs give the same world, to the bit
}

TEST(Triggers, TellTheTriggersObjectAndTheOtherCollidersAndPushNothing) {
    Harness h("physics_trigger", test::fixtureContent());
    h.advance(2);
    auto& zone = probe(h, "zone");
    auto& shape = probe(h, "ballShape");
    auto& ball = probe(h, "ball");
    auto& floor = probe(h, "floor");
    EXPECT_EQ(zone.triggers, 1);
    EXPECT_EQ(zone.begins, 0);
    // In a trigger call the touched object is the other collider's object, even under a body.
    EXPECT_EQ(contactLines(h)[0], "contact zone trigger ballShape");
    EXPECT_EQ(shape.triggers, 1);
    EXPECT_EQ(ball.triggers, 0);
    // In a contact call it is the object that carries the other body; the collider's own object hears nothing.
    EXPECT_EQ(ball.begins, 1);
    EXPECT_EQ(ball.lastOther, "floor");
    EXPECT_EQ(floor.lastOther, "ball");
    EXPECT_EQ(shape.begins, 0);
    EXPECT_NEAR(h.find("ball").worldPosition().y, -3.1f, 0.03f);  // through the zone, onto the floor
    EXPECT_EQ(zone.ends + zone.stays, 0);
}

TEST(Layers, APairThatDoesNotCollidePassesThroughAndALayerChangeActsOnTheNextStep) {
    Harness h("physics_layers", test::fixtureContent());
    world(h).ignore(*h.find("ignored").get<Collider>(), *h.find("floor").get<Collider>());
    h.advance(2);
    EXPECT_LT(h.find("ghost").worldPosition().y, -5.0f);
    EXPECT_EQ(probe(h, "ghost").begins, 0);
    EXPECT_LT(h.find("ignored").worldPosition().y, -5.0f);
    EXPECT_EQ(probe(h, "ignored").begins, 0);
    auto& solid = probe(h, "solid");
    EXPECT_EQ(solid.begins, 1);
    EXPECT_NEAR(h.find("solid").worldPosition().y, -3.0f, 0.03f);

    h.find("solid").setLayer(21);
    h.frame();
    h.frame();  // the first of these frames has a step
    EXPECT_EQ(solid.ends, 1);
    h.advance(1);
    EXPECT_LT(h.find("solid").worldPosition().y, -5.0f);
}

TEST(Layers, ATouchOnlyPairReportsItsContactsAndPushesNothing) {
    Harness h("physics_layers", test::fixtureContent());
    LayerTable table = world(h).layers();
    table.setCollides(21, 20, true);
    table.setTouchOnly(21, 20, true);
    world(h).setLayers(table);
    h.advance(2);
    auto& ghost = probe(h, "ghost");
    EXPECT_EQ(ghost.begins, 1);  // it touched the floor on its way through
    EXPECT_GT(ghost.stays, 0);
    EXPECT_EQ(ghost.ends, 1);
    EXPECT_EQ(ghost.lastOther, "floor");
    EXPECT_LT(h.find("ghost").worldPosition().y, -5.0f);
    EXPECT_NEAR(h.find("solid").worldPosition().y, -3.0f, 0.03f);  // other pairs still push
}

// A body that passes a layer touches its colliders, reported like any contact, without being stopped by
// them; the same floor still stops the bodies that pass nothing.
TEST(Layers, ABodyPassesItsOwnLayersTouchingThem) {
    Harness h("physics_layers", test::fixtureContent());
    h.find("solid").get<Body>()->setPassedLayers(1u << 20);
    h.advance(2);
    auto& solid = probe(h, "solid");
    EXPECT_EQ(solid.begins, 1);  // it touched the floor on its way through
    EXPECT_EQ(solid.ends, 1);
    EXPECT_EQ(solid.lastOther, "floor");
    EXPECT_LT(h.find("solid").worldPosition().y, -5.0f);
    EXPECT_NEAR(h.find("ignored").worldPosition().y, -3.0f, 0.03f);
}

TEST(Layers, TheTableFileListsThePairsThatDoNotCollide) {
    const auto dir = std::filesystem::temp_directory_path() / ("hotel-layers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        const char* error;  // pointer: message fragment, or null
    };
    const Case cases[] = {
        {"{\"noCollision\": [[5, 9], [31, 0]]}", nullptr},
        {"{\"noCollision\": [[5, 32]]}", "/noCollision/0/1: a layer is a whole number from 0 to 31"},
        {"{\"noCollision\": [[5]]}", "/noCollision/0: expected a pair"},
        {"{\"collide\": []}", "/collide: unknown key"},
        {"{\"noCollision\": [[5, 9], [31, 0]], \"touchOnly\": [[5, 40]]}", "/touchOnly/0/1: a layer is a whole"},
        {"{\"noCollision\": [[5, 9]", "/: not valid JSON"},
        {"{\"layers\": {\"items\": 5, \"coats\": 9}, \"noCollision\": [[\"items\", \"coats\"], [31, 0]]}", nullptr},
        {"{\"layers\": {\"items\": 5}, \"noCollision\": [[\"items\", \"ghosts\"]]}",
         "/noCollision/0/1: no layer named 'ghosts' in physics.json (it names items)"},
        {"{\"layers\": {\"items\": 5, \"more\": 5}, \"noCollision\": [[5, 9]]}",
         "/layers/more: layer 5 is already named 'items'"},
        {"{\"layers\": {\"items\": 40}}", "/layers/items: a layer is a whole number from 0 to 31"},
        {"{\"layers\": {\"5\": 5}}", "/layers/5: a layer's name starts with a letter"},
        {"{\"layers\": [5]}", "/layers: expected the layers' names"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "physics.json") << c.text;
        std::vector<std::string> errors;
        const LayerTable t = LayerTable::load(dir / "physics.json", errors);
        if (!c.error) {
            EXPECT_TRUE(errors.empty()) << c.text;
            EXPECT_FALSE(t.collides(5, 9));
            EXPECT_FALSE(t.collides(9, 5));
            EXPECT_FALSE(t.collides(0, 31));
            EXPECT_TRUE(t.collides(5, 5));
            EXPECT_FALSE(t.touchOnly(5, 5));
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].find((dir / "physics.json").string() + ":" + c.error), 0u) << errors[0];
        EXPECT_TRUE(t.collides(5, 9));  // a bad file changes nothing
    }
    std::vector<std::string> none;
    EXPECT_TRUE(LayerTable::load(dir / "missing.json", none).collides(20, 21));
    EXPECT_TRUE(none.empty());
    std::filesystem::remove_all(dir);
}

struct Leaving {
    const char* name;
    void (*act)(SceneObject& box);
    bool boxHearsIt;  // an object that went inactive gets no calls
};

class LeavingTheSimulation : public ::testing::TestWithParam<Leaving> {};

TEST_P(LeavingTheSimulation, EndsTheContact) {
    Harness h("physics_fall", test::fixtureContent());
    h.advance(2);
    ASSERT_EQ(probe(h, "floor").begins, 1);
    GetParam().act(h.find("box"));
    h.frame();
    h.frame();
    EXPECT_EQ(probe(h, "floor").ends, 1);
    if (auto* box = h.tryFind("box")) {
        EXPECT_EQ(box->get<ContactProbe>()->ends, GetParam().boxHearsIt ? 1 : 0);
    }
    const int stays = probe(h, "floor").stays;
    h.advance(0.5);
    EXPECT_EQ(probe(h, "floor").stays, stays);
    EXPECT_TRUE(h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeavingTheSimulation,
    ::testing::Values(Leaving{"colliderDisabled", [](SceneObject& b) { b.get<Collider>()->setEnabled(false); }, true},
                      Leaving{"bodyNotSimulated", [](SceneObject& b) { b.get<Body>()->setSimulated(false); }, true},
                      Leaving{"objectDeactivated", [](SceneObject& b) { b.setActive(false); }, false},
                      Leaving{"objectDestroyed", [](SceneObject& b) { b.engine()->destroy(b); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Contacts, AFloorThatLeavesWakesTheBoxRestingOnIt) {
    Harness h("physics_fall", test::fixtureContent());
    h.advance(3);  // long enough for the box to fall asleep
    h.find("floor").get<Collider>()->setEnabled(false);
    h.advance(0.5);
    EXPECT_LT(h.find("box").worldPosition().y, -3.5f);
}

struct InHandler {
    const char* name;
    const char* floorDoes;
    const char* boxDoes;
};

class ChangesInsideAHandler : public ::testing::TestWithParam<InHandler> {};

TEST_P(ChangesInsideAHandler, AreSafeAndTheNextCallGoesOn) {
    Harness h("physics_fall", test::fixtureContent());
    probe(h, "floor").onBegin = GetParam().floorDoes;
    probe(h, "box").onBegin = GetParam().boxDoes;
    probe(h, "box").target = h.find("holder");
    h.advance(2);
    const std::string n = GetParam().name;
    auto* box = h.tryFind("box");
    if (n == "floorDestroysBox") {
        EXPECT_EQ(box, nullptr);
        EXPECT_EQ(probe(h, "floor").ends, 1);  // the box's end reaches the floor in the same round
    } else if (n == "boxDestroysFloor") {
        EXPECT_EQ(h.tryFind("floor"), nullptr);
        EXPECT_EQ(probe(h, "box").ends, 1);
        EXPECT_EQ(probe(h, "box").lastOther, "(gone)");
        EXPECT_LT(box->worldPosition().y, -5.0f);  // nothing holds it up any more
    } else if (n == "boxDestroysItself") {
        EXPECT_EQ(box, nullptr);
        EXPECT_EQ(probe(h, "floor").begins, 1);
    } else if (n == "boxHidesItself") {
        EXPECT_FALSE(box->activeSelf());
        EXPECT_EQ(probe(h, "floor").ends, 1);
    } else if (n == "boxMovesUnderARotatedParent") {
        EXPECT_EQ(box->parent(), h.tryFind("holder"));
        EXPECT_NEAR(box->worldPosition().y, -3.0f, 0.03f);
        EXPECT_NEAR(box->worldRotation(), 0.0f, 0.5f);
        EXPECT_EQ(probe(h, "box").begins, 1);
    } else if (n == "floorFails") {
        EXPECT_EQ(probe(h, "box").begins, 1);  // told after the floor's handler failed
        ASSERT_EQ(h.errors().size(), 1u);
        EXPECT_EQ(h.errors()[0], "floor: ContactProbe.onContactBegin stopped: probe failed");
        return;
    }
    EXPECT_TRUE(h.errors().empty()) << ::testing::PrintToString(h.errors());
}

INSTANTIATE_TEST_SUITE_P(Table, ChangesInsideAHandler,
                         ::testing::Values(InHandler{"floorDestroysBox", "destroyOther", ""},
                                           InHandler{"boxDestroysFloor", "", "destroyOther"},
                                           InHandler{"boxDestroysItself", "", "destroySelf"},
                                           InHandler{"boxHidesItself", "", "disableSelf"},
                                           InHandler{"boxMovesUnderARotatedParent", "", "reparentSelf"},
                                           InHandler{"floorFails", "fail", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Box2D reports no touch between a kinematic body and a static or kinematic one; a carried tool that must
// strike something fixed asks for them.
TEST(KinematicContacts, AreReportedOnlyForBodiesThatAskForThem) {
    Harness h("physics_kinematic", test::fixtureContent());
    h.frame();
    h.frame();
    struct Case {
        const char* tool;
        const char* fixed;
        bool asks;
    };
    for (const Case& c : {Case{"hammer", "smash", true}, Case{"stick", "target", false}}) {
        SceneObject& tool = h.find(c.tool);
        auto& toolProbe = probe(h, c.tool);
        auto& fixedProbe = probe(h, c.fixed);
        const Vec2 start = tool.worldPosition();
        tool.setWorldPosition({start.x, 0.6f});  // overlaps the top of the fixed box
        h.frame();
        h.frame();
        EXPECT_EQ(toolProbe.begins, c.asks ? 1 : 0) << c.tool;
        EXPECT_EQ(fixedProbe.begins, c.asks ? 1 : 0) << c.tool;
        if (c.asks) {
            EXPECT_EQ(fixedProbe.lastOther, c.tool);
        }
        h.advance(0.2);
        EXPECT_EQ(toolProbe.stays > 0, c.asks) << c.tool;
        tool.setWorldPosition({start.x, 2});
        h.frame();
        h.frame();
        EXPECT_EQ(toolProbe.ends, c.asks ? 1 : 0) << c.tool;
        EXPECT_EQ(tool.worldPosition(), (Vec2{start.x, 2}));  // kinematic: nothing moved it
    }
    // Triggers as well: the hammer reaches the bell (a static trigger) below the smash box.
    h.find("hammer").setWorldPosition({5, -1.5f});
    h.frame();
    h.frame();
    EXPECT_EQ(probe(h, "bell").triggers, 1);
    EXPECT_EQ(probe(h, "hammer").triggers, 1);
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
