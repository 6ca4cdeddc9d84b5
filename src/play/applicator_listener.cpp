#include "play/applicator_listener.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "audio/sound_manager.h"
#include "platform/animation/animation_player.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/input.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/scene_io/reflect.h"
#include "platform/ui/image.h"
#include "play/character.h"
#include "play/figures.h"
#include "play/follow_finger.h"
#include "scene_flow/child_fixes.h"
#include "scene_flow/restaurant.h"

namespace hotel {

void ApplicatorListener::reflect(ClassBuilder<ApplicatorListener>& c) {
    c.field("OnEnterCollider", &ApplicatorListener::OnEnterCollider)
        .field("OnExitCollider", &ApplicatorListener::OnExitCollider)
        .field("OnStayingCollider", &ApplicatorListener::OnStayingCollider)
        .field("OnBeginDragEnabled", &ApplicatorListener::OnBeginDragEnabled)
        .field("OnDragEnabled", &ApplicatorListener::OnDragEnabled)
        .field("OnEndDragEnabled", &ApplicatorListener::OnEndDragEnabled)
        .state("rectTransform", &ApplicatorListener::rectTransform)
        .state("startPosition", &ApplicatorListener::startPosition)
        .state("startRotation", &ApplicatorListener::startRotation)
        .state("anchorPos", &ApplicatorListener::anchorPos)
        .field("parentObj", &ApplicatorListener::parentObj)
        .field("objInHand", &ApplicatorListener::objInHand)
        .field("objInPlate", &ApplicatorListener::objInPlate)
        .field("obj", &ApplicatorListener::obj)
        .field("towel", &ApplicatorListener::towel)
        .state("inHand", &ApplicatorListener::inHand)
        .state("inPlate", &ApplicatorListener::inPlate);
}
HOTEL_REGISTER(ApplicatorListener, "ApplicatorListener");

namespace {
Ref<Image> imageOf(SceneObject& o) { return o.ref<Image>().label("sprite image"); }
Ref<BoxCollider> boxOf(SceneObject& o) { return o.ref<BoxCollider>().label("box collider"); }
Ref<AnimationPlayer> playerOf(SceneObject& o) { return o.ref<AnimationPlayer>().label("animation player"); }
}  // namespace

// What a hand or a plate does with an item that rests on it after its release. `name` keys the item by
// name, or else `tag` by tag.
struct ApplicatorListener::HoldRow {
    std::string_view name;
    std::string_view tag;
    bool plate;  // taken by a plate, else by a hand
    std::optional<float> turn;
    std::optional<float> scaleBefore;  // the size it keeps as the holder's child
    std::optional<float> scaleAfter;   // a share of the holder's size
    // With childFixes, only its collider takes a finger while held: its picture is mostly clear air, which
    // would lie over the guest's chest and take the finger meant for the guest.
    bool grippedByItsShape = false;
};

Ref<Body> ApplicatorListener::body() { return object().ref<Body>().label("body"); }

void ApplicatorListener::onStart() {
    rectTransform.reset(object().get<RectTransform>());
    // An instrument that reaches a guest before it was ever picked up (pushed there, or met by a guest
    // carried past its shelf) comes back where it lay, not at the middle of the room.
    anchorPos = rectTransform->anchoredPosition();
}

void ApplicatorListener::freeFromHand() {
    if (std::exchange(grippedByShape_, false)) imageOf(object())->setHitTestable(true);
    body()->setType(BodyType::Dynamic);
    objInHand->setTag("hand");
    inHand = false;
    objInHand.reset();
}

void ApplicatorListener::passToHand(SceneObject& hand) {
    if (!inHand || objInHand.get() == &hand || !hand.compareTag("hand")) return;
    objInHand->setTag("hand");
    object().setParent(&hand, false);
    hand.setTag("handfull");
    objInHand.reset(&hand);
}

void ApplicatorListener::freeFromPlate() {
    body()->setType(BodyType::Dynamic);
    objInPlate->setTag("plate");
    inPlate = false;
    objInPlate.reset();
}

void ApplicatorListener::onDragBegin(const PointerData&) {
    letGo_ = false;
    rectTransform->object().setLocalScale({1, 1});
    anchorPos = rectTransform->anchoredPosition();
    // Rotation only: this also lets go of a full freeze left by a reaction.
    body()->setConstraints(Freeze::Rotation);
    if (named("phone")) {
        rectTransform->object().setLocalRotation(kPhoneTilt);
        body()->setType(BodyType::Kinematic);
        SoundManager::Instance()->PlayPickUpPhoneSound();
    }
    const bool handHeld = named("pencilImage") || named("notebookImage") || tagged("plate") ||
                          tagged("platefull") || named("suitcaseImage");
    if (handHeld && inHand) freeFromHand();
    if (tagged("eatable") && inPlate) freeFromPlate();
    object().setLayer(kCarriedLayer);
    // Under the finger it goes where the finger goes: past the counter and shelves it rests on once let
    // go, and through the things lying there instead of sweeping them along (an instrument shoved ahead
    // onto a guest would be played in its place).
    if (childFixes()) body()->setPassedLayers(kPassedWhileCarried);
    if (childFixes() && named("duck")) SoundManager::Instance()->PlayDuckSound();
    if (childFixes() && named("teddy")) SoundManager::Instance()->PlayTeddySound();
}

void ApplicatorListener::onDragStep(const PointerData&) {
    followFinger(engine(), rectTransform->object());  // not clamped
    object().setLastSibling();
    body()->setType(BodyType::Dynamic);
    if (named("towel")) {
        imageOf(object())->setSprite(towel.at(0));
        body()->setType(BodyType::Kinematic);
    }
    if (named("hammer")) body()->setType(BodyType::Kinematic);
    if (tagged("brush")) body()->setType(BodyType::Kinematic);
    // The last shown panel in the hub's order wins; none shown keeps the choice made before.
    for (Ref<SceneObject>* panel : restaurant::Instance()->panels())
        if ((*panel)->activeInTree()) parentObj.reset(&(*panel)->child(0));
    object().setParent(&*parentObj);
}

void ApplicatorListener::onDragEnd(const PointerData&) {
    letGo_ = true;
    rectTransform->object().setWorldRotation(0);
    body()->setGravityScale(2);
    body()->setType(BodyType::Dynamic);
    body()->setPassedLayers(0);
    object().setLayer(kReleasedLayer);
    if (named("phone")) {
        rectTransform->object().setLocalRotation(0);
        SoundManager::Instance()->PlayPickDownPhoneSound();
    }
    actOnLetGo();
}

bool ApplicatorListener::playsNothing(const SceneObject& character) {
    for (std::size_t played : {figure::kTrumpet, figure::kGuitar, figure::kViolin})
        if (character.child(played).activeInTree()) return false;
    return true;
}

// A guest carried across the room brushes the instruments on their shelf on its way: with childFixes it
// does not take one up (it would vanish from the shelf, and the guest be busy with it for the instrument
// the child brings next). An instrument brought to it, or one it is let go onto, it plays.
bool ApplicatorListener::freeToPlay(const SceneObject& character) {
    if (!playsNothing(character)) return false;
    const auto* guest = character.get<Character>();
    return !childFixes() || !guest || !guest->underFinger();
}

void ApplicatorListener::playInstrument(SceneObject& character, std::size_t figure,
                                        Sequence (*giveBackLater)(Ref<ApplicatorListener>)) {
    character.child(figure).setActive(true);
    if (auto* guest = character.get<Character>(); guest && childFixes()) guest->startPlaying(character.child(figure));
    obj.reset(&character);
    imageOf(object())->setEnabled(false);
    boxOf(object())->setEnabled(false);
    rectTransform->setAnchoredPosition(anchorPos);
    body()->setConstraints(Freeze::All);
    object().setParent(&*parentObj);
    runOnHub(*this, giveBackLater(Ref<ApplicatorListener>(this)));
}

void ApplicatorListener::giveBack(std::size_t figure) {
    // A finger that kept dragging has carried the hidden instrument on to the player; shown there again it
    // would start the same tune at once, over and over. It comes back where its drag began.
    rectTransform->setAnchoredPosition(anchorPos);
    imageOf(object())->setEnabled(true);
    object().setParent(&*parentObj);
    boxOf(object())->setEnabled(true);
    obj->child(figure).setActive(false);
    if (auto* guest = obj->get<Character>(); guest && childFixes()) guest->stopPlaying();
}

Sequence ApplicatorListener::wait2(Ref<ApplicatorListener> self) {
    self.label("played instrument");
    co_await wait(kPlaySeconds);
    self->giveBack(figure::kTrumpet);
}

Sequence ApplicatorListener::wait3(Ref<ApplicatorListener> self) {
    self.label("played instrument");
    co_await wait(kPlaySeconds);
    self->giveBack(figure::kGuitar);
}

Sequence ApplicatorListener::wait4(Ref<ApplicatorListener> self) {
    self.label("played instrument");
    co_await wait(kPlaySeconds);
    self->giveBack(figure::kViolin);
}

void ApplicatorListener::onContactBegin(const Contact& contact) {
    SceneObject& touched = *contact.other;
    using Self = ApplicatorListener;
    struct Row {
        bool (*when)(const Self&, const SceneObject& touched);
        void (*then)(Self&, SceneObject& touched);
    };
    if (childFixes()) touching_.emplace_back(&touched);
    // Independent tests in this order; every row that holds is applied.
    static constexpr Row rows[] = {
        {[](const Self& s, const SceneObject& t) { return s.tagged("things") && t.compareTag("floor"); },
         [](Self& s, SceneObject&) {
             s.body()->setConstraints(Freeze::All);
             s.object().setLocalScale({1, 1});
         }},
        {[](const Self& s, const SceneObject& t) {
             return s.tagged("eatable") && s.object().layer() == kCarriedLayer && t.name() == "lips";
         },
         [](Self& s, SceneObject& t) { s.eat(t); }},
        {[](const Self& s, const SceneObject& t) { return s.tagged("bond") && t.name() == "ReceptionTableImage"; },
         [](Self& s, SceneObject&) { s.engine().destroy(s.object(), kHandBackSeconds); }},
        {[](const Self& s, const SceneObject& t) { return s.named("towel") && t.name() == "towelholder"; },
         [](Self& s, SceneObject& t) { s.hangTowel(t); }},
        {[](const Self& s, const SceneObject& t) { return s.named("hammer") && t.name() == "smash"; },
         [](Self& s, SceneObject& t) {
             playerOf(s.object())->play("hammer");
             playerOf(t)->play("smash");
             SoundManager::Instance()->PlaySmashSound();
         }},
        {[](const Self& s, const SceneObject& t) {
             return s.named("trumpet") && t.compareTag("character") && freeToPlay(t);
         },
         [](Self& s, SceneObject& t) { s.playInstrument(t, figure::kTrumpet, &Self::wait2); }},
        {[](const Self& s, const SceneObject& t) {
             return s.named("guitar") && t.compareTag("character") && freeToPlay(t);
         },
         [](Self& s, SceneObject& t) { s.playInstrument(t, figure::kGuitar, &Self::wait3); }},
        {[](const Self& s, const SceneObject& t) {
             return s.named("violin") && t.compareTag("character") && freeToPlay(t);
         },
         [](Self& s, SceneObject& t) { s.playInstrument(t, figure::kViolin, &Self::wait4); }},
    };
    for (const Row& row : rows)
        if (row.when(*this, touched)) row.then(*this, touched);
}

void ApplicatorListener::hold(SceneObject& holder, const HoldRow& row) {
    // Touching two free holders in one step must not leave the first one marked full with nothing on it.
    if (row.plate ? inPlate : inHand) return;
    body()->setType(BodyType::Kinematic);
    // A kinematic body keeps the speed of its fall, and would slide out of the hand at it.
    body()->setVelocity({0, 0});
    if (row.turn) rectTransform->object().setLocalRotation(*row.turn);
    if (row.scaleBefore) rectTransform->object().setLocalScale({*row.scaleBefore, *row.scaleBefore});
    object().setParent(&holder);
    if (row.scaleAfter) rectTransform->object().setLocalScale({*row.scaleAfter, *row.scaleAfter});
    holder.setTag(row.plate ? "platefull" : "handfull");
    (row.plate ? objInPlate : objInHand).reset(&holder);
    (row.plate ? inPlate : inHand) = true;
    if (row.plate && childFixes()) SoundManager::Instance()->PlayPlateFilledSound();
    if (row.grippedByItsShape && childFixes()) {
        imageOf(object())->setHitTestable(false);
        grippedByShape_ = true;
    }
}

void ApplicatorListener::onContactStay(const Contact& contact) {
    // Independent tests in this order, each only while the item is released and no contact has ended since.
    static constexpr HoldRow rows[] = {
        {"pencilImage", "", false, 90.0f, 0.7f, {}},
        {"notebookImage", "", false, {}, 0.7f, {}},
        {"", "plate", false, {}, {}, {}},
        {"", "eatable", true, {}, {}, 0.5f},
        {"suitcaseImage", "", false, {}, 0.9f, {}, true},
    };
    SceneObject& touched = *contact.other;
    for (const HoldRow& row : rows) {
        const bool item = row.name.empty() ? tagged(row.tag) : named(row.name);
        const bool released = object().layer() == kReleasedLayer || takenAfterAll(touched);
        if (item && released && touched.compareTag(row.plate ? "plate" : "hand")) hold(touched, row);
    }
}

// Food let go above a plate often meets something else first (the shelf's edge, the food beside it), and a
// thing let go above a seated guest's hand falls out of the guest's body before it reaches the hand: by the
// rules either is then no longer taken. With childFixes, what rests on a plate or in a hand at any time
// after it was let go is taken, though not by a hand that a finger carries past it (the guest would pick
// up whatever lies about on its way).
bool ApplicatorListener::takenAfterAll(const SceneObject& holder) const {
    if (!letGo_ || !childFixes()) return false;
    for (const SceneObject* o = &holder; o; o = o->parent())
        if (const auto* guest = o->get<Character>()) return !guest->underFinger();
    return true;
}

void ApplicatorListener::onContactEnd(const Contact& contact) {
    object().setLayer(kCarriedLayer);
    std::erase_if(touching_, [](const Ref<SceneObject>& o) { return !o; });
    if (auto it = std::find(touching_.begin(), touching_.end(), contact.other); it != touching_.end()) touching_.erase(it);
}

SceneObject* ApplicatorListener::touchingOne(bool (*which)(const SceneObject&)) const {
    for (const Ref<SceneObject>& o : touching_)
        if (o && o->activeInTree() && which(*o)) return o.get();
    return nullptr;
}

// Let go where it already touches what it is for, the item does what it would have done on meeting it
// after the release: the carrying finger's contact began before and is not new.
void ApplicatorListener::actOnLetGo() {
    if (!childFixes()) return;
    const auto isHolder = [](const SceneObject& o) { return o.name() == "towelholder"; };
    if (SceneObject* holder = named("towel") ? touchingOne(isHolder) : nullptr) hangTowel(*holder);
    // Food let go on a guest's middle lies inside its body, which pushes it out, up onto whatever is near,
    // and it never meets the lips: the guest it is let go on eats it, as from the finger at the lips.
    if (!tagged("eatable")) return;
    if (SceneObject* guest = touchingOne([](const SceneObject& o) { return o.compareTag("character"); })) {
        SceneObject* lips = nullptr;
        forEachActiveInTree(*guest, [&](SceneObject& o) {
            if (!lips && o.name() == "lips") lips = &o;
        });
        if (lips) eat(*lips);
    }
}

// With childFixes the sound goes with a hang that stays: not while the finger carries the towel (its next
// step folds it again), and once while it hangs, however often it bounces on the holder.
// Hung after the let-go, it stays on the bar: let go across the bar, it would be pushed out below it and
// lie hanging on the floor.
void ApplicatorListener::hangTowel(const SceneObject& holder) {
    const bool hanging = imageOf(object())->sprite() == towel.at(1);
    imageOf(object())->setSprite(towel.at(1));
    if (!childFixes() || !letGo_) return;
    if (!hanging) SoundManager::Instance()->PlayTowelHungSound();
    const auto* bar = holder.get<Collider>();
    const auto* own = object().get<BoxCollider>();
    const auto top = bar ? bar->worldBounds() : std::nullopt;
    const auto bottom = own ? own->worldBounds() : std::nullopt;
    if (!top || !bottom) return;
    object().setWorldPosition(object().worldPosition() + Vec2{0, top->max.y - bottom->min.y});
    body()->setVelocity({0, 0});
    body()->setConstraints(Freeze::All);
}

void ApplicatorListener::eat(SceneObject& lips) {
    playerOf(lips)->play("eating");
    object().setActive(false);
}

}  // namespace hotel
