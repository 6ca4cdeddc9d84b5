// Rectangle layout for UI objects: anchors, pivot and size in 1440 x 720 reference pixels, mapped into the
// world of the main camera so UI and sprites share one space.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hotel {

template <class T>
class ClassBuilder;

class RectTransform final : public Component {
public:
    static void reflect(ClassBuilder<RectTransform>& c);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};  // added to the anchored span, reference pixels
    Vec2 pos{};           // pivot offset from the anchors, reference pixels

    // Places the object from its parent's rectangle (or the whole screen when the parent has none).
    void applyLayout() override;
    // Changes the added size and leaves the pivot where the object stands now, which may differ from the
    // layout's place after a move or re-parenting by code.
    void resizeInPlace(Vec2 addedSize);
    // The rectangle in the object's own units, around its pivot.
    Rect localRect() const;
    Vec2 sizeUnits() const { return size_; }
    // Where the pivot sits from the anchors now, reference pixels, wherever code has moved the object since.
    Vec2 anchoredPosition() const;
    // Places the pivot at that offset from the anchors of the current parent.
    void setAnchoredPosition(Vec2 referencePixels);
    std::optional<Rect> worldBounds() const override;

private:
    Vec2 size_{100 / kPixelsPerUnit, 100 / kPixelsPerUnit};
};

// The rectangle that the parent gives its UI children, in the parent's own units.
Rect parentRect(const SceneObject& object);
// World bounds of a local rectangle of an object (the box around its four corners).
Rect worldBoundsOf(const SceneObject& object, const Rect& local);
// Whether a world point lies inside a local rectangle of an object (rotation and scale included).
bool containsWorld(const SceneObject& object, const Rect& local, Vec2 world);

}  // namespace hotel
