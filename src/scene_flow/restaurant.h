// The hotel's hub controller: the seven location panels, the character grid, the clothing catalogues and
// the flags the hotel's behaviours share; and the leave step that every way out of a place performs.
#pragma once

#include <array>
#include <vector>

#include "platform/core/asset_ids.h"
#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace hotel {

template <class T>
class ClassBuilder;

class restaurant : public Behaviour {
public:
    static void reflect(ClassBuilder<restaurant>& c);

    // The cached hub, or the first active one in the loaded scenes when the cache is empty or gone.
    static Ref<restaurant> Instance();

    // The fewest pictures each clothing catalogue holds: the garments' numbers run up to these.
    static constexpr int kDresses = 5;   // each dress catalogue
    static constexpr int kBoyShoes = 4;  // shoeboy
    static constexpr int kShoes = 3;     // shoeGirl, shoefemale, shoeMale

    Ref<SceneObject> panel1, panel2, panel3, panel4, panel5, panel6, panel8;
    std::vector<SpriteId> dressboy, dressGirl, dressfemale, dressMale;
    std::vector<SpriteId> shoeboy, shoeGirl, shoefemale, shoeMale;
    // The colour of each dress's long sleeves, in the order of its catalogue, clear where it leaves the
    // arms bare: a guest who plays an instrument in it plays in its sleeves.
    std::vector<Color> sleevesboy, sleevesGirl, sleevesfemale, sleevesMale;
    Ref<SceneObject> grid;
    Ref<SceneObject> loading;
    bool sleep = false;
    bool sleep1 = false;
    bool gridOpen = false;

    void onStart() override;
    void onfuncbtn();

    // Game time at which the grid last began to open (never: below zero).
    double gridOpenedAt() const { return gridOpenedAt_; }

    // The panels in the order every walk over them takes: panel1 .. panel6, then panel8.
    std::array<Ref<SceneObject>*, 7> panels();

private:
    double gridOpenedAt_ = -1;
};

// Steps 1 and 2 of leaving a place: the click (unless `click` is false), then, when the grid is open,
// "gridClose" on the grid, "ReceptionDown" on every active panel in order, and the flag cleared.
// The place then starts its own timed sequence.
void leavePlace(bool click = true);

// Step 3 of leaving a place: one second later the hub's panels are hidden and shown in the order given,
// each through the hub's accessor afresh. The place starts it as its own timed sequence.
struct PanelSwitch {
    Ref<SceneObject> restaurant::*panel;
    bool show;
};
Sequence switchPanelsAfterASecond(std::vector<PanelSwitch> steps);

// Runs a sequence on the hub, which is never hidden, so that leaving a place cannot stop it half done (a
// collider left off, an instrument never given back). With no hub it runs on `owner`. The sequence must
// reach its objects through weak links, since it can outlive them.
void runOnHub(Behaviour& owner, Sequence sequence);

// Plays an animation state on an object's animation player (a missing player stops the caller).
void playState(SceneObject& object, const std::string& state);

}  // namespace hotel
