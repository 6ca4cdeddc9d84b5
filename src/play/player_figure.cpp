/*
 * Makes the figure that plays an instrument look like the guest's sitting or standing figure, and
 * puts the ordinary pictures away meanwhile. The sitting figure's active flag picks the player;
 * its pieces are matched by name and copied, then the arms are coloured. playInThePose has to run
 * while the pose's pictures are enabled, so before hidePose or after showPose, because the enabled
 * flag is copied too. hidePose and showPose share state through the caller's list alone.
 */
#include "play/player_figure.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/figures.h"
#include "scene_flow/restaurant.h"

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
    // The picture is already copied here, so a piece without a rect on either side still changes
    // its look but keeps its own place.
    if (!place || !was) return;
    place->anchorMin = was->anchorMin;
    place->anchorMax = was->anchorMax;
    place->pivot = was->pivot;
    place->size = was->size;
    place->pos = was->pos;
    place->applyLayout();
}

// The colour of the long sleeves of the dress the figure wears (the dress's picture, on the standing
// figure or the sitting one), if it has long sleeves.
std::optional<Color> sleevesOf(const SceneObject& pose) {
    const auto hub = restaurant::Instance();
    for (const char* piece : {"dress", "boydress", "girldress", "femaledress", "maledress"}) {
        const SceneObject* worn = pose.findChild(piece);
        const Image* image = worn && worn->activeSelf() ? worn->get<Image>() : nullptr;
        if (!image) continue;
        std::string_view id = image->sprite().id;
        // The catalogues hold the sitting pictures, so a standing dress "x_stand" is looked up as
        // "x".
        if (id.ends_with("_stand")) id.remove_suffix(6);
        const std::pair<const std::vector<SpriteId>*, const std::vector<Color>*> catalogues[] = {
            {&hub->dressboy, &hub->sleevesboy},
            {&hub->dressGirl, &hub->sleevesGirl},
            {&hub->dressfemale, &hub->sleevesfemale},
            {&hub->dressMale, &hub->sleevesMale}};
        // Dress i and colour i belong together. A dress past the end of the colour list, or one
        // whose colour has alpha 0, counts as having no long sleeves.
        for (auto [dresses, sleeves] : catalogues)
            for (std::size_t i = 0; i < dresses->size() && i < sleeves->size(); ++i)
                if ((*dresses)[i].id == id && (*sleeves)[i].a > 0) return (*sleeves)[i];
    }
    return std::nullopt;
}

}  // namespace

// A playing figure without a "seated" child has no pose to compare and counts as matching. A guest
// whose sitting figure is inactive counts as standing, even if it lies.
bool playsInThePose(const SceneObject& character, const SceneObject& playing) {
    const SceneObject* seated = playing.findChild("seated");
    return !seated || seated->activeSelf() == character.child(figure::kSitting).activeSelf();
}

// Pictures that were already off are not recorded, so showPose leaves them off, and a second call
// straight after the first adds nothing to the list.
void hidePose(SceneObject& character, std::vector<Ref<Image>>& hidden) {
    const auto hide = [&hidden](auto& self, SceneObject& o) -> void {
        for (auto& c : o.components())
            if (auto* picture = dynamic_cast<Image*>(c.get()); picture && picture->enabled()) {
                picture->setEnabled(false);
                hidden.emplace_back(picture);
            }
        for (SceneObject* child : o.childList()) self(self, *child);
    };
    for (std::size_t pose : {figure::kStanding, figure::kSitting, figure::kLying}) hide(hide, character.child(pose));
}

// The list is emptied before the pictures come back, so calling this again, or with nothing
// hidden, does nothing.
void showPose(std::vector<Ref<Image>>& hidden) {
    for (Ref<Image>& picture : std::exchange(hidden, {}))
        if (picture) picture->setEnabled(true);
}

void playInThePose(SceneObject& character, SceneObject& playing) {
    SceneObject* standing = playing.findChild("standing");
    SceneObject* seated = playing.findChild("seated");
    // Both players are needed, since one is shown as the other is hidden; without them the playing
    // figure keeps its look.
    if (!standing || !seated) return;
    const bool sits = character.child(figure::kSitting).activeSelf();
    standing->setActive(!sits);
    seated->setActive(sits);
    const SceneObject& pose = character.child(sits ? figure::kSitting : figure::kStanding);
    SceneObject& player = *(sits ? seated : standing);
    for (SceneObject* piece : player.childList())
        if (const SceneObject* worn = pose.findChild(piece->name())) wearAs(*piece, *worn);
    // The playing arms are bare, in the skin of the figure's own arms, or in the dress's long sleeves.
    const SceneObject* ownArms = pose.findChild("arms");
    // A figure without a child named "arms" gives the skin colour from its own image.
    const Image* skin = (ownArms ? *ownArms : pose).get<Image>();
    if (!skin) return;
    const std::optional<Color> sleeves = sleevesOf(pose);
    for (const char* part : {"playingArms", "forearms"})
        if (SceneObject* piece = player.findChild(part); piece && piece->get<Image>())
            piece->get<Image>()->setColor(sleeves.value_or(skin->color()));
    if (!sleeves) return;
    // The dress as a player wears it, where there is one: without the sleeves of the arms at rest.
    for (const char* part : {"dress", "boydress", "girldress", "femaledress", "maledress"}) {
        SceneObject* piece = player.findChild(part);
        Image* dress = piece ? piece->get<Image>() : nullptr;
        if (!dress) continue;
        // The picture's id is used whole here, unlike in sleevesOf: "x_stand" asks for
        // "x_stand_playing". If the assets lack that picture, the dress keeps the one wearAs gave
        // it.
        const SpriteId playing{dress->sprite().id + "_playing"};
        if (dress->engine().assets().hasSprite(playing.id)) dress->setSprite(playing);
    }
}

}  // namespace hotel
