// A parsed sound recipe: voices with their timbre and their notes, plus the settings of the final mix.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hotel::soundgen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kMaxSeconds = 60.0;  // guards against a typo rendering a huge file

enum class Wave { Sine, Square, Triangle, Saw, Noise, Harmonics };

struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;  // level 0..1 held after the decay
    double release = 0.02;
};

struct Filter {
    enum class Kind { LowPass, HighPass };
    Kind kind = Kind::LowPass;
    double fromHz = 1000.0;  // cutoff at the start of each note ...
    double toHz = 1000.0;    // ... and at its end
    double q = 0.7071;
};

struct Vibrato {
    double rateHz = 0.0;
    double depthSemitones = 0.0;
};

struct Note {
    std::optional<double> fromHz;  // empty for an unpitched (noise) note
    double toHz = 0.0;             // equal to fromHz unless the note sweeps
    double start = 0.0;            // seconds
    double duration = 0.0;         // seconds, release included
    double gain = 1.0;
    int line = 0;
};

struct Voice {
    std::string name;
    Wave wave = Wave::Sine;
    std::vector<double> harmonics;  // partial amplitudes for Wave::Harmonics
    Envelope envelope;
    std::vector<Filter> filters;    // applied in order
    Vibrato vibrato;
    double gain = 1.0;
    std::vector<Note> notes;
    int line = 0;
};

struct Recipe {
    std::vector<Voice> voices;
    std::optional<double> length;  // seconds; otherwise the end of the last note
    double peakDb = -3.0;
    double fade = 0.005;           // seconds faded in and out at the clip's edges
};

}  // namespace hotel::soundgen
