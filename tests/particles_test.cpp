// Particle effects: play and stop with their children, bounded counts, motion under gravity.
#include <gtest/gtest.h>

#include "platform/particles/particle_effect.h"
#include "platform/scene_io/state_dump.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

class ParticlesTest : public ::testing::Test {
protected:
    // Must stay above the two effects: members are initialised in the order they are declared, and
    // both references are looked up in this scene.
    Harness h{"particles_tap", fixtureContent()};
    ParticleEffect& tap = *h.find("tap").get<ParticleEffect>();
    ParticleEffect& drip = *h.find("tap/drip").get<ParticleEffect>();
};

TEST_F(ParticlesTest, PlayAndStopReachTheChildren) {
    h.advance(0.5);
    EXPECT_TRUE(tap.particles().empty()) << "nothing before play";
    // Only the parent is told to play and later to stop; the drip has to follow.
    tap.play();
    EXPECT_TRUE(drip.isPlaying());
    h.frame();
    EXPECT_EQ(drip.particles().size(), 3u) << "the burst comes on the first frame";
    h.advance(0.25);
    EXPECT_GT(tap.particles().size(), 10u);

    tap.stop();
    EXPECT_FALSE(tap.isPlaying());
    EXPECT_FALSE(drip.isPlaying());
    // Both effects are summed, so a particle newly made by the child would show too. Those already
    // alive may stay until their time is up.
    const std::size_t before = tap.particles().size() + drip.particles().size();
    h.frame();
    EXPECT_LE(tap.particles().size() + drip.particles().size(), before) << "no new particles after stop";
    h.advance(0.5);
    EXPECT_TRUE(tap.particles().empty()) << "the last ones lived out their lifetime";
    EXPECT_TRUE(drip.particles().empty());
    h.advance(1);
    EXPECT_TRUE(tap.particles().empty());
}

TEST_F(ParticlesTest, CountIsBounded) {
    tap.play();
    for (int i = 0; i < 60; ++i) {
        h.frame();
        // Checked on every one of the 60 frames, about a second, so going over the limit even
        // briefly fails.
        ASSERT_LE(tap.particles().size(), 20u);
    }
    // No call here plays this effect: it starts by itself and has reached the cap by now.
    auto& greedy = *h.find("greedy").get<ParticleEffect>();
    EXPECT_EQ(greedy.maxParticles, ParticleEffect::kMaxParticlesCap) << "a scene asking more gets the cap";
    EXPECT_EQ(greedy.particles().size(), static_cast<std::size_t>(ParticleEffect::kMaxParticlesCap));
}

TEST_F(ParticlesTest, ParticlesFallAndEmissionEndsAfterTheDuration) {
    tap.play();
    h.frame();
    ASSERT_FALSE(tap.particles().empty());
    // A copy, because the effect's own particles change as the frames go by.
    const Particle first = tap.particles().front();
    EXPECT_EQ(first.position, (Vec2{1, 2})) << "a new particle starts at the effect";
    h.advance(0.25);
    EXPECT_LT(tap.particles().front().velocity.y, first.velocity.y) << "gravity pulls it down";

    auto& once = *h.find("once").get<ParticleEffect>();
    once.play();
    h.advance(0.5);
    EXPECT_FALSE(once.isPlaying());
    const std::size_t emitted = once.particles().size();
    // One either way allows for where the frames fall against the end of the emission.
    EXPECT_NEAR(static_cast<double>(emitted), 30, 1);
    h.advance(1);
    // An unchanged count means that nothing was emitted after the end and nothing has died yet.
    EXPECT_EQ(once.particles().size(), emitted);
}

TEST_F(ParticlesTest, HiddenEffectLosesItsParticlesAndGoesOnWhenShown) {
    tap.play();
    h.advance(0.25);
    h.find("tap").setActive(false);
    // Hiding clears the particles at once, with no frame in between.
    EXPECT_TRUE(tap.particles().empty());
    h.advance(0.25);
    EXPECT_TRUE(tap.particles().empty());
    // play() is not called again: hiding did not stop the effect, so showing it is enough for new
    // particles.
    h.find("tap").setActive(true);
    h.advance(0.1);
    EXPECT_FALSE(tap.particles().empty());

    const auto dump = stateDump(h.engine());
    for (auto& o : dump["objects"])
        if (o["name"] == "tap") {
            EXPECT_EQ(o["particles"]["playing"], true);
        }
}

}  // namespace
}  // namespace hotel::test
