/*
 * Arranges the guests on a seat in two passes: sorted by x to hand out places, then by height to
 * set the drawing order.
 */
#include "play/side_by_side.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "play/character.h"

namespace hotel {

namespace {
// A guest without a box or bounds counts as height 0 and so ends up in front.
float heightOf(const SceneObject& guest) {
    const auto* box = guest.get<BoxCollider>();
    const auto bounds = box ? box->worldBounds() : std::nullopt;
    return bounds ? bounds->size().y : 0;
}
}  // namespace

void sideBySide(const SceneObject& seat, side_by_side::Room room) {
    std::vector<SceneObject*> guests = seat.childList();
    std::erase_if(guests, [](const SceneObject* o) { return !o->get<Character>(); });
    std::stable_sort(guests.begin(), guests.end(),
                     [](const SceneObject* a, const SceneObject* b) { return a->localPosition().x < b->localPosition().x; });
    const float last = static_cast<float>(guests.size()) - 1;
    // Five guests in the boat get min(1, 2 * 1 / 4) = 0.5 and sit at -1, -0.5, 0, 0.5 and 1; a
    // single guest sits at 0.
    const float apart = last > 0 ? std::min(room.apart, 2 * room.reach / last) : 0;
    for (std::size_t i = 0; i < guests.size(); ++i)
        guests[i]->setLocalPosition({(static_cast<float>(i) - last / 2) * apart, guests[i]->localPosition().y});
    std::stable_sort(guests.begin(), guests.end(),
                     [](const SceneObject* a, const SceneObject* b) { return heightOf(*a) > heightOf(*b) + 0.01f; });
    for (SceneObject* guest : guests) guest->setLastSibling();
}

}  // namespace hotel
