// A draggable character: it follows the finger over the place that is shown, falls when let go, and
// sits, lies down, sleeps, rides, swims, enters a room or goes home, depending on what it lands on.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene_object.h"

namespace hotel {

template <class T>
class ClassBuilder;
class Body;
class Image;

class Character : public Behaviour {
public:
    static void reflect(ClassBuilder<Character>& c);

    // Where a character at home stands in the grid after coming back, on every axis.
    static constexpr float kHomeScale = 0.5463963f;
    // The play rectangle a dragged character stays in, world units, bounds included.
    static constexpr Rect kPlayArea{{-9.0f, -2.5f}, {9.0f, 2.5f}};
    // How long a guest let go by the slide takes down its chute, seconds (with childFixes).
    static constexpr double kSlideSeconds = 0.8;

    Ref<SceneObject> parentObj;
    Ref<SceneObject> orgParent;
    Ref<SceneObject> panel1, panel2, panel3, panel4, panel5, panel6, panel7;
    Ref<SceneObject> slider;
    Ref<SceneObject> pirate;
    Ref<SceneObject> sleepCharacter;
    Ref<SceneObject> sleepCharacter1;
    bool sleep = false;
    bool sleep1 = false;

    void onStart() override;
    void onDragBegin(const PointerData&) override;
    void onDragStep(const PointerData&) override;
    void onDragEnd(const PointerData&) override;
    void onContactBegin(const Contact& contact) override;

    // With childFixes, a guest that plays shows as one guest, in the pose it is in: `playing` is its figure
    // that plays (play/player_figure.h).
    void startPlaying(SceneObject& playing);
    // From drag begin to drag end.
    bool underFinger() const { return underFinger_; }
    void stopPlaying();

    // What a switch of the figures does to each: show it, hide it or leave it as it is.
    enum class Show { Off, On, Keep };
    struct Figures {
        Show standing, sitting, lying;
    };

private:
    Sequence wait1();  // closes the grid a fifth of a second after a drag begins
    static Sequence wait(Ref<Character> self);  // lets go of the slide; runs on the hub
    Sequence wait2();  // the welcome home ends
    Ref<Body> body();
    void showFigures(const Figures& wanted);
    void playInTheNewPose();
    void keepHeldInTheShownHand();
    void goHome();
    void sitOn(SceneObject& seat);
    void liftOnto(const SceneObject& seat);
    void perchOn(const SceneObject& seat);
    bool seatTaken(const Rect& box) const;
    void swimIn(const SceneObject& spot);
    void wakeFrom(Ref<SceneObject>& overlay, bool& hubFlag, bool& ownFlag);
    void takeBed(SceneObject& bed, bool& hubFlag, bool& ownFlag);
    void enterRoom(Ref<SceneObject>& roomPanel);
    void chooseShownDropLayer();
    void holdAtHome();
    bool caughtBy(const SceneObject& home) const;

    Ref<RectTransform> rectTransform;
    std::vector<float> startPosition = {0, 0, 0};
    std::vector<float> startRotation = {0, 0, 0};
    Vec2 anchorPos{};
    Vec2 homeSpot_{};  // where it stands in its home's slot, as the scene put it there
    bool underFinger_ = false;
    double letGoAt_ = -1;  // game time of the last drag end (never: below zero)
    Ref<SceneObject> playing_;            // its figure that plays, while it plays (with childFixes)
    std::vector<Ref<Image>> poseHidden_;  // the pictures of its pose, put away while it plays
};

}  // namespace hotel
