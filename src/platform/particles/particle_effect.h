// A particle emitter on an object: water from taps and showers, sparkles, smoke. Particles live in world
// space, are bounded in number, and are drawn where the object is in the draw order.
#pragma once

#include <random>
#include <vector>

#include "platform/core/asset_ids.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hotel {

template <class T>
class ClassBuilder;
class ParticleModule;

struct Particle {
    Vec2 position{};  // world units
    Vec2 velocity{};
    float age = 0;
    float life = 1;
};

class ParticleEffect : public Component {
public:
    static constexpr int kMaxParticlesCap = 2000;  // whatever a scene asks, no effect holds more
    static void reflect(ClassBuilder<ParticleEffect>& c);

    ParticleEffect() { drawKind_ = DrawKind::Particles; }
    ~ParticleEffect() override;

    float rate = 20;       // particles per second while playing
    int burst = 0;         // particles at once when play starts
    float lifetime = 1;    // seconds
    float speed = 2;       // world units per second
    float direction = 90;  // degrees from the object's x axis; 90 is up
    float spread = 30;     // width of the cone, degrees
    float gravity = 0;     // downward pull, world units per second squared
    float radius = 0;      // particles start anywhere in this disc around the object (world units)
    float duration = 0;    // seconds of emission after play; 0: until stopped
    float sizeStart = 16;  // reference pixels
    float sizeEnd = 16;
    Color colorStart{};
    Color colorEnd{1, 1, 1, 0};
    SpriteId sprite;  // none: a square of the colour
    int maxParticles = 100;
    bool playOnStart = false;

    // Starts emitting from the beginning (burst included), here and in every effect below this object.
    void play();
    // Stops emitting, here and below; particles in flight live out their lifetime.
    void stop();
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // The size in reference pixels and the colour of a particle now.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    // Moves the particles and emits new ones; the particle module calls it after physics.
    void advance(float dt);
    // Live with particles in flight or about to emit: the next frame has work.
    bool busy() const { return live() && (!particles_.empty() || (playing_ && (burstPending_ || rate > 0))); }

    void dump(JsonOut entry) const override;

protected:
    void onAttached() override;
    void onLiveChanged(bool live) override;
    void onDetached() override;

private:
    void startSelf();
    void emit(int count);
    float uniform(float lo, float hi);

    ParticleModule* module_ = nullptr;

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool burstPending_ = false;
    float carry_ = 0;
    float playedFor_ = 0;
    std::minstd_rand rng_{12345};  // particles are decoration: they never touch the game's random sequence
};

}  // namespace hotel
