// A garment in the wardrobe: carried by the finger above everything, it dresses the matching piece of a
// character it touches (and the sitting figure, for dresses and shoes), then jumps back into its slot.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace hotel {

template <class T>
class ClassBuilder;

class DressHolder : public Behaviour {
public:
    static void reflect(ClassBuilder<DressHolder>& c);

    // How long a garment rests in its slot after dressing someone before it can be taken again.
    static constexpr double kRestSeconds = 2.0;

    Ref<SceneObject> parent;
    Ref<SceneObject> origParent;
    int dress = 0;
    Color color{};

    void onStart() override;
    void onDragStep(const PointerData&) override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerBegin(const Contact& contact) override;

    struct Row;

private:
    void dressUp(const Row& row, SceneObject& touched);
    void setSittingPicture(const Row& row, SceneObject& touched);
    void wearOnEveryFigure(const SceneObject& touched);
    static Sequence wait(Ref<DressHolder> self);
    void startWait();

    Ref<RectTransform> rectTransform;
    std::vector<float> startPosition = {0, 0, 0};
    std::vector<float> startRotation = {0, 0, 0};
    Vec2 anchorPos{};
};

}  // namespace hotel
