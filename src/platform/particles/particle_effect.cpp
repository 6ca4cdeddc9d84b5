/*
 * Simulates one emitter's particles and works out their size and colour by age. Attaching
 * registers the effect with the particle module, whose calls to advance move the particles, drop
 * the expired ones and then emit new ones. Starting and stopping only set flags that the next
 * advance reads, so no particle appears during the call itself.
 */
#include "platform/particles/particle_effect.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/json_slot_access.h"
#include "platform/core/scene.h"
#include "platform/particles/particle_module.h"
#include "platform/scene_io/reflect.h"

namespace hotel {

void ParticleEffect::reflect(ClassBuilder<ParticleEffect>& c) {
    c.field("rate", &ParticleEffect::rate)
        .field("burst", &ParticleEffect::burst)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("speed", &ParticleEffect::speed)
        .field("direction", &ParticleEffect::direction)
        .field("spread", &ParticleEffect::spread)
        .field("gravity", &ParticleEffect::gravity)
        .field("radius", &ParticleEffect::radius)
        .field("duration", &ParticleEffect::duration)
        .field("sizeStart", &ParticleEffect::sizeStart)
        .field("sizeEnd", &ParticleEffect::sizeEnd)
        .field("colorStart", &ParticleEffect::colorStart)
        .field("colorEnd", &ParticleEffect::colorEnd)
        .field("sprite", &ParticleEffect::sprite)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .field("playOnStart", &ParticleEffect::playOnStart)
        .method("play", &ParticleEffect::play)
        .method("stop", &ParticleEffect::stop);
}
HOTEL_REGISTER(ParticleEffect, "ParticleEffect");

// Covers an effect destroyed while still registered; onDetached clears the pointer, so the removal
// is not repeated here.
ParticleEffect::~ParticleEffect() {
    if (module_) module_->remove(*this);
}

void ParticleEffect::onDetached() {
    if (module_) module_->remove(*this);
    module_ = nullptr;
}

void ParticleEffect::onAttached() {
    module_ = ParticleModule::of(engine());
    if (module_) module_->add(*this);
    // A scene may ask for anything: 5000 particles become 2000, and negative values become 0.
    maxParticles = std::clamp(maxParticles, 0, kMaxParticlesCap);
    rate = std::max(rate, 0.0f);
    lifetime = std::max(lifetime, 0.0f);
    // Each effect gets its own repeatable sequence, so two taps do not spray in lockstep.
    rng_.seed(static_cast<unsigned>(std::hash<std::string>()(object().path())) | 1u);
    if (playOnStart) startSelf();
}

void ParticleEffect::onLiveChanged(bool live) {
    // A hidden effect shows nothing; a playing one goes on emitting when it is shown again.
    if (!live && !particles_.empty()) {
        particles_.clear();
        object().changed();
    }
}

// Particles already in flight stay. Clearing the carry and the played time makes a restart emit
// like a first start.
void ParticleEffect::startSelf() {
    playing_ = true;
    burstPending_ = true;
    carry_ = 0;
    playedFor_ = 0;
}

void ParticleEffect::play() {
    forEachInTree(object(), [](SceneObject& o) {
        for (auto* e : o.getAll<ParticleEffect>()) e->startSelf();
    });
}

void ParticleEffect::stop() {
    forEachInTree(object(), [](SceneObject& o) {
        for (auto* e : o.getAll<ParticleEffect>()) {
            e->playing_ = false;
            e->burstPending_ = false;
        }
    });
}

// The distribution requires its lower bound not to exceed the upper, hence the max.
float ParticleEffect::uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, std::max(lo, hi))(rng_);
}

// Fills only the room left: with maxParticles 100 and 95 alive, a request for 20 adds 5.
void ParticleEffect::emit(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0 || lifetime <= 0) return;
    const Vec2 origin = object().worldPosition();
    const float base = object().worldRotation() + direction;
    for (int i = 0; i < count; ++i) {
        Particle p;
        // The square root spreads the particles evenly over the disc, because area grows with the
        // square of the distance; without it they would crowd the centre. A draw of 0.25 lands at
        // half the radius.
        const float r = radius > 0 ? radius * std::sqrt(uniform(0, 1)) : 0;
        const float around = uniform(0, 2 * kPi);
        p.position = origin + Vec2{std::cos(around), std::sin(around)} * r;
        // With a base of 90 and a spread of 30, angles run from 75 to 105 degrees, then turn into
        // radians.
        const float a = (base + uniform(-spread / 2, spread / 2)) * kPi / 180;
        p.velocity = Vec2{std::cos(a), std::sin(a)} * speed;
        p.life = lifetime;
        particles_.push_back(p);
    }
}

void ParticleEffect::advance(float dt) {
    // While not live nothing advances, so the emission time left is still there when the effect is
    // shown again.
    if (!live()) return;
    if (!particles_.empty()) object().changed();  // they move, or the last ones vanish
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Removing the expired first makes room under maxParticles for this frame's new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    if (burstPending_) {
        burstPending_ = false;
        emit(burst);
    }
    // Carries fractions of a particle between frames: rate 20 and dt 0.02 add 0.4 each time, so
    // the third frame reaches 1.2, emits one and keeps 0.2.
    carry_ += rate * dt;
    const int n = static_cast<int>(carry_);
    // The whole part is spent even when emit had no room for it, so a full effect builds up no
    // backlog.
    carry_ -= static_cast<float>(n);
    emit(n);
    // Needed for the first particles, as the check at the top saw an empty list.
    if (!particles_.empty()) object().changed();
    playedFor_ += dt;
    if (duration > 0 && playedFor_ >= duration) playing_ = false;
}

float ParticleEffect::sizeOf(const Particle& p) const {
    // A life of zero counts as fully aged, which avoids dividing by zero. Going from size 16 to 0,
    // a quarter of the life gives 12.
    const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1;
    return sizeStart + (sizeEnd - sizeStart) * t;
}

Color ParticleEffect::colorOf(const Particle& p) const {
    const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1;
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(colorStart.r, colorEnd.r), mix(colorStart.g, colorEnd.g), mix(colorStart.b, colorEnd.b),
            mix(colorStart.a, colorEnd.a)};
}

void ParticleEffect::dump(JsonOut entry) const { jsonOf(entry)["particles"] = {{"playing", playing_}}; }

}  // namespace hotel
