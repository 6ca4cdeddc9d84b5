// Renders a recipe: each note alone (source, filters, envelope), then the mix, the edge fade and the gain.
#include "soundgen/render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "soundgen/biquad.h"
#include "soundgen/envelope.h"
#include "soundgen/oscillator.h"

namespace hotel::soundgen {
namespace {

// Synthesises each note into its own buffer and adds it to one mix, which is then faded and scaled
// to the peak level. render sizes the mix with clipSamples and calls renderNote for each note with
// a seed taken from its position. Times become sample counts through toSamples, so lengths and
// offsets round alike.
std::size_t toSamples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

// Exponential glide, so a sweep moves by equal musical steps.
double glide(double from, double to, double u) { return from == to ? from : from * std::pow(to / from, u); }

std::vector<double> renderNote(const Voice& voice, const Note& note, std::uint32_t seed) {
    std::vector<double> out(toSamples(note.duration));
    Oscillator source(voice.wave, voice.harmonics, seed);
    // Built anew for each note, so no filter state carries over from the note before.
    std::vector<Biquad> filters;
    for (const Filter& f : voice.filters) filters.emplace_back(f.kind, f.fromHz, f.q);
    // An unpitched note has 0 at both ends; glide returns equal ends as they are, avoiding 0 / 0.
    const double fromHz = note.fromHz.value_or(0);
    const Vibrato& vib = voice.vibrato;
    for (std::size_t k = 0; k < out.size(); ++k) {
        const double t = static_cast<double>(k) / kSampleRate;
        const double u = t / note.duration;
        double hz = glide(fromHz, note.toHz, u);
        // A depth of 12 semitones swings between half and double the frequency, starting on pitch
        // since sin(0) is 0.
        if (vib.depthSemitones > 0)
            hz *= std::pow(2.0, vib.depthSemitones * std::sin(2 * std::numbers::pi * vib.rateHz * t) / 12);
        double x = source.next(hz);
        for (std::size_t j = 0; j < filters.size(); ++j) {
            const Filter& f = voice.filters[j];
            if (f.fromHz != f.toHz) filters[j].setCutoff(glide(f.fromHz, f.toHz, u));
            x = filters[j].process(x);
        }
        out[k] = x * envelopeLevel(voice.envelope, t, note.duration);
    }
    return out;
}

void fadeEdges(std::vector<double>& mix, double seconds) {
    // At most half the clip, so the two ramps cannot overlap.
    const std::size_t n = std::min(toSamples(seconds), mix.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(n);
        mix[i] *= g;
        mix[mix.size() - 1 - i] *= g;
    }
}

}  // namespace

std::size_t clipSamples(const Recipe& recipe) {
    // A given length wins: notes running past it are cut off in render, and a longer one leaves
    // silence.
    if (recipe.length) return toSamples(*recipe.length);
    std::size_t end = 0;
    // Start and duration are rounded separately, as in render: 10.5 samples each make 22, while
    // rounding their sum would give 21 and lose a sample.
    for (const Voice& v : recipe.voices)
        for (const Note& n : v.notes) end = std::max(end, toSamples(n.start) + toSamples(n.duration));
    return end;
}

double clipSeconds(const Recipe& recipe) { return static_cast<double>(clipSamples(recipe)) / kSampleRate; }

std::vector<float> render(const Recipe& recipe) {
    std::vector<double> mix(clipSamples(recipe));
    for (std::size_t vi = 0; vi < recipe.voices.size(); ++vi) {
        const Voice& voice = recipe.voices[vi];
        for (std::size_t ni = 0; ni < voice.notes.size(); ++ni) {
            const Note& note = voice.notes[ni];
            // A fixed seed per note keeps every build of a clip identical.
            const auto seed = static_cast<std::uint32_t>(vi * 7919 + ni + 1);
            const std::vector<double> sound = renderNote(voice, note, seed);
            const std::size_t start = toSamples(note.start);
            const double gain = voice.gain * note.gain;
            for (std::size_t k = 0; k < sound.size() && start + k < mix.size(); ++k) mix[start + k] += sound[k] * gain;
        }
    }
    fadeEdges(mix, recipe.fade);

    double peak = 0;
    for (double x : mix) peak = std::max(peak, std::abs(x));
    // Measured after the fade, so fading cannot lower the final peak. At -3 dB the target is about
    // 0.708; a mix peaking at 2 is scaled by 0.354. Silence gets 0 to avoid dividing by zero.
    const double scale = peak > 0 ? std::pow(10.0, recipe.peakDb / 20) / peak : 0;
    std::vector<float> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(), [scale](double x) { return static_cast<float>(x * scale); });
    return out;
}

}  // namespace hotel::soundgen
