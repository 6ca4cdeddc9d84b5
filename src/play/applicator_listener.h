// A draggable item (food, plates, tools, instruments, toys): it follows the finger over the place that is
// shown, falls upright when let go, and reacts to what it touches: eaten by lips, played by a character,
// taken by a hand or a plate, hung on the towel holder, frozen on the floor, handed back at the desk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/asset_ids.h"
#include "platform/core/behaviour.h"
#include "platform/core/event_list.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "play/figures.h"
#include "play/layers.h"

namespace hotel {

template <class T>
class ClassBuilder;
class Body;

class ApplicatorListener : public Behaviour {
public:
    static void reflect(ClassBuilder<ApplicatorListener>& c);

    // How long a character plays an instrument.
    static constexpr double kPlaySeconds = 4.0;
    // A key put back on the desk is gone this long after it touched it.
    static constexpr double kHandBackSeconds = 1.0;
    // The picked-up phone is held tilted to the ear.
    static constexpr float kPhoneTilt = -95.0f;
    // Layers: carried (and after any contact ends), and released until one of its contacts ends.
    static constexpr int kCarriedLayer = layer::kCarried;
    static constexpr int kReleasedLayer = layer::kReleased;
    // With childFixes an item under the finger passes the other items and what items rest on.
    static constexpr std::uint32_t kPassedWhileCarried =
        1u << layer::kCarried | 1u << layer::kReleased | 1u << layer::kForItems;

    // Declared so that scenes may wire them; the item never raises them.
    EventList OnEnterCollider, OnExitCollider, OnStayingCollider;
    EventList OnBeginDragEnabled, OnDragEnabled, OnEndDragEnabled;

    Ref<SceneObject> parentObj;
    Ref<SceneObject> objInHand;
    Ref<SceneObject> objInPlate;
    Ref<SceneObject> obj;
    std::vector<SpriteId> towel;  // 0: carried, 1: hanging on the holder

    void onStart() override;
    void onDragBegin(const PointerData&) override;
    void onDragStep(const PointerData&) override;
    void onDragEnd(const PointerData&) override;
    void onContactBegin(const Contact& contact) override;
    void onContactStay(const Contact& contact) override;
    void onContactEnd(const Contact& contact) override;

    bool heldByHand() const { return inHand; }
    // Its holder now shows another figure, whose hand is `hand`: it goes into that hand, held as it was.
    void passToHand(SceneObject& hand);
    bool lyingOnPlate() const { return inPlate; }

private:
    struct HoldRow;

    // The trumpet, the guitar, the violin given back; they run on the hub.
    static Sequence wait2(Ref<ApplicatorListener> self);
    static Sequence wait3(Ref<ApplicatorListener> self);
    static Sequence wait4(Ref<ApplicatorListener> self);

    Ref<Body> body();
    bool named(std::string_view name) const { return object().name() == name; }
    bool tagged(std::string_view tag) const { return object().compareTag(tag); }
    void freeFromHand();
    void freeFromPlate();
    static bool playsNothing(const SceneObject& character);
    static bool freeToPlay(const SceneObject& character);
    // `figure` is the character's child that plays the instrument (play/figures.h).
    void playInstrument(SceneObject& character, std::size_t figure, Sequence (*giveBack)(Ref<ApplicatorListener>));
    void giveBack(std::size_t figure);
    void hold(SceneObject& holder, const HoldRow& row);
    bool takenAfterAll(const SceneObject& holder) const;
    SceneObject* touchingOne(bool (*which)(const SceneObject&)) const;
    void actOnLetGo();
    void hangTowel(const SceneObject& holder);
    void eat(SceneObject& lips);

    Ref<RectTransform> rectTransform;
    std::vector<float> startPosition = {0, 0, 0};
    std::vector<float> startRotation = {0, 0, 0};
    Vec2 anchorPos{};
    bool inHand = false;
    bool inPlate = false;
    bool grippedByShape_ = false;  // held, its picture put out of the finger's reach
    bool letGo_ = false;  // from drag end to the next drag begin
    std::vector<Ref<SceneObject>> touching_;  // what it touches now, once per contact (with childFixes)
};

}  // namespace hotel
