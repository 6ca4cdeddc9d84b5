// Note names to frequencies.
#include "soundgen/pitch.h"

#include <charconv>
#include <cmath>

namespace hotel::soundgen {

// Splits a name into letter, optional accidental and octave, then converts the resulting semitone
// number to Hz; malformed names give an empty result.
std::optional<double> noteFrequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[letter - 'A'];
    name.remove_prefix(1);
    if (name.front() == '#') {
        ++semitone;
        name.remove_prefix(1);
    } else if (name.front() == 'b') {
        --semitone;
        name.remove_prefix(1);
    }
    int octave = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), octave);
    if (ec != std::errc{} || end != name.data() + name.size() || octave < -1 || octave > 9) return std::nullopt;
    // A4 gives (4 + 1) * 12 + 9 = 69, hence 440 Hz. Accidentals may cross the octave: Cb4 gives
    // 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace hotel::soundgen
