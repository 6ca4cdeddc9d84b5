// What a child sees on the real hotel scene: which pictures are drawn, where, and how big.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/character.h"
#include "scene_flow/restaurant.h"
#include "support/harness.h"
#include "support/walk.h"

using namespace hotel;
using namespace hotel::test;

namespace {

struct Drawn {
    std::string sprite;
    std::string path;
    Rect bounds;
    const SceneObject* object = nullptr;
};

std::string pathOf(const SceneObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

// The pictures the renderer draws, in its order: shown objects only, live images that are not clear.
void collect(const SceneObject& o, std::vector<Drawn>& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components()) {
        const auto* image = dynamic_cast<const Image*>(c.get());
        if (!image || !image->live() || image->alpha() <= 0.0f || image->sprite().empty()) continue;
        out.push_back({image->sprite().id, pathOf(o), image->worldBounds().value_or(Rect{}), &o});
    }
    for (const auto* child : o.childList()) collect(*child, out);
}

std::vector<Drawn> drawn(Harness& h) {
    std::vector<Drawn> out;
    for (const auto* root : h->roots()) collect(*root, out);
    return out;
}

std::vector<Drawn> drawnOf(Harness& h, const std::string& sprite) {
    auto all = drawn(h);
    std::erase_if(all, [&](const Drawn& d) { return d.sprite != sprite; });
    return all;
}

void walkToRoom1(Harness& h) {
    h.advance(hotel::test::kHotelLoading);
    walkTo(h, Place::Room1);
}

// Lets the boy go over the bed at world x `atX`, from the open grid.
void putToBed(Harness& h, float atX) {
    h.press("characterButton");
    h.advance(0.4);
    const Rect bed = *h.find("dropLayer/bed").get<Image>()->worldBounds();
    h.dragTo("boy1", toReference({atX, bed.max.y + 1.2f}), 0.3);
    h.advance(1.5);
}

// The man in the corridor, by room 1's open door, puts on the man's cap.
void capOnInTheCorridor(Harness& h) {
    h.advance(hotel::test::kHotelLoading);
    for (const char* control : {"upStairsButton", "corridorButton"}) {
        h.press(control);
        h.advance(1.1);
    }
    h.press("door1Button");
    h.advance(0.2);
    h.press("characterButton");
    h.advance(0.6);
    h.dragTo("man2", {500, 420}, 0.3);
    h.advance(1.5);
    h.drag("panel3/dropLayer/wardrobe/slotManCap/garment", "man2/stand/cap", 0.4);
    h.advance(2.5);
}

}  // namespace

// The guest in bed is drawn once, by the bed, and a finger on that picture takes the guest out of bed
// wherever along the bed it was let go; once it is out, nothing of it stays on the bed.
TEST(Sleeper, IsDrawnOnceInTheBedAndLeavesNoCopyBehind) {
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0 ? "let go over the head end" : "let go over the foot end");
        Harness h("RestaurantScene");
        h->setSetting("childFixes", "on");
        walkToRoom1(h);
        const Rect bed = *h.find("dropLayer/bed").get<Image>()->worldBounds();
        putToBed(h, bed.centre().x + side * 2.2f);
        ASSERT_TRUE(restaurant::Instance()->sleep);

        const auto inBed = drawnOf(h, "boy1_lie");
        ASSERT_EQ(inBed.size(), 1u);
        EXPECT_EQ(inBed[0].path, "Hotel/panel4/dropLayer/bed/sleeper/sleeperImage");
        EXPECT_TRUE(drawnOf(h, "boy1_stand").empty());
        EXPECT_TRUE(drawnOf(h, "boy1_sit").empty());

        // A finger on the sleeper's head, on the pillow.
        const Rect shown = inBed[0].bounds;
        const Vec2 head = toReference({shown.min.x + 0.5f, shown.centre().y});
        h.script("drag " + std::to_string(head.x) + " " + std::to_string(head.y) + " -> 560 200 0.3");
        h.advance(1.0);
        EXPECT_FALSE(restaurant::Instance()->sleep);
        EXPECT_TRUE(drawnOf(h, "boy1_lie").empty());
        EXPECT_EQ(drawnOf(h, "boy1_stand").size(), 1u);
    }
}

// Children are clearly smaller than grown-ups: standing, sitting and playing, side by side.
TEST(Figures, ChildrenAreSmallerThanGrownUpsInEveryPose) {
    Harness h("RestaurantScene");
    const auto height = [&](const std::string& guest, int figure) {
        SceneObject& g = h.find(guest);
        g.setLocalScale({1, 1});
        SceneObject& f = g.child(static_cast<std::size_t>(figure));
        const bool was = f.activeSelf();
        f.setActive(true);
        // A figure is measured by its frame; a player standing, in the frame it plays in.
        const SceneObject& shown = figure >= 6 ? *f.findChild("standing") : f;
        const float tall = shown.get<RectTransform>()->worldBounds()->size().y;
        f.setActive(was);
        return tall;
    };
    for (const int figure : {0, 1, 6, 7, 8}) {
        SCOPED_TRACE("figure " + std::to_string(figure));
        for (const std::string child : {"boy1", "boy2", "girl1", "girl2"})
            for (const std::string grownUp : {"man1", "man2", "woman1", "woman2"})
                EXPECT_LT(height(child, figure), 0.85f * height(grownUp, figure)) << child << " and " << grownUp;
    }
}

// A cap put on in the corridor is seen on the guest wherever it is carried and whatever figure it shows:
// sitting behind a room door, standing on the stage with a muffler too, asleep in bed (the blanket covers
// the muffler), and back home in the grid.
TEST(Worn, CapAndMufflerAreSeenOnEveryFigureTheGuestShows) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "on");
    capOnInTheCorridor(h);
    const auto seenOn = [&](const std::string& sprite) {
        std::vector<std::string> paths;
        for (const Drawn& d : drawnOf(h, sprite))
            if (d.path.find("/man2/") != std::string::npos) paths.push_back(d.path);  // not the wardrobe's
        return paths;
    };
    const auto on = [](const std::string& piece) { return std::vector<std::string>{"Hotel/panel4/dropLayer/man2/" + piece}; };
    // The cap is on the head: inside the figure's width, in its top quarter.
    const auto onTheHead = [&](const std::string& figure) {
        const Rect cap = drawnOf(h, "cap_man").at(0).bounds;
        const Rect body = *h.find("man2/" + figure).get<Image>()->worldBounds();
        EXPECT_GT(cap.centre().x, body.min.x);
        EXPECT_LT(cap.centre().x, body.max.x);
        EXPECT_GT(cap.centre().y, body.max.y - body.size().y / 4) << figure;
    };

    h.drag("man2", "room1", 0.4);  // through the door, onto the toilet
    h.advance(2.0);
    ASSERT_TRUE(h.find("man2/sit").activeSelf()) << "the guest sits";
    EXPECT_EQ(seenOn("cap_man"), on("sit/cap"));
    onTheHead("sit");

    h.dragTo("man2", {760, 470}, 0.4);
    h.advance(1.5);
    h.drag("slotMufflerRed/garment", "man2/stand/muffler", 0.4);
    h.advance(2.5);
    h.drag("man2", "stage", 0.4);
    h.advance(1.5);
    ASSERT_EQ(h.find("man2").parent(), &h.find("panel4/dropLayer/stage"));
    EXPECT_EQ(seenOn("cap_man"), std::vector<std::string>{"Hotel/panel4/dropLayer/stage/man2/stand/cap"});
    EXPECT_EQ(seenOn("muffler_red"), std::vector<std::string>{"Hotel/panel4/dropLayer/stage/man2/stand/muffler"});

    const Rect bed = *h.find("dropLayer/bed").get<Image>()->worldBounds();
    h.dragTo("man2", toReference({bed.centre().x, bed.max.y + 1.2f}), 0.4);
    h.advance(1.5);
    ASSERT_TRUE(restaurant::Instance()->sleep);
    EXPECT_EQ(seenOn("cap_man"), on("lie/cap"));
    EXPECT_EQ(seenOn("muffler_red"), std::vector<std::string>{}) << "under the blanket";
    // On the sleeper's head, at the pillow end of the picture the bed shows.
    const Rect sleeper = drawnOf(h, "man2_lie").at(0).bounds;
    const Rect cap = drawnOf(h, "cap_man").at(0).bounds;
    EXPECT_LT(cap.centre().x, sleeper.min.x + sleeper.size().x / 4);
    EXPECT_GT(cap.centre().y, sleeper.min.y);
    EXPECT_LT(cap.centre().y, sleeper.max.y);

    h.drag("bed/sleeper", "liftDoor", 0.4);  // out of bed and home to the grid
    h.advance(1.5);
    ASSERT_EQ(h.find("man2").parent(), h.find("man2").get<Character>()->orgParent.operator->());
    h.press("characterButton");
    h.advance(0.6);
    EXPECT_EQ(seenOn("muffler_red").size(), 1u);
    ASSERT_EQ(seenOn("cap_man").size(), 1u);
    EXPECT_NE(seenOn("cap_man")[0].find("man2/stand/cap"), std::string::npos);
}

// With the rules as written the cap is a piece of the standing figure only: seated, it is not seen.
TEST(Worn, WithoutChildFixesTheCapIsOnTheStandingFigureOnly) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "off");
    capOnInTheCorridor(h);
    h.drag("man2", "room1", 0.4);
    h.advance(2.0);
    ASSERT_TRUE(h.find("man2/sit").activeSelf());
    EXPECT_TRUE(drawnOf(h, "cap_man").empty());
    EXPECT_TRUE(h.find("man2/stand/cap").get<Image>()->enabled());
    EXPECT_FALSE(h.find("man2/sit/cap").get<Image>()->enabled());
}

// A guest bouncing on the corridor's jumper is drawn in front of the clock on the wall behind it.
TEST(Jumper, AGuestOnItIsDrawnInFrontOfTheClock) {
    Harness h("RestaurantScene");
    h.advance(hotel::test::kHotelLoading);
    walkTo(h, Place::Corridor);
    h.press("characterButton");
    h.advance(0.6);
    h.dragTo("man1", {1320, 420}, 0.3);
    h.advance(1.2);
    ASSERT_EQ(h.find("man1").parent()->name(), "jumperImage");
    const auto all = drawn(h);
    const auto at = [&](const std::string& sprite) {
        return std::find_if(all.begin(), all.end(), [&](const Drawn& d) { return d.sprite == sprite; }) - all.begin();
    };
    ASSERT_LT(at("man1_stand"), static_cast<long>(all.size()));
    EXPECT_GT(at("man1_stand"), at("wall_clock"));
    EXPECT_GT(at("man1_stand"), at("cuckoo"));
}

// A guest let go over the swim ring, slowly from above or quickly and low across the pool, is drawn in the
// ring: over the ring's back, under its front, which hides its legs in the water, its head out of the ring;
// and so it stays as the ring swims.
TEST(SwimRing, AGuestInItIsDrawnInTheRingWithTheFrontOverItsLegs) {
    struct Case {
        const char* guest;
        bool quick;
    };
    for (const Case c : {Case{"boy1", false}, Case{"woman1", false}, Case{"girl1", true}}) {
        Harness h("RestaurantScene");
        h->setSetting("childFixes", "on");
        h.advance(hotel::test::kHotelLoading);
        walkTo(h, Place::Pool);
        h.press("characterButton");
        h.advance(0.4);
        const Rect catchBox = *h.find("swimmerImage").get<Collider>()->worldBounds();
        if (c.quick) h.drag(c.guest, "swimmerImage", 0.2);
        else h.dragTo(c.guest, toReference({catchBox.centre().x, catchBox.max.y + 1.9f}), 0.3);
        for (double t : {1.0, 2.0}) {  // landed, and a while into the swim
            h.advance(t);
            ASSERT_EQ(h.find(c.guest).parent()->name(), "ring") << c.guest;
            const auto all = drawn(h);
            const auto at = [&](const std::string& sprite) {
                return std::find_if(all.begin(), all.end(), [&](const Drawn& d) { return d.sprite == sprite; }) - all.begin();
            };
            const long back = at("swimmer"), body = at(std::string(c.guest) + "_stand"), front = at("swimmer_front");
            ASSERT_LT(front, static_cast<long>(all.size())) << c.guest;
            ASSERT_LT(body, static_cast<long>(all.size())) << c.guest << " shows its standing figure";
            EXPECT_LT(back, body) << c.guest;
            EXPECT_LT(body, front) << c.guest;
            const Rect ring = all[static_cast<std::size_t>(back)].bounds;
            const Rect figure = all[static_cast<std::size_t>(body)].bounds;
            const Rect water = all[static_cast<std::size_t>(front)].bounds;
            EXPECT_GT(figure.max.y, ring.max.y) << c.guest << ": the head is out of the ring";
            EXPECT_LT(figure.min.y, ring.centre().y) << c.guest << ": the feet are down in the water";
            EXPECT_GT(figure.min.y, water.min.y) << c.guest << ": the front covers them";
            EXPECT_NEAR(figure.centre().x, ring.centre().x, 0.1f) << c.guest;
        }
        EXPECT_TRUE(h.errors().empty()) << h.errors().front();
    }
}

// Two guests let go over the swim ring both swim in it, side by side: neither hides the other.
TEST(SwimRing, TwoGuestsInItAreBothSeen) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "on");
    h.advance(hotel::test::kHotelLoading);
    walkTo(h, Place::Pool);
    for (const char* guest : {"man1", "woman1"}) {
        h.press("characterButton");
        h.advance(0.4);
        h.drag(guest, "swimmerImage", 0.2);
        h.advance(1.5);
        ASSERT_EQ(h.find(guest).parent()->name(), "ring") << guest;
    }
    const Rect man = drawnOf(h, "man1_stand").at(0).bounds;
    const Rect woman = drawnOf(h, "woman1_stand").at(0).bounds;
    EXPECT_GT(std::abs(man.centre().x - woman.centre().x), man.size().x / 3);
    EXPECT_NEAR(man.min.y, woman.min.y, 0.01f) << "both down in the water";
}

// Four guests let go over the swim ring one after another each swim in a place of their own, side by side
// inside the ring, and the children are drawn in front of the grown-ups, so that every face is seen.
TEST(SwimRing, FourGuestsInItEachHaveAPlaceOfTheirOwn) {
    Harness h("RestaurantScene");
    h->setSetting("childFixes", "on");
    h.advance(hotel::test::kHotelLoading);
    walkTo(h, Place::Pool);
    const std::vector<std::string> guests = {"boy1", "woman1", "girl1", "man1"};
    for (const std::string& guest : guests) {
        h.press("characterButton");
        h.advance(0.4);
        h.drag(guest, "swimmerImage", 0.2);
        h.advance(1.5);
        ASSERT_EQ(h.find(guest).parent()->name(), "ring") << guest;
    }
    const auto all = drawn(h);
    const auto shown = [&](const std::string& guest) {
        const auto at = std::find_if(all.begin(), all.end(), [&](const Drawn& d) { return d.sprite == guest + "_stand"; });
        EXPECT_NE(at, all.end()) << guest;
        return at;
    };
    const Rect ring = drawnOf(h, "swimmer").at(0).bounds;
    for (std::size_t i = 0; i < guests.size(); ++i) {
        const auto one = shown(guests[i]);
        if (one == all.end()) continue;
        EXPECT_GT(one->bounds.centre().x, ring.min.x + 0.3f) << guests[i];
        EXPECT_LT(one->bounds.centre().x, ring.max.x - 0.3f) << guests[i];
        for (std::size_t j = 0; j < i; ++j) {
            const auto other = shown(guests[j]);
            if (other == all.end()) continue;
            EXPECT_GT(std::abs(one->bounds.centre().x - other->bounds.centre().x), 0.5f) << guests[i] << " and " << guests[j];
        }
    }
    for (const char* child : {"boy1", "girl1"})
        for (const char* grownUp : {"woman1", "man1"})
            EXPECT_GT(shown(child) - all.begin(), shown(grownUp) - all.begin()) << child << " in front of " << grownUp;
}

// A grown-up and a child let go anywhere along the floor of the reception and the cafe stand there with
// their faces in sight: no control of the place is drawn over them.
TEST(Controls, NoneIsDrawnOverTheFaceOfAGuestStandingOnTheFloor) {
    for (const Place place : {Place::Reception, Place::Cafe})
        for (const std::string guest : {"man1", "boy1"}) {
            Harness h("RestaurantScene");
            h.advance(hotel::test::kHotelLoading);
            walkTo(h, place);
            h.press("characterButton");
            h.advance(0.6);
            SceneObject& who = h.find(guest);
            int stood = 0;
            for (float x = -8.5f; x <= 8.5f; x += 0.5f) {
                h.dragTo(guest, toReference({x, -1.5f}), 0.2);
                h.advance(1.2);
                if (who.parent()->name() != "dropLayer" || !who.child(0).activeSelf()) continue;  // on a seat
                ++stood;
                const auto all = drawn(h);
                const auto body = std::find_if(all.begin(), all.end(), [&](const Drawn& d) { return d.sprite == guest + "_stand"; });
                ASSERT_NE(body, all.end()) << guest;
                const Rect b = body->bounds;
                const Rect face{{b.min.x + 0.2f * b.size().x, b.max.y - 0.4f * b.size().y}, {b.max.x - 0.2f * b.size().x, b.max.y}};
                for (auto over = body + 1; over != all.end(); ++over) {
                    if (!over->object || !over->object->get<Button>() || who.isAncestorOf(*over->object)) continue;
                    const Rect& c = over->bounds;
                    const bool covers = c.min.x < face.max.x && c.max.x > face.min.x && c.min.y < face.max.y && c.max.y > face.min.y;
                    EXPECT_FALSE(covers) << over->path << " over the face of " << guest << " at x " << x;
                }
            }
            EXPECT_GE(stood, 4) << guest;
        }
}
