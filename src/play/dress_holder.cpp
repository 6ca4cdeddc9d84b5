#include "play/dress_holder.h"

#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/scene_io/reflect.h"
#include "platform/services/log.h"
#include "platform/ui/image.h"
#include "play/figures.h"
#include "play/follow_finger.h"
#include "scene_flow/child_fixes.h"
#include "scene_flow/restaurant.h"

namespace hotel {

void DressHolder::reflect(ClassBuilder<DressHolder>& c) {
    c.state("rectTransform", &DressHolder::rectTransform)
        .state("startPosition", &DressHolder::startPosition)
        .state("startRotation", &DressHolder::startRotation)
        .state("anchorPos", &DressHolder::anchorPos)
        .field("parent", &DressHolder::parent)
        .field("origParent", &DressHolder::origParent)
        .field("dress", &DressHolder::dress)
        .field("color", &DressHolder::color);
}
HOTEL_REGISTER(DressHolder, "DressHolder");

// One garment kind: which item it is, what it fits, and where its sitting picture comes from.
struct DressHolder::Row {
    enum class Fits { Name, Tag };
    // The child of the sitting figure that shows it.
    enum class Sitting : std::size_t { None, Shoes = figure::kSittingShoes, Dress = figure::kSittingDress };

    const char* itemTag;
    Fits fits;
    const char* piece;  // the touched object's name or tag
    bool showsPiece;    // caps and the muffler start hidden on the character
    std::vector<SpriteId> restaurant::*catalogue;
    const char* catalogueName;
    Sitting sitting;
    int lastNumber;  // `dress` runs from 1 to this
};

namespace {
using Row = DressHolder::Row;
using Fits = Row::Fits;
using Sitting = Row::Sitting;
constexpr int kDresses = restaurant::kDresses;
constexpr int kBoyShoes = restaurant::kBoyShoes;
constexpr int kShoes = restaurant::kShoes;

// Tested in this order; an item has one tag, so one touch matches one row at most.
const std::array<Row, 9> kContactRows{{
    {"boy", Fits::Name, "boydress", false, &restaurant::dressboy, "dressboy", Sitting::Dress, kDresses},
    {"girl", Fits::Name, "girldress", false, &restaurant::dressGirl, "dressGirl", Sitting::Dress, kDresses},
    {"female", Fits::Name, "femaledress", false, &restaurant::dressfemale, "dressfemale", Sitting::Dress, kDresses},
    {"male", Fits::Name, "maledress", false, &restaurant::dressMale, "dressMale", Sitting::Dress, kDresses},
    {"muffler", Fits::Name, "muffler", true, nullptr, "", Sitting::None, 0},
    {"boycap", Fits::Tag, "boycap", true, nullptr, "", Sitting::None, 0},
    {"girlcap", Fits::Tag, "girlcap", true, nullptr, "", Sitting::None, 0},
    {"malecap", Fits::Tag, "malecap", true, nullptr, "", Sitting::None, 0},
    {"femalecap", Fits::Tag, "femalecap", true, nullptr, "", Sitting::None, 0},
}};
const std::array<Row, 4> kTriggerRows{{
    {"boyshoe", Fits::Tag, "boyshoe", false, &restaurant::shoeboy, "shoeboy", Sitting::Shoes, kBoyShoes},
    {"girlshoe", Fits::Tag, "girlshoe", false, &restaurant::shoeGirl, "shoeGirl", Sitting::Shoes, kShoes},
    {"femaleshoe", Fits::Tag, "femaleshoe", false, &restaurant::shoefemale, "shoefemale", Sitting::Shoes, kShoes},
    {"maleshoe", Fits::Tag, "maleshoe", false, &restaurant::shoeMale, "shoeMale", Sitting::Shoes, kShoes},
}};

bool fits(const Row& row, const SceneObject& touched) {
    return row.fits == Fits::Name ? touched.name() == row.piece : touched.compareTag(row.piece);
}

Ref<Image> imageOf(SceneObject& o, const char* what) { return o.ref<Image>().label(what); }
}  // namespace

void DressHolder::onStart() { rectTransform.reset(object().get<RectTransform>()); }

void DressHolder::onDragStep(const PointerData&) {
    followFinger(engine(), rectTransform->object());
    imageOf(object(), "own image")->setColor(color);
    object().ref<BoxCollider>().label("own box collider")->setEnabled(true);
    imageOf(*origParent, "slot image")->setEnabled(false);
    object().setLastSibling();
    object().setParent(parent.operator->());
}

void DressHolder::onContactBegin(const Contact& contact) {
    for (const Row& row : kContactRows)
        if (object().compareTag(row.itemTag) && fits(row, *contact.other)) dressUp(row, *contact.other);
}

void DressHolder::onTriggerBegin(const Contact& contact) {
    for (const Row& row : kTriggerRows)
        if (object().compareTag(row.itemTag) && fits(row, *contact.other)) dressUp(row, *contact.other);
}

void DressHolder::dressUp(const Row& row, SceneObject& touched) {
    auto piece = imageOf(touched, "touched piece image");
    piece->setSprite(imageOf(*origParent, "slot image")->sprite());
    if (row.showsPiece) piece->setEnabled(true);
    object().ref<BoxCollider>().label("own box collider")->setEnabled(false);
    setEnabled(false);
    imageOf(*origParent, "slot image")->setEnabled(true);
    imageOf(object(), "own image")->setColor({0, 0, 0, 0});
    object().setParent(origParent.operator->());
    object().setLocalPosition({0, 0});
    switch (row.sitting) {
        case Sitting::Dress:
            setSittingPicture(row, touched);
            startWait();
            break;
        case Sitting::Shoes:
            startWait();
            setSittingPicture(row, touched);
            break;
        case Sitting::None: startWait(); break;
    }
    if (row.showsPiece && childFixes()) wearOnEveryFigure(touched);
}

// A cap or a muffler is put on the standing figure only; the guest's other figures carry a piece of the
// same name where their head and neck are, so that it stays on when the guest sits or sleeps.
void DressHolder::wearOnEveryFigure(const SceneObject& touched) {
    const SceneObject* worn = touched.parent();
    const SceneObject* character = worn ? worn->parent() : nullptr;
    if (!character) return;
    const SpriteId& picture = touched.get<Image>()->sprite();
    for (const SceneObject* figure : character->childList()) {
        if (figure == worn) continue;
        SceneObject* piece = figure->findChild(touched.name());
        Image* image = piece ? piece->get<Image>() : nullptr;
        if (!image) continue;
        image->setSprite(picture);
        image->setEnabled(true);
    }
}

void DressHolder::setSittingPicture(const Row& row, SceneObject& touched) {
    if (dress < 1 || dress > row.lastNumber) return;
    const auto& catalogue = (*restaurant::Instance()).*row.catalogue;
    const auto entry = static_cast<std::size_t>(dress - 1);
    if (entry >= catalogue.size()) {
        engine().log().error(object().path() + ": garment number " + std::to_string(dress) + " is past the end of " +
                             row.catalogueName + " (" + std::to_string(catalogue.size()) + " pictures)");
        return;
    }
    SceneObject* character = touched.parent() ? touched.parent()->parent() : nullptr;
    if (!character) throw BrokenReference("character of the touched piece", false);
    SceneObject& sittingPiece = character->child(figure::kSitting).child(static_cast<std::size_t>(row.sitting));
    imageOf(sittingPiece, "sitting piece image")->setSprite(catalogue[entry]);
}

void DressHolder::startWait() {
    // The rest is kept by the hub, which is never hidden: a place left within the two seconds would
    // otherwise stop the wait with the garment and leave it locked in its slot for good.
    runOnHub(*this, wait(Ref<DressHolder>(this)));
}

Sequence DressHolder::wait(Ref<DressHolder> self) {
    co_await hotel::wait(kRestSeconds);
    self.label("rested garment")->setEnabled(true);
}

}  // namespace hotel
