// Characters on the real hotel scene: taken from the grid, dragged, released, and what they land on.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/animation/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event_system.h"
#include "platform/core/input.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/character.h"
#include "scene_flow/restaurant.h"
#include "support/harness.h"
#include "support/walk.h"

using namespace hotel;
using namespace hotel::test;

namespace {

// Opens the grid when needed, drags the character there to just above the target's collider and lets go;
// over its middle, or over world x `atX` where the target shares its width with something higher.
void dropOn(Harness& h, const std::string& character, const std::string& target,
            std::optional<float> atX = std::nullopt) {
    if (!restaurant::Instance()->gridOpen && h.find(character).parent()->compareTag("Char")) {
        h.press("characterButton");
        h.advance(0.4);
    }
    SceneObject* t = h.tryFind(target, true);
    ASSERT_NE(t, nullptr) << target;
    auto bounds = t->get<Collider>()->worldBounds();
    ASSERT_TRUE(bounds);
    const Vec2 above{atX.value_or(bounds->centre().x), std::min(bounds->max.y + 1.9f, Character::kPlayArea.max.y)};
    h.dragTo(character, toReference(above), 0.3);
}

SceneObject& figure(Harness& h, const std::string& c, int i) { return h.find(c).child(static_cast<std::size_t>(i)); }
BodyType bodyType(Harness& h, const std::string& c) { return h.find(c).get<Body>()->type(); }

TEST(Character, TheTypicalEventStepByStep) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Corridor);
    h.press("door2Button");
    h.press("characterButton");
    h.advance(0.4);
    SceneObject& girl = h.find("girl1");
    EXPECT_NEAR(girl.localScale().x, Character::kHomeScale, 1e-6);

    const Vec2 from = h.screenOf("girl1");
    const Vec2 to = h.screenOf("room2");
    h->input().push({InputKind::PointerDown, from});
    h.frame();
    h->input().push({InputKind::PointerMove, from + Vec2{0, -40}});
    h.frame();  // drag begin and first step
    const double began = h->time();
    EXPECT_FLOAT_EQ(girl.localScale().x, 1.0f);
    EXPECT_TRUE(girl.get<Body>()->frozenRotation());
    EXPECT_EQ(girl.get<Body>()->type(), BodyType::Kinematic);
    EXPECT_EQ(girl.parent(), &h.find("panel3/dropLayer"));
    EXPECT_TRUE(restaurant::Instance()->gridOpen);
    int frames = 0;
    while (restaurant::Instance()->gridOpen && frames < 60) {
        h->input().push({InputKind::PointerMove, from + (to - from) * 0.05f * static_cast<float>(frames)});
        h.frame();
        ++frames;
    }
    EXPECT_NEAR(h->time() - began, 0.2, 1.0 / 60 + 1e-9);  // closed a fifth of a second after the begin
    EXPECT_EQ(h.find("grid").get<AnimationPlayer>()->lastState(), "gridClose");

    h->input().push({InputKind::PointerMove, to + Vec2{0, -200}});
    h.frame();
    h->input().push({InputKind::PointerUp, to + Vec2{0, -200}});
    h.frame();
    EXPECT_EQ(girl.get<Body>()->type(), BodyType::Dynamic);
    EXPECT_FLOAT_EQ(girl.get<Body>()->gravityScale(), 2.0f);
    EXPECT_EQ(girl.parent(), &h.find("panel3/dropLayer"));

    for (int i = 0; i < 90 && !h.find("Hotel/panel5").activeSelf(); ++i) h.frame();
    EXPECT_EQ(girl.parent(), &h.find("panel5/dropLayer"));
    for (const char* p : {"Hotel/panel1", "Hotel/panel2", "Hotel/panel3"}) EXPECT_FALSE(h.find(p).activeSelf()) << p;
    EXPECT_TRUE(h.find("Hotel/panel5").activeSelf());
}

struct Row {
    const char* name;
    Place place;
    const char* target;
    int figureShown;         // 0 standing, 1 sitting, 2 lying
    const char* parentName;  // the character's parent after landing
    BodyType body;
    const char* sound;       // an effect that must have played, or ""
    std::optional<float> atX = std::nullopt;
    bool rulesOnly = false;  // the recipe as the rules have it, with childFixes off
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class Placement : public ::testing::TestWithParam<Row> {};

TEST_P(Placement, LandingOnATargetAppliesItsRecipe) {
    Harness h("RestaurantScene");
    const Row& row = GetParam();
    if (row.rulesOnly) h->setSetting("childFixes", "off");
    h.advance(kHotelLoading);
    walkTo(h, row.place);
    const std::string c = "boy1";
    dropOn(h, c, row.target, row.atX);
    h.advance(1.5);
    EXPECT_TRUE(figure(h, c, row.figureShown).activeSelf()) << "figure " << row.figureShown;
    EXPECT_EQ(h.find(c).parent()->name(), row.parentName);
    EXPECT_EQ(bodyType(h, c), row.body);
    if (*row.sound) {
        const auto fx = h.effects();
        EXPECT_NE(std::find(fx.begin(), fx.end(), row.sound), fx.end()) << row.sound;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(
        Row{"desk", Place::Reception, "ReceptionTableImage", 0, "onDesk", BodyType::Dynamic, ""},
        Row{"bench", Place::Reception, "benchCollider", 1, "dropLayer", BodyType::Dynamic, ""},
        Row{"sofa", Place::Cafe, "sofa", 1, "sofa", BodyType::Static, ""},
        Row{"chair", Place::Cafe, "chair", 1, "chair", BodyType::Static, ""},
        Row{"stool", Place::Cafe, "stool", 1, "dropLayer", BodyType::Dynamic, ""},
        Row{"comode", Place::Room1, "comode", 1, "dropLayer", BodyType::Dynamic, "fart"},
        Row{"bed", Place::Room1, "bed", 2, "dropLayer", BodyType::Kinematic, "snoring"},
        Row{"bed1", Place::Room2, "bed (1)", 2, "dropLayer", BodyType::Kinematic, ""},
        Row{"pirate", Place::Pool, "pirate", 1, "seat", BodyType::Static, ""},
        Row{"pianobench", Place::Pool, "pianobench", 1, "pianobench", BodyType::Dynamic, ""},
        // With childFixes the ring holds its guest (SwimRing tests).
        Row{"swimmer", Place::Pool, "swimmerImage", 0, "ring", BodyType::Dynamic, "", std::nullopt, true},
        Row{"boundary", Place::Pool, "boundary", 0, "dropLayer", BodyType::Dynamic, "", 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A child lets go of a guest over the middle of the seat's picture (a sofa, a chair, the pirate ride, a
// toilet, the stool), below the top of the seat, where the guest already overlaps the seat's collider, or
// carries it there from the floor beside the seat, whose side holds it back from the finger: with
// childFixes it sits on the seat's top (a seat for one: in its middle); off, it sits sunk where it was let
// go, as the rules have it (the re-parenting keeps its place), or, where the seat leaves it dynamic, is
// pushed out of the seat and sits on the floor beside it.
TEST(Seats, AGuestLetGoLowOverASeatSitsOnItsTop) {
    struct Case {
        const char* seat;
        Place place;
        const char* parent;  // the guest's parent once it sits
        double settle = 0.1;  // before the pirate ride rocks far; a while, where the guest stays dynamic
        std::optional<float> from = std::nullopt;  // carried from the floor here (world x), else from the grid
        bool forOne = false;  // a seat for one, which sits its guest in its middle
    };
    for (const Case c : {Case{"sofa", Place::Cafe, "sofa"}, Case{"chair", Place::Cafe, "chair"},
                         Case{"pirate", Place::Pool, "seat"},
                         Case{"comode", Place::Room2, "dropLayer", 1.5, std::nullopt, true},
                         Case{"comode", Place::Room2, "dropLayer", 1.5, -8.5f, true},
                         Case{"stool", Place::Cafe, "dropLayer", 1.5, std::nullopt, true}})
        for (const bool fixes : {true, false}) {
            SCOPED_TRACE(std::string(c.seat) + (c.from ? " from beside" : "") + (fixes ? ", childFixes on" : ", childFixes off"));
            Harness h = hotelWithChildFixes(fixes);
            walkTo(h, c.place);
            h.press("characterButton");
            h.advance(0.4);
            if (c.from) {
                h.dragTo("boy1", toReference({*c.from, -1.5f}), 0.3);
                h.advance(1.5);
            }
            h.drag("boy1", c.seat, c.from ? 0.3 : 0.5);  // to the middle of the seat's picture
            h.advance(c.settle);
            SceneObject& boy = h.find("boy1");
            ASSERT_EQ(boy.parent()->name(), c.parent);
            // Off, the pirate ride's guest stands in the water, stood up by the water's edge it was let go across.
            EXPECT_EQ(figure(h, "boy1", 1).activeSelf(), fixes || std::string(c.seat) != "pirate");
            // The cafe has two chairs of one name: the seat is the one it sits on.
            SceneObject& seat = std::string(c.parent) == c.seat ? *boy.parent() : h.find(c.seat);
            const float top = seat.get<Collider>()->worldBounds()->max.y;
            const float bottom = boy.get<BoxCollider>()->worldBounds()->min.y;
            if (fixes) {
                EXPECT_NEAR(bottom, top, 0.05f);
                const Rect seatBox = *seat.get<Collider>()->worldBounds();
                EXPECT_GT(boy.worldPosition().x, seatBox.min.x) << "pushed off the seat";
                EXPECT_LT(boy.worldPosition().x, seatBox.max.x) << "pushed off the seat";
                if (c.forOne) {
                    EXPECT_NEAR(boy.worldPosition().x, seatBox.centre().x, 0.05f);
                }
            } else {
                EXPECT_LT(bottom, top - 0.2f);
            }
        }
}

// The toilet is a seat for one: a second guest let go over it while the first sits there is not put into
// the first one's place (with childFixes); it meets the one sitting there, as the rules have it.
TEST(Seats, ASecondGuestLetGoOverATakenToiletIsNotPutInTheFirstOnesPlace) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "on");
    h.advance(kHotelLoading);
    walkTo(h, Place::Room2);
    for (const char* guest : {"boy2", "man1"}) {
        h.press("characterButton");
        h.advance(0.4);
        h.drag(guest, "comode", 0.3);
        h.advance(1.5);
    }
    const float seat = h.find("comode").get<Collider>()->worldBounds()->centre().x;
    EXPECT_NEAR(h.find("boy2").worldPosition().x, seat, 0.05f) << "the first sits on it";
    EXPECT_GT(std::abs(h.find("man1").worldPosition().x - seat), 0.5f) << "the second is not put in the same place";
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// Let go over an end of the boat ride, a guest sits on the boat's seat with childFixes, not on the tip it
// was let go over; a second one sits beside it, on its own side, and neither hides the other. Off, each
// sits where it was let go, as the rules have it.
TEST(Boat, AGuestLetGoOverEitherEndSitsOnItsSeat) {
    for (const bool fixes : {true, false}) {
        SCOPED_TRACE(fixes ? "childFixes on" : "childFixes off");
        Harness h = hotelWithChildFixes(fixes);
        walkTo(h, Place::Pool);
        const Rect boat = *h.find("pirate").get<Collider>()->worldBounds();
        SceneObject& seat = h.find("pirate/seat");
        dropOn(h, "boy1", "pirate", boat.min.x + 0.3f);
        h.advance(1.0);
        SceneObject& boy = h.find("boy1");
        ASSERT_EQ(boy.parent(), &seat);
        ASSERT_TRUE(figure(h, "boy1", 1).activeSelf());
        if (!fixes) {
            EXPECT_LT(boy.localPosition().x, -1.0f) << "on the tip";
            continue;
        }
        EXPECT_NEAR(boy.localPosition().x, 0.0f, 0.05f);
        dropOn(h, "girl2", "pirate", boat.max.x - 0.3f);
        h.advance(1.0);
        SceneObject& girl = h.find("girl2");
        ASSERT_EQ(girl.parent(), &seat);
        EXPECT_NEAR(girl.localPosition().x - boy.localPosition().x, 1.0f, 0.05f) << "side by side, she on the right";
        EXPECT_NEAR(girl.localPosition().x + boy.localPosition().x, 0.0f, 0.05f) << "about the seat's middle";
        for (const SceneObject* rider : {&boy, &girl}) {
            const Rect sitting = *rider->child(1).findChild("lap")->get<Image>()->worldBounds();
            EXPECT_GT(sitting.centre().x, boat.min.x + 0.5f) << rider->name();
            EXPECT_LT(sitting.centre().x, boat.max.x - 0.5f) << rider->name();
        }
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

TEST(Character, ThePianoBenchStartsItsMusicAndSparkles) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Pool);
    dropOn(h, "man1", "pianobench");
    h.advance(1.0);
    SceneObject& music = h.find("pianobench").child(0);
    EXPECT_TRUE(music.get<AudioSource>()->isPlaying());
    EXPECT_TRUE(music.get<ParticleEffect>()->isPlaying());
}

TEST(Character, ThePirateRideRocksAndTheSwimmerSwims) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Pool);
    dropOn(h, "girl2", "pirate");
    h.advance(1.0);
    EXPECT_EQ(h.find("pirate").get<AnimationPlayer>()->lastState(), "pirate");
    dropOn(h, "woman1", "swimmerImage");
    h.advance(1.0);
    EXPECT_TRUE(h.find("swimmerImage").get<AnimationPlayer>()->enabled());
}

TEST(Character, ABoundarySetsTheDropLayerWithoutReparenting) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Pool);
    dropOn(h, "boy2", "boundary", 5.0f);
    h.advance(1.0);
    auto& c = h.behaviour<Character>("boy2");
    EXPECT_EQ(c.parentObj.get(), &h.find("water"));
    EXPECT_EQ(h.find("boy2").parent()->name(), "dropLayer");
}

TEST(Beds, ATakenBedIgnoresASecondCharacterAndDraggingTheSleeperFreesIt) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Room1);
    dropOn(h, "boy1", "bed");
    h.advance(1.5);
    auto hub = restaurant::Instance();
    EXPECT_TRUE(hub->sleep);
    EXPECT_TRUE(h.behaviour<Character>("boy1").sleep);
    SceneObject& overlay = h.find("bed").child(0);
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_EQ(overlay.child(0).get<Image>()->sprite().id, "boy1_lie");
    EXPECT_FALSE(h.find("bed").get<BoxCollider>()->enabled());
    EXPECT_FALSE(h.find("boy1").get<BoxCollider>()->enabled());

    h.press("characterButton");
    h.advance(0.4);
    const auto before = h.effects();
    dropOn(h, "girl1", "dropLayer/bed");  // the bed's collider is off: it falls through to the floor
    h.advance(1.5);
    EXPECT_FALSE(h.behaviour<Character>("girl1").sleep);
    EXPECT_TRUE(figure(h, "girl1", 0).activeSelf());
    auto after = h.effects();
    std::erase(after, "landing");  // her feet on the floor, with childFixes on
    EXPECT_EQ(after.size(), before.size());  // no snoring, no other sound at all
    h.dragTo("girl1", {560, 200}, 0.3);  // off to the stage, so the freed bed is not hers at once
    h.advance(1.0);

    // The sleeper wakes at its first drag step; take it by its head, clear of the girl standing by the bed.
    auto lying = *h.find("boy1/lie").get<Image>()->worldBounds();
    const Vec2 head = toReference({lying.min.x + 0.4f, lying.centre().y});
    h.script("drag " + std::to_string(head.x) + " " + std::to_string(head.y) + " -> 720 200 0.3");
    EXPECT_FALSE(hub->sleep);
    EXPECT_FALSE(h.behaviour<Character>("boy1").sleep);
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_TRUE(h.find("bed").get<BoxCollider>()->enabled());
    EXPECT_TRUE(h.find("boy1").get<BoxCollider>()->enabled());
    EXPECT_TRUE(figure(h, "boy1", 0).activeSelf());
}

TEST(Beds, TheSecondBedDoesNotSnoreAndLeavesTheSittingFigureAsItWas) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, Place::Room2);
    dropOn(h, "woman2", "bed (1)");
    h.advance(1.5);
    EXPECT_TRUE(restaurant::Instance()->sleep1);
    EXPECT_FALSE(restaurant::Instance()->sleep);
    const auto fx = h.effects();
    EXPECT_EQ(std::find(fx.begin(), fx.end(), "snoring"), fx.end());
    EXPECT_TRUE(figure(h, "woman2", 2).activeSelf());
    EXPECT_FALSE(figure(h, "woman2", 0).activeSelf());
}

TEST(Drag, HoldsTheCharacterInsideThePlayRectangle) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.press("characterButton");
    h.advance(0.4);
    const Vec2 corners[] = {{0, 0}, {1440, 720}, {1440, 0}, {0, 720}};
    const Vec2 expected[] = {{-9, 2.5f}, {9, -2.5f}, {9, 2.5f}, {-9, -2.5f}};
    const Vec2 start = h.screenOf("man2");
    h->input().push({InputKind::PointerDown, start});
    h.frame();
    for (int i = 0; i < 4; ++i) {
        h->input().push({InputKind::PointerMove, corners[i]});
        h.frame();
        const Vec2 at = h.find("man2").worldPosition();
        EXPECT_FLOAT_EQ(at.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(at.y, expected[i].y) << i;
    }
    h->input().push({InputKind::PointerUp, corners[3]});
    h.frame();
}

// A point of a guest's standing figure where no thing stands in front of it, from the head down.
Vec2 gripOf(Harness& h, const std::string& guestName) {
    SceneObject& guest = h.find(guestName);
    const auto figure = *guest.child(0).get<RectTransform>()->worldBounds();
    for (float y = figure.max.y - 0.2f; y > figure.min.y; y -= 0.1f) {
        const SceneObject* hit = h->events().hitTest({figure.centre().x, y});
        if (hit && (hit == &guest || guest.isAncestorOf(*hit))) return {figure.centre().x, y};
    }
    return figure.centre();
}

// boy2 laid on the desk, the grid opened, and boy2 flicked onto boy3's home. The grid closes a fifth of a
// second after a drag begins, so going home takes a quick flick that lets go over a home; it is taken
// where no desk thing stands in front of the guest.
void flickBoy2OntoHome3(Harness& h) {
    dropOn(h, "boy2", "ReceptionTableImage");
    h.advance(1.0);
    h.press("characterButton");
    h.advance(0.4);
    const Vec2 from = toReference(gripOf(h, "boy2"));
    const Vec2 home = toReference(h.find("home3/catch").worldPosition());
    h.script("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " -> " + std::to_string(home.x) +
             " " + std::to_string(home.y) + " 0.1");
}

TEST(Home, ACharacterTouchingAHomeGoesBackToItsOwnAtHomeScale) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    flickBoy2OntoHome3(h);
    h.advance(0.3);
    SceneObject& boy = h.find("boy2");
    EXPECT_EQ(boy.parent(), h.behaviour<Character>("boy2").orgParent.get());
    EXPECT_NEAR(boy.localScale().x, Character::kHomeScale, 1e-6);
    EXPECT_TRUE(boy.get<AnimationPlayer>()->enabled());
    EXPECT_EQ(boy.get<Body>()->type(), BodyType::Dynamic);
    h.advance(1.0);
    EXPECT_FALSE(boy.get<AnimationPlayer>()->enabled());
}

// Seats the girl at the top of the slide, with childFixes `fixes`; returns the game time she sat down.
double seatOnTheSlide(Harness& h, const std::string& fixes) {
    h->setSetting("childFixes", fixes);
    h.advance(kHotelLoading);
    walkTo(h, Place::Pool);
    dropOn(h, "girl1", "slider");
    for (int i = 0; i < 120 && bodyType(h, "girl1") != BodyType::Static; ++i) h.frame();
    EXPECT_EQ(bodyType(h, "girl1"), BodyType::Static);
    EXPECT_TRUE(figure(h, "girl1", 1).activeSelf());
    return h->time();
}

TEST(Slide, LetsGoAfterOneSecondAndTakesItsColliderBackASecondLater) {
    Harness h("RestaurantScene");
    const double landed = seatOnTheSlide(h, "off");
    auto* slide = h.find("slider").get<Collider>();
    while (slide->enabled() && h->time() - landed < 2) h.frame();
    EXPECT_NEAR(h->time() - landed, 1.0, 0.04);
    EXPECT_EQ(bodyType(h, "girl1"), BodyType::Dynamic);
    while (!slide->enabled() && h->time() - landed < 3) h.frame();
    EXPECT_NEAR(h->time() - landed, 2.0, 0.04);
}

// With childFixes the slide carries the guest down its chute in sight, seated, and lets go at its foot.
TEST(Slide, CarriesTheGuestDownTheChuteInSight) {
    Harness h("RestaurantScene");
    const double landed = seatOnTheSlide(h, "on");
    auto* slide = h.find("slider").get<Collider>();
    const Vec2 top = h.find("girl1").worldPosition();
    const Vec2 foot = h.find("slider/exit").worldPosition();
    while (slide->enabled() && h->time() - landed < 2) h.frame();
    EXPECT_NEAR(h->time() - landed, 1.0, 0.04);
    std::vector<Vec2> way;
    while (bodyType(h, "girl1") == BodyType::Kinematic && h->time() - landed < 3) {
        EXPECT_TRUE(figure(h, "girl1", 1).activeSelf());
        way.push_back(h.find("girl1").worldPosition());
        h.frame();
    }
    EXPECT_EQ(bodyType(h, "girl1"), BodyType::Dynamic);
    EXPECT_NEAR(h->time() - landed, 1.0 + Character::kSlideSeconds, 0.04);
    ASSERT_GT(way.size(), 30u);  // every frame a little further, not one jump
    for (std::size_t i = 1; i < way.size(); ++i) {
        EXPECT_LE(way[i].x, way[i - 1].x);
        EXPECT_LE(way[i].y, way[i - 1].y);
        EXPECT_LT((way[i] - way[i - 1]).length(), 0.35f);
    }
    EXPECT_NEAR((way.front() - top).length(), 0.0f, 0.1f);
    EXPECT_NEAR((h.find("girl1").worldPosition() - foot).length(), 0.0f, 0.1f);
    while (!slide->enabled() && h->time() - landed < 3) h.frame();
    EXPECT_NEAR(h->time() - landed, 2.0, 0.04);
}

TEST(Drag, AnObjectThatIsNoCharacterOnlyMoves) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.press("characterButton");
    h.advance(0.4);
    SceneObject& man = h.find("man1");
    man.setTag("Untagged");
    SceneObject* home = man.parent();
    const Vec2 from = h.screenOf("man1");
    h->input().push({InputKind::PointerDown, from});
    h.frame();
    for (int i = 1; i <= 10; ++i) {
        h->input().push({InputKind::PointerMove, from + Vec2{0, -20.0f * static_cast<float>(i)}});
        h.frame();
    }
    EXPECT_EQ(man.parent(), home);  // not moved into the place while dragged
    EXPECT_FLOAT_EQ(man.localScale().x, 1.0f);
    h->input().push({InputKind::PointerUp, from + Vec2{0, -200}});
    h.frame();
    EXPECT_EQ(man.parent(), h.behaviour<Character>("man1").parentObj.get());  // whatever it holds
    h.advance(2.0);
    EXPECT_TRUE(figure(h, "man1", 0).activeSelf());
}

// A restless child: a character taken from the grid just before a walk upstairs hides the reception.
struct HeldCase {
    const char* name;
    bool movesAfterTheSwitch;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldThroughASwitch : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldThroughASwitch, TheCharacterKeepsItsDragAndFallsInTheShownPlace) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.press("upStairsButton");
    const double pressed = h->time();
    h.press("characterButton");
    while (h->time() - pressed < 0.85) h.frame();  // the grid is open, the walk is a moment away
    ASSERT_TRUE(restaurant::Instance()->gridOpen);
    SceneObject& girl = h.find("girl1");
    // Up and over to where the cafe's table will be, and held there, wobbling a little as fingers do.
    const Vec2 from = toReference(girl.worldPosition());
    const Vec2 overTable = toReference({-1.25f, 2.0f});
    h.down(from);
    h.move(from + Vec2{0, -40});
    const double began = h->time();
    ASSERT_EQ(girl.parent(), &h.find("panel1/dropLayer"));
    for (int i = 1; h.find("Hotel/panel1").activeSelf() && h->time() - began < 1; ++i)
        h.move(i < 6 ? from + (overTable - from) * (i / 6.0f) : overTable + Vec2{static_cast<float>(i % 2), 0});
    ASSERT_TRUE(h.find("Hotel/panel2").activeSelf());
    EXPECT_LT(h->time() - began, 0.2);  // the switch came before the grid's fifth of a second
    if (GetParam().movesAfterTheSwitch) {
        h.move(overTable);
        EXPECT_EQ(girl.parent(), &h.find("panel2/dropLayer"));  // the next step carries it upstairs
        EXPECT_NEAR(girl.worldPosition().x, -1.25f, 1e-3);
        EXPECT_TRUE(girl.activeInTree());
    }
    while (h->time() - began < 0.25) h.frame();
    EXPECT_FALSE(restaurant::Instance()->gridOpen);  // the grid closed as usual
    EXPECT_EQ(h.find("grid").get<AnimationPlayer>()->lastState(), "gridClose");

    h.up(overTable);
    EXPECT_EQ(girl.parent(), &h.find("panel2/dropLayer"));
    EXPECT_TRUE(girl.activeInTree());
    EXPECT_EQ(girl.get<Body>()->type(), BodyType::Dynamic);
    const float released = girl.worldPosition().y;
    h.advance(1.0);
    EXPECT_LT(girl.worldPosition().y, released - 1);  // it fell onto the table, in the cafe
    EXPECT_EQ(girl.parent(), &h.find("panel2/dropLayer"));
    EXPECT_TRUE(h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, HeldThroughASwitch,
                         ::testing::Values(HeldCase{"moving", true}, HeldCase{"still", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A child puts a guest down on the floor in front of where the grid rises, then opens the grid for the next
// one: the catch at the foot of a home comes on under the first guest. With childFixes it stays where it
// was put (only a guest let go over the open grid is caught, as the flick above); off, the rules send it
// home.
TEST(Home, OpeningTheGridOverAGuestStandingInFrontLeavesItThere) {
    for (const bool fixes : {true, false}) {
        SCOPED_TRACE(fixes ? "childFixes on" : "childFixes off");
        Harness h = hotelWithChildFixes(fixes);
        h.press("characterButton");
        h.advance(1.0);
        h.dragTo("woman1", {1240, 450}, 0.25);  // in front of the last home
        h.advance(1.5);
        SceneObject& woman = h.find("woman1");
        ASSERT_EQ(woman.parent(), &h.find("panel1/dropLayer"));
        const Vec2 put = woman.worldPosition();
        h.press("characterButton");
        h.advance(1.0);
        ASSERT_TRUE(h.find("home8/catch").activeInTree());
        if (fixes) {
            EXPECT_EQ(woman.parent(), &h.find("panel1/dropLayer"));
            EXPECT_NEAR(woman.worldPosition().x, put.x, 0.05);
            EXPECT_NEAR(woman.worldPosition().y, put.y, 0.05);
            EXPECT_FLOAT_EQ(woman.localScale().x, 1.0f);
        } else {
            EXPECT_EQ(woman.parent(), h.behaviour<Character>("woman1").orgParent.get());
        }
    }
}

TEST(Home, AGuestSentHomeStaysInItsSlotAndLeavesWithTheGrid) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    SceneObject& boy = h.find("boy2");
    const Vec2 slot = boy.localPosition();
    // Flicked onto another guest's home: it goes to its own, into its slot, and the grid closing a fifth of
    // a second after the flick began takes it along.
    flickBoy2OntoHome3(h);
    SceneObject* home = h.behaviour<Character>("boy2").orgParent.get();
    for (const double wait : {0.05, 0.3, 1.5}) {
        h.advance(wait);
        ASSERT_EQ(boy.parent(), home) << wait;
        EXPECT_NEAR(boy.localPosition().x, slot.x, 1e-3) << wait;
        EXPECT_NEAR(boy.localPosition().y, slot.y, 1e-3) << wait;
    }
    EXPECT_FALSE(restaurant::Instance()->gridOpen);
    EXPECT_LT(boy.worldPosition().y + 0.91f, -5.0f);  // gone with the grid: its head is below the screen
    h.press("characterButton");
    h.advance(1.0);
    EXPECT_NEAR(boy.worldPosition().y, h.find("girl1").worldPosition().y, 1e-3);  // in line with the others
    h.dragTo("boy2", toReference({-7, 2}), 0.3);  // and it comes out again as at the start
    EXPECT_EQ(boy.parent(), &h.find("panel1/dropLayer"));
}

TEST(Home, TheGridSlidingInAndOutFlingsNothingItsGuestsMeet) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.advance(1.0);
    SceneObject& suitcase = h.find("suitcaseImage");  // on the floor where the guests' hands pass
    const Vec2 before = suitcase.worldPosition();
    for (int i = 0; i < 2; ++i) {
        h.press("characterButton");
        h.advance(1.0);
    }
    EXPECT_NEAR(suitcase.worldPosition().x, before.x, 0.1);
    EXPECT_NEAR(suitcase.worldPosition().y, before.y, 0.1);
}

// Walks to the pool and drops the guest on the slide, where it sits.
void sitOnTheSlide(Harness& h, const std::string& guest) {
    walkTo(h, Place::Pool);
    dropOn(h, guest, "slider");
    for (int i = 0; i < 120 && bodyType(h, guest) != BodyType::Static; ++i) h.frame();
    ASSERT_EQ(bodyType(h, guest), BodyType::Static);
}

TEST(Slide, AGuestLetGoDropsIntoTheWaterAndDoesNotSitOnTheSlideAgain) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    ASSERT_NO_FATAL_FAILURE(sitOnTheSlide(h, "girl1"));
    for (int i = 0; i < 120 && bodyType(h, "girl1") == BodyType::Static; ++i) h.frame();  // let go
    int sits = 0;
    for (int i = 0; i < 600; ++i) {  // ten seconds: the seat comes back after one, the swimmer turns twice
        const bool was = bodyType(h, "girl1") == BodyType::Static;
        h.frame();
        if (!was && bodyType(h, "girl1") == BodyType::Static && h.find("girl1").parent()->name() != "seat") ++sits;
    }
    EXPECT_EQ(sits, 0);
    EXPECT_TRUE(h.find("slider").get<Collider>()->enabled());
    SceneObject& girl = h.find("girl1");
    const Rect seat = *h.find("slider").get<Collider>()->worldBounds();
    EXPECT_LT(girl.get<BoxCollider>()->worldBounds()->max.x, seat.min.x);  // beside the slide, not under it
    const bool swims = girl.parent()->name() == "ring";
    const bool inPool = h.behaviour<Character>("girl1").parentObj.get() == &h.find("water");
    EXPECT_TRUE(swims || inPool) << girl.parent()->name();
}

TEST(Slide, AGuestTakenOffTheSlideAtOnceIsNotLetGoThereLater) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    ASSERT_NO_FATAL_FAILURE(sitOnTheSlide(h, "girl1"));
    dropOn(h, "girl1", "pianobench");  // within the slide's second
    h.advance(2.0);
    EXPECT_EQ(h.find("girl1").parent()->name(), "pianobench");
}

// The child leaves the pool at once while a guest is on the slide: hiding the pool must not strand the slide
// with its collider off, so that the next guest can use it again.
TEST(Slide, LeavingThePoolAtOnceLeavesTheSlideWhole) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    ASSERT_NO_FATAL_FAILURE(sitOnTheSlide(h, "girl1"));
    h.press("backButton");
    h.advance(3.0);
    ASSERT_FALSE(h.find("Hotel/panel8").activeSelf());
    walkTo(h, Place::Pool);
    EXPECT_TRUE(h.find("slider").get<Collider>()->enabled());
    ASSERT_NO_FATAL_FAILURE(dropOn(h, "boy1", "slider"));
    for (int i = 0; i < 120 && bodyType(h, "boy1") != BodyType::Static; ++i) h.frame();
    EXPECT_EQ(bodyType(h, "boy1"), BodyType::Static) << "the slide takes no guest";
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// A guest let go near the swim ring, not only over its middle, lands in it and swims with it: it is not left
// standing on the water beside the ring.
TEST(SwimRing, AGuestDroppedNearItLandsInItAndSwimsWithIt) {
    for (float off : {0.0f, 1.4f}) {  // on it, and beside it on the open water
        Harness h("RestaurantScene");
        h->setSetting("childFixes", "on");
        h.advance(kHotelLoading);
        walkTo(h, Place::Pool);
        SceneObject& ring = h.find("swimmerImage");
        const float x = ring.worldPosition().x + off;
        ASSERT_NO_FATAL_FAILURE(dropOn(h, "girl1", "swimmerImage", x));
        h.advance(1.0);
        SceneObject& girl = h.find("girl1");
        ASSERT_EQ(girl.parent()->name(), "ring") << "let go " << off << " from the middle";
        for (int i = 0; i < 60 * 4; ++i) {  // a whole swim there and back
            h.frame();
            ASSERT_EQ(girl.parent()->name(), "ring") << off;
            ASSERT_LT(std::abs(girl.worldPosition().x - ring.worldPosition().x), 1.0f) << "left beside the ring, " << off;
        }
    }
}

// The lift home at the top right of every place: a guest dropped on it goes home without a flick.
class LiftHome : public ::testing::TestWithParam<Place> {};

TEST_P(LiftHome, AGuestDroppedOnItGoesToItsSlotInTheGrid) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkTo(h, GetParam());
    SceneObject* door = h.tryFind("liftDoor", true);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->compareTag("Char"), true);
    SceneObject& man = h.find("man1");
    const Vec2 slot = man.localPosition();
    h.press("characterButton");
    h.advance(0.4);
    // Slowly, from the grid to the door: the grid closes on the way, a fifth of a second after the drag began.
    h.dragTo("man1", toReference(door->worldPosition()), 0.8);
    EXPECT_FALSE(restaurant::Instance()->gridOpen);
    h.advance(0.5);
    EXPECT_EQ(man.parent(), h.behaviour<Character>("man1").orgParent.get());
    EXPECT_NEAR(man.localPosition().x, slot.x, 1e-3);
    EXPECT_NEAR(man.localPosition().y, slot.y, 1e-3);
    EXPECT_NEAR(man.localScale().x, Character::kHomeScale, 1e-6);
    EXPECT_LT(man.worldPosition().y + 0.91f, -5.0f);  // in the closed grid, below the screen
    EXPECT_TRUE(h.errors().empty());
}

std::string placeName(const ::testing::TestParamInfo<Place>& info) {
    static const char* const names[] = {"reception", "cafe", "corridor", "room1", "room2", "room3", "pool"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Table, LiftHome,
                         ::testing::Values(Place::Reception, Place::Cafe, Place::Corridor, Place::Room1, Place::Pool),
                         placeName);

}  // namespace

// A guest standing on the desk, knocked by another that a quick finger sweeps through it, flies up out of
// sight and comes back down into the reception: over the walls it fell for ever, lost to the child.
TEST(Walls, AGuestKnockedFlyingComesBackDownIntoThePlace) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    h.script("tap characterButton\nwait 1\ndrag 805 598 -> 1000 300 0.15\nwait 1.5\n"  // boy2 onto the desk
             "tap characterButton\nwait 0.8\ndrag 975 598 -> 1200 300 0.15\n");        // girl2 swept through him
    SceneObject& boy = h.find("boy2");
    ASSERT_EQ(boy.parent()->name(), "onDesk");
    float highest = boy.worldPosition().y;
    for (int i = 0; i < 60 * 4; ++i) {
        h.frame();
        highest = std::max(highest, boy.worldPosition().y);
    }
    EXPECT_GT(highest, 5.0f) << "the sweep no longer knocks him out of sight; the test shows nothing";
    // Back on the screen, or back home if he comes down on the closing grid.
    const Vec2 at = boy.worldPosition();
    const bool home = boy.parent() == h.behaviour<Character>("boy2").orgParent.get();
    EXPECT_TRUE(home || (std::abs(at.x) < 10.0f && std::abs(at.y) < 5.0f)) << at.x << ", " << at.y;
    EXPECT_TRUE(h.errors().empty());
}
