/*
 * Lays out UI rectangles and tests points and bounds against them. The fields are in reference
 * pixels, while size_ and positions are in object units, hence the divisions by kPixelsPerUnit.
 * applyLayout() and resizeInPlace() refresh size_, which localRect() reads; children read that in
 * turn through parentRect(), so a parent must be laid out before its children.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene_io/reflect.h"
#include "platform/core/scene_object.h"

namespace hotel {

void RectTransform::reflect(ClassBuilder<RectTransform>& c) {
    c.field("anchorMin", &RectTransform::anchorMin, kAnchorRange)
        .field("anchorMax", &RectTransform::anchorMax, kAnchorRange)
        .field("pivot", &RectTransform::pivot, kAnchorRange)
        .field("size", &RectTransform::size, kRectRange)
        .field("pos", &RectTransform::pos, kRectRange)
        .onlyOne("an object has one rectangle");
}
HOTEL_REGISTER(RectTransform, "RectTransform");

Rect parentRect(const SceneObject& object) {
    if (auto* p = object.parent())
        if (auto* rt = p->get<RectTransform>()) return rt->localRect();
    // Without a parent rectangle the reference screen serves, centred on zero: from -720 to 720
    // reference pixels across.
    return {{-kReferenceWidth / 2 / kPixelsPerUnit, -kReferenceHeight / 2 / kPixelsPerUnit},
            {kReferenceWidth / 2 / kPixelsPerUnit, kReferenceHeight / 2 / kPixelsPerUnit}};
}

void RectTransform::applyLayout() {
    const Rect pr = parentRect(object());
    const Vec2 lo = pr.min + mul(pr.size(), anchorMin);
    const Vec2 hi = pr.min + mul(pr.size(), anchorMax);
    // In a parent 400 pixels wide, anchors 0.25 and 0.75 span 200, and a size of 100 makes it 300.
    // With equal anchors the span is zero and size alone counts.
    size_ = (hi - lo) + size / kPixelsPerUnit;
    object().setLocalPosition(lo + mul(hi - lo, pivot) + pos / kPixelsPerUnit);
}

namespace {
// The point of the parent's rectangle that the anchors and pivot put the object at when `pos` is zero.
Vec2 anchorPoint(const RectTransform& rt) {
    const Rect pr = parentRect(rt.object());
    const Vec2 lo = pr.min + mul(pr.size(), rt.anchorMin);
    const Vec2 hi = pr.min + mul(pr.size(), rt.anchorMax);
    return lo + mul(hi - lo, rt.pivot);
}
}  // namespace

Vec2 RectTransform::anchoredPosition() const {
    return (object().localPosition() - anchorPoint(*this)) * kPixelsPerUnit;
}

void RectTransform::setAnchoredPosition(Vec2 referencePixels) {
    pos = referencePixels;
    object().setLocalPosition(anchorPoint(*this) + pos / kPixelsPerUnit);
}

void RectTransform::resizeInPlace(Vec2 addedSize) {
    size = addedSize;
    size_ = mul(parentRect(object()).size(), anchorMax - anchorMin) + size / kPixelsPerUnit;
    // The anchor point does not depend on size, so reading pos back from the present place lets a
    // later layout keep the object there.
    pos = anchoredPosition();
    object().setLocalPosition(object().localPosition());  // what is drawn changed
}

Rect RectTransform::localRect() const {
    // A width of 2 with pivot 0.25 runs from -0.5 to 1.5, which puts the pivot at zero.
    return {mul(pivot, size_) * -1.0f, mul(Vec2{1 - pivot.x, 1 - pivot.y}, size_)};
}

std::optional<Rect> RectTransform::worldBounds() const { return worldBoundsOf(object(), localRect()); }

Rect worldBoundsOf(const SceneObject& object, const Rect& local) {
    const Affine m = object.worldMatrix();
    Rect out{m.apply(local.min), m.apply(local.min)};
    for (Vec2 corner : {Vec2{local.max.x, local.min.y}, local.max, Vec2{local.min.x, local.max.y}}) {
        const Vec2 p = m.apply(corner);
        out = out.united({p, p});
    }
    return out;
}

bool containsWorld(const SceneObject& object, const Rect& local, Vec2 world) {
    const Affine m = object.worldMatrix();
    // A matrix scaled flat has no inverse, so nothing on such an object is hit.
    if (m.determinant() == 0) return false;
    return local.contains(m.inverse().apply(world));
}

}  // namespace hotel
