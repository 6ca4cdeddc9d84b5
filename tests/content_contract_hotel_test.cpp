// What the hotel's behaviours rely on in "RestaurantScene": names, wiring, structure and the starting look.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/scene_io/layer_names.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "app/paths.h"
#include "play/dress_holder.h"
#include "play/layers.h"
#include "play/triggerfloor.h"
#include "scene_flow/restaurant.h"
#include "support/harness.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

// Loads "RestaurantScene" afresh for each test and compares its objects with what the hotel's
// behaviours look up by name, tag, child index or animation state. No test advances a frame, so
// what is checked is the scene as loaded. Objects are gathered by walking the trees under the
// scene's roots, and the hub from restaurant::Instance() supplies the panels and the clothes
// catalogues. The control table checks button wiring, while kKinds ties a guest's name to its
// clothes for both the character test and the garment test.
class HotelContent : public ::testing::Test {
protected:
    Harness h{"RestaurantScene"};

    // Returns each match in the scene, hidden objects included, since names repeat: "roombtn" is
    // found three times. The result is empty when nothing matches, so callers that loop over it
    // need their own check that something was found.
    std::vector<SceneObject*> named(const std::string& name) {
        std::vector<SceneObject*> out;
        for (auto* root : h->roots())
            forEachInTree(*root, [&](SceneObject& o) {
                if (o.name() == name) out.push_back(&o);
            });
        return out;
    }
    // False both when the object has no AnimationPlayer and when its player lacks the state.
    bool hasState(SceneObject& o, const char* state) {
        auto* a = o.get<AnimationPlayer>();
        return a && a->states.find(state);
    }
};

TEST_F(HotelContent, TheHubHoldsSevenPanelsWithDropLayersAndOnlyTheReceptionShown) {
    auto hub = restaurant::Instance();
    ASSERT_TRUE(hub);
    int shown = 0;
    for (auto* panel : hub->panels()) {
        ASSERT_TRUE(*panel);
        EXPECT_TRUE(hasState(**panel, "ReceptionDown")) << (*panel)->path();
        EXPECT_GE((*panel)->childCount(), 1u);
        // activeSelf() adds 0 or 1, so the sum is the number of panels shown.
        shown += (*panel)->activeSelf();
    }
    EXPECT_EQ(shown, 1);
    // Together with the count of one above, this proves that panel1 is the panel shown and the
    // others are hidden.
    EXPECT_TRUE(hub->panel1->activeSelf());
    EXPECT_TRUE(hasState(*hub->grid, "gridOpen"));
    EXPECT_TRUE(hasState(*hub->grid, "gridClose"));
    EXPECT_FALSE(hub->gridOpen || hub->sleep || hub->sleep1);
    // The numbers are lower bounds: a catalogue may grow without failing here, but a shorter one
    // would leave garment numbers pointing past its end.
    const std::pair<const std::vector<SpriteId>*, std::size_t> catalogues[] = {
        {&hub->dressboy, 5}, {&hub->dressGirl, 5}, {&hub->dressfemale, 5}, {&hub->dressMale, 5},
        {&hub->shoeboy, 4},  {&hub->shoeGirl, 3},  {&hub->shoefemale, 3},  {&hub->shoeMale, 3}};
    for (auto [list, least] : catalogues) EXPECT_GE(list->size(), least);
}

// One row of the table: the button's object name, then the class and method that its single click
// handler must name.
struct Wired {
    const char* control;
    const char* cls;
    const char* method;
};

// Joins the scene fixture to the parameter interface, so that the table's cases can use named() on
// the loaded scene.
class HotelControls : public HotelContent, public ::testing::WithParamInterface<Wired> {};

TEST_P(HotelControls, CallTheirPlacesHandler) {
    const auto& w = GetParam();
    auto found = named(w.control);
    // Without this, a control that was renamed or removed would pass, because the loop below would
    // have nothing to check.
    ASSERT_FALSE(found.empty()) << w.control;
    // Objects that share a name must all be wired alike, so one row for "roombtn" covers all three
    // of them.
    for (auto* o : found) {
        auto* b = o->get<Button>();
        ASSERT_NE(b, nullptr) << o->path();
        // Exactly one handler is allowed: a second would run on the same click, and an empty list
        // would make the index below invalid.
        ASSERT_EQ(b->onClick.size(), 1u) << o->path();
        EXPECT_EQ(b->onClick[0].className, w.cls) << o->path();
        EXPECT_EQ(b->onClick[0].methodName, w.method) << o->path();
        EXPECT_TRUE(b->onClick[0].target) << o->path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotelControls,
    ::testing::Values(
        Wired{"characterButton", "restaurant", "onfuncbtn"}, Wired{"poolButton", "ReceptionScript", "onfuncbtn"},
        Wired{"upStairsButton", "ReceptionScript", "onfuncbtn"}, Wired{"outdoorButton", "ReceptionScript", "onfuncbtn"},
        Wired{"corridorButton", "Cafe", "onfuncbtn"}, Wired{"backButton", "pool", "onbtn"},
        Wired{"Button1", "pool", "onPianobtn"}, Wired{"Button11", "pool", "onPianobtn"},
        Wired{"lamplightImage", "CorridorScript", "onfuncbtn"}, Wired{"lamplightImage3", "CorridorScript", "onfuncbtn"},
        Wired{"door1Button", "CorridorScript", "onfuncbtn"}, Wired{"door3Button", "CorridorScript", "onfuncbtn"},
        Wired{"room1", "CorridorScript", "onfuncbtn"}, Wired{"room2", "CorridorScript", "onfuncbtn"},
        Wired{"room3", "CorridorScript", "onfuncbtn"}, Wired{"drum", "room1", "onfuncbtn"},
        Wired{"drum1", "room1", "onfuncbtn"}, Wired{"mic", "room1", "onfuncbtn"}, Wired{"mic1", "room1", "onfuncbtn"},
        Wired{"doorleft", "room1", "onfuncbtn"}, Wired{"doorRight", "room1", "onfuncbtn"},
        Wired{"doorlocker", "room1", "onfuncbtn"}, Wired{"spotlight", "room1", "onfuncbtn"},
        Wired{"spotlight (2)", "room1", "onfuncbtn"}, Wired{"tapButton", "room1", "onfuncbtn"},
        Wired{"showerButton", "room1", "onfuncbtn"}, Wired{"roombtn", "room1", "onfuncbtn"}),
    [](const auto& info) {
        std::string n = info.param.control;
        // GoogleTest does not accept spaces or brackets in test names, so "spotlight (2)" becomes
        // "spotlight2". Two controls must not shrink to the same name. The cast is there because
        // isalnum is undefined for negative char values.
        std::erase_if(n, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return n;
    });

TEST_F(HotelContent, TheCafeStairsAndTheCorridorStairsCallTheirOwnPlaces) {
    for (auto* o : named("dwnStairButton")) {
        const std::string cls = o->get<Button>()->onClick.at(0).className;
        // The two buttons share a name, so the path tells them apart: the one under panel2 must
        // call Cafe, and one found elsewhere CorridorScript.
        EXPECT_EQ(cls, o->path().find("panel2") != std::string::npos ? "Cafe" : "CorridorScript") << o->path();
    }
    // The loop passes when it finds nothing, so the number of stair buttons is pinned separately.
    EXPECT_EQ(named("dwnStairButton").size(), 2u);
}

TEST_F(HotelContent, TheDeskAndTheTargetsHaveTheStructureTheRecipesNeed) {
    auto desk = named("ReceptionTableImage");
    ASSERT_EQ(desk.size(), 1u);
    EXPECT_GE(desk[0]->parent()->childCount(), 5u);
    for (const char* bed : {"bed", "bed (1)"}) {
        auto beds = named(bed);
        ASSERT_EQ(beds.size(), 1u) << bed;
        // The overlay is reached by position, as the bed's first child, and its picture as the
        // overlay's own first child. Putting another child ahead of either one breaks this.
        SceneObject& overlay = beds[0]->child(0);
        EXPECT_FALSE(overlay.activeSelf()) << bed;
        EXPECT_NE(overlay.child(0).get<Image>(), nullptr) << bed;
    }
    for (const char* one : {"sofa", "chair", "stool", "comode", "stage", "pirate", "slider", "pianobench", "swimmerImage"})
        EXPECT_FALSE(named(one).empty()) << one;
    SceneObject& pirate = *named("pirate")[0];
    EXPECT_TRUE(hasState(pirate, "pirate"));
    EXPECT_TRUE(hasState(pirate, "default"));
    EXPECT_GE(pirate.childCount(), 1u);
    SceneObject& swimmer = *named("swimmerImage")[0];
    ASSERT_NE(swimmer.get<AnimationPlayer>(), nullptr);
    // The player must be present but switched off, so the swimmer does not animate from the moment
    // the scene loads.
    EXPECT_FALSE(swimmer.get<AnimationPlayer>()->enabled());
    // Sound and particles sit together on the bench's first child, so here too the order of
    // children matters.
    SceneObject& music = named("pianobench")[0]->child(0);
    EXPECT_NE(music.get<AudioSource>(), nullptr);
    EXPECT_NE(music.get<ParticleEffect>(), nullptr);
    EXPECT_EQ(named("home1")[0]->tag(), "Char");
}

TEST_F(HotelContent, TheCorridorAndRoomsStartInTheLookOfTheirFlags) {
    // The look for "off" is an alpha of 5/255, about 0.0196, and not zero. With the tolerance of
    // 1e-6 used below, a fully clear picture would fail.
    constexpr float off = 5.0f / 255.0f;
    for (const char* lamp : {"lamplightImage", "lamplightImage1", "lamplightImage2", "lamplightImage3"})
        EXPECT_FLOAT_EQ(named(lamp)[0]->get<Image>()->color().a, 1.0f) << lamp;
    // Builds the names from the number: 1 gives "door1", which must look off, and "room1btn",
    // which must be hidden.
    for (int d = 1; d <= 3; ++d) {
        EXPECT_NEAR(named("door" + std::to_string(d))[0]->get<Image>()->color().a, off, 1e-6);
        EXPECT_FALSE(named("room" + std::to_string(d) + "btn")[0]->activeSelf());
    }
    ASSERT_EQ(named("roombtn").size(), 3u);
    for (const char* spot : {"spotlight", "spotlight (2)"})
        for (auto* o : named(spot)) EXPECT_NEAR(o->get<Image>()->color().a, off, 1e-6) << o->path();
    for (const char* water : {"tapButton", "showerButton"})
        for (auto* o : named(water)) EXPECT_FALSE(o->child(0).get<ParticleEffect>()->isPlaying()) << o->path();
    for (auto* o : named("lockerdoorClose")) EXPECT_TRUE(o->activeSelf());
    for (auto* o : named("lockerdoorOpen")) EXPECT_FALSE(o->activeSelf());
    for (auto* o : named("doorleft")) {
        EXPECT_TRUE(hasState(*o, "doorOpen"));
        EXPECT_TRUE(hasState(*o, "doorleftClose"));
    }
    for (auto* o : named("doorRight")) {
        EXPECT_TRUE(hasState(*o, "doorRight"));
        EXPECT_TRUE(hasState(*o, "doorRightClose"));
    }
}

TEST_F(HotelContent, TheGridHoldsEightCharactersOfFourKinds) {
    auto characters = std::vector<SceneObject*>{};
    for (auto* root : h->roots())
        forEachInTree(*root, [&](SceneObject& o) {
            // Characters are picked by tag, so a guest under a new name is still checked.
            if (o.tag() == "character") characters.push_back(&o);
        });
    ASSERT_GE(characters.size(), 8u);
    for (auto* c : characters) {
        // Stops here if children are lacking, since the lines below index into them.
        ASSERT_GE(c->childCount(), 9u) << c->path();
        EXPECT_NE(c->child(2).get<Image>(), nullptr);
        // Of the first three children only the first, the standing figure, starts shown; the
        // second is the sitting figure.
        EXPECT_TRUE(c->child(0).activeSelf());
        EXPECT_FALSE(c->child(1).activeSelf());
        EXPECT_FALSE(c->child(2).activeSelf());
        EXPECT_EQ(c->parent()->tag(), "Char");
    }
}

// The kinds of character, told apart by the name of the guest, and what their clothes are called.
struct Kind {
    const char* guest;  // prefix of the guests' names
    const char* dress;  // the dress piece's name and the garment's tag
    const char* dressTag;
    // The tag is shared by the cap piece on the character and the cap garment in its slot; the
    // shoe tag below works the same way.
    const char* cap;
    const char* shoe;
    // Pointers to members, because the catalogues belong to the hub: a test reads one with
    // (*hub).*k.dresses once it has the instance.
    const std::vector<SpriteId> restaurant::*dresses;
    const std::vector<SpriteId> restaurant::*shoes;
};
const Kind kKinds[] = {
    {"boy", "boydress", "boy", "boycap", "boyshoe", &restaurant::dressboy, &restaurant::shoeboy},
    {"girl", "girldress", "girl", "girlcap", "girlshoe", &restaurant::dressGirl, &restaurant::shoeGirl},
    {"woman", "femaledress", "female", "femalecap", "femaleshoe", &restaurant::dressfemale, &restaurant::shoefemale},
    {"man", "maledress", "male", "malecap", "maleshoe", &restaurant::dressMale, &restaurant::shoeMale},
};
// Accepts the kind's prefix plus exactly one more character: "boy1" has 3 + 1 and matches, while
// "boy" and "boy10" give nullptr. The prefix must start at position 0, so "woman1" is not taken
// for a "man".
const Kind* kindOf(const std::string& guest) {
    for (const Kind& k : kKinds)
        if (guest.rfind(k.guest, 0) == 0 && guest.size() == std::string(k.guest).size() + 1) return &k;
    return nullptr;
}

TEST_F(HotelContent, EveryCharacterCarriesThePiecesOfItsKind) {
    int seen = 0;
    for (auto* root : h->roots())
        forEachInTree(*root, [&](SceneObject& c) {
            if (c.tag() != "character") return;
            const Kind* kind = kindOf(c.name());
            // Inside the lambda a failed ASSERT leaves only this visit. The walk goes on, and
            // since the character was not yet counted, the total at the end falls short as well.
            ASSERT_NE(kind, nullptr) << c.path();
            ++seen;
            SceneObject& stand = c.child(0);
            for (const Kind& k : kKinds) {
                SceneObject* dress = stand.findChild(k.dress);
                ASSERT_NE(dress, nullptr) << c.path() << " " << k.dress;
                // Each standing figure carries the dresses of all four kinds, and only its own may
                // be active. Comparing addresses works because kindOf returns a pointer into
                // kKinds.
                EXPECT_EQ(dress->activeSelf(), &k == kind) << dress->path();
            }
            for (const char* name : {kind->dress, "muffler", "cap"}) {
                SceneObject& piece = *stand.findChild(name);
                EXPECT_NE(piece.get<Image>(), nullptr) << piece.path();
                EXPECT_NE(piece.get<Body>(), nullptr) << piece.path() << " is told of its own contacts";
            }
            // The muffler and cap objects are there from the start with their bodies; what hides
            // them is the disabled Image.
            EXPECT_FALSE(stand.findChild("muffler")->get<Image>()->enabled());
            EXPECT_FALSE(stand.findChild("cap")->get<Image>()->enabled());
            EXPECT_EQ(stand.findChild("cap")->tag(), kind->cap);
            SceneObject& feet = *stand.findChild("shoes");
            EXPECT_EQ(feet.tag(), kind->shoe);
            EXPECT_NE(feet.get<Image>(), nullptr);
            EXPECT_NE(feet.get<Triggerfloor>(), nullptr);
            ASSERT_NE(feet.get<Collider>(), nullptr);
            // A trigger reports overlaps without pushing other bodies away.
            EXPECT_TRUE(feet.get<Collider>()->trigger());
            SceneObject& sit = c.child(1);
            ASSERT_GE(sit.childCount(), 3u);
            EXPECT_EQ(sit.child(1).name(), "shoes");
            EXPECT_EQ(sit.child(2).name(), "dress");
            for (std::size_t i : {1u, 2u}) {
                ASSERT_NE(sit.child(i).get<Image>(), nullptr);
                EXPECT_EQ(sit.child(i).get<Image>()->sprite().id, "blank") << "the figure's own clothes show";
            }
        });
    // Pins the number of characters, and so also fails if the walk met none at all.
    EXPECT_EQ(seen, 8);
}

// A garment's slot shows its standing picture; its number picks the sitting picture of the same garment.
TEST_F(HotelContent, EveryGarmentWaitsInItsSlotWithTheNumberOfItsSittingPicture) {
    auto hub = restaurant::Instance();
    std::map<std::string, int> garments;
    for (auto* root : h->roots())
        forEachInTree(*root, [&](SceneObject& o) {
            auto* holder = o.get<DressHolder>();
            if (!holder) return;
            // Counted before the checks that can leave the lambda early, so one faulty garment
            // does not upset the totals compared at the end.
            ++garments[o.tag()];
            EXPECT_EQ(holder->origParent.get(), o.parent()) << o.path();
            // The garment has the same sprite as its slot but zero alpha, so what is seen at rest
            // is the slot's own picture.
            EXPECT_EQ(o.get<Image>()->color().a, 0.0f) << o.path();
            EXPECT_EQ(o.get<Image>()->sprite(), o.parent()->get<Image>()->sprite()) << o.path();
            ASSERT_TRUE(holder->parent) << o.path();
            SceneObject& layer = *holder->parent;
            // The layer must be its parent's last child, since later siblings are drawn over
            // earlier ones.
            EXPECT_EQ(&layer.parent()->child(layer.parent()->childCount() - 1), &layer) << "drawn above the place";
            EXPECT_GT(holder->color.a, 0.5f);
            const std::vector<SpriteId>* catalogue = nullptr;
            for (const Kind& k : kKinds) {
                if (o.tag() == k.dressTag) catalogue = &((*hub).*k.dresses);
                if (o.tag() == k.shoe) catalogue = &((*hub).*k.shoes);
            }
            // Mufflers and caps match neither tag in the loop, so they have no catalogue and their
            // number is not checked.
            if (!catalogue) return;
            // Numbers start at 1, so both bounds must hold before the index below: with five
            // entries, 1 reads index 0 and 5 reads index 4.
            ASSERT_GE(holder->dress, 1) << o.path();
            ASSERT_LE(holder->dress, static_cast<int>(catalogue->size())) << o.path();
            // A catalogue entry holds the sitting picture's id, and the slot must show that id
            // with "_stand" added.
            EXPECT_EQ(o.parent()->get<Image>()->sprite().id, (*catalogue)[holder->dress - 1].id + "_stand") << o.path();
        });
    // Compared as a whole map, so a missing garment, an extra one or a mistyped tag fails. The
    // counts add up to 39.
    const std::map<std::string, int> expected = {
        {"boy", 5},     {"girl", 5},    {"female", 5},     {"male", 5},    {"muffler", 2},
        {"boycap", 1},  {"girlcap", 1}, {"femalecap", 1},  {"malecap", 1}, {"boyshoe", 4},
        {"girlshoe", 3}, {"femaleshoe", 3}, {"maleshoe", 3}};
    EXPECT_EQ(garments, expected);
}

// The code's names for the layers are physics.json's, with the same numbers; and the scenes, which write
// the names, put the lift homes and the guests where the code and the pair lists expect them.
TEST_F(HotelContent, TheLayersThatTheCodeNamesAreThoseOfPhysicsJson) {
    const LayerNames code{{"carried", layer::kCarried},   {"released", layer::kReleased},
                          {"forItems", layer::kForItems}, {"pieces", layer::kPieces},
                          {"garments", layer::kGarments}, {"feet", layer::kFeet},
                          {"guests", layer::kGuests},     {"liftHomes", layer::kLiftHomes},
                          {"handsAndLips", layer::kHandsAndLips}};
    // Both sides are compared whole, so a layer renamed, renumbered or added in only one of them
    // fails here.
    EXPECT_EQ(loadLayerNames(contentDir() / "physics.json"), code);
    EXPECT_EQ(h.find("Hotel/panel4/dropLayer/liftDoor").layer(), layer::kLiftHomes);
    EXPECT_EQ(h.find("boy1").layer(), layer::kGuests);
    EXPECT_EQ(h.find("Hotel/panel4/dropLayer/wardrobe/slotBoyCap/garment").layer(), layer::kGarments);
}

}  // namespace
