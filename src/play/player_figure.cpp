#include "play/player_figure.h"

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/figures.h"

namespace hotel {

namespace {

// A player's piece takes the picture, place and size of the figure's piece of the same name.
void wearAs(SceneObject& piece, const SceneObject& worn) {
    Image* to = piece.get<Image>();
    const Image* from = worn.get<Image>();
    if (!to || !from) return;
    to->setSprite(from->sprite());
    to->setEnabled(from->enabled());
    RectTransform* place = piece.get<RectTransform>();
    const RectTransform* was = worn.get<RectTransform>();
    if (!place || !was) return;
    place->anchorMin = was->anchorMin;
    place->anchorMax = was->anchorMax;
    place->pivot = was->pivot;
    place->size = was->size;
    place->pos = was->pos;
    place->applyLayout();
}

}  // namespace

void playInThePose(SceneObject& character, SceneObject& playing) {
    SceneObject* standing = playing.findChild("standing");
    SceneObject* seated = playing.findChild("seated");
    if (!standing || !seated) return;
    const bool sits = character.child(figure::kSitting).activeSelf();
    standing->setActive(!sits);
    seated->setActive(sits);
    const SceneObject& pose = character.child(sits ? figure::kSitting : figure::kStanding);
    for (SceneObject* piece : (sits ? seated : standing)->childList())
        if (const SceneObject* worn = pose.findChild(piece->name())) wearAs(*piece, *worn);
}

}  // namespace hotel
