// Items on the real hotel scene: picked up, carried and dropped like a finger would, and what they do
// when they touch lips, hands, plates, characters, the towel holder, the knock toy, the desk and the floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/animation/animation_player.h"
#include "platform/core/event_system.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"
#include "play/applicator_listener.h"
#include "scene_flow/restaurant.h"
#include "support/harness.h"
#include "support/walk.h"

using namespace hotel;
using namespace hotel::test;

namespace {

Vec2 topOf(Harness& h, const std::string& path) {
    auto bounds = h.tryFind(path, true)->get<Collider>()->worldBounds();
    return {bounds->centre().x, bounds->max.y};
}

Vec2 screenAt(Harness& h, Vec2 world) {
    const Viewport& vp = h->viewport();
    const Vec2 ref = toReference(world);
    return {vp.x + ref.x * vp.w / kReferenceWidth, vp.y + ref.y * vp.h / kReferenceHeight};
}

// Picks an item up, lifts it clear of what it stands on, carries it to a world point and lets go there;
// `watch` runs after every frame of it.
void carry(Harness& h, const std::string& item, Vec2 world, const std::function<void()>& watch = {}) {
    const Vec2 from = h.screenOf(item);
    const Vec2 lifted = from + Vec2{0, -1.5f * kPixelsPerUnit * h->viewport().h / kReferenceHeight};
    const Vec2 to = screenAt(h, world);
    auto push = [&](InputKind kind, Vec2 at) {
        h->input().push({kind, at});
        h.frame();
        if (watch) watch();
    };
    push(InputKind::PointerDown, from);
    for (int i = 1; i <= 10; ++i) { push(InputKind::PointerMove, from + (lifted - from) * (i / 10.0f)); }
    for (int i = 1; i <= 20; ++i) push(InputKind::PointerMove, lifted + (to - lifted) * (i / 20.0f));
    for (int i = 0; i < 30; ++i) push(InputKind::PointerMove, to);  // a moment over the target
    push(InputKind::PointerUp, to);
}

bool played(Harness& h, const std::string& clip) {
    const auto fx = h.effects();
    return std::find(fx.begin(), fx.end(), clip) != fx.end();
}

Body& bodyOf(Harness& h, const std::string& item) { return *h.find(item).get<Body>(); }

struct Recipe {
    const char* name;
    Place place;
    const char* item;
    const char* target;
    Vec2 offset;  // where it is let go, from the middle of the target's top

    double settle;
    std::function<void(Harness&, SceneObject& item)> expect;
};

void PrintTo(const Recipe& r, std::ostream* os) { *os << r.name; }

class ContactRecipe : public ::testing::TestWithParam<Recipe> {};

TEST_P(ContactRecipe, AnItemBroughtToItsTargetAppliesTheRecipe) {
    const Recipe& r = GetParam();
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, r.place);
    SceneObject& item = h.find(r.item);
    const Vec2 at = topOf(h, r.target) + r.offset;
    carry(h, r.item, at);
    h.advance(r.settle);
    r.expect(h, item);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactRecipe,
    ::testing::Values(
        Recipe{"thingsStayOnTheFloor", Place::Room1, "duck", "Hotel/panel4/dropLayer/floor", {-6.8f, 1.5f}, 2.0,
               [](Harness&, SceneObject& duck) {
                   EXPECT_EQ(duck.get<Body>()->constraints(), Freeze::All);
                   EXPECT_EQ(duck.localScale(), (Vec2{1, 1}));
                   EXPECT_EQ(duck.layer(), ApplicatorListener::kReleasedLayer);
               }},
        Recipe{"towelHangsOnItsHolder", Place::Room1, "towel", "towelholder", {0, 2.5f}, 2.0,
               [](Harness& h, SceneObject& towel) {
                   EXPECT_EQ(towel.get<Image>()->sprite().id, "towel_hanging");
                   EXPECT_EQ(towel.get<Body>()->type(), BodyType::Dynamic);
                   // it rests on the holder, not on the floor
                   EXPECT_GT(towel.worldPosition().y, h.find("Hotel/panel4/dropLayer/floor").worldPosition().y + 3);
               }},
        Recipe{"hammerKnocksTheToy", Place::Room2, "hammer", "smash", {0, -0.4f}, 0.3,
               [](Harness& h, SceneObject& hammer) {
                   EXPECT_EQ(hammer.get<AnimationPlayer>()->lastState(), "hammer");
                   EXPECT_EQ(h.find("smash").get<AnimationPlayer>()->lastState(), "smash");
                   EXPECT_TRUE(played(h, "smash"));
               }},
        Recipe{"keyVanishesOnTheDesk", Place::Reception, "key2", "ReceptionTableImage", {2.6f, 0.8f}, 2.5,
               [](Harness& h, SceneObject&) { EXPECT_EQ(h.tryFind("key2"), nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Items, DragBeginStepAndEndCarryAndReleaseAnItem) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Cafe);
    SceneObject& apple = h.find("apple");
    const Vec2 from = h.screenOf("apple");
    h->input().push({InputKind::PointerDown, from});
    h.frame();
    h->input().push({InputKind::PointerMove, from + Vec2{-60, 40}});
    h.frame();  // begin and first step
    EXPECT_EQ(apple.layer(), ApplicatorListener::kCarriedLayer);
    EXPECT_EQ(apple.get<Body>()->constraints(), Freeze::Rotation);
    EXPECT_EQ(apple.get<Body>()->type(), BodyType::Dynamic);
    EXPECT_EQ(apple.parent(), &h.find("panel2/dropLayer"));
    EXPECT_EQ(apple.siblingIndex(), static_cast<int>(apple.parent()->childCount()) - 1);  // drawn above the rest
    // Not held inside any rectangle: the item goes wherever the finger goes, past the characters' limits.
    const Vec2 corner = toReference({-9.7f, -4.7f});
    h->input().push({InputKind::PointerMove, corner});
    h.frame();
    EXPECT_LT(apple.worldPosition().x, -9.0f);
    EXPECT_LT(apple.worldPosition().y, -2.5f);
    // Up the free left edge and over the counter, where the finger rests a moment before it lifts.
    for (const Vec2 at : {Vec2{-9.7f, 4.0f}, Vec2{-3.0f, 4.0f}})
        for (int i = 0; i < 5; ++i) {
            h->input().push({InputKind::PointerMove, toReference(at)});
            h.frame();
        }
    h->input().push({InputKind::PointerUp, toReference({-3.0f, 4.0f})});
    h.frame();
    EXPECT_EQ(apple.layer(), ApplicatorListener::kReleasedLayer);
    EXPECT_FLOAT_EQ(apple.get<Body>()->gravityScale(), 2.0f);
    EXPECT_FLOAT_EQ(apple.worldRotation(), 0.0f);
    const float released = apple.worldPosition().y;
    h.advance(1.0);
    EXPECT_LT(apple.worldPosition().y, released - 1.0f);  // it falls
}

TEST(Items, ThePhoneTiltsWhenPickedUpAndStandsWhenPutDown) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    SceneObject& phone = h.find("phone");
    const Vec2 from = h.screenOf("phone");
    h->input().push({InputKind::PointerDown, from});
    h.frame();
    h->input().push({InputKind::PointerMove, from + Vec2{0, -40}});
    h.frame();
    EXPECT_FLOAT_EQ(phone.localRotation(), ApplicatorListener::kPhoneTilt);
    EXPECT_TRUE(played(h, "phone_pickup"));
    EXPECT_FALSE(played(h, "phone_putdown"));
    EXPECT_EQ(phone.get<Body>()->type(), BodyType::Dynamic);  // the drag step made it dynamic again
    h->input().push({InputKind::PointerUp, from + Vec2{0, -40}});
    h.frame();
    EXPECT_FLOAT_EQ(phone.localRotation(), 0.0f);
    EXPECT_TRUE(played(h, "phone_putdown"));
}

TEST(Items, WhileCarriedTheTowelIsFoldedAndTheToolsAreKinematic) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Room1);
    carry(h, "towel", topOf(h, "towelholder") + Vec2{0, 2.5f});
    h.advance(2.0);
    ASSERT_EQ(h.find("towel").get<Image>()->sprite().id, "towel_hanging");
    for (const char* item : {"towel", "brush"}) {
        const Vec2 from = h.screenOf(item);
        h->input().push({InputKind::PointerDown, from});
        h.frame();
        h->input().push({InputKind::PointerMove, from + Vec2{0, -60}});
        h.frame();
        EXPECT_EQ(bodyOf(h, item).type(), BodyType::Kinematic) << item;
        if (std::string(item) == "towel") {
            EXPECT_EQ(h.find(item).get<Image>()->sprite().id, "towel_folded");
        }
        h->input().push({InputKind::PointerUp, from + Vec2{0, -60}});
        h.frame();
        EXPECT_EQ(bodyOf(h, item).type(), BodyType::Dynamic) << item;
    }
}

float barTop(Harness& h) { return h.find("towelholder").get<Collider>()->worldBounds()->max.y; }

// A child hangs the towel quickly or slowly, letting go over the holder or right on it. The carrying finger
// passes the holder's bar on the way up (the rules show the hanging towel for that one step, and the next
// step folds it again). With childFixes the towel hangs wherever it is let go on or over the holder, and
// its sound plays once; off, let go on the bar it lies folded there, and nothing sounds.
TEST(Towel, HungQuicklyOrSlowlyHangsAndSoundsOnce) {
    struct Case {
        double seconds;
        float above;  // where it is let go, above the middle of the holder's bar
        bool hangsByTheRules;
    };
    for (const Case c : {Case{0.25, 1.0f, true}, Case{0.6, 1.0f, true}, Case{0.6, 0.0f, false}})
        for (const bool fixes : {true, false}) {
            SCOPED_TRACE(std::to_string(c.seconds) + " s, " + std::to_string(c.above) + " above" +
                         (fixes ? "" : ", childFixes off"));
            Harness h = hotelWithChildFixes(fixes);
            walkTo(h, Place::Room1);
            const Vec2 bar = h.find("towelholder").get<Collider>()->worldBounds()->centre();
            const double before = h->time();
            h.dragTo("towel", toReference(bar + Vec2{0, c.above}), c.seconds);
            h.advance(1.5);
            const auto fx = h.effects(before);
            EXPECT_EQ(std::count(fx.begin(), fx.end(), "towel_hang"), fixes ? 1 : 0);
            EXPECT_EQ(h.find("towel").get<Image>()->sprite().id,
                      fixes || c.hangsByTheRules ? "towel_hanging" : "towel_folded");
            if (fixes) {
                EXPECT_NEAR(h.find("towel").get<Collider>()->worldBounds()->min.y, barTop(h), 0.05f);
            }
        }
}

// Let go across the bar, the towel can be pushed out below it: with childFixes it hangs on the bar all the
// same, not on the floor in its hanging picture.
TEST(Towel, LetGoAcrossTheBarHangsOnIt) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "on");
    // As a child played it (shots/rules23/d_towel): let go at the middle of the bar, 660 349.
    h.script("wait 3\ntap upStairsButton\nwait 1\ntap corridorButton\nwait 1\ntap door1Button\nwait 0.2\n"
             "tap room1\nwait 1.2\ndrag towel -> 660 349 0.6\nwait 1.5\n");
    EXPECT_EQ(h.find("towel").get<Image>()->sprite().id, "towel_hanging");
    EXPECT_NEAR(h.find("towel").get<Collider>()->worldBounds()->min.y, barTop(h), 0.05f);
}

TEST(Items, AKeyOnTheDeskIsGoneAfterASecondAndNotBefore) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    SceneObject& desk = h.find("ReceptionTableImage");
    Ref<SceneObject> key(h.find("key1"));
    carry(h, "key1", topOf(h, "ReceptionTableImage") + Vec2{2.6f, 1.5f});
    double touched = -1;
    for (int i = 0; i < 120 && touched < 0; ++i) {
        h.frame();
        if (auto* c = key->get<Collider>(); c && PhysicsWorld::of(h.engine())->touching(*c, *desk.get<Collider>()))
            touched = h->time();
    }
    ASSERT_GE(touched, 0) << "the key never reached the desk";
    while (h->time() < touched + 0.95) h.frame();
    EXPECT_TRUE(key.alive());
    h.advance(0.1);
    EXPECT_FALSE(key.alive());
}

// The lips or the hand of the figure a character shows now.
SceneObject& partOf(Harness& h, const std::string& character, const std::string& part) {
    SceneObject* found = nullptr;
    forEachInTree(h.find(character), [&](SceneObject& o) {
        if (!found && o.name() == part && o.activeInTree()) found = &o;
    });
    if (!found) throw std::runtime_error(character + " shows no " + part);
    return *found;
}

// Takes a character out of the grid and lets it go at world x over the floor of the shown place (or at y,
// over what stands there).
void placeCharacter(Harness& h, const std::string& character, float x, float y = -1.5f) {
    h.press("characterButton");
    h.advance(0.6);
    h.dragTo(character, toReference({x, y}), 0.3);
    h.advance(1.5);
}

TEST(Items, FoodCarriedToTheLipsIsEatenAndFoodDroppedOnThemIsNot) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Cafe);
    placeCharacter(h, "woman1", 2.0f);
    SceneObject& lips = partOf(h, "woman1", "lips");
    carry(h, "cupcake", lips.worldPosition());
    EXPECT_FALSE(h.find("cupcake").activeSelf());
    EXPECT_EQ(lips.get<AnimationPlayer>()->lastState(), "eating");

    lips.get<AnimationPlayer>()->play("eating");  // any later state name would do; only a new "eating" counts
    carry(h, "apple", lips.worldPosition() + Vec2{0, 2.5f});
    h.advance(1.5);
    EXPECT_TRUE(h.find("apple").activeSelf());
}

// The tour: a woman seated on the cafe's sofa, and a cupcake let go at her middle, not at her mouth. With
// childFixes she eats it; off, her body pushes it out and up, as the rules have it, and it is left lying.
// Food only carried across a guest on its way elsewhere is not eaten.
TEST(Items, FoodLetGoOnAGuestIsEatenAndFoodCarriedPastIsNot) {
    for (const bool fixes : {true, false}) {
        SCOPED_TRACE(fixes ? "childFixes on" : "childFixes off");
        Harness h = hotelWithChildFixes(fixes);
        walkTo(h, Place::Cafe);
        placeCharacter(h, "woman1", 3.9f, -2.2f);  // over the sofa
        ASSERT_EQ(h.find("woman1").parent()->name(), "sofa");
        SceneObject& lips = partOf(h, "woman1", "lips");
        h.drag("cupcake", "woman1", 0.8);
        h.advance(1.0);
        EXPECT_EQ(h.find("cupcake").activeSelf(), !fixes);
        EXPECT_EQ(lips.get<AnimationPlayer>()->lastState() == "eating", fixes);

        const Vec2 beyond = h.find("woman1").worldPosition() + Vec2{2.5f, 0};
        const Vec2 from = h.screenOf("apple"), via = h.screenOf("woman1"), to = screenAt(h, beyond);
        h->input().push({InputKind::PointerDown, from});
        h.frame();
        for (int i = 1; i <= 40; ++i) {
            h->input().push({InputKind::PointerMove, i <= 20 ? from + (via - from) * (i / 20.0f)
                                                             : via + (to - via) * ((i - 20) / 20.0f)});
            h.frame();
        }
        h->input().push({InputKind::PointerUp, to});
        h.advance(1.0);
        EXPECT_TRUE(h.find("apple").activeSelf());
    }
}

// Picks an item up and holds it a moment, without letting go.
void pickUp(Harness& h, const std::string& item) {
    const Vec2 from = h.screenOf(item);
    h->input().push({InputKind::PointerDown, from});
    h.frame();
    h->input().push({InputKind::PointerMove, from + Vec2{0, -30}});
    h.frame();
}

TEST(Items, AHandTakesOneThingAndLetsGoWhenItIsPickedUp) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    placeCharacter(h, "boy1", -6.0f);
    SceneObject& hand = partOf(h, "boy1", "hand");
    SceneObject& pencil = h.find("pencilImage");
    carry(h, "pencilImage", hand.worldPosition() + Vec2{0, 0.1f});  // held by its foot, let go at the hand
    h.advance(1.0);
    ASSERT_EQ(pencil.parent(), &hand);
    EXPECT_FLOAT_EQ(pencil.localRotation(), 90.0f);
    EXPECT_NEAR(pencil.worldScale().x, 0.7f, 1e-4f);  // 0.7 as it was set, kept under a child's smaller hand
    EXPECT_EQ(pencil.get<Body>()->type(), BodyType::Kinematic);
    EXPECT_EQ(hand.tag(), "handfull");
    const Vec2 held = pencil.worldPosition() - hand.worldPosition();
    h.advance(1.0);
    EXPECT_NEAR((pencil.worldPosition() - hand.worldPosition()).y, held.y, 0.05f);  // it stays in the hand

    carry(h, "notebookImage", hand.worldPosition() + Vec2{0, 0.5f});
    h.advance(1.0);
    EXPECT_NE(h.find("notebookImage").parent(), &hand);
    EXPECT_EQ(pencil.parent(), &hand);

    pickUp(h, "pencilImage");
    EXPECT_EQ(hand.tag(), "hand");
    EXPECT_FALSE(h.behaviour<ApplicatorListener>("pencilImage").heldByHand());
    EXPECT_EQ(pencil.get<Body>()->type(), BodyType::Dynamic);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// A boy holding the pencil or the suitcase sits down on the reception's bench and stands up again. With
// childFixes what he holds goes into the hand of the figure he shows, and stays in sight; by the rules it
// stays in the standing figure's hand, hidden while he sits.
TEST(Items, AThingInAHandStaysInSightWhileTheGuestSits) {
    for (const char* thing : {"pencilImage", "suitcaseImage"})
        for (const bool fixes : {true, false}) {
            SCOPED_TRACE(std::string(thing) + (fixes ? "" : ", childFixes off"));
            Harness h = hotelWithChildFixes(fixes);
            placeCharacter(h, "boy1", -2.0f);
            SceneObject& boy = h.find("boy1");
            SceneObject& standingHand = partOf(h, "boy1", "hand");
            SceneObject& held = h.find(thing);
            carry(h, thing, standingHand.worldPosition() + Vec2{0, 0.1f});
            h.advance(1.0);
            ASSERT_EQ(held.parent(), &standingHand);
            // By his head, clear of what he holds.
            const auto carryBoyTo = [&](Vec2 world) {
                const Rect body = *boy.child(0).findChild("body")->get<Image>()->worldBounds();
                const Vec2 head = toReference({body.centre().x, body.max.y - 0.4f}), to = toReference(world);
                h.script("drag " + std::to_string(head.x) + " " + std::to_string(head.y) + " -> " +
                         std::to_string(to.x) + " " + std::to_string(to.y) + " 0.3");
                h.advance(1.5);
            };
            carryBoyTo(topOf(h, "benchCollider") + Vec2{0, 1.9f});
            ASSERT_TRUE(boy.child(1).activeSelf()) << "seated on the bench";
            SceneObject& sittingHand = partOf(h, "boy1", "hand");
            ASSERT_NE(&sittingHand, &standingHand);
            if (!fixes) {
                EXPECT_EQ(held.parent(), &standingHand);
                EXPECT_FALSE(held.activeInTree());
                continue;
            }
            EXPECT_EQ(held.parent(), &sittingHand);
            EXPECT_TRUE(held.activeInTree());
            EXPECT_TRUE(held.get<Image>()->enabled());
            EXPECT_EQ(sittingHand.tag(), "handfull");
            EXPECT_EQ(standingHand.tag(), "hand");
            EXPECT_LT((held.get<Collider>()->worldBounds()->centre() - sittingHand.worldPosition()).length(), 1.0f);
            h.advance(1.0);
            EXPECT_EQ(held.parent(), &sittingHand) << "it stays in the hand";

            carryBoyTo({-2.0f, -1.5f});
            ASSERT_TRUE(boy.child(0).activeSelf()) << "standing again";
            EXPECT_EQ(held.parent(), &standingHand);
            EXPECT_TRUE(held.activeInTree());
            EXPECT_EQ(standingHand.tag(), "handfull");
            EXPECT_EQ(sittingHand.tag(), "hand");

            pickUp(h, thing);
            EXPECT_FALSE(h.behaviour<ApplicatorListener>(thing).heldByHand());
            EXPECT_EQ(standingHand.tag(), "hand");
            EXPECT_TRUE(h.errors().empty()) << h.errors().front();
        }
}

// The boy sits on the reception's bench, and a thing is let go above his hand: it falls through his body,
// and out of it, before it reaches the hand below it. With childFixes the hand takes it; by the rules a
// contact that ended first (with his body) leaves it lying on the bench beside the hand.
TEST(Items, AThingLetGoAboveASeatedGuestsHandIsTaken) {
    for (const char* thing : {"pencilImage", "suitcaseImage"})
        for (const float above : {0.5f, 2.0f})
            for (const bool fixes : {true, false}) {
                SCOPED_TRACE(std::string(thing) + " let go " + std::to_string(above) + " above" +
                             (fixes ? "" : ", childFixes off"));
                Harness h = hotelWithChildFixes(fixes);
                placeCharacter(h, "boy1", -6.0f);
                h.dragTo("boy1", toReference(topOf(h, "benchCollider") + Vec2{-1.0f, 1.9f}), 0.3);
                h.advance(1.5);
                ASSERT_TRUE(h.find("boy1").child(1).activeSelf()) << "seated on the bench";
                SceneObject& hand = partOf(h, "boy1", "hand");
                carry(h, thing, hand.worldPosition() + Vec2{0, above});
                h.advance(2.0);
                EXPECT_EQ(h.find(thing).parent() == &hand, fixes);
                EXPECT_EQ(hand.tag(), fixes ? "handfull" : "hand");
                EXPECT_TRUE(h.errors().empty()) << h.errors().front();
            }
}

// A suitcase in a girl's hand: its picture is tall and mostly clear above the case, and lies over her
// chest. With childFixes a finger there takes the girl (and the case goes along in her hand), while the
// case itself still takes the finger; off, the clear top of the picture takes it, as the rules have it.
TEST(Items, ASuitcaseInAHandLeavesTheGuestsChestToTheFinger) {
    for (const bool fixes : {true, false}) {
        SCOPED_TRACE(fixes ? "childFixes on" : "childFixes off");
        Harness h = hotelWithChildFixes(fixes);
        placeCharacter(h, "girl1", -6.0f);
        SceneObject& girl = h.find("girl1");
        SceneObject& hand = partOf(h, "girl1", "hand");
        SceneObject& suitcase = h.find("suitcaseImage");
        carry(h, "suitcaseImage", hand.worldPosition() + Vec2{0, 0.1f});
        h.advance(1.0);
        ASSERT_EQ(suitcase.parent(), &hand);
        const Rect picture = *suitcase.get<Image>()->worldBounds();
        const Rect caseItself = *suitcase.get<Collider>()->worldBounds();
        const Vec2 chest{caseItself.centre().x, (picture.max.y + caseItself.max.y) / 2};
        ASSERT_GT(chest.y, caseItself.max.y + 0.1f);
        EXPECT_EQ(h->events().hitTest(caseItself.centre()), &suitcase);
        SceneObject* hit = h->events().hitTest(chest);
        ASSERT_NE(hit, nullptr);
        if (!fixes) {
            EXPECT_EQ(hit, &suitcase);
            continue;
        }
        EXPECT_TRUE(girl.isAncestorOf(*hit) && hit != &suitcase && !suitcase.isAncestorOf(*hit)) << hit->name();
        const Vec2 before = girl.worldPosition();
        const Vec2 to = toReference({-3.0f, -1.5f});
        h.script("drag " + std::to_string(toReference(chest).x) + " " + std::to_string(toReference(chest).y) +
                 " -> " + std::to_string(to.x) + " " + std::to_string(to.y) + " 0.3");
        EXPECT_GT((girl.worldPosition() - before).length(), 1.0f);
        EXPECT_EQ(suitcase.parent(), &hand);
        h.advance(1.5);
        pickUp(h, "suitcaseImage");  // taken out of her hand, the whole picture takes a finger again
        EXPECT_EQ(hand.tag(), "hand");
        EXPECT_TRUE(suitcase.get<Image>()->hitTestable());
    }
}

TEST(Items, APlateTakesOneFoodAtHalfItsSize) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Cafe);
    SceneObject& plate = h.find("plate (1)");
    SceneObject& cupcake = h.find("cupcake");
    carry(h, "cupcake", topOf(h, "plate (1)") + Vec2{0, 0.1f});  // the finger holds food at its foot
    h.advance(1.5);
    ASSERT_EQ(cupcake.parent(), &plate);
    EXPECT_NEAR(cupcake.localScale().x, 0.5f, 1e-4f);
    EXPECT_EQ(plate.tag(), "platefull");
    EXPECT_EQ(cupcake.get<Body>()->type(), BodyType::Kinematic);

    carry(h, "apple", topOf(h, "plate (1)") + Vec2{0, 1.6f});
    h.advance(1.5);
    EXPECT_NE(h.find("apple").parent(), &plate);

    pickUp(h, "cupcake");
    EXPECT_EQ(plate.tag(), "plate");
    EXPECT_FALSE(h.behaviour<ApplicatorListener>("cupcake").lyingOnPlate());
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// A child drags each food of the counter and shelves straight to a plate on the table below. With
// childFixes the food stays under the finger all the way, past the counter, the shelves and the food
// beside it, and the plate takes it; off, the counter holds it back until the finger is far below.
TEST(Food, EachFollowsTheFingerFromWhereItLiesOntoATablePlate) {
    struct Case {
        const char* food;
        const char* plate;
    };
    for (const Case c : {Case{"cupcake", "plate"}, Case{"cupcake (1)", "plate"}, Case{"cakeSlice", "plate (1)"},
                         Case{"banana", "plate (1)"}, Case{"juice", "plate"}, Case{"apple", "plate (1)"}})
        for (const bool fixes : {true, false}) {
            if (!fixes && std::string(c.food) != "cupcake") continue;
            SCOPED_TRACE(std::string(c.food) + (fixes ? "" : ", childFixes off"));
            Harness h = hotelWithChildFixes(fixes);
            walkTo(h, Place::Cafe);
            SceneObject& food = h.find(c.food);
            SceneObject& plate = h.find(std::string("panel2/dropLayer/") + c.plate);
            const Vec2 from = h.screenOf(c.food), to = h.screenOf(plate.name());
            float lag = 0;  // how far the food was left behind the finger, world units
            h->input().push({InputKind::PointerDown, from});
            h.frame();
            for (int i = 1; i <= 36; ++i) {
                const Vec2 at = from + (to - from) * (i / 36.0f);
                h->input().push({InputKind::PointerMove, at});
                h.frame();
                // From a few frames on: the pick-up itself moves the food's foot to the finger.
                if (i > 4)
                    lag = std::max(lag, (food.worldPosition() - h->camera().screenToWorld(at, h->viewport())).length());
            }
            h->input().push({InputKind::PointerUp, to});
            h.advance(1.5);
            if (fixes) {
                EXPECT_LT(lag, 0.2f);
                EXPECT_EQ(food.parent(), &plate);
                EXPECT_EQ(plate.tag(), "platefull");
            } else {
                EXPECT_GT(lag, 1.0f);
            }
            EXPECT_TRUE(h.errors().empty()) << h.errors().front();
        }
}

// Food let go above the shelf's plate falls onto it, a child's quick drag or a slow one: on its way it meets
// the shelf's edge, and by the rules a contact that ends first leaves it unserved. With childFixes it is
// served as if let go on the plate itself; off, it lies beside or on the plate at full size.
TEST(Food, LetGoAboveAPlateAndFallingOntoItIsServed) {
    for (const double seconds : {0.15, 0.5, 0.8})
        for (const bool fixes : {true, false}) {
            SCOPED_TRACE(std::to_string(seconds) + " s" + (fixes ? "" : ", childFixes off"));
            Harness h = hotelWithChildFixes(fixes);
            walkTo(h, Place::Cafe);
            const double before = h->time();
            h.dragTo("juice", {1325, 190}, seconds);  // above the shelf's plate
            h.advance(1.5);
            SceneObject& juice = h.find("juice");
            SceneObject& plate = h.find("plate (2)");
            EXPECT_EQ(juice.parent() == &plate, fixes);
            EXPECT_EQ(plate.tag(), fixes ? "platefull" : "plate");
            const auto fx = h.effects(before);
            EXPECT_EQ(std::count(fx.begin(), fx.end(), "plate_clink"), fixes ? 1 : 0);
            if (fixes) {
                EXPECT_NEAR(juice.localScale().x, 0.5f, 1e-4f);
            }
        }
}

struct Instrument {
    const char* name;
    std::size_t figure;  // the character's child that plays it
    const char* other;   // tried on the same character meanwhile
};

void PrintTo(const Instrument& i, std::ostream* os) { *os << i.name; }

// Each case begins in room 3, the instrument on its shelf.
class Playing : public ::testing::TestWithParam<Instrument> {
protected:
    void SetUp() override {
        h.advance(kHotelLoading);
        walkTo(h, Place::Room3);
    }
    // A guest let go on the room's toilet, where it sits.
    SceneObject& guestOnTheToilet() {
        placeCharacter(h, "man1", -6.0f);
        return h.find("man1");
    }

    const Instrument& in = GetParam();
    Harness h{"RestaurantScene"};
};

TEST_P(Playing, TheCharacterPlaysForFourSecondsAndTheInstrumentComesBack) {
    SceneObject& man = guestOnTheToilet();
    SceneObject& item = h.find(std::string("dropLayer/") + in.name);  // not the figure named so
    const Vec2 home = item.localPosition();
    double began = -1;
    carry(h, in.name, man.worldPosition(), [&] {
        if (began < 0 && man.child(in.figure).activeSelf()) began = h->time();
    });
    ASSERT_GE(began, 0) << "the character never played";
    EXPECT_FALSE(item.get<Image>()->enabled());
    EXPECT_FALSE(item.get<BoxCollider>()->enabled());
    carry(h, in.other, man.worldPosition());  // one instrument at a time
    for (std::size_t figure : {6u, 7u, 8u}) EXPECT_EQ(man.child(figure).activeSelf(), figure == in.figure);
    while (h->time() < began + ApplicatorListener::kPlaySeconds - 0.05) h.frame();
    EXPECT_TRUE(man.child(in.figure).activeSelf());
    EXPECT_FALSE(item.get<Image>()->enabled());
    h.advance(0.1);
    EXPECT_FALSE(man.child(in.figure).activeSelf());
    EXPECT_TRUE(item.get<Image>()->enabled());
    EXPECT_TRUE(item.get<BoxCollider>()->enabled());
    EXPECT_NEAR(item.localPosition().x, home.x, 0.05f);
    EXPECT_NEAR(item.localPosition().y, home.y, 0.05f);
    h.advance(ApplicatorListener::kPlaySeconds + 0.5);  // back on its shelf it starts nothing more
    EXPECT_FALSE(man.child(in.figure).activeSelf());
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// The child leaves the room while the guest plays: hiding the room must not strand the instrument hidden,
// nor the guest playing for good.
TEST_P(Playing, LeavingTheRoomWhileItPlaysStillGivesItBack) {
    SceneObject& man = guestOnTheToilet();
    SceneObject& item = h.find(std::string("dropLayer/") + in.name);  // not the figure named so
    carry(h, in.name, man.worldPosition());
    ASSERT_TRUE(man.child(in.figure).activeSelf());
    h.press("roombtn");
    h.advance(ApplicatorListener::kPlaySeconds + 0.5);
    ASSERT_FALSE(h.find("Hotel/panel6").activeSelf());
    EXPECT_FALSE(man.child(in.figure).activeSelf());
    EXPECT_TRUE(item.get<Image>()->enabled());
    EXPECT_TRUE(item.get<BoxCollider>()->enabled());
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// With childFixes a player shows as one guest, standing or seated as it was: the pictures of the pose it
// stood or sat in are put away while the playing figure shows, and come back after; off, both show, as the
// rules have it.
TEST(Player, ShowsOnceWhileItPlaysStandingOrSitting) {
    struct Case {
        const char* where;
        float x;           // where the guest is let go in room 3
        std::size_t pose;  // the figure it shows there
        const char* fixes;
    };
    for (const Case c : {Case{"standing", -8.5f, 0, "on"}, Case{"on the toilet", -6.0f, 1, "on"},
                         Case{"on the toilet", -6.0f, 1, "off"}, Case{"on the sofa", 5.0f, 1, "on"}}) {
        SCOPED_TRACE(std::string(c.where) + ", childFixes " + c.fixes);
        Harness h("RestaurantScene");
        h->setSetting("childFixes", c.fixes);
        h.advance(kHotelLoading);
        walkTo(h, Place::Room3);
        h.press("characterButton");
        h.advance(0.6);
        h.dragTo("man1", toReference({c.x, -0.5f}), 0.3);
        h.advance(1.5);
        SceneObject& man = h.find("man1");
        ASSERT_TRUE(man.child(c.pose).activeSelf());
        h.dragTo("dropLayer/guitar", toReference(man.worldPosition()), 0.5);  // not the figure named so
        ASSERT_TRUE(man.child(7).activeSelf()) << "the guest never played";
        const bool fixes = std::string(c.fixes) == "on";
        // The standing figure's body and arms are pieces of it, the sitting figure's arms its own picture.
        const auto shows = [&](std::size_t figure) {
            const SceneObject& pose = man.child(figure);
            const SceneObject& picture = figure == 0 ? *pose.findChild("body") : pose;
            return pose.activeSelf() && picture.get<Image>()->enabled();
        };
        for (std::size_t figure : {0u, 1u, 2u}) EXPECT_EQ(shows(figure), !fixes && figure == c.pose);
        EXPECT_TRUE(man.child(c.pose).activeSelf());  // only its pictures are put away: its feet still land
        // It plays seated where it sat, in the body (and the clothes) of the figure it showed.
        const bool seated = fixes && c.pose == 1;
        SceneObject& player = *man.child(7).findChild(seated ? "seated" : "standing");
        EXPECT_TRUE(player.activeInTree());
        EXPECT_FALSE(man.child(7).findChild(seated ? "standing" : "seated")->activeSelf());
        if (fixes) {
            EXPECT_EQ(player.findChild(seated ? "lap" : "body")->get<Image>()->sprite().id,
                      seated ? "man1_sit" : "man1_stand");
        }
        h.advance(ApplicatorListener::kPlaySeconds + 0.1);
        EXPECT_FALSE(man.child(7).activeSelf());
        for (std::size_t figure : {0u, 1u, 2u}) EXPECT_EQ(shows(figure), figure == c.pose);
    }
}

// A guest seated on room 3's sofa plays the guitar, and a finger carries it on to the toilet while it plays:
// with childFixes it plays standing while it is carried (it stands, as every carried guest does), and seated
// again once it sits on the toilet, each in the body of the pose it shows, and one guest all along.
TEST(Player, FollowsThePoseTheGuestTakesWhileItPlays) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "on");
    h.advance(kHotelLoading);
    walkTo(h, Place::Room3);
    placeCharacter(h, "man1", 5.0f, -0.5f);  // over the sofa
    SceneObject& man = h.find("man1");
    ASSERT_EQ(man.parent()->name(), "sofa");
    h.dragTo("dropLayer/guitar", toReference(man.worldPosition()), 0.5);
    SceneObject& playing = man.child(7);
    ASSERT_TRUE(playing.activeSelf()) << "the guest never played";
    const auto playsAs = [&](bool seated) {
        SceneObject& player = *playing.findChild(seated ? "seated" : "standing");
        EXPECT_TRUE(player.activeSelf());
        EXPECT_FALSE(playing.findChild(seated ? "standing" : "seated")->activeSelf());
        EXPECT_EQ(player.findChild(seated ? "lap" : "body")->get<Image>()->sprite().id,
                  seated ? "man1_sit" : "man1_stand");
        EXPECT_FALSE(man.child(0).findChild("body")->get<Image>()->enabled());  // one guest: its pose is put away
        EXPECT_FALSE(man.child(1).get<Image>()->enabled());
    };
    {
        SCOPED_TRACE("seated on the sofa");
        playsAs(true);
    }
    const Vec2 from = h.screenOf("man1"), to = screenAt(h, {-6.0f, -0.5f});
    h->input().push({InputKind::PointerDown, from});
    h.frame();
    for (int i = 1; i <= 20; ++i) {
        h->input().push({InputKind::PointerMove, from + (to - from) * (i / 20.0f)});
        h.frame();
    }
    {
        SCOPED_TRACE("carried");
        ASSERT_TRUE(playing.activeSelf());
        playsAs(false);
    }
    h->input().push({InputKind::PointerUp, to});
    h.advance(1.0);
    {
        SCOPED_TRACE("seated on the toilet");
        ASSERT_TRUE(playing.activeSelf());
        ASSERT_TRUE(man.child(1).activeSelf());
        playsAs(true);
    }
    h.advance(ApplicatorListener::kPlaySeconds);
    EXPECT_FALSE(playing.activeSelf());
    EXPECT_TRUE(man.child(1).get<Image>()->enabled());
}

// What a guest wears stays on while it plays: dressed in room 3 and seated on the toilet, it plays seated
// in its hat and its dress, where its sitting figure wears them.
TEST(Player, WearsWhatTheGuestWears) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "on");
    h.advance(kHotelLoading);
    walkTo(h, Place::Room3);
    placeCharacter(h, "woman1", -8.5f);
    h.drag("slotWomanCap/garment", "woman1/stand/cap", 0.4);
    h.advance(2.5);
    h.drag("slotWomanDress2/garment", "woman1/stand/femaledress", 0.4);
    h.advance(2.5);
    SceneObject& woman = h.find("woman1");
    h.dragTo("woman1", toReference({-6.0f, -0.5f}), 0.3);
    h.advance(1.5);
    ASSERT_TRUE(woman.child(1).activeSelf()) << "seated on the toilet";
    h.dragTo("dropLayer/guitar", toReference(woman.worldPosition()), 0.5);
    ASSERT_TRUE(woman.child(7).activeSelf()) << "the guest never played";
    for (const char* piece : {"cap", "dress", "lap"}) {
        SCOPED_TRACE(piece);
        const SceneObject& worn = *h.find("woman1/sit").findChild(piece);
        const SceneObject& shown = *h.find("woman1/guitar/seated").findChild(piece);
        EXPECT_TRUE(shown.activeInTree());
        EXPECT_TRUE(shown.get<Image>()->enabled());
        EXPECT_EQ(shown.get<Image>()->sprite(), worn.get<Image>()->sprite());
        EXPECT_NEAR(shown.worldPosition().x, worn.worldPosition().x, 1e-3f);
        EXPECT_NEAR(shown.worldPosition().y, worn.worldPosition().y, 1e-3f);
    }
    EXPECT_EQ(h.find("woman1/guitar/seated/cap").get<Image>()->sprite().id, "cap_woman");
    EXPECT_EQ(h.find("woman1/guitar/seated/dress").get<Image>()->sprite().id, "dress_woman_1");
}

// A guest who plays an instrument in a dress with long sleeves plays in those sleeves, standing or seated;
// in a dress that leaves the arms bare, its playing arms are its skin.
TEST(Player, PlaysInTheSleevesOfWhatItWears) {
    struct Case {
        const char* guest;
        const char* slot;   // the garment it puts on
        const char* piece;  // where it goes
        bool seated;        // on the toilet, else standing by the shower
        const char* arms;   // the playing arms' colour
    };
    for (const Case c : {Case{"woman1", "slotWomanDress1", "femaledress", true, "A9E2FF"},
                         Case{"woman1", "slotWomanDress1", "femaledress", false, "A9E2FF"},
                         Case{"woman1", "slotWomanDress2", "femaledress", true, "DDA06C"}}) {  // bare: skin
        SCOPED_TRACE(std::string(c.slot) + (c.seated ? " seated" : " standing"));
        Harness h("RestaurantScene");
        h->setSetting("childFixes", "on");
        h.advance(kHotelLoading);
        walkTo(h, Place::Room3);
        placeCharacter(h, c.guest, -8.5f);
        const std::string guest = c.guest;
        h.drag(std::string(c.slot) + "/garment", guest + "/stand/" + c.piece, 0.4);
        h.advance(2.5);
        SceneObject& character = h.find(guest);
        if (c.seated) {
            h.dragTo(guest, toReference({-6.0f, -0.5f}), 0.3);
            h.advance(1.5);
        }
        ASSERT_EQ(character.child(1).activeSelf(), c.seated);
        h.dragTo("dropLayer/guitar", toReference(character.worldPosition()), 0.5);
        ASSERT_TRUE(character.child(7).activeSelf()) << "the guest never played";
        const auto channel = [&](int i) { return std::stoi(std::string(c.arms).substr(2 * i, 2), nullptr, 16) / 255.0f; };
        const std::string player = guest + "/guitar/" + (c.seated ? "seated" : "standing");
        for (const char* part : {"/playingArms", "/forearms"}) {
            const Color shown = h.find(player + part).get<Image>()->color();
            EXPECT_NEAR(shown.r, channel(0), 1e-3f) << part;
            EXPECT_NEAR(shown.g, channel(1), 1e-3f) << part;
            EXPECT_NEAR(shown.b, channel(2), 1e-3f) << part;
        }
        const Color hands = h.find(player + "/hands").get<Image>()->color();
        EXPECT_NEAR(hands.b, 0x6C / 255.0f, 1e-3f) << "the hands are the skin's";
        // Its dress has no sleeves left hanging where the arms were at rest.
        const std::string dress = h.find(player + (c.seated ? "/dress" : "/femaledress")).get<Image>()->sprite().id;
        EXPECT_EQ(dress.ends_with("_playing"), std::string(c.slot) == "slotWomanDress1") << dress;
    }
}

// Room 3, as a child plays it: a guest let go on the sofa sits there; the instrument is dragged straight
// from its shelf onto the guest, the finger stays on a moment, wanders off and lets go. The guest plays
// that instrument for four seconds from the touch, and it shows again on the shelf it was taken from; the
// instruments beside it are not swept along onto the guest.
TEST_P(Playing, ASeatedGuestPlaysFourSecondsAndTheInstrumentGoesBackToItsShelf) {
    h->setSetting("childFixes", "on");  // the guest carried past the shelf takes none up
    h.press("characterButton");
    h.advance(0.6);
    h.drag("man1", "sofa", 0.3);
    h.advance(1.5);
    SceneObject& man = h.find("man1");
    ASSERT_EQ(man.parent()->name(), "sofa");
    ASSERT_TRUE(man.child(1).activeSelf());
    std::vector<std::pair<SceneObject*, Vec2>> shelf;
    for (const char* name : {"trumpet", "guitar", "violin"}) {
        SceneObject& lying = h.find(std::string("panel6/dropLayer/") + name);
        shelf.emplace_back(&lying, lying.worldPosition());
    }
    SceneObject& item = h.find(std::string("panel6/dropLayer/") + in.name);
    double began = -1, ended = -1;
    bool otherPlayed = false;
    auto watch = [&] {
        const bool playing = man.child(in.figure).activeSelf();
        if (began < 0 && playing) began = h->time();
        if (began >= 0 && ended < 0 && !playing) ended = h->time();
        for (std::size_t figure : {6u, 7u, 8u})
            if (figure != in.figure && man.child(figure).activeSelf()) otherPlayed = true;
    };
    auto push = [&](InputKind kind, Vec2 at) {
        h->input().push({kind, at});
        h.frame();
        watch();
    };
    const Vec2 from = h.screenOf(item.name()), to = h.screenOf("man1");
    push(InputKind::PointerDown, from);
    for (int i = 1; i <= 24; ++i) push(InputKind::PointerMove, from + (to - from) * (i / 24.0f));
    for (int i = 0; i < 30; ++i) push(InputKind::PointerMove, to);  // a moment on the guest
    const Vec2 off = to + Vec2{-400, -150};
    for (int i = 1; i <= 12; ++i) push(InputKind::PointerMove, to + (off - to) * (i / 12.0f));  // wandering off
    push(InputKind::PointerUp, off);
    ASSERT_GE(began, 0) << "the guest never played";
    for (int i = 0; i < 60 * 6; ++i) {
        h.frame();
        watch();
    }
    EXPECT_FALSE(otherPlayed) << "an instrument swept along was played";
    EXPECT_NEAR(ended - began, ApplicatorListener::kPlaySeconds, 0.05);
    EXPECT_TRUE(item.get<Image>()->enabled());
    for (auto& [thing, at] : shelf) {
        SCOPED_TRACE(thing->name());
        EXPECT_NEAR(thing->worldPosition().x, at.x, 0.1f);
        EXPECT_NEAR(thing->worldPosition().y, at.y, 0.3f);  // it may settle on the shelf
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Instruments, Playing,
                         ::testing::Values(Instrument{"trumpet", 6, "guitar"}, Instrument{"guitar", 7, "violin"},
                                           Instrument{"violin", 8, "trumpet"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An instrument that reaches a guest without ever having been picked up (here the guest is carried onto
// the music shelf and meets it there) comes back where it lay, not at the middle of the room.
TEST(Instruments, OneNeverPickedUpComesBackWhereItLay) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "off");  // a mended fault: the rules as written hold it too
    h.advance(kHotelLoading);
    walkTo(h, Place::Room3);
    std::vector<std::pair<SceneObject*, Vec2>> shelf;
    for (const char* name : {"trumpet", "guitar", "violin"}) {
        SceneObject& item = h.find(std::string("panel6/dropLayer/") + name);
        shelf.emplace_back(&item, item.worldPosition());
    }
    h.press("characterButton");
    h.advance(0.6);
    h.dragTo("man1", toReference(shelf[1].second), 0.4);
    SceneObject& man = h.find("man1");
    ASSERT_TRUE(man.child(6).activeSelf() || man.child(7).activeSelf() || man.child(8).activeSelf())
        << "the guest met no instrument";
    h.advance(ApplicatorListener::kPlaySeconds + 0.5);
    for (auto& [item, lay] : shelf) {
        SCOPED_TRACE(item->name());
        EXPECT_TRUE(item->get<Image>()->enabled());
        EXPECT_NEAR(item->worldPosition().x, lay.x, 0.1f);
        EXPECT_NEAR(item->worldPosition().y, lay.y, 0.3f);
    }
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// A child carries a guest from room 3's sofa across the room to the toilet; on the way its head brushes the
// music shelf. With childFixes it takes up none of the instruments there, and plays the guitar the child
// brings next; off, it plays the violin it brushed, as the rules have it, and is busy for the guitar.
TEST(Instruments, AGuestCarriedPastTheShelfTakesNoneUp) {
    for (const bool fixes : {true, false}) {
        SCOPED_TRACE(fixes ? "childFixes on" : "childFixes off");
        Harness h = hotelWithChildFixes(fixes);
        walkTo(h, Place::Room3);
        placeCharacter(h, "man1", 5.0f, -0.5f);  // over the sofa
        SceneObject& man = h.find("man1");
        ASSERT_EQ(man.parent()->name(), "sofa");
        h.dragTo("man1", toReference({-6.0f, -0.5f}), 0.3);  // to the toilet, under the shelf
        h.advance(1.0);
        ASSERT_TRUE(man.child(1).activeSelf()) << "seated on the toilet";
        EXPECT_EQ(man.child(8).activeSelf(), !fixes) << "the violin";
        EXPECT_EQ(h.find("panel6/dropLayer/violin").get<Image>()->enabled(), fixes);
        h.dragTo("panel6/dropLayer/guitar", toReference(man.worldPosition()), 0.5);
        EXPECT_EQ(man.child(7).activeSelf(), fixes) << "the guitar";
    }
}

// Room 3 as a child plays it: a guest carried from the sofa past the music shelf to the floor by the shower,
// the violin brought to it, and the guest carried onto the stage while it plays. The violin's tune is heard
// once with childFixes. Off, the guest also took up the violin it brushed on the shelf, as the rules have
// it, and the tune was heard twice, the first time before the violin was brought.
TEST(Instruments, ATuneIsHeardOnceWhenItsPlayerIsCarriedOntoTheStage) {
    for (const bool fixes : {true, false}) {
        SCOPED_TRACE(fixes ? "childFixes on" : "childFixes off");
        Harness h = hotelWithChildFixes(fixes);
        walkTo(h, Place::Room3);
        placeCharacter(h, "woman1", 5.0f, -0.5f);  // over the sofa
        h.dragTo("woman1", toReference({-8.0f, -1.5f}), 0.3);
        h.advance(4.5);  // what she took up on the way is played out
        const double brought = h->time();
        h.dragTo("panel6/dropLayer/violin", toReference(h.find("woman1").worldPosition()), 0.12);
        h.advance(0.4);
        h.dragTo("woman1", toReference(topOf(h, "stage") + Vec2{0, 2.0f}), 0.15);
        h.advance(1.6);
        ASSERT_EQ(h.find("woman1").parent()->name(), "stage");
        EXPECT_TRUE(h.find("woman1").child(8).activeSelf()) << "she plays on, on the stage";
        const auto tunes = [&](double since) {
            const auto fx = h.effects(since);
            return std::count(fx.begin(), fx.end(), "violin_tune");
        };
        EXPECT_EQ(tunes(brought), 1);
        EXPECT_EQ(tunes(-1), fixes ? 1 : 2);
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

}  // namespace
