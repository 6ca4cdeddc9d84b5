// The audio back end on OpenAL Soft's null device: the one-shot pool, voices, clips and the play record.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/clip_decoders.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/clip_stream.h"
#include "platform/audio/voice.h"
#include "platform/services/log.h"

namespace hotel {

// Readable failures for record comparisons.
void PrintTo(const PlayRecord& r, std::ostream* os) { *os << "{" << r.clip << ", " << r.source << ", " << r.time << "}"; }

namespace {

namespace fs = std::filesystem;

// The fields are in the order of the tests' initialisers, not of the file: {1, 16, 1, 8000} is
// integer PCM, 16 bits, mono, 8000 Hz. The writer below puts channels and rate before bits, as the
// format wants.
struct WavFormat {
    std::uint16_t tag;  // 1 integer PCM, 3 float
    std::uint16_t bits;
    std::uint16_t channels;
    std::uint32_t rate;
};

// Appends the value's bytes as they lie in memory. WAV fields are little-endian, so this relies on
// a little-endian machine. Callers name T, since it sets the width of the field: an expression
// such as `channels * bits / 8` is an int and would otherwise take four bytes instead of two.
template <typename T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// A WAV file whose every sample is `sample` (its bytes given in the file's own format).
std::string wavBytes(WavFormat f, std::size_t frames, const std::string& sample) {
    std::string data;
    // A frame holds one sample per channel, so a stereo clip of 100 frames gets 200 samples.
    for (std::size_t i = 0; i < frames * f.channels; ++i) data += sample;
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36. With 800 frames of 16-bit mono the data is 1600
    // bytes and this field 1636.
    put<std::uint32_t>(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    put<std::uint32_t>(out, 16);
    put<std::uint16_t>(out, f.tag);
    put<std::uint16_t>(out, f.channels);
    put<std::uint32_t>(out, f.rate);
    // Bytes per second: for 8-bit stereo at 16000 Hz, 16000 * 2 * 8 / 8 = 32000.
    put<std::uint32_t>(out, f.rate * f.channels * f.bits / 8);
    put<std::uint16_t>(out, static_cast<std::uint16_t>(f.channels * f.bits / 8));
    put<std::uint16_t>(out, f.bits);
    out += "data";
    put<std::uint32_t>(out, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

template <typename T>
std::string sampleOf(T value) {
    std::string s;
    put<T>(s, value);
    return s;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything tries to decode it.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Long enough that nothing ends while a test looks at it.
void writeLongClip(const fs::path& file) {
    // 80000 frames at 8000 Hz last 10 s, the duration that the silent-device test expects. At
    // 160000 bytes the clip still stays below the size at which clips are streamed.
    writeFile(file, wavBytes({1, 16, 1, 8000}, 8000 * 10, sampleOf<std::int16_t>(1000)));
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("hotel_audio_" + std::to_string(std::random_device{}()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// The log is not movable (it has a lock), so it is quietened where it stands.
struct QuietLog : Log {
    QuietLog() { setEcho(false); }
};

std::size_t linesContaining(const Log& log, const std::string& fragment) {
    std::size_t n = 0;
    for (const auto& line : log.lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

// Member order carries the lifetimes. The log, the clock value and the folder come first because
// the device and the library use them, and the library comes last so that it is destroyed before
// its device. The device reads the time through `this`, so a Rig must stay where it was built.
struct Rig {
    explicit Rig(AudioOptions options = {})
        : device(log, [this] { return now; }, std::move(options)), clips(device, log, {dir.path}) {}

    // The id is the file name without its extension, and the file has to be written before the
    // lookup. A failed load throws, so callers can use the reference without a check.
    const Clip& longClip(const std::string& id) {
        writeLongClip(dir.path / (id + ".wav"));
        const Clip* clip = clips.find(id);
        if (clip == nullptr) throw std::runtime_error("clip " + id + " did not load");
        return *clip;
    }

    QuietLog log;
    // The device's clock: tests set it by hand to choose the time that the next plays are recorded
    // with.
    double now = 0;
    TempDir dir;
    AudioDevice device;
    ClipLibrary clips;
};

TEST(AudioPool, OverlappingOneShotsPlayOnDistinctSources) {
    Rig rig;
    ASSERT_FALSE(rig.device.isSilent()) << "tests need ALSOFT_DRIVERS=null";
    const Clip& click = rig.longClip("click");
    const Clip& door = rig.longClip("door");

    const auto first = rig.device.playOneShot(click, 1, 1, "sfx");
    const auto again = rig.device.playOneShot(click, 1, 1, "sfx");
    const auto other = rig.device.playOneShot(door, 1, 1, "sfx");
    ASSERT_TRUE(first && again && other);
    EXPECT_NE(*first, *again) << "the same clip twice must overlap, not restart";
    EXPECT_NE(*again, *other);
    EXPECT_NE(*first, *other);
    EXPECT_EQ(rig.device.busyOneShotSources(), (std::vector<std::size_t>{*first, *again, *other}));
}

// With two sources and two sounds running, a third request has no free slot. It takes the one that
// started first, while the newer sound keeps both its slot and its buffer.
TEST(AudioPool, AFullPoolGivesTheOldestSourceToTheNewSound) {
    AudioOptions twoSources;
    twoSources.maxOneShotSources = 2;
    Rig rig(twoSources);
    const Clip& a = rig.longClip("a");
    const Clip& b = rig.longClip("b");

    const auto oldest = rig.device.playOneShot(a, 1, 1, "sfx");
    const auto newer = rig.device.playOneShot(a, 1, 1, "sfx");
    const auto third = rig.device.playOneShot(b, 1, 1, "sfx");
    ASSERT_TRUE(oldest && newer && third);
    EXPECT_EQ(*third, *oldest);
    EXPECT_EQ(rig.device.oneShotSourceCount(), 2u);
    EXPECT_EQ(rig.device.oneShotState(*third)->buffer, b.buffer());
    EXPECT_EQ(rig.device.oneShotState(*newer)->buffer, a.buffer());
    EXPECT_TRUE(rig.device.oneShotState(*newer)->playing);

    // Once sounds end their sources are free again, and the pool does not grow.
    rig.device.stopOneShots();
    EXPECT_TRUE(rig.device.busyOneShotSources().empty());
    // If the pool had not taken back the stopped sources, this sound would need a third one and
    // the count below would rise.
    rig.device.playOneShot(a, 1, 1, "sfx");
    EXPECT_EQ(rig.device.oneShotSourceCount(), 2u);
}

TEST(AudioVoice, SettingsReachTheAlSource) {
    Rig rig;
    const Clip& music = rig.longClip("music");
    const Clip& click = rig.longClip("click");
    Voice voice(rig.device, "sound/background");
    voice.setClip(&music);
    voice.setGain(0.25f);
    voice.setPitch(1.5f);
    voice.setLooping(true);
    voice.play();

    auto al = voice.alState();
    ASSERT_TRUE(al);
    EXPECT_FLOAT_EQ(al->gain, 0.25f);
    EXPECT_FLOAT_EQ(al->pitch, 1.5f);
    EXPECT_TRUE(al->looping);
    EXPECT_EQ(al->buffer, music.buffer());
    EXPECT_TRUE(voice.isPlaying());

    // A one-shot through the voice takes its settings and leaves the voice playing.
    const auto slot = voice.playOneShot(click, 0.5f);
    ASSERT_TRUE(slot);
    // The shot's scale is multiplied by the voice's gain: 0.5 * 0.25 = 0.125. Pitch is taken over
    // as it is. Looping is not, since a looping shot would hold its slot in the pool for good.
    EXPECT_FLOAT_EQ(rig.device.oneShotState(*slot)->gain, 0.125f);
    EXPECT_FLOAT_EQ(rig.device.oneShotState(*slot)->pitch, 1.5f);
    EXPECT_FALSE(rig.device.oneShotState(*slot)->looping);
    EXPECT_TRUE(voice.isPlaying());

    // AL refuses a negative volume; the refusal is logged and the source keeps what it had.
    voice.setGain(-1);
    EXPECT_FLOAT_EQ(voice.alState()->gain, 0.25f);
    EXPECT_TRUE(rig.log.contains("sound/background' cannot take volume"));

    voice.stop();
    EXPECT_FALSE(voice.isPlaying());
}

TEST(AudioVoice, AMovedVoiceKeepsItsSourceAndTheOldOneIsInert) {
    Rig rig;
    const Clip& music = rig.longClip("music");
    Voice first(rig.device, "a");
    first.setClip(&music);
    first.play();

    Voice moved = std::move(first);
    EXPECT_TRUE(moved.isPlaying());
    EXPECT_FALSE(first.alState());  // moved from: it holds no source
    // A moved-from voice may still be called, but does nothing. The count of one below is the play
    // made before the move.
    first.play();
    EXPECT_EQ(rig.device.recorder().plays().size(), 1u);

    Voice other(rig.device, "b");
    // Assignment replaces the label as well as the source: `other` was built as "b" and answers to
    // "a" afterwards.
    other = std::move(moved);
    EXPECT_TRUE(other.isPlaying());
    EXPECT_EQ(other.label(), "a");
}

// Time enters through the Rig's clock alone, so a play is stamped with whatever `now` holds at the
// call. One-shots and voices share one record, and a shot made through a voice goes under that
// voice's label.
TEST(AudioRecord, ListsEveryPlayInOrderWithTheGameTime) {
    Rig rig;
    const Clip& click = rig.longClip("click");
    const Clip& music = rig.longClip("music");
    Voice background(rig.device, "sound/background");
    Voice bench(rig.device, "pool/bench");
    background.setClip(&music);

    rig.now = 0.5;
    rig.device.playOneShot(click, 1, 1, "sound");
    rig.now = 1.25;
    background.play();
    bench.play();  // no clip: still a request worth seeing
    rig.now = 3;
    background.playOneShot(click);

    EXPECT_EQ(rig.device.recorder().plays(), (std::vector<PlayRecord>{{"click", "sound", 0.5},
                                                                      {"music", "sound/background", 1.25},
                                                                      {"", "pool/bench", 1.25},
                                                                      {"click", "sound/background", 3}}));
}

// With room for two, the third record pushes out the first; the two that remain keep their order.
TEST(AudioRecord, KeepsOnlyTheNewestRecordsPastItsCapacity) {
    AudioRecorder recorder(2);
    recorder.record({"a", "s", 1});
    recorder.record({"b", "s", 2});
    recorder.record({"c", "s", 3});
    EXPECT_EQ(recorder.plays(), (std::vector<PlayRecord>{{"b", "s", 2}, {"c", "s", 3}}));
}

TEST(AudioSilent, WithoutADeviceEveryCallWorksAndPlaysAreStillRecorded) {
    struct Case {
        const char* name;
        bool secondDevice;  // else: a device name that does not exist
    };
    // Two ways to end up silent: no device of that name, and a device already open in the same
    // process. Both must behave alike from the caller's side.
    for (const Case& c : {Case{"no such device", false}, Case{"another device already open", true}}) {
        SCOPED_TRACE(c.name);
        QuietLog log;
        TempDir dir;
        writeLongClip(dir.path / "click.wav");
        std::optional<AudioDevice> first;
        // Opened before the device under test and kept open through the whole row. Its clock can
        // be null because nothing is played on it.
        if (c.secondDevice) first.emplace(log, nullptr);
        AudioDevice device(log, [] { return 7.0; }, {.deviceName = c.secondDevice ? "" : "no such device"});
        ASSERT_TRUE(device.isSilent());
        {
            // The inner scope destroys the voice and the library before the record is read, so the
            // record cannot depend on either still being there.
            ClipLibrary clips(device, log, {dir.path});
            const Clip* click = clips.find("click");
            ASSERT_NE(click, nullptr) << "clips still decode, so load-time checks hold";
            EXPECT_DOUBLE_EQ(click->duration(), 10.0);
            EXPECT_EQ(click->buffer(), 0u);

            // The empty result means that no pool slot was used; the request is recorded all the
            // same, as the end of the row shows.
            EXPECT_FALSE(device.playOneShot(*click, 1, 1, "sound"));
            Voice voice(device, "bg");
            voice.setClip(click);
            voice.setGain(0.5f);
            voice.setPitch(2);
            voice.setLooping(true);
            voice.play();
            // A voice reports what AL does, so it is not playing here. An AudioSource on a silent
            // device behaves differently: it goes by the game's clock and says it is playing until
            // the clip would have ended.
            EXPECT_FALSE(voice.isPlaying());
            EXPECT_FALSE(voice.alState());
            // The settings are held by the voice itself, so they can be read back with no AL
            // source behind them.
            EXPECT_FLOAT_EQ(voice.gain(), 0.5f);
            EXPECT_FLOAT_EQ(voice.pitch(), 2);
            voice.stop();
        }
        // Both times are 7 because the clock passed to this device returns a constant.
        EXPECT_EQ(device.recorder().plays(), (std::vector<PlayRecord>{{"click", "sound", 7}, {"click", "bg", 7}}));
        EXPECT_EQ(linesContaining(log, "runs silent"), 1u);
        if (first) {
            EXPECT_FALSE(first->isSilent());
        }
    }
}

TEST(AudioClips, LookupFollowsTheDirectoryOrderAndReportsMissingIds) {
    QuietLog log;
    AudioDevice device(log, nullptr);
    TempDir first, second;
    // The lengths tell the files apart: at 8000 Hz, 800 frames last 0.1 s, 1600 last 0.2 s and
    // 2400 last 0.3 s. A duration of 0.1 for "both" therefore means that the first folder won.
    writeFile(first.path / "both.wav", wavBytes({1, 16, 1, 8000}, 800, sampleOf<std::int16_t>(0)));
    writeFile(second.path / "both.wav", wavBytes({1, 16, 1, 8000}, 1600, sampleOf<std::int16_t>(0)));
    writeFile(second.path / "later.wav", wavBytes({1, 16, 1, 8000}, 2400, sampleOf<std::int16_t>(0)));
    writeFile(first.path / "later.ogg", "a broken Ogg behind a good WAV is never read");
    ClipLibrary clips(device, log, {first.path, second.path});

    ASSERT_TRUE(clips.exists("both"));
    EXPECT_DOUBLE_EQ(clips.find("both")->duration(), 0.1);
    // The same pointer twice: the library hands out the clip it already holds, so callers can
    // compare clips by address.
    EXPECT_EQ(clips.find("both"), clips.find("both")) << "decoded once";
    // The folders are searched one after the other, whatever the extension: an .ogg in the first
    // comes before a .wav in the second.
    EXPECT_EQ(clips.locate("later"), first.path / "later.ogg");
    EXPECT_FALSE(clips.exists("later")) << "the first file found is the clip, even when it is broken";

    // Read after the broken "later" has been looked up, so that anything logged for it is left out
    // of the comparison.
    const auto errors = log.errorCount();
    // Ids are given without an extension, so "both.wav" is unknown although a file of that name
    // exists.
    for (const char* missing : {"nowhere", "", "both.wav"}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(clips.exists(missing));
        EXPECT_EQ(clips.find(missing), nullptr);
    }
    EXPECT_EQ(log.errorCount(), errors) << "a missing clip is the caller's to report";
}

TEST(AudioClips, CorruptFilesAreRefusedAndLoggedOnce) {
    Rig rig;
    // The explicit length keeps the zero byte inside the literal, at which a plain C string would
    // end. The 40 filler bytes then stand where the rest of a valid page would be.
    const std::string oggPage = std::string("OggS\0\x02", 6) + std::string(40, '\x7f');
    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage.wav", "\x13\x37 not a sound at all \xff\xfe"},
        {"empty.wav", ""},
        {"riff_only.wav", std::string("RIFF\x24\0\0\0WAVE", 12)},
        {"no_samples.wav", wavBytes({1, 16, 1, 8000}, 0, "")},
        {"unknown_format.wav", wavBytes({0x55, 16, 1, 8000}, 100, sampleOf<std::int16_t>(1))},
        {"noise.ogg", "\x01\x02\x03 not vorbis"},
        {"blank.ogg", ""},
        {"bad_page.ogg", oggPage},
    };
    for (const Case& c : cases) writeFile(rig.dir.path / c.file, c.bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string id = fs::path(c.file).stem().string();
        EXPECT_EQ(rig.clips.find(id), nullptr);
        // A second lookup of the same id. One log line for both means that the failure is
        // remembered and the file is not reported again.
        EXPECT_FALSE(rig.clips.exists(id));
        EXPECT_EQ(linesContaining(rig.log, c.file), 1u);
    }
}

TEST(AudioClips, WavFilesDecodeToSixteenBitMonoOrStereo) {
    struct Case {
        const char* name;
        WavFormat format;
        std::string sample;
        int channels;      // after decoding
        int firstSample;   // after decoding, as 16-bit
    };
    // 8-bit samples are unsigned with silence at 128, so 192 becomes (192 - 128) * 256 = 16384. A
    // float of 0.5 is half of full scale, again about 16384. Six channels come out as two that
    // keep the level of 1000.
    const Case cases[] = {
        {"16-bit mono", {1, 16, 1, 22050}, sampleOf<std::int16_t>(-1200), 1, -1200},
        {"8-bit stereo", {1, 8, 2, 16000}, sampleOf<std::uint8_t>(192), 2, 16384},
        {"float mono", {3, 32, 1, 44100}, sampleOf<float>(0.5f), 1, 16384},
        {"six channels", {1, 16, 6, 8000}, sampleOf<std::int16_t>(1000), 2, 1000},
    };
    Rig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = rig.dir.path / (std::string(c.name) + ".wav");
        // Half the rate in frames is half a second at any rate, hence the one duration of 0.5
        // expected for every row.
        writeFile(file, wavBytes(c.format, c.format.rate / 2, c.sample));

        // Decoded directly first, to look at the samples, and then through the library, to see
        // what reached AL.
        const Decoded decoded = decodeWav(file);
        ASSERT_TRUE(decoded.pcm) << decoded.error;
        EXPECT_EQ(decoded.pcm->channels, c.channels);
        EXPECT_EQ(decoded.pcm->sampleRate, static_cast<int>(c.format.rate));
        // One step of tolerance, because scaling a float by 32767 or by 32768 gives results that
        // differ by rounding.
        EXPECT_NEAR(decoded.pcm->samples.front(), c.firstSample, 1);
        EXPECT_NEAR(decoded.pcm->samples.back(), c.firstSample, 1);

        const Clip* clip = rig.clips.find(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_DOUBLE_EQ(clip->duration(), 0.5);
        EXPECT_EQ(clip->channels(), c.channels);
        ALint bits = 0, channels = 0, frequency = 0;
        // Asks AL itself instead of the clip, so this covers the format that was really uploaded.
        alGetBufferi(clip->buffer(), AL_BITS, &bits);
        alGetBufferi(clip->buffer(), AL_CHANNELS, &channels);
        alGetBufferi(clip->buffer(), AL_FREQUENCY, &frequency);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(frequency, static_cast<ALint>(c.format.rate));
    }
}

// A 16-bit mono WAV of `frames` samples that all differ from their neighbours, so that a gap, a repeat or a
// part out of place shows in what is heard.
std::vector<std::int16_t> patternOf(std::size_t frames) {
    std::vector<std::int16_t> out(frames);
    // Values run from -2000 to 2000 and rise by 37 a sample until they wrap: -2000, -1963, -1926
    // and so on. As 37 and 4001 share no factor, the sequence repeats only after 4001 samples, so
    // a part that is skipped or played twice does not line up by chance.
    for (std::size_t i = 0; i < frames; ++i) out[i] = static_cast<std::int16_t>(static_cast<int>(i * 37 % 4001) - 2000);
    return out;
}

void writePattern(const fs::path& file, int rate, const std::vector<std::int16_t>& samples) {
    std::string data;
    for (std::int16_t v : samples) put<std::int16_t>(data, v);
    std::string header = wavBytes({1, 16, 1, static_cast<std::uint32_t>(rate)}, 0, "");
    // The header of an empty clip, its sizes made to hold the samples.
    const auto riff = static_cast<std::uint32_t>(36 + data.size()), size = static_cast<std::uint32_t>(data.size());
    // The header is 44 bytes long, with the RIFF size at byte 4 and the data size at byte 40.
    std::memcpy(&header[4], &riff, 4);
    std::memcpy(&header[40], &size, 4);
    writeFile(file, header + data);
}

// OpenAL Soft's loopback device mixes only when asked: a test hears exactly what was played, at its pace.
class Loopback {
public:
    explicit Loopback(int rate) {
        // The loopback calls are an extension, so they are looked up at run time and may be
        // absent. The constructor then returns early and ok() stays false. It does the same when a
        // context is already current, so a Loopback cannot be used while another device is open.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render_ || alcGetCurrentContext() != nullptr) return;
        device_ = open(nullptr);
        // Mono 16-bit output at the clip's own rate means no resampling or mixing down, so
        // rendered samples can be compared with the clip one by one. The list has to end with 0.
        const ALCint attributes[] = {ALC_FREQUENCY, rate, ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, 0};
        if (device_) context_ = alcCreateContext(device_, attributes);
        if (context_) alcMakeContextCurrent(context_);
    }
    ~Loopback() {
        // The order matters: a context has to stop being current before it is destroyed, and goes
        // before the device it belongs to.
        alcMakeContextCurrent(nullptr);
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }
    // A copy would destroy the same context and close the same device a second time.
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;

    bool ok() const { return context_ != nullptr; }
    std::vector<std::int16_t> render(int frames) {
        // One sample per frame is enough because the device is mono.
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
        render_(device_, out.data(), frames);
        return out;
    }

private:
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
};

// Plays `samples` through a stream on `rate`'s loopback device, fed after every 50 ms heard as the game
// feeds it every frame, for `seconds`; `late` stops the feeding for that span first.
struct Heard {
    std::vector<std::int16_t> samples;
    bool playingAtEnd = false;
};
Heard streamed(const std::vector<std::int16_t>& clip, int rate, bool looping, double seconds, double lateFrom = -1,
               double lateFor = 0) {
    TempDir dir;
    writePattern(dir.path / "long.wav", rate, clip);
    // Declared before the source and the stream, so that both are destroyed while the context is
    // still current.
    Loopback loop(rate);
    if (!loop.ok()) throw std::runtime_error("no loopback device");
    AlSource source = AlSource::create();
    auto stream = ClipStream::open(dir.path / "long.wav");
    if (!source || !stream) throw std::runtime_error("no source or no stream");
    stream->start(source, looping);
    Heard heard;
    // 50 ms of sound: 400 samples at 8000 Hz.
    const int step = rate / 20;
    for (double t = 0; t < seconds; t += 0.05) {
        const auto part = loop.render(step);
        heard.samples.insert(heard.samples.end(), part.begin(), part.end());
        // Feeding pauses while t lies in the late span. With the defaults that span is empty, as
        // no t is both at least -1 and below -1, so the stream is fed after each part.
        if (!(t >= lateFrom && t < lateFrom + lateFor)) stream->feed(source, looping, false);
    }
    // Read before returning, since the source and its context end with this function.
    heard.playingAtEnd = source.isPlaying();
    return heard;
}

// The mixer's own few samples of delay before a source is heard.
std::size_t delayOf(const std::vector<std::int16_t>& heard, const std::vector<std::int16_t>& clip) {
    // Looks for the clip's first sample within one step among the first 64 heard. This needs a
    // clip that does not start near 0, or the silence before it would match; patternOf starts at
    // -2000.
    for (std::size_t i = 0; i < 64 && i < heard.size(); ++i)
        if (std::abs(heard[i] - clip[0]) <= 1) return i;
    return 0;
}

// Index (in the clip's frames played) of the first sample where `heard` is not `clip` over and over,
// within a step of rounding, among the first `count`; -1 when there is none.
long firstDifference(const std::vector<std::int16_t>& heard, const std::vector<std::int16_t>& clip, std::size_t count) {
    const std::size_t delay = delayOf(heard, clip);
    // Stops at the end of what was heard without calling that a difference, so the caller has to
    // render enough to cover `count`. The index into the clip wraps round, which is how a looping
    // stream is compared over several passes.
    for (std::size_t i = 0; i < count && delay + i < heard.size(); ++i)
        if (std::abs(heard[delay + i] - clip[i % clip.size()]) > 1) return static_cast<long>(i);
    return -1;
}

TEST(AudioStream, ALoopingStreamPlaysItsClipOverAndOverWithoutAGap) {
    constexpr int kRate = 8000;
    // Shorter than the queue, so the first parts already run across its end; and longer, refilled as it goes.
    for (double length : {1.3, 2.35}) {
        SCOPED_TRACE(length);
        // 1.3 s is 10400 samples, fewer than the 12000 that the queue holds at this rate; 2.35 s
        // is 18800, more than it holds.
        const auto clip = patternOf(static_cast<std::size_t>(length * kRate));
        // A little over three passes, so the seam between end and start is heard three times.
        const Heard heard = streamed(clip, kRate, true, 3.2 * length);
        EXPECT_EQ(firstDifference(heard.samples, clip, heard.samples.size()), -1);
        EXPECT_TRUE(heard.playingAtEnd);
    }
}

TEST(AudioStream, AStreamPlaysOnAfterFramesTooLateForItsQueueAndEndsWithItsClip) {
    constexpr int kRate = 8000;
    const auto clip = patternOf(static_cast<std::size_t>(4.0 * kRate));
    const auto heard = [](std::int16_t v) { return std::abs(v) > 8; };  // above the mixer's dither
    // Not fed from 0.3 s to 2 s: the 1.5 s queued at the start plays out whole, then nothing until the
    // next feed, and play goes on from the part after the last one queued.
    const Heard late = streamed(clip, kRate, false, 6, 0.3, 1.7);
    // 1.5 s at 8000 Hz: 12000 samples.
    const std::size_t queued = static_cast<std::size_t>(ClipStream::kBuffers * ClipStream::kBufferSeconds * kRate);
    EXPECT_EQ(firstDifference(late.samples, clip, queued), -1) << "the queue plays out whole";
    const std::size_t end = delayOf(late.samples, clip) + queued;
    // The search starts where the queue ended, so it finds the first sound after the gap. The
    // sample due there is 12000 * 37 % 4001 - 2000 = 1890, far above the dither.
    const auto again = std::find_if(late.samples.begin() + static_cast<long>(end), late.samples.end(), heard);
    ASSERT_NE(again, late.samples.end()) << "it plays on once fed";
    // Feeding resumes after the part heard from 2 s, so sound returns at about 2.05 s, some 0.55 s
    // after the queue ran out. Half a second is therefore a limit it must pass.
    EXPECT_GT(again - late.samples.begin(), static_cast<long>(end + kRate / 2)) << "after the frames it missed";
    // The first sample after the gap is the first one that had not been queued: being late delays
    // the clip but drops none of it.
    EXPECT_NEAR(*again, clip[queued], 1);

    // 5 s of listening to a 4 s clip leaves a full second at the end in which nothing may sound.
    const Heard whole = streamed(clip, kRate, false, 5);
    EXPECT_EQ(firstDifference(whole.samples, clip, clip.size()), -1);
    EXPECT_TRUE(std::none_of(whole.samples.begin() + static_cast<long>(delayOf(whole.samples, clip) + clip.size()),
                             whole.samples.end(), heard))
        << "silence after its last frame";
    EXPECT_FALSE(whole.playingAtEnd);
}

TEST(AudioStream, OnlyLongClipsAreStreamedAndAVoiceLoopsThemWithoutAlsLooping) {
    Rig rig;
    // A frame is 2 bytes here, so one frame more than half of kStreamBytes is just past the limit.
    const std::size_t longFrames = ClipLibrary::kStreamBytes / 2 + 1;
    writePattern(rig.dir.path / "music.wav", 22050, patternOf(longFrames));
    const Clip& shortClip = rig.longClip("short");
    const Clip* music = rig.clips.find("music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->streamed());
    EXPECT_EQ(music->buffer(), 0u) << "no buffer holds it whole";
    EXPECT_NEAR(music->duration(), static_cast<double>(longFrames) / 22050, 1e-9);
    EXPECT_FALSE(shortClip.streamed());

    Voice voice(rig.device, "music");
    voice.setClip(music);
    voice.setLooping(true);
    voice.play();
    ASSERT_TRUE(voice.alState());
    EXPECT_TRUE(voice.alState()->playing);
    EXPECT_FALSE(voice.alState()->looping) << "AL would loop the queue of parts, not the clip";
    const auto due = rig.device.streamsDueIn();
    ASSERT_TRUE(due);
    // The due time tells the caller when to feed next. It must come while the last part is still
    // playing, or there would be a gap.
    EXPECT_LE(*due, (ClipStream::kBuffers - 1) * ClipStream::kBufferSeconds) << "all parts but the last";
    voice.stop();
    EXPECT_FALSE(voice.alState()->playing);
    // An empty result, not 0, which would mean that feeding is due at once.
    EXPECT_FALSE(rig.device.streamsDueIn()) << "nothing to feed once stopped";

    // The pool plays a clip from one buffer and a streamed clip has none, so a one-shot of it
    // needs this second, fully decoded clip.
    const Clip* once = rig.clips.whole(*music);
    ASSERT_NE(once, nullptr);
    EXPECT_NE(once->buffer(), 0u) << "played once on the pool, it is decoded whole";
    EXPECT_TRUE(rig.device.playOneShot(*once, 1, 1, "test"));
}

}  // namespace
}  // namespace hotel
