// Dressing characters on the real hotel scene: garments taken from the wardrobes and dragged onto the
// matching pieces of a character waiting in the grid.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/image.h"
#include "play/dress_holder.h"
#include "scene_flow/restaurant.h"
#include "support/harness.h"
#include "support/physics_of.h"
#include "support/walk.h"

using namespace hotel;
using namespace hotel::test;

namespace {

// The way from the reception to the place that holds a wardrobe.
void walkToWardrobe(Harness& h, const std::string& panel) {
    // A name that is none of the first three falls through to Room3, so panel6 and a misspelt
    // panel both end there; a new wardrobe needs its own branch here and not only a row in
    // kGarments.
    const Place place = panel == "panel3"   ? Place::Corridor
                        : panel == "panel4" ? Place::Room1
                        : panel == "panel5" ? Place::Room2
                                            : Place::Room3;
    walkTo(h, place, 1.1);
}

// Called after the walk, or after the door in the corridor test, because the tests next drag to or
// from characters that stand in the grid. The 0.6 seconds pass before any of those drags begins.
void openGrid(Harness& h) {
    h.press("characterButton");
    h.advance(0.6);
}

// Hands back a reference, so a before-and-after comparison has to copy the value first, as the
// SpriteId locals below do. The path must name an object with an Image, since the pointer is used
// unchecked.
const SpriteId& spriteOf(Harness& h, const std::string& path) { return h.find(path).get<Image>()->sprite(); }
const Image& imageOf(Harness& h, const std::string& path) { return *h.find(path).get<Image>(); }

// One row of the parameterised test. The strings are fragments that slotPath and piecePath join
// into object paths, so they must match the scene's object names exactly.
struct Garment {
    const char* name;
    const char* panel;
    const char* slot;       // under the panel's wardrobe
    const char* character;  // in the grid
    const char* piece;      // under the character's standing figure
    int sittingChild;       // 1 shoes, 2 dress, 0 none
    // Null when sittingChild is 0; the test reads it only for 1 and 2, so the null is never
    // compared with a string.
    const char* sittingPicture;
};

// Slots count from 1 and sitting pictures from 0: slotBoyDress3 gives dress_boy_2, and
// slotWomanDress1 gives dress_woman_0. Caps and the muffler have no sitting picture, so their rows
// check that the sitting figure stays unchanged.
const Garment kGarments[] = {
    {"BoyDress", "panel4", "slotBoyDress3", "boy1", "boydress", 2, "dress_boy_2"},
    {"BoyShoes", "panel4", "slotBoyShoes4", "boy2", "shoes", 1, "shoe_boy_3"},
    {"BoyCap", "panel4", "slotBoyCap", "boy1", "cap", 0, nullptr},
    {"Muffler", "panel4", "slotMufflerRed", "woman1", "muffler", 0, nullptr},
    {"GirlDress", "panel5", "slotGirlDress5", "girl2", "girldress", 2, "dress_girl_4"},
    {"GirlShoes", "panel5", "slotGirlShoes2", "girl1", "shoes", 1, "shoe_girl_1"},
    {"GirlCap", "panel5", "slotGirlCap", "girl1", "cap", 0, nullptr},
    {"WomanDress", "panel6", "slotWomanDress1", "woman2", "femaledress", 2, "dress_woman_0"},
    {"WomanShoes", "panel6", "slotWomanShoes3", "woman1", "shoes", 1, "shoe_woman_2"},
    {"WomanCap", "panel6", "slotWomanCap", "woman1", "cap", 0, nullptr},
    {"ManDress", "panel3", "slotManDress4", "man1", "maledress", 2, "dress_man_3"},
    {"ManShoes", "panel3", "slotManShoes1", "man2", "shoes", 1, "shoe_man_0"},
    {"ManCap", "panel3", "slotManCap", "man2", "cap", 0, nullptr},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Garment's own
// namespace; otherwise a failing row is printed as raw bytes.
void PrintTo(const Garment& g, std::ostream* os) { *os << g.name; }

// The errors of the dressing itself; other things in a room may have their own to say.
std::vector<std::string> dressingErrors(Harness& h) {
    std::vector<std::string> out;
    // Keeps the messages in order. Callers compare the result with an empty vector instead of
    // testing empty(), so a failure prints the offending messages.
    for (const auto& e : h.errors())
        if (e.find("DressHolder") != std::string::npos || e.find("garment") != std::string::npos) out.push_back(e);
    return out;
}

// Used by TEST_P alone. The plain TEST cases below share the suite name but derive from
// testing::Test, and the parameterised ones are registered as EveryKind/Dressing, so the two
// fixtures do not clash.
class Dressing : public testing::TestWithParam<Garment> {};

// For the first row this gives panel4/dropLayer/wardrobe/slotBoyDress3, and piecePath gives
// boy1/stand/boydress.
std::string slotPath(const Garment& g) { return std::string(g.panel) + "/dropLayer/wardrobe/" + g.slot; }
std::string piecePath(const Garment& g) { return std::string(g.character) + "/stand/" + g.piece; }

// Follows one garment of each kind through a successful drop: the standing piece takes the slot's
// picture, the garment returns to its slot unseen and resting, and only the matching child of the
// sitting figure changes.
TEST_P(Dressing, ThePieceTakesTheGarmentAndTheGarmentGoesHome) {
    const Garment& g = GetParam();
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkToWardrobe(h, g.panel);
    openGrid(h);
    const std::string slot = slotPath(g), garment = slot + "/garment";
    // Copied before the drag, so the later comparison is with what the slot showed at the start.
    const SpriteId picture = spriteOf(h, slot);
    const std::string sitting = std::string(g.character) + "/sit";
    const SpriteId sittingBefore = spriteOf(h, sitting + "/dress");
    const SpriteId shoesBefore = spriteOf(h, sitting + "/shoes");
    const auto effectsBefore = h.effects().size();

    h.drag(garment, piecePath(g), 0.4);
    // Kept far shorter than the two-second rest, because the checks below expect the collider and
    // DressHolder to be still switched off.
    h.advance(0.1);

    EXPECT_EQ(spriteOf(h, piecePath(g)), picture);
    EXPECT_TRUE(imageOf(h, piecePath(g)).enabled());
    SceneObject& item = h.find(garment);
    EXPECT_EQ(item.parent(), &h.find(slot));
    EXPECT_NEAR(item.localPosition().x, 0, 1e-4);
    EXPECT_NEAR(item.localPosition().y, 0, 1e-4);
    // The garment at home is fully transparent, and the slot's own image, enabled again, is what
    // shows in the wardrobe.
    EXPECT_EQ(imageOf(h, garment).color(), (Color{0, 0, 0, 0}));
    EXPECT_TRUE(imageOf(h, slot).enabled());
    EXPECT_FALSE(item.get<BoxCollider>()->enabled());
    EXPECT_FALSE(item.get<DressHolder>()->enabled());
    // Each row checks both sitting children: a dress must change the dress and leave the shoes
    // alone, shoes the reverse, and a cap or muffler must leave both.
    if (g.sittingChild == 2) EXPECT_EQ(spriteOf(h, sitting + "/dress").id, g.sittingPicture);
    else EXPECT_EQ(spriteOf(h, sitting + "/dress"), sittingBefore);
    if (g.sittingChild == 1) EXPECT_EQ(spriteOf(h, sitting + "/shoes").id, g.sittingPicture);
    else EXPECT_EQ(spriteOf(h, sitting + "/shoes"), shoesBefore);
    EXPECT_EQ(h.effects().size(), effectsBefore) << "dressing is silent";
    EXPECT_EQ(dressingErrors(h), std::vector<std::string>{});
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores; a row ends up as EveryKind/Dressing.<test>/BoyDress.
INSTANTIATE_TEST_SUITE_P(EveryKind, Dressing, testing::ValuesIn(kGarments),
                         [](const testing::TestParamInfo<Garment>& i) { return std::string(i.param.name); });

TEST(Dressing, AGarmentOnTheWrongPieceStaysWhereTheFingerLeftIt) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkToWardrobe(h, "panel4");
    openGrid(h);
    const std::string slot = "panel4/dropLayer/wardrobe/slotBoyDress3";
    // Held by reference because the drag moves the object under garmentLayer, where its old slot
    // path no longer leads to it.
    SceneObject& item = h.find(slot + "/garment");
    h.drag(slot + "/garment", "girl1/stand/girldress", 0.4);
    h.advance(0.3);
    EXPECT_EQ(item.parent(), &h.find("panel4/garmentLayer"));
    EXPECT_EQ(item.get<Image>()->color(), (Color{1, 1, 1, 1}));
    // Still enabled, unlike after a successful drop: no rest begins, and the garment can be picked
    // up again from where it lies.
    EXPECT_TRUE(item.get<DressHolder>()->enabled());
    EXPECT_FALSE(imageOf(h, slot).enabled()) << "the slot looks empty until the garment is worn";
    EXPECT_EQ(spriteOf(h, "girl1/stand/girldress").id, "blank");
    EXPECT_EQ(spriteOf(h, "girl1/sit/dress").id, "blank");
    EXPECT_EQ(spriteOf(h, "girl1/stand/boydress").id, "blank") << "a girl's boy piece is switched off";
}

// The times add up from the first drop: 0.5 seconds of waiting and a 0.3 second drag stay inside
// the two-second rest, and a further 1.5 bring the total to 2.3, past its end.
TEST(Dressing, AGarmentRestsTwoSecondsInItsSlotThenCanBeTakenAgain) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkToWardrobe(h, "panel4");
    openGrid(h);
    const std::string slot = "panel4/dropLayer/wardrobe/slotBoyDress1", garment = slot + "/garment";
    SceneObject& item = h.find(garment);
    h.drag(garment, "boy1/stand/boydress", 0.3);
    h.advance(0.5);
    h.dragTo(garment, {700, 500}, 0.3);
    EXPECT_EQ(item.parent(), &h.find(slot)) << "a drag within the rest does nothing";
    h.advance(1.5);
    EXPECT_TRUE(item.get<DressHolder>()->enabled());
    h.dragTo(garment, {700, 500}, 0.3);
    EXPECT_EQ(item.parent(), &h.find("panel4/garmentLayer"));
    // World units are 72 pixels wide with the origin 10 units from the left edge, so x = 700
    // becomes about -0.28.
    EXPECT_NEAR(item.worldPosition().x, 700.0f / 72 - 10, 0.05f) << "it follows the finger";
}

// The rest has to run on while the garment's room is hidden; were it tied to the room being
// active, the holder would still be off after these 2.5 seconds.
TEST(Dressing, TheRestEndsEvenWhenThePlaceIsLeftDuringIt) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkToWardrobe(h, "panel4");
    openGrid(h);
    const std::string garment = "panel4/dropLayer/wardrobe/slotBoyCap/garment";
    h.drag(garment, "boy1/stand/cap", 0.3);
    h.press("roombtn");  // the room is hidden a second later, within the rest
    h.advance(2.5);
    EXPECT_TRUE(h.find(garment).get<DressHolder>()->enabled());
}

// A cap put on in the corridor stays on when its guest is carried through a room door and on into the room.
TEST(Dressing, ACapStaysOnThroughARoomDoor) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkToWardrobe(h, "panel3");
    h.press("door1Button");
    h.advance(0.2);
    openGrid(h);
    h.dragTo("man2", {500, 420}, 0.3);  // out of the grid onto the corridor's floor
    h.advance(1.5);
    const std::string cap = "man2/stand/cap";
    h.drag("panel3/dropLayer/wardrobe/slotManCap/garment", cap, 0.4);
    h.advance(0.1);
    // Taken while the guest is still in the corridor, so the last check shows that the same
    // picture, and not merely some cap, came through the door.
    const SpriteId worn = spriteOf(h, cap);
    ASSERT_TRUE(imageOf(h, cap).enabled());
    h.advance(2.5);  // the garment's rest
    h.drag("man2", "room1", 0.4);
    h.advance(2.0);
    ASSERT_TRUE(h.find("Hotel/panel4").activeSelf()) << "carried into the room";
    EXPECT_EQ(h.find("man2").parent(), &h.find("panel4/dropLayer"));
    EXPECT_TRUE(imageOf(h, cap).enabled()) << "the cap is gone";
    EXPECT_EQ(spriteOf(h, cap), worn);
}

// A guest's cap is welded to the guest's body: as the guest falls through a cap left lying in the air, the
// simulation itself carries the cap, and the garment is told of the cap, not the guest. The guest is not
// pushed aside on the way.
TEST(Dressing, AGuestFallingThroughACapLeftLyingWearsIt) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkToWardrobe(h, "panel4");
    const std::string slot = "panel4/dropLayer/wardrobe/slotBoyCap", garment = slot + "/garment";
    const std::string cap = "boy1/stand/cap";
    SceneObject& item = h.find(garment);
    h.dragTo(garment, {1000, 330}, 0.3);  // over the bed, under the window
    h.advance(0.5);
    openGrid(h);
    // The drag is done by hand so that the guest is let go in mid-air: screen y grows downwards,
    // so release at y = 100 leaves the cap at y = 330 below, in the path of the fall.
    h.down(h.screenOf("boy1"));
    for (Vec2 at : {Vec2{1000, 150}, Vec2{1000, 100}}) {
        h.move(at);
        h.advance(0.3);
    }
    // A cap already worn here would end the loop below before its first frame, and the fall would
    // prove nothing.
    ASSERT_FALSE(imageOf(h, cap).enabled()) << "carried by the finger past the cap";
    h.up({1000, 100});
    const float x = h.find("boy1").worldPosition().x;
    bool simulated = false;
    // Runs frame by frame and stops as soon as the cap shows, so `simulated` holds the cap's state
    // from the last frame that listed its outline. The limit of 100 keeps a cap that is never worn
    // from hanging the test.
    for (int i = 0; i < 100 && !imageOf(h, cap).enabled(); ++i) {
        h.frame();
        for (const ColliderOutline& o : world(h).colliderOutlines())
            if (o.path == h.find(cap).path()) simulated = o.simulated && o.body == BodyType::Dynamic;
    }
    EXPECT_TRUE(simulated) << "the cap falls as a part of its guest's body";
    EXPECT_TRUE(imageOf(h, cap).enabled());
    EXPECT_EQ(spriteOf(h, cap), spriteOf(h, slot));
    EXPECT_EQ(item.parent(), &h.find(slot)) << "the garment went home";
    EXPECT_NEAR(h.find("boy1").worldPosition().x, x, 1e-3f) << "the garment does not push its guest";
    EXPECT_EQ(dressingErrors(h), std::vector<std::string>{});
}

TEST(Dressing, ANumberPastItsCatalogueLeavesTheSittingFigureAndSaysWhich) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkToWardrobe(h, "panel4");
    openGrid(h);
    // Leaves entries 0 and 1. The garment's number is 3, whose picture dress_boy_2 sits at index
    // 2, just past the end.
    restaurant::Instance()->dressboy.resize(2);  // a catalogue cut short at run time
    const std::string garment = "panel4/dropLayer/wardrobe/slotBoyDress3/garment";
    h.drag(garment, "boy1/stand/boydress", 0.3);
    h.advance(0.1);
    // The standing piece copies the slot's picture and does not depend on the catalogue, so it is
    // dressed even though the sitting figure stays blank.
    EXPECT_EQ(spriteOf(h, "boy1/stand/boydress"), spriteOf(h, "slotBoyDress3"));
    EXPECT_EQ(spriteOf(h, "boy1/sit/dress").id, "blank");
    const auto errors = dressingErrors(h);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("slotBoyDress3/garment"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("dressboy"), std::string::npos) << errors[0];
    // The spaces matter: without them the 3 in slotBoyDress3 would satisfy the check even if the
    // number were missing from the message.
    EXPECT_NE(errors[0].find(" 3 "), std::string::npos) << errors[0];
}

// Differs from the shortened catalogue above in being silent: a number outside the row leaves the
// sitting figure blank and reports no error, while the standing pieces still take their slots'
// pictures.
TEST(Dressing, NumbersOutsideTheRowLeaveTheSittingFigure) {
    Harness h("RestaurantScene");
    h.advance(kHotelLoading);
    walkToWardrobe(h, "panel5");
    openGrid(h);
    // girls' shoes run to 3 and dresses from 1: neither 4 nor 0 names a sitting picture
    h.find("slotGirlShoes1/garment").get<DressHolder>()->dress = 4;
    h.find("slotGirlDress1/garment").get<DressHolder>()->dress = 0;
    h.drag("slotGirlShoes1/garment", "girl1/stand/shoes", 0.3);
    h.drag("slotGirlDress1/garment", "girl1/stand/girldress", 0.3);
    h.advance(0.1);
    EXPECT_EQ(spriteOf(h, "girl1/stand/shoes"), spriteOf(h, "slotGirlShoes1"));
    EXPECT_EQ(spriteOf(h, "girl1/stand/girldress"), spriteOf(h, "slotGirlDress1"));
    EXPECT_EQ(spriteOf(h, "girl1/sit/shoes").id, "blank");
    EXPECT_EQ(spriteOf(h, "girl1/sit/dress").id, "blank");
    EXPECT_EQ(dressingErrors(h), std::vector<std::string>{});
}

}  // namespace
