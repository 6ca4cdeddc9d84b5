// The touches between colliders, as the simulation and the kinematic check report them, and the contact
// calls they make: collected during a step and handed out after it in a fixed order.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hotel {

class Collider;
class Component;
class SceneObject;

struct ContactCall {
    enum class Kind { End, Begin, Trigger, Stay };
    Kind kind = Kind::Begin;
    std::pair<std::uint64_t, std::uint64_t> pair;  // the colliders' serials, lower first
    Ref<Component> a, b;                            // the colliders, a with the lower serial
    Ref<SceneObject> partyA, partyB;                // who is told, each touching the other
    Vec2 point{};
    Vec2 normal{};  // from a towards b
};

class ContactBook {
public:
    enum Source : std::uint8_t { Simulation = 1, KinematicCheck = 2 };

    // A pair touches while any source says so; a trigger pair calls Trigger once and never ends or stays.
    void touch(Collider& x, Collider& y, Source source, Vec2 point, Vec2 normalFromX);
    void release(Collider& x, Collider& y, Source source);
    // Ends every touch of a collider that leaves the simulation.
    void drop(const Collider& c);
    // Forgets them without calls (the collider is being destroyed along with everything around it).
    void forget(std::uint64_t serial);
    // Adds a Stay for every touch that was there before this step and still is, when `stays`: when no one
    // could be told of one, the touches are not even looked at.
    void stepDone(bool stays = true);
    // The calls so far: ends, then begins and triggers, then stays, each kind by pair.
    std::vector<ContactCall> take();
    bool touching(const Collider& x, const Collider& y) const;
    std::size_t size() const { return touches_.size(); }

private:
    struct Touch {
        std::uint8_t sources = 0;
        bool sensor = false;
        bool fresh = true;
        Ref<Component> a, b;
    };
    void call(ContactCall::Kind kind, std::pair<std::uint64_t, std::uint64_t> key, const Touch& t, Vec2 point,
              Vec2 normal);

    std::map<std::pair<std::uint64_t, std::uint64_t>, Touch> touches_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> fresh_;  // touches begun in this step
    std::vector<ContactCall> calls_;  // ends, begins and triggers
    std::vector<ContactCall> stays_;
};

}  // namespace hotel
