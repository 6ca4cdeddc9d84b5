// The kinematic check: an AABB query per fixture of each asking body, then Box2D's exact overlap test.
#include "platform/physics/kinematic_check.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_book.h"
#include "platform/physics/fixture_collider.h"

namespace hotel {

namespace {

// Finds where the fixtures of asking kinematic bodies overlap static or kinematic ones, and
// reports only what changed since the last run. update collects the present overlaps in a map
// keyed by the two serials, releases the pairs of current_ that are gone, then touches the new
// ones, so current_ ends up equal to the present set. forget removes a collider's pairs without
// telling the book, which its caller has to do.
class Candidates : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// The centre of the rectangle two overlapping boxes share: x spans 0 to 4 and 3 to 9 give 3.5. It
// stands in for a contact point, which the overlap test does not supply.
Vec2 middleOf(const b2AABB& a, const b2AABB& b) {
    const float x0 = std::max(a.lowerBound.x, b.lowerBound.x), x1 = std::min(a.upperBound.x, b.upperBound.x);
    const float y0 = std::max(a.lowerBound.y, b.lowerBound.y), y1 = std::min(a.upperBound.y, b.upperBound.y);
    return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
}
}  // namespace

void KinematicCheck::update(b2World& world, const std::vector<Body*>& bodies, const Filter& filter, ContactBook& book) {
    struct Hit {
        Collider* x;
        Collider* y;
        Vec2 point;
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, Hit> now;
    for (Body* body : bodies) {
        if (!body->kinematicContacts() || !body->simulated() || !body->b2_) continue;
        b2Body* kb = body->b2_;
        if (kb->GetType() != b2_kinematicBody || !kb->IsEnabled()) continue;
        for (b2Fixture* f = kb->GetFixtureList(); f; f = f->GetNext()) {
            Candidates q;
            world.QueryAABB(&q, f->GetAABB(0));
            for (b2Fixture* g : q.found) {
                b2Body* other = g->GetBody();
                if (other == kb || other->GetType() == b2_dynamicBody) continue;  // the simulation has those
                if (!filter(f, g)) continue;
                // The query compares boxes only, so corners of boxes can meet while the shapes do
                // not. Child 0 is the whole shape for circles and polygons.
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, kb->GetTransform(), other->GetTransform()))
                    continue;
                Collider* x = colliderOf(f);
                Collider* y = colliderOf(g);
                // Two asking bodies find each other from both sides; serials 7 and 4 make the key
                // (4, 7) either way, and try_emplace keeps the first hit.
                now.try_emplace(std::minmax(x->serial(), y->serial()), Hit{x, y, middleOf(f->GetAABB(0), g->GetAABB(0))});
            }
        }
    }
    for (auto it = current_.begin(); it != current_.end();) {
        if (now.count(it->first)) {
            ++it;
            continue;
        }
        auto* x = static_cast<Collider*>(it->second.x.get());
        auto* y = static_cast<Collider*>(it->second.y.get());
        // When either collider no longer exists there is nothing to release, and the entry just
        // goes.
        if (x && y) book.release(*x, *y, ContactBook::KinematicCheck);
        it = current_.erase(it);
    }
    for (auto& [key, hit] : now) {
        // A lasting overlap is reported once, when it starts.
        if (current_.count(key)) continue;
        current_[key] = {Ref<Component>(*hit.x), Ref<Component>(*hit.y)};
        book.touch(*hit.x, *hit.y, ContactBook::KinematicCheck, hit.point, {});
    }
}

void KinematicCheck::forget(const Collider& c) {
    std::erase_if(current_, [&](const auto& e) { return e.first.first == c.serial() || e.first.second == c.serial(); });
}

}  // namespace hotel
