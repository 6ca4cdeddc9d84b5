// Audio sources in fixture scenes on OpenAL Soft's null device: one-shots on the pool, settings that reach AL,
// the play record, missing clips, stopping, scene loads, rendered clips and the silent game.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/audio/clip_stream.h"
#include "platform/core/engine_config.h"
#include "platform/scene_io/state_dump.h"
#include "platform/services/log.h"
#include "support/harness.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

namespace fs = std::filesystem;

using Played = std::tuple<std::string, std::string, double>;  // clip, source, game time

// Flattens the engine's play record into tuples, so that a whole sequence, order included, can be
// compared in one assertion and printed by gtest when it differs.
std::vector<Played> played(Engine& engine) {
    std::vector<Played> out;
    for (auto& s : engine.sounds()) out.emplace_back(s.clip, s.source, s.time);
    return out;
}

std::size_t linesContaining(Engine& engine, const std::string& fragment) {
    std::size_t n = 0;
    // The comparison adds 0 or 1 per line, so this counts lines, not occurrences: a line holding
    // the fragment twice still counts once.
    for (auto& line : engine.log().lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

// Returns a reference into `dump`, so the dump must outlive its use. A temporary dump is fine as
// long as the value is read within the same full expression. An unknown path throws, which fails
// the test with the path in the message.
const nlohmann::json& entryOf(const nlohmann::json& dump, const std::string& path) {
    for (auto& entry : dump["objects"])
        if (entry["path"] == path) return entry;
    throw std::runtime_error("no object " + path + " in the dump");
}

// Throws instead of returning null, so tests can chain calls on the result without checking it
// first.
AudioSource& sourceOf(Harness& h, const std::string& path) {
    auto* source = h.find(path).get<AudioSource>();
    if (!source) throw std::runtime_error("no AudioSource on " + path);
    return *source;
}

// gtest builds a new fixture for each test, so every one starts from a freshly loaded scene. `h`
// has to stay above `audio`, which refers to a module owned by the engine inside `h`.
struct AudioScene : ::testing::Test {
    Harness h{"audio_sources", test::fixtureContent()};
    AudioModule& audio = *h->module<AudioModule>();

    // The check sits in SetUp because a fatal failure there keeps gtest from running the test
    // body, which would otherwise fail in many unrelated places without a device.
    void SetUp() override { ASSERT_FALSE(audio.isSilent()) << "tests need ALSOFT_DRIVERS=null"; }
};

TEST_F(AudioScene, OneShotsOverlapOnThePoolAndAreRecordedInOrder) {
    AudioSource& sound = sourceOf(h, "sound");
    h.advance(0.5);
    const double first = h->time();
    sound.playOneShot({"fx_tone"});
    // This frame gives the two shots different times, so the record can be checked for both order
    // and time.
    h.frame();
    const double second = h->time();
    sound.playOneShot({"fx_tone"}, 0.5f);

    const auto busy = audio.device().busyOneShotSources();
    ASSERT_EQ(busy.size(), 2u) << "the second must not cut the first off";
    const ALuint tone = audio.clips().find("fx_tone")->buffer();
    // A shot's gain is the source's volume times its own scale. The scene gives "sound" volume
    // 0.5, so the first shot holds 0.5 * 1 = 0.5 and the second 0.5 * 0.5 = 0.25. The pitch is
    // taken from the source unscaled.
    for (auto [slot, gain] : {std::pair{busy[0], 0.5f}, std::pair{busy[1], 0.25f}}) {
        const auto al = audio.device().oneShotState(slot);
        EXPECT_EQ(al->buffer, tone);
        EXPECT_FLOAT_EQ(al->gain, gain);
        EXPECT_FLOAT_EQ(al->pitch, 1.25f);
    }
    EXPECT_TRUE(sourceOf(h, "sound/music").isPlaying()) << "one-shots leave the sources' own clips alone";
    EXPECT_FALSE(sound.isPlaying());
    // The entry at time 0 is the music, which the scene starts by itself on loading. Both shots
    // follow under the name of the object that asked, not of the pool slot that played them.
    EXPECT_EQ(played(h.engine()), (std::vector<Played>{{"fx_hum", "sound/music", 0},
                                                       {"fx_tone", "sound", first},
                                                       {"fx_tone", "sound", second}}));
    EXPECT_EQ(h.errors().size(), 2u) << "only the two clips that cannot be heard are reported";
}

TEST_F(AudioScene, VolumeAndPitchReachTheAlSource) {
    AudioSource& sound = sourceOf(h, "sound");
    ASSERT_TRUE(sound.alState());
    EXPECT_FLOAT_EQ(sound.alState()->gain, 0.5f) << "as the scene sets it";
    EXPECT_FLOAT_EQ(sound.alState()->pitch, 1.25f);
    EXPECT_TRUE(sourceOf(h, "sound/music").alState()->looping);

    struct Case {
        float volume, pitch;
        float gain;  // what AL holds
    };
    // Volume is held within 0 to 1, so 1.5 becomes 1 and -0.2 becomes 0, while these pitches pass
    // through unchanged. The last row leaves volume 0 and pitch 1 behind, and the dump checked at
    // the end of the test relies on that.
    const Case cases[] = {{0.8f, 0.5f, 0.8f}, {1.5f, 2.0f, 1.0f}, {-0.2f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", pitch " << c.pitch);
        sound.setVolume(c.volume);
        sound.setPitch(c.pitch);
        EXPECT_FLOAT_EQ(sound.volume(), c.gain);
        EXPECT_FLOAT_EQ(sound.alState()->gain, c.gain);
        EXPECT_FLOAT_EQ(sound.alState()->pitch, c.pitch);

        // Clears the shot of the row before, so that the busy list holds this row's shot alone.
        audio.device().stopOneShots();
        sound.playOneShot({"fx_tone"}, 0.5f);
        const auto busy = audio.device().busyOneShotSources();
        ASSERT_EQ(busy.size(), 1u);
        // The limit applies before the scale: volume 1.5 with scale 0.5 gives 1 * 0.5 = 0.5, not
        // 0.75.
        EXPECT_FLOAT_EQ(audio.device().oneShotState(busy[0])->gain, c.gain * 0.5f);
        EXPECT_FLOAT_EQ(audio.device().oneShotState(busy[0])->pitch, c.pitch);
    }

    sound.setLoop(true);
    sound.play();
    EXPECT_TRUE(sound.alState()->looping);
    EXPECT_TRUE(sound.alState()->playing);
    const auto dump = stateDump(h.engine());
    // The source counts as playing although its volume is 0: turning a sound down to nothing does
    // not stop it.
    EXPECT_EQ(entryOf(dump, "sound")["audio"], (nlohmann::json{{"clip", "fx_tone"}, {"volume", 0.0f}, {"pitch", 1.0f},
                                                               {"loop", true}, {"playing", true}}));
    EXPECT_EQ(dump["sounds"].size(), h->sounds().size());
}

TEST_F(AudioScene, AClipThatCannotBeHeardIsRecordedAndSaidOnce) {
    struct Case {
        const char* source;
        ClipId clip;
        const char* saidAs;  // what its one log line mentions
    };
    // Four different reasons for not being heard: an id with no clip, a clip that has not been
    // rendered, a file that cannot be decoded, and no clip set at all.
    const Case cases[] = {
        {"sound", {"fx_nowhere"}, "no clip 'fx_nowhere'"},
        {"unrendered", {"fx_unrendered"}, "was never rendered"},
        {"broken", {"fx_broken"}, "fx_broken.wav"},
        {"mute", {}, "'mute' was asked to play a clip that is not set"},
    };
    // Moves the clock away from 0, so that the requests below cannot be confused with what the
    // scene started on loading.
    h.advance(0.25);
    const double at = h->time();
    // Starts from what the scene has already played; each row then appends its own requests.
    std::vector<Played> expected = played(h.engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        AudioSource& source = sourceOf(h, c.source);
        source.setClip(c.clip);
        source.play();
        // Asked for again on purpose: repeated requests must each be recorded, yet the reason may
        // be logged just once for the three of them.
        source.play();
        source.playOneShot(c.clip);
        EXPECT_FALSE(source.isPlaying());
        // Two plays and one one-shot, all at the same time because no frame runs between them.
        for (int i = 0; i < 3; ++i) expected.emplace_back(c.clip.id, c.source, at);
        EXPECT_EQ(linesContaining(h.engine(), c.saidAs), 1u);
    }
    EXPECT_EQ(played(h.engine()), expected);
    // The total includes what loading the scene reports. The first test of this fixture counts two
    // errors there without playing any of these clips, so a total of four means that playing a
    // clip already reported adds nothing.
    EXPECT_EQ(h.errors().size(), std::size(cases)) << testing::PrintToString(h.errors());
    EXPECT_TRUE(audio.device().busyOneShotSources().empty());
}

TEST_F(AudioScene, PlayOnStartWaitsForTheSourceToBecomeActiveAndPlaysOnce) {
    SceneObject& later = h.find("later");
    // Lets a second pass while the object is inactive. A source that started too early would show
    // up in the record with a time before `woke`.
    h.advance(1);
    later.setActive(true);
    const double woke = h->time();
    EXPECT_TRUE(sourceOf(h, "later").isPlaying());
    // Going inactive ends the sound, and coming back must not start it again: the start belongs to
    // the first activation only. The record below therefore holds one entry for "later", not two.
    later.setActive(false);
    later.setActive(true);
    EXPECT_FALSE(sourceOf(h, "later").isPlaying());
    EXPECT_EQ(played(h.engine()), (std::vector<Played>{{"fx_hum", "sound/music", 0}, {"fx_tone", "later", woke}}));
}

TEST(AudioSourceStops, WithItsObjectAndDoesNotStartAgainByItself) {
    struct Case {
        const char* name;
        void (*act)(Harness&);
        void (*undo)(Harness&);
    };
    // Lambdas without captures convert to plain function pointers. A null `undo` marks the row
    // that cannot be reversed, and the loop branches on it.
    const Case cases[] = {
        {"object destroyed", [](Harness& h) { h->destroy(h.find("room")); }, nullptr},
        {"parent deactivated", [](Harness& h) { h.find("room").setActive(false); },
         [](Harness& h) { h.find("room").setActive(true); }},
        {"source disabled", [](Harness& h) { sourceOf(h, "room/speaker").setEnabled(false); },
         [](Harness& h) { sourceOf(h, "room/speaker").setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, since each row destroys or switches off parts of the scene and
        // the next needs them intact.
        Harness h("audio_sources", test::fixtureContent());
        AudioSource& speaker = sourceOf(h, "room/speaker");
        speaker.play();
        ASSERT_TRUE(speaker.isPlaying());
        ASSERT_TRUE(speaker.alState()->playing);
        // Taken after the one accepted play, so an equal record later means that no further
        // request was let in.
        const auto before = played(h.engine());

        c.act(h);
        EXPECT_FALSE(speaker.isPlaying());
        if (!c.undo) {
            EXPECT_FALSE(speaker.alState()) << "its AL source is given back";
            // `speaker` is still used after its object was destroyed, so the component has to stay
            // in memory at least until the frame ends. No frame may be run between the destroy and
            // this call.
            speaker.play();  // from a handler further up the stack, in the same frame
            EXPECT_EQ(played(h.engine()), before);
            continue;
        }
        EXPECT_FALSE(speaker.alState()->playing);
        // Both kinds of request are made while the source is inactive. Neither may sound or be
        // recorded, and together they leave one log line, checked at the end of the row.
        speaker.play();
        speaker.playOneShot({"fx_tone"});
        EXPECT_FALSE(speaker.isPlaying());
        EXPECT_TRUE(h->module<AudioModule>()->device().busyOneShotSources().empty());
        // Switching the source back on and running a frame gives a remembered request its chance
        // to start; none may.
        c.undo(h);
        h.frame();
        EXPECT_FALSE(speaker.isPlaying());
        EXPECT_EQ(played(h.engine()), before) << "requests to an inactive source are not played";
        EXPECT_EQ(linesContaining(h.engine(), "'room/speaker' is not active"), 1u);
    }
}

TEST_F(AudioScene, KeptMusicPlaysOnAcrossASceneLoad) {
    // Asked for on the parent, before the load; the child "sound/music" has to survive along with
    // it.
    h->keepAcrossLoads(h.find("sound"));
    h->loadScene("audio_next");
    h.frame();
    ASSERT_EQ(h->scenesLoaded().back(), "audio_next");
    // An object that was not kept is gone, which shows that the old scene was really unloaded.
    EXPECT_EQ(h.tryFind("room/speaker"), nullptr);

    AudioSource& music = sourceOf(h, "sound/music");
    EXPECT_TRUE(music.alState()->playing);
    sourceOf(h, "sound").playOneShot({"fx_tone"});
    // A restart would have added a second "fx_hum" entry, so a single one at time 0 proves that
    // the same playback went on through the load.
    EXPECT_EQ(played(h.engine()),
              (std::vector<Played>{{"fx_hum", "sound/music", 0}, {"fx_tone", "sound", h->time()}}))
        << "the music was never started again";
}

// The random suffix keeps test runs at the same time out of each other's folder. Removal uses the
// overload that takes an error code, because a file that cannot be deleted must not make the
// destructor throw.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("hotel_sounds_" + std::to_string(std::random_device{}()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// For tests that build the engine themselves instead of through Harness, because they need to
// change the configuration or the audio options before the module exists.
EngineConfig fixtureConfig() {
    EngineConfig config;
    config.contentDir = test::fixtureContent();
    config.echoLog = false;
    return config;
}

TEST(AudioClipFolders, RenderedClipsComeFirstAndNeedNoRecipe) {
    // Declared before the engine, so it is destroyed after it and the folder exists for as long as
    // the engine may read from it.
    TempDir rendered;
    const fs::path sounds = test::fixtureContent() / "sounds";
    // A copy of the hum under another clip's name: looking up "fx_tone" must then lead to this
    // folder.
    fs::copy_file(sounds / "fx_hum.wav", rendered.path / "fx_tone.wav");
    fs::copy_file(sounds / "fx_hum.wav", rendered.path / "fx_voice.wav");  // like a spoken voice: no recipe
    EngineConfig config = fixtureConfig();
    // Has to be filled in before the next line, which moves the configuration into the engine.
    config.generatedSounds = {rendered.path};
    Engine engine(std::move(config));
    AudioModule& audio = engine.addModule(std::make_unique<AudioModule>(engine));
    ASSERT_TRUE(engine.loadSceneNow("audio_sources").empty());

    EXPECT_EQ(audio.clips().locate("fx_tone"), rendered.path / "fx_tone.wav");
    engine.findObject("sound")->get<AudioSource>()->playOneShot({"fx_voice"});
    EXPECT_EQ(audio.device().busyOneShotSources().size(), 1u);
    EXPECT_EQ(engine.sounds().back().clip, "fx_voice");
    // Silence in the log is part of the check: a clip without a recipe plays without any
    // complaint.
    EXPECT_EQ(linesContaining(engine, "fx_voice"), 0u);
}

TEST(AudioSilent, TheGameRunsOnRecordsEveryRequestAndSaysSoOnce) {
    Engine engine(fixtureConfig());
    AudioOptions noDevice;
    // Opening a device by a name that does not exist fails, which gives a silent module even on a
    // machine that has sound.
    noDevice.deviceName = "no such device";
    AudioModule& audio = engine.addModule(std::make_unique<AudioModule>(engine, noDevice));
    ASSERT_TRUE(audio.isSilent());
    ASSERT_TRUE(engine.loadSceneNow("audio_sources").empty());
    // Looks the source up again on each call and dereferences it unchecked, so it is meant for
    // paths known to be in the fixture scene.
    auto source = [&](const char* path) -> AudioSource& { return *engine.findObject(path)->get<AudioSource>(); };

    engine.step(0.5);
    source("sound").playOneShot({"fx_tone"});
    source("sound").playOneShot({"fx_tone"});
    source("sound").play();  // fx_tone lasts 4 s, at pitch 1.25: 3.2 s
    source("room/speaker").play();
    // Without a device there is no AL source to ask, so whether a sound is playing has to be
    // worked out from the game's clock.
    EXPECT_FALSE(source("sound").alState());
    EXPECT_EQ(played(engine), (std::vector<Played>{{"fx_hum", "sound/music", 0},
                                                   {"fx_tone", "sound", 0.5},
                                                   {"fx_tone", "sound", 0.5},
                                                   {"fx_tone", "sound", 0.5},
                                                   {"fx_hum", "room/speaker", 0.5}}));

    // 3.1 s after the start is just short of the 3.2 s the clip lasts at this pitch. The next step
    // takes it to 3.3 s, past the end.
    engine.step(3.1);
    EXPECT_TRUE(source("sound").isPlaying()) << "the game sees what it asked for";
    engine.step(0.2);
    EXPECT_FALSE(source("sound").isPlaying());
    EXPECT_TRUE(source("room/speaker").isPlaying()) << "a loop plays until it is stopped";
    source("room/speaker").stop();
    EXPECT_FALSE(source("room/speaker").isPlaying());
    EXPECT_TRUE(entryOf(stateDump(engine), "sound/music")["audio"]["playing"]) << "the music, in the dump";

    EXPECT_EQ(linesContaining(engine, "runs silent"), 1u);
    // "fx_tone" was asked for three times, yet no line mentions it: the lack of a device is said
    // once, not again per clip.
    EXPECT_EQ(linesContaining(engine, "fx_tone"), 0u);
}

// A window opens its sound device once its first frame is shown. Until then nothing is decoded or heard,
// yet every request is recorded; once it opens, each source has its settings, the music the scene started
// plays from its start (recorded once), a source stopped meanwhile stays quiet, and a clip that cannot be
// decoded is said when it is first played.
TEST(AudioLater, WhatWasAskedBeforeTheDeviceOpenedFollowsOnceItHas) {
    Engine engine(fixtureConfig());
    AudioOptions later;
    later.openLater = true;
    AudioModule& audio = engine.addModule(std::make_unique<AudioModule>(engine, later));
    ASSERT_TRUE(engine.loadSceneNow("audio_sources").empty());
    // Moves the clock to 0.1, so that the speaker's request can be told apart in the record from
    // the music's at 0.
    engine.step(0.1);
    auto source = [&](const char* path) -> AudioSource& { return *engine.findObject(path)->get<AudioSource>(); };
    // Started and stopped before there is a device: the request stays in the record, but opening
    // the device must not bring the sound back.
    source("room/speaker").play();
    source("room/speaker").stop();
    // There is no AL source yet to take this volume, so the source has to remember it and hand it
    // over when the device opens.
    source("sound").setVolume(0.2f);
    EXPECT_TRUE(audio.device().waitingToOpen());
    EXPECT_TRUE(audio.isSilent());
    EXPECT_FALSE(source("sound/music").alState());
    EXPECT_EQ(linesContaining(engine, "fx_broken"), 0u) << "nothing decoded yet";
    EXPECT_EQ(linesContaining(engine, "runs silent"), 0u) << "waiting is not silence";

    audio.openDevice();
    EXPECT_FALSE(audio.device().waitingToOpen());
    ASSERT_FALSE(audio.isSilent());
    const auto music = source("sound/music").alState();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->playing);
    EXPECT_TRUE(music->looping);
    EXPECT_FLOAT_EQ(music->gain, 0.3f);
    EXPECT_NE(music->buffer, 0u);
    EXPECT_NEAR(audio.clips().find("fx_hum")->duration(), 4.0, 0.01) << "decoded once the device opened";
    EXPECT_FALSE(source("room/speaker").alState()->playing);
    EXPECT_FLOAT_EQ(source("sound").alState()->gain, 0.2f);
    // Opening adds no entries: the music still has its request at 0 and the speaker its one at
    // 0.1, although the music is heard only from now on.
    EXPECT_EQ(played(engine), (std::vector<Played>{{"fx_hum", "sound/music", 0}, {"fx_hum", "room/speaker", 0.1}}));
    EXPECT_EQ(linesContaining(engine, "fx_broken"), 0u) << "a clip is decoded when it is first played";
    source("broken").play();
    EXPECT_FALSE(source("broken").isPlaying());
    EXPECT_EQ(linesContaining(engine, "cannot decode clip 'fx_broken'"), 1u);
    source("broken").play();
    EXPECT_EQ(linesContaining(engine, "fx_broken"), 1u) << "said once";

    source("sound").playOneShot({"fx_tone"});
    EXPECT_EQ(audio.device().busyOneShotSources().size(), 1u) << "heard from now on";
}

}  // namespace

// The menu's music, the one clip long enough, is played from its file as it goes, in parts that the frames
// refill: no buffer holds it whole, AL does not loop it, and the window wakes before its parts run out.
TEST(AudioStream, TheMenusMusicIsStreamedFromItsFile) {
    // Uses the scene "main" with the harness's default content, because the fixture scene's clips
    // are too short to be streamed.
    Harness h("main");
    h.advance(2);
    auto* audio = h->module<AudioModule>();
    ASSERT_NE(audio, nullptr);
    ASSERT_FALSE(audio->isSilent());
    const Clip* music = audio->clips().find("music_loop");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->streamed());
    // Buffer 0 is AL's name for no buffer.
    EXPECT_EQ(music->buffer(), 0u);
    AudioSource& background = *h.find("Background").get<AudioSource>();
    const auto al = background.alState();
    ASSERT_TRUE(al);
    EXPECT_TRUE(al->playing);
    EXPECT_FALSE(al->looping);
    EXPECT_TRUE(background.isPlaying());
    // A sleeping window refills its parts once all but the last are played through, not before: a wake
    // with nothing to refill is waste. That needs no frame of the game.
    EXPECT_EQ(h->workDueIn(), Engine::kNoWork);
    const double due = h->choreDueIn();
    EXPECT_GT(due, 0.0);
    // With all parts queued, the last one is left alone after kBuffers - 1 parts have played. The
    // extra 0.05 s allows for timing.
    EXPECT_LE(due, (ClipStream::kBuffers - 1) * ClipStream::kBufferSeconds + 0.05);
}

// The frames refill the music only once a part is due, by the clock the sound plays in. Played in real time
// for longer than its queue lasts, after the window was hidden and shown again and after it was stopped and
// started again, it is still playing: none waits for a due time set while nothing streamed.
TEST(AudioStream, TheMenusMusicIsRefilledInRealTimeAfterAPauseAndAfterAStop) {
    Harness h("main");
    h.advance(2);
    auto* audio = h->module<AudioModule>();
    ASSERT_NE(audio, nullptr);
    ASSERT_FALSE(audio->isSilent());
    AudioSource& background = *h.find("Background").get<AudioSource>();
    // Advances the game by 20 ms for each 20 ms slept, because the device uses up queued sound by
    // the real clock: advancing game time alone would not drain the queue. The loop ends by the
    // real clock too, so a slow machine runs fewer frames rather than taking longer.
    const auto playFor = [&h](double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            h.advance(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    // Seconds of sound in a full queue. Playing for longer than this is possible only if the parts
    // are refilled on the way.
    const double queue = ClipStream::kBuffers * ClipStream::kBufferSeconds;

    // Each for longer than a part, so that a frame meanwhile finds nothing streaming.
    audio->device().setPaused(true);
    playFor(ClipStream::kBufferSeconds + 0.1);
    audio->device().setPaused(false);
    playFor(queue + 0.5);
    ASSERT_TRUE(background.alState());
    EXPECT_TRUE(background.alState()->playing) << "refilled after the pause";

    background.stop();
    playFor(ClipStream::kBufferSeconds + 0.1);
    background.play();
    // Half a second longer than the queue, so the source would have run dry by now if starting
    // again had not set a new due time.
    playFor(queue + 0.5);
    EXPECT_TRUE(background.alState()->playing) << "refilled after it started again";
}
