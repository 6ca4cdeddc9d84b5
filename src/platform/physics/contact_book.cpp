// Keeping touches and turning their changes into contact calls.
#include "platform/physics/contact_book.h"

#include <algorithm>
#include <iterator>

#include "platform/physics/collider.h"
#include "platform/core/registry.h"
#include "platform/core/scene_object.h"

namespace hotel {

namespace {
// The same key whichever way round the pair comes: serials 7 and 3 give (3, 7) both times.
// std::minmax returns references to the two temporaries, and the spelled-out return type copies
// the numbers while they still live; returning auto would leave them dangling.
std::pair<std::uint64_t, std::uint64_t> keyOf(const Collider& x, const Collider& y) {
    return std::minmax(x.serial(), y.serial());
}

// Someone there is told of a lasting touch: an enabled behaviour whose class handles it.
bool takesStay(const SceneObject& o) {
    for (auto& c : o.components())
        if (c->attached() && c->componentClass().handlesStay && c->live()) return true;
    return false;
}

// Sort order within one batch: ends first, then begins and triggers mixed by pair, then stays.
int rank(ContactCall::Kind k) {
    switch (k) {
        case ContactCall::Kind::End: return 0;
        case ContactCall::Kind::Begin:
        case ContactCall::Kind::Trigger: return 1;
        case ContactCall::Kind::Stay: return 2;
    }
    return 2;
}
}  // namespace

void ContactBook::call(ContactCall::Kind kind, std::pair<std::uint64_t, std::uint64_t> key, const Touch& t,
                       Vec2 point, Vec2 normal) {
    // Either collider may be gone by now, in which case its party stays empty in the call.
    auto* a = static_cast<Collider*>(t.a.get());
    auto* b = static_cast<Collider*>(t.b.get());
    ContactCall c;
    c.kind = kind;
    c.pair = key;
    c.a = t.a;
    c.b = t.b;
    // Triggers tell the colliders' own objects; contacts tell the objects that carry the bodies.
    if (a) c.partyA = kind == ContactCall::Kind::Trigger ? Ref<SceneObject>(a->object()) : Ref<SceneObject>(a->reportedParty());
    if (b) c.partyB = kind == ContactCall::Kind::Trigger ? Ref<SceneObject>(b->object()) : Ref<SceneObject>(b->reportedParty());
    c.point = point;
    c.normal = normal;
    (kind == ContactCall::Kind::Stay ? stays_ : calls_).push_back(std::move(c));
}

// A pair can be held by several sources at once, one bit each. Only the first one makes a call:
// with bit 1 set, adding bit 2 gives 3 and stays silent.
void ContactBook::touch(Collider& x, Collider& y, Source source, Vec2 point, Vec2 normalFromX) {
    const auto key = keyOf(x, y);
    auto [it, fresh] = touches_.try_emplace(key);
    Touch& t = it->second;
    const bool wasTouching = t.sources != 0;
    t.sources |= source;
    if (!fresh && wasTouching) return;
    const bool xFirst = x.serial() == key.first;
    t.a = xFirst ? Ref<Component>(x) : Ref<Component>(y);
    t.b = xFirst ? Ref<Component>(y) : Ref<Component>(x);
    // Noted once, when the touch starts. Release and drop go by this copy, so a trigger flag
    // changed in between cannot give a Trigger call a matching End.
    t.sensor = x.trigger() || y.trigger();
    t.fresh = true;
    fresh_.push_back(key);
    // The normal is kept as seen from a, the collider with the lower serial. If x has serial 7 and
    // y has 3, y becomes a and the normal is turned round.
    call(t.sensor ? ContactCall::Kind::Trigger : ContactCall::Kind::Begin, key, t, point,
         xFirst ? normalFromX : normalFromX * -1.0f);
}

// The touch lasts until its last source lets go: sources 3 without bit 1 leaves 2, and the pair
// stays. Releasing an unknown pair does nothing.
void ContactBook::release(Collider& x, Collider& y, Source source) {
    auto it = touches_.find(keyOf(x, y));
    if (it == touches_.end()) return;
    it->second.sources &= static_cast<std::uint8_t>(~source);
    if (it->second.sources != 0) return;
    // Triggers have no end call. The call is made before the erase because it reads the entry.
    if (!it->second.sensor) call(ContactCall::Kind::End, it->first, it->second, {}, {});
    touches_.erase(it);
}

// Ends each touch of one collider whatever sources hold it. The collider may be either half of the
// key, so the whole map is walked.
void ContactBook::drop(const Collider& c) {
    for (auto it = touches_.begin(); it != touches_.end();) {
        if (it->first.first != c.serial() && it->first.second != c.serial()) {
            ++it;
            continue;
        }
        if (!it->second.sensor) call(ContactCall::Kind::End, it->first, it->second, {}, {});
        it = touches_.erase(it);
    }
}

// Takes only the serial, so it needs no living collider. Unlike drop it makes no calls.
void ContactBook::forget(std::uint64_t serial) {
    std::erase_if(touches_, [&](const auto& e) { return e.first.first == serial || e.first.second == serial; });
}

void ContactBook::stepDone(bool stays) {
    if (stays)
        for (auto& [key, t] : touches_) {
            // A pair that began in this step has had its Begin and gets its first Stay a step
            // later.
            if (t.sensor || t.fresh) continue;
            // A pile of boxes touches in hundreds of places; only pairs with someone to tell make a call.
            auto* a = static_cast<Collider*>(t.a.get());
            auto* b = static_cast<Collider*>(t.b.get());
            if ((a && takesStay(a->reportedParty())) || (b && takesStay(b->reportedParty())))
                call(ContactCall::Kind::Stay, key, t, {}, {});
        }
    // Done even when no stays are wanted, or old pairs would still count as new. The lookup is
    // needed because a pair may have been released after it was listed.
    for (const auto& key : fresh_)
        if (auto it = touches_.find(key); it != touches_.end()) it->second.fresh = false;
    fresh_.clear();
}

std::vector<ContactCall> ContactBook::take() {
    // Stable, so calls of equal rank for the same pair keep the order in which they were made.
    std::stable_sort(calls_.begin(), calls_.end(), [](const ContactCall& l, const ContactCall& r) {
        if (rank(l.kind) != rank(r.kind)) return rank(l.kind) < rank(r.kind);
        return l.pair < r.pair;
    });
    // Stays come only from stepDone, which walks the pairs in order: they need no sorting.
    calls_.insert(calls_.end(), std::make_move_iterator(stays_.begin()), std::make_move_iterator(stays_.end()));
    // Moving the elements out leaves their husks in the vector, so it still has to be emptied.
    stays_.clear();
    // Hands over the batch and leaves an empty list behind, so no call is given out twice.
    return std::exchange(calls_, {});
}

bool ContactBook::touching(const Collider& x, const Collider& y) const {
    auto it = touches_.find(keyOf(x, y));
    return it != touches_.end() && it->second.sources != 0;
}

}  // namespace hotel
