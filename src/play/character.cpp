#include "play/character.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "audio/sound_manager.h"
#include "platform/animation/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/scene_io/reflect.h"
#include "platform/ui/image.h"
#include "play/applicator_listener.h"
#include "play/figures.h"
#include "play/follow_finger.h"
#include "play/player_figure.h"
#include "play/side_by_side.h"
#include "scene_flow/child_fixes.h"
#include "scene_flow/restaurant.h"

namespace hotel {

void Character::reflect(ClassBuilder<Character>& c) {
    c.state("rectTransform", &Character::rectTransform)
        .state("startPosition", &Character::startPosition)
        .state("startRotation", &Character::startRotation)
        .state("anchorPos", &Character::anchorPos)
        .field("parentObj", &Character::parentObj)
        .field("orgParent", &Character::orgParent)
        .field("panel1", &Character::panel1)
        .field("panel2", &Character::panel2)
        .field("panel3", &Character::panel3)
        .field("panel4", &Character::panel4)
        .field("panel5", &Character::panel5)
        .field("panel6", &Character::panel6)
        .field("panel7", &Character::panel7)
        .field("slider", &Character::slider)
        .field("pirate", &Character::pirate)
        .field("sleepCharacter", &Character::sleepCharacter)
        .field("sleepCharacter1", &Character::sleepCharacter1)
        .field("sleep", &Character::sleep)
        .field("sleep1", &Character::sleep1);
}
HOTEL_REGISTER(Character, "Character");

namespace {
using Show = Character::Show;
// The switches of the figures that the reactions use.
constexpr Character::Figures kUpright{Show::On, Show::Off, Show::Off};
constexpr Character::Figures kSit{Show::Off, Show::On, Show::Keep};
constexpr Character::Figures kStand{Show::On, Show::Off, Show::Keep};
constexpr Character::Figures kLieDown{Show::Off, Show::Off, Show::On};
constexpr Character::Figures kTakeABed{Show::Off, Show::Keep, Show::On};
// The reception desk's parent holds the guests put on the desk in this child.
constexpr std::size_t kReceptionGuestsChild = 4;

Ref<AnimationPlayer> playerOf(SceneObject& o) { return o.ref<AnimationPlayer>().label("animation player"); }
Ref<BoxCollider> boxOf(SceneObject& o) { return o.ref<BoxCollider>().label("box collider"); }
}  // namespace

Ref<Body> Character::body() { return object().ref<Body>().label("body"); }

void Character::onStart() {
    rectTransform.reset(object().get<RectTransform>());
    if (object().parent() == orgParent.get()) homeSpot_ = object().localPosition();
}

void Character::onDragBegin(const PointerData&) {
    underFinger_ = true;
    object().setLocalScale({1, 1});
    body()->setConstraints(Freeze::Rotation);
    start(wait1());
}

Sequence Character::wait1() {
    co_await hotel::wait(0.2);
    if (restaurant::Instance()->gridOpen) {
        playState(*restaurant::Instance()->grid, "gridClose");
        restaurant::Instance()->gridOpen = false;
    }
}

void Character::showFigures(const Figures& wanted) {
    const std::pair<std::size_t, Show> figures[] = {
        {figure::kStanding, wanted.standing}, {figure::kSitting, wanted.sitting}, {figure::kLying, wanted.lying}};
    for (auto [child, show] : figures)
        if (show != Show::Keep) object().child(child).setActive(show == Show::On);
    if (childFixes()) keepHeldInTheShownHand();
    playInTheNewPose();
}

// Each figure has a hand of its own: what the guest holds goes into the hand it shows, so that it is still
// held, in sight, when the guest sits down or stands up (by the rules it stays in the hidden one). In bed
// no hand shows, and it stays where it was.
void Character::keepHeldInTheShownHand() {
    SceneObject& standing = object().child(figure::kStanding);
    SceneObject& sitting = object().child(figure::kSitting);
    if (standing.activeSelf() == sitting.activeSelf()) return;
    SceneObject* from = (standing.activeSelf() ? sitting : standing).findChild("hand");
    SceneObject* to = (standing.activeSelf() ? standing : sitting).findChild("hand");
    if (!from || !to) return;
    for (SceneObject* held : from->childList())
        if (auto* item = held->get<ApplicatorListener>()) item->passToHand(*to);
}

void Character::startPlaying(SceneObject& playing) {
    playing_.reset(&playing);
    playInThePose(object(), playing);
    hidePose(object(), poseHidden_);
}

void Character::stopPlaying() {
    playing_.reset();
    showPose(poseHidden_);
}

// Carried while it plays, it stands; let go on a seat, it sits: the player follows, and dresses as the new
// pose is dressed (its pictures are shown for that moment, so that what it wears there is seen).
void Character::playInTheNewPose() {
    if (!playing_ || !playing_->activeSelf() || playsInThePose(object(), *playing_)) return;
    showPose(poseHidden_);
    playInThePose(object(), *playing_);
    hidePose(object(), poseHidden_);
}

void Character::wakeFrom(Ref<SceneObject>& overlay, bool& hubFlag, bool& ownFlag) {
    showFigures(kUpright);
    boxOf(object())->setEnabled(true);
    boxOf(*overlay->parent())->setEnabled(true);
    overlay->setActive(false);
    hubFlag = false;
    ownFlag = false;
}

void Character::onDragStep(const PointerData&) {
    followFinger(engine(), rectTransform->object());
    body()->setType(BodyType::Kinematic);
    rectTransform->object().setLocalRotation(0);
    showFigures(kUpright);
    if (sleep) wakeFrom(sleepCharacter, restaurant::Instance()->sleep, sleep);
    if (sleep1) wakeFrom(sleepCharacter1, restaurant::Instance()->sleep1, sleep1);

    const Vec2 at = object().worldPosition();
    object().setWorldPosition({std::clamp(at.x, kPlayArea.min.x, kPlayArea.max.x),
                               std::clamp(at.y, kPlayArea.min.y, kPlayArea.max.y)});

    if (!object().compareTag("character")) return;
    object().setLocalScale({1, 1});
    chooseShownDropLayer();
    object().setParent(parentObj.operator->());
    if (pirate->child(0).childCount() == 0) playerOf(*pirate)->play("default");
}

// The last shown panel in this order wins; none shown keeps the choice made before.
void Character::chooseShownDropLayer() {
    for (Ref<SceneObject>* panel : {&panel1, &panel2, &panel3, &panel4, &panel5, &panel6, &panel7})
        if ((*panel)->activeInTree()) parentObj.reset(&(*panel)->child(0));
}

void Character::onDragEnd(const PointerData&) {
    underFinger_ = false;
    letGoAt_ = engine().time();
    body()->setType(BodyType::Dynamic);
    body()->setGravityScale(2);
    // Held through a place switch with no step since: it falls in the place that is shown, not the old one.
    if (object().compareTag("character") && parentObj && !parentObj->activeInTree()) chooseShownDropLayer();
    object().setParent(parentObj.operator->());
}

void Character::enterRoom(Ref<SceneObject>& roomPanel) {
    object().setParent(&roomPanel->child(0));
    auto hub = restaurant::Instance();
    hub->panel1->setActive(false);
    hub->panel2->setActive(false);
    hub->panel3->setActive(false);
    roomPanel->setActive(true);
}

void Character::takeBed(SceneObject& bed, bool& hubFlag, bool& ownFlag) {
    showFigures(kTakeABed);
    body()->setConstraints(Freeze::All);
    body()->setType(BodyType::Kinematic);
    boxOf(object())->setEnabled(false);
    auto picture = bed.child(0).child(0).ref<Image>().label("sleeper picture");
    picture->setSprite(object().child(figure::kLying).ref<Image>().label("lying figure")->sprite());
    picture->setNativeSize();
    bed.child(0).setActive(true);
    boxOf(bed)->setEnabled(false);
    hubFlag = true;
    ownFlag = hubFlag;
    // The bed shows the sleeper; the guest's own (unseen) lying figure goes under that picture, so that a
    // finger on the sleeper in the bed picks the guest up wherever it was let go over the bed.
    if (childFixes()) {
        const Vec2 shown = bed.child(0).child(0).worldPosition();
        const Vec2 own = object().child(figure::kLying).worldPosition();
        object().setWorldPosition(object().worldPosition() + (shown - own));
    }
}

void Character::onContactBegin(const Contact& contact) {
    if (!object().compareTag("character")) return;
    SceneObject& touched = *contact.other;
    using Self = Character;
    enum class By { Tag, Name };
    struct Row {
        By by;
        std::string_view key;  // the touched object's tag or name
        bool (*also)();        // a further test, where one is needed
        void (*then)(Self&, SceneObject& touched);
    };
    // Independent tests in this order: every row whose test holds is applied, so "bed" lies the guest
    // down and then, when the bed is free, takes it.
    static constexpr Row rows[] = {
        {By::Tag, "Char", nullptr,
         [](Self& s, SceneObject& t) {
             if (s.caughtBy(t)) s.goHome();
         }},
        {By::Name, "ReceptionTableImage", nullptr,
         [](Self& s, SceneObject& t) { s.object().setParent(&t.parent()->child(kReceptionGuestsChild)); }},
        {By::Name, "room1", nullptr, [](Self& s, SceneObject&) { s.enterRoom(restaurant::Instance()->panel4); }},
        {By::Name, "room2", nullptr, [](Self& s, SceneObject&) { s.enterRoom(restaurant::Instance()->panel5); }},
        {By::Name, "room3", nullptr, [](Self& s, SceneObject&) { s.enterRoom(restaurant::Instance()->panel6); }},
        {By::Name, "benchCollider", nullptr, [](Self& s, SceneObject&) { s.showFigures(kSit); }},
        {By::Name, "boundary", nullptr,
         [](Self& s, SceneObject& t) {
             // Let go across the water's edge onto the pirate ride, it sits on the ride: it is not stood up
             // in the same step by the edge it has just been lifted out of.
             if (childFixes() && s.body()->type() == BodyType::Static) return;
             s.showFigures(kStand);
             s.parentObj.reset(t.parent());
         }},
        {By::Name, "sofa", nullptr, [](Self& s, SceneObject& t) { s.sitOn(t); }},
        {By::Name, "chair", nullptr, [](Self& s, SceneObject& t) { s.sitOn(t); }},
        {By::Name, "bed", nullptr,
         [](Self& s, SceneObject&) {
             SoundManager::Instance()->PlaySnoringSound();
             s.showFigures(kLieDown);
         }},
        {By::Name, "stool", nullptr,
         [](Self& s, SceneObject& t) {
             s.showFigures(kSit);
             if (childFixes()) s.perchOn(t);
         }},
        {By::Name, "comode", nullptr,
         [](Self& s, SceneObject& t) {
             s.showFigures(kSit);
             SoundManager::Instance()->PlayFartingSound();
             if (childFixes()) s.perchOn(t);
         }},
        {By::Name, "pirate", nullptr,
         [](Self& s, SceneObject& t) {
             s.showFigures(kSit);
             playerOf(t)->play("pirate");
             if (childFixes()) s.liftOnto(t);
             s.object().setParent(&t.child(0));
             s.body()->setType(BodyType::Static);
             if (childFixes()) sideBySide(t.child(0), side_by_side::kBoat);
         }},
        {By::Name, "slider", nullptr,
         [](Self& s, SceneObject&) {
             s.showFigures(kSit);
             s.body()->setType(BodyType::Static);
             runOnHub(s, wait(Ref<Character>(&s)));
         }},
        {By::Name, "pianobench", nullptr,
         [](Self& s, SceneObject& t) {
             s.showFigures(kSit);
             SceneObject& music = t.child(0);
             music.ref<AudioSource>().label("bench music")->play();
             music.ref<ParticleEffect>().label("bench sparkles")->play();
             s.object().setParent(&t);
         }},
        {By::Name, "bed", [] { return !restaurant::Instance()->sleep; },
         [](Self& s, SceneObject& t) { s.takeBed(t, restaurant::Instance()->sleep, s.sleep); }},
        {By::Name, "bed (1)", [] { return !restaurant::Instance()->sleep1; },
         [](Self& s, SceneObject& t) { s.takeBed(t, restaurant::Instance()->sleep1, s.sleep1); }},
        {By::Name, "swimmerImage", nullptr,
         [](Self& s, SceneObject& t) {
             s.object().setParent(&t.child(0));
             playerOf(t)->setEnabled(true);
             if (childFixes()) s.swimIn(t.child(0));
         }},
    };
    for (const Row& row : rows) {
        const bool keyed = row.by == By::Tag ? touched.compareTag(row.key) : touched.name() == row.key;
        if (keyed && (!row.also || row.also())) row.then(*this, touched);
    }
}

// The grid's catches come on as it opens, under whoever stands in front of it: a guest put down there a
// moment ago must not vanish when the child opens the grid for the next one. Only a guest let go over
// the open grid is caught; the lift home takes any guest.
bool Character::caughtBy(const SceneObject& home) const {
    if (!childFixes()) return true;
    auto hub = restaurant::Instance();
    return !hub->grid->isAncestorOf(home) || letGoAt_ >= hub->gridOpenedAt();
}

void Character::goHome() {
    playerOf(object())->setEnabled(true);
    rectTransform->object().setLocalScale({kHomeScale, kHomeScale});
    object().setParent(orgParent.operator->());
    holdAtHome();
    start(wait2());
}

void Character::sitOn(SceneObject& seat) {
    showFigures(kSit);
    body()->setType(BodyType::Static);
    if (childFixes()) liftOnto(seat);
    object().setParent(&seat);
}

// A finger may let go of a guest low over a seat, already sunk into it: held there, it would sit below
// the seat, on the floor (or in the water) in front of it. It sits on the seat's top instead.
void Character::liftOnto(const SceneObject& seat) {
    const auto* seatCollider = seat.get<Collider>();
    const auto* own = object().get<BoxCollider>();
    const auto top = seatCollider ? seatCollider->worldBounds() : std::nullopt;
    const auto bottom = own ? own->worldBounds() : std::nullopt;
    if (!top || !bottom) return;
    if (const float sunk = top->max.y - bottom->min.y; sunk > 0)
        object().setWorldPosition(object().worldPosition() + Vec2{0, sunk});
}

// A seat for one, the toilet or the stool: let go low over it, inside its collider, or carried against its
// side (which holds it back from the finger), a guest is pushed out sideways and sits on the floor beside
// it. It sits on the seat's top, in its middle, instead, and stays there (still dynamic, held still, as a
// seat that makes its guest static holds it) until a finger takes it. A guest let go over a seat that
// another already sits on is not put into it: it meets the one sitting there, as the rules have it.
void Character::perchOn(const SceneObject& seat) {
    const auto* collider = seat.get<Collider>();
    const auto box = collider ? collider->worldBounds() : std::nullopt;
    if (!box || seatTaken(*box)) return;
    liftOnto(seat);
    object().setWorldPosition({box->centre().x, object().worldPosition().y});
    body()->setVelocity({0, 0});
    body()->setConstraints(Freeze::All);
}

// Whether another guest of this place sits on the top of the seat `box`, over its middle.
bool Character::seatTaken(const Rect& box) const {
    const SceneObject* place = object().parent();
    if (!place) return false;
    for (const SceneObject* other : place->childList()) {
        const auto* guest = other->get<Character>();
        const auto* own = other->get<BoxCollider>();
        const auto bounds = own && guest != this && other->activeInTree() ? own->worldBounds() : std::nullopt;
        if (bounds && std::abs(bounds->min.y - box.max.y) < 0.1f && std::abs(bounds->centre().x - box.centre().x) < 0.1f)
            return true;
    }
    return false;
}

// Caught anywhere on the ring's wide catch, the guest goes into the ring, upright, with its feet at the ring's
// spot for them, down in the water, where the ring's front is drawn over its legs. The ring holds it there as
// the pirate ride holds its rider (static: the water's edge under the ring does not push it back up).
void Character::swimIn(const SceneObject& spot) {
    showFigures(kUpright);
    body()->setType(BodyType::Static);
    const auto* own = object().get<BoxCollider>();
    const auto bounds = own ? own->worldBounds() : std::nullopt;
    const float above = bounds ? bounds->min.y - spot.worldPosition().y : 0;
    object().setWorldPosition(object().worldPosition() - Vec2{0, above});
    sideBySide(spot, side_by_side::kRing);
}

// The home holds its guest in its slot, upright, as it held it at the start: the body stays dynamic but
// frozen, so the grid carries it as it opens and closes (a falling guest would be left lying on the floor
// of the place in front). The next drag begin frees it.
void Character::holdAtHome() {
    object().setLocalPosition(homeSpot_);
    object().setLocalRotation(0);
    body()->setConstraints(Freeze::All);
    body()->setVelocity({0, 0});
}

Sequence Character::wait(Ref<Character> self) {
    self.label("slide rider");
    const Vec2 seat = self->object().worldPosition();
    co_await hotel::wait(1.0);
    Character& rider = *self;
    auto slide = rider.slider->ref<Collider>().label("slide collider");
    slide->setEnabled(false);
    // Still sitting where it landed (not taken away by a finger meanwhile)?
    const bool seated =
        rider.body()->type() == BodyType::Static && (rider.object().worldPosition() - seat).length() < 1e-3f;
    rider.body()->setType(BodyType::Dynamic);
    // Let go at the foot of the chute, at rest: dropped straight down from the seat it would land on the
    // edge of the pool under the slide and sit on the seat again when it comes back, for ever.
    double slid = 0;
    if (SceneObject* exit = rider.slider->findChild("exit"); exit && seated) {
        bool taken = false;
        if (childFixes()) {
            // Seated, down the chute in sight of the child: steep at the top, level at the foot, faster
            // and faster, held by the slide (kinematic) until the foot; a finger may take it on the way.
            const Engine& clock = Engine::current();
            const Vec2 top = rider.object().worldPosition(), foot = exit->worldPosition();
            const Vec2 bend{top.x + 0.3f * (foot.x - top.x), foot.y};
            const double start = clock.time();
            rider.body()->setType(BodyType::Kinematic);
            for (Vec2 at = top; !taken && slid < kSlideSeconds; slid = clock.time() - start) {
                co_await hotel::wait(0);
                Character& still = *self;
                taken = (still.object().worldPosition() - at).length() > 1e-3f;
                const auto t = static_cast<float>(std::min(1.0, (clock.time() - start) / kSlideSeconds));
                const float s = t * t;
                at = top * ((1 - s) * (1 - s)) + bend * (2 * s * (1 - s)) + foot * (s * s);
                if (!taken) still.object().setWorldPosition(at);
            }
            if (!taken) self->body()->setType(BodyType::Dynamic);
        }
        if (!taken) {
            self->object().setWorldPosition(exit->worldPosition());
            self->body()->setVelocity({0, 0});
        }
    }
    co_await hotel::wait(std::max(0.0, 1.0 - slid));
    slide->setEnabled(true);
}

Sequence Character::wait2() {
    co_await hotel::wait(1.0);
    playerOf(object())->setEnabled(false);
}

}  // namespace hotel
