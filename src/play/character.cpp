#include "play/character.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "platform/animation/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/scene_io/reflect.h"
#include "platform/ui/image.h"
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
Ref<AnimationPlayer> playerOf(SceneObject& o) { return o.ref<AnimationPlayer>().label("animation player"); }
Ref<BoxCollider> boxOf(SceneObject& o) { return o.ref<BoxCollider>().label("box collider"); }
}  // namespace

Ref<Body> Character::body() { return object().ref<Body>().label("body"); }

void Character::onStart() {
    rectTransform.reset(object().get<RectTransform>());
    if (object().parent() == orgParent.get()) homeSpot_ = object().localPosition();
}

void Character::onDragBegin(const PointerData&) {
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

void Character::showFigures(int standing, int sitting, int lying) {
    const int wanted[] = {standing, sitting, lying};
    for (std::size_t i = 0; i < 3; ++i)
        if (wanted[i] >= 0) object().child(i).setActive(wanted[i] == 1);
}

void Character::wakeFrom(Ref<SceneObject>& overlay, bool& hubFlag, bool& ownFlag) {
    showFigures(1, 0, 0);
    boxOf(object())->setEnabled(true);
    boxOf(*overlay->parent())->setEnabled(true);
    overlay->setActive(false);
    hubFlag = false;
    ownFlag = false;
}

void Character::onDragStep(const PointerData&) {
    // Follow the finger through the main camera (orthographic, so depth plays no part).
    const Vec2 world = engine().camera().screenToWorld(engine().input().pointer(), engine().viewport());
    rectTransform->object().setWorldPosition(world);
    body()->setType(BodyType::Kinematic);
    rectTransform->object().setLocalRotation(0);
    showFigures(1, 0, 0);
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
    showFigures(0, -1, 1);
    body()->setConstraints(Freeze::All);
    body()->setType(BodyType::Kinematic);
    boxOf(object())->setEnabled(false);
    auto picture = bed.child(0).child(0).ref<Image>().label("sleeper picture");
    picture->setSprite(object().child(2).ref<Image>().label("lying figure")->sprite());
    picture->setNativeSize();
    bed.child(0).setActive(true);
    boxOf(bed)->setEnabled(false);
    hubFlag = true;
    ownFlag = hubFlag;
}

void Character::onContactBegin(const Contact& contact) {
    if (!object().compareTag("character")) return;
    SceneObject& touched = *contact.other;
    const std::string name = touched.name();

    if (touched.compareTag("Char")) {
        playerOf(object())->setEnabled(true);
        rectTransform->object().setLocalScale({kHomeScale, kHomeScale});
        object().setParent(orgParent.operator->());
        holdAtHome();
        start(wait2());
    }
    if (name == "ReceptionTableImage") object().setParent(&touched.parent()->child(4));
    if (name == "room1") enterRoom(restaurant::Instance()->panel4);
    if (name == "room2") enterRoom(restaurant::Instance()->panel5);
    if (name == "room3") enterRoom(restaurant::Instance()->panel6);
    if (name == "benchCollider") showFigures(0, 1, -1);
    if (name == "boundary") {
        showFigures(1, 0, -1);
        parentObj.reset(touched.parent());
    }
    if (name == "sofa" || name == "chair") {
        showFigures(0, 1, -1);
        body()->setType(BodyType::Static);
        object().setParent(&touched);
    }
    if (name == "bed") {
        SoundManager::Instance()->PlaySnoringSound();
        showFigures(0, 0, 1);
    }
    if (name == "stool") showFigures(0, 1, -1);
    if (name == "comode") {
        showFigures(0, 1, -1);
        SoundManager::Instance()->PlayFartingSound();
    }
    if (name == "pirate") {
        showFigures(0, 1, -1);
        playerOf(touched)->play("pirate");
        object().setParent(&touched.child(0));
        body()->setType(BodyType::Static);
    }
    if (name == "slider") {
        showFigures(0, 1, -1);
        body()->setType(BodyType::Static);
        start(wait());
    }
    if (name == "pianobench") {
        showFigures(0, 1, -1);
        SceneObject& music = touched.child(0);
        music.ref<AudioSource>().label("bench music")->play();
        music.ref<ParticleEffect>().label("bench sparkles")->play();
        object().setParent(&touched);
    }
    if (name == "bed" && !restaurant::Instance()->sleep)
        takeBed(touched, restaurant::Instance()->sleep, sleep);
    if (name == "bed (1)" && !restaurant::Instance()->sleep1)
        takeBed(touched, restaurant::Instance()->sleep1, sleep1);
    if (name == "swimmerImage") {
        object().setParent(&touched.child(0));
        playerOf(touched)->setEnabled(true);
    }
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

Sequence Character::wait() {
    const Vec2 seat = object().worldPosition();
    co_await hotel::wait(1.0);
    slider->ref<Collider>().label("slide collider")->setEnabled(false);
    // Still sitting where it landed (not taken away by a finger meanwhile)?
    const bool seated = body()->type() == BodyType::Static && (object().worldPosition() - seat).length() < 1e-3f;
    body()->setType(BodyType::Dynamic);
    // Let go at the foot of the chute, at rest: dropped straight down from the seat it would land on the
    // edge of the pool under the slide and sit on the seat again when it comes back, for ever.
    if (SceneObject* exit = slider->findChild("exit"); exit && seated) {
        object().setWorldPosition(exit->worldPosition());
        body()->setVelocity({0, 0});
    }
    co_await hotel::wait(1.0);
    slider->ref<Collider>().label("slide collider")->setEnabled(true);
}

Sequence Character::wait2() {
    co_await hotel::wait(1.0);
    playerOf(object())->setEnabled(false);
}

}  // namespace hotel
