/*
 * Turns note text and step strings into timed events and sums the rendered sounds into sample
 * buffers. Text is split at whitespace, and each note becomes a MIDI pitch with a start and length
 * in beats. A timeline then converts beats to samples, has an instrument or drum render each
 * event, and adds the result to a stem. Stems must come from the same timeline's `blank()`, since
 * mixing indexes them by its size. Malformed notes and misplaced bar lines throw instead of being
 * skipped.
 */
#include "sequencer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sg {

namespace {

float parseLength(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::stof(std::string(text));
    return std::stof(std::string(text.substr(0, slash))) / std::stof(std::string(text.substr(slash + 1)));
}

// Returns a MIDI number with C4 as 60: F#5 is (5 + 1) * 12 + 5 + 1 = 78. Accidentals add up, and
// Cb4 correctly drops below its octave to 59.
float parsePitch(std::string_view name) {
    constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        throw std::runtime_error("bad note name: " + std::string(name));
    }
    int pitchClass = kSteps[name[0] - 'A'];
    std::size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) pitchClass += name[i] == '#' ? 1 : -1;
    if (i >= name.size()) throw std::runtime_error("missing octave: " + std::string(name));
    const int octave = std::stoi(std::string(name.substr(i)));
    return static_cast<float>((octave + 1) * 12 + pitchClass);
}

// Tokens are views into `text` and are never empty, which `phrase` relies on when it calls back().
template <class Fn>
void forEachToken(std::string_view text, Fn&& fn) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        pos = text.find_first_not_of(" \t\n", pos);
        if (pos == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t\n", pos);
        if (end == std::string_view::npos) end = text.size();
        fn(text.substr(pos, end - pos));
        pos = end;
    }
}

float stepVelocity(char c) {
    switch (c) {
    case 'X': return 1.0f;
    case 'x': return 0.8f;
    case 'o': return 0.55f;
    case '-': return 0.3f;
    default: return 0.0f;
    }
}

}  // namespace

std::vector<Note> phrase(std::string_view text, float startBeat, float velocity) {
    std::vector<Note> notes;
    float beat = startBeat;
    float length = 1.0f;
    forEachToken(text, [&](std::string_view token) {
        if (token == "|") {
            // Bars are measured from `startBeat`, not from beat zero. Lengths such as 1/3 do not
            // add up exactly, so a remainder just above 0 or just below 4 counts as on the bar.
            const float inBar = std::fmod(beat - startBeat, 4.0f);
            if (inBar > 1e-3f && inBar < 4.0f - 1e-3f) {
                throw std::runtime_error("bar line off the beat grid at beat " + std::to_string(beat));
            }
            return;
        }
        float accent = 1.0f;
        // The accent mark is last in the token, after any length, so it must go before the split
        // at the colon. The boost is capped: 0.9 * 1.2 becomes 1.0.
        if (token.back() == '>') {
            accent = 1.2f;
            token.remove_suffix(1);
        }
        const auto colon = token.find(':');
        const std::string_view name = token.substr(0, colon);
        if (colon != std::string_view::npos) length = parseLength(token.substr(colon + 1));
        if (name != "r") notes.push_back({beat, length, parsePitch(name), std::min(1.0f, velocity * accent)});
        // Rests move time forward too; they just add no note.
        beat += length;
    });
    return notes;
}

std::vector<float> pitchesOf(std::string_view names) {
    std::vector<float> pitches;
    forEachToken(names, [&](std::string_view token) { pitches.push_back(parsePitch(token)); });
    return pitches;
}

std::vector<Note> chord(std::string_view names, float beat, float beats, float velocity) {
    std::vector<Note> notes;
    for (float pitch : pitchesOf(names)) notes.push_back({beat, beats, pitch, velocity});
    return notes;
}

void append(std::vector<Note>& dst, const std::vector<Note>& src) { dst.insert(dst.end(), src.begin(), src.end()); }

Timeline::Timeline(float bpm, float beats, bool loop, float tailSeconds) : bpm_(bpm), loop_(loop) {
    const std::size_t body = samplesFor(static_cast<double>(beats) * 60.0 / bpm);
    size_ = loop ? body : body + samplesFor(tailSeconds);
}

// Each position is computed from the absolute beat, so rounding errors do not build up along the
// piece.
std::size_t Timeline::sampleAt(float beat) const { return samplesFor(static_cast<double>(beat) * 60.0 / bpm_); }

void Timeline::add(Buffer& stem, const Buffer& sound, float beat, float gain) const {
    const std::size_t start = sampleAt(beat);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::size_t index = start + i;
        // On a loop the modulo also handles a sound longer than the whole loop. On a one-shot,
        // whatever passes the end is cut.
        if (loop_) {
            index %= size_;
        } else if (index >= size_) {
            break;
        }
        stem[index] += gain * sound[i];
    }
}

void Timeline::play(Buffer& stem, const std::vector<Note>& notes, const Instrument& instrument, float gain,
                    float legato) const {
    for (const Note& n : notes) {
        // Legato shortens only the held time, not the note's position; the release rings on after
        // it.
        const NoteOn on{midiToHz(n.pitch), n.beats * beatSeconds() * legato, n.velocity};
        add(stem, instrument(on), n.beat, gain);
    }
}

void Timeline::pattern(Buffer& stem, float startBeat, std::string_view steps, float stepBeats, const DrumHit& hit,
                       float gain, std::uint32_t seed) const {
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const float velocity = stepVelocity(steps[k]);
        if (velocity <= 0.0f) continue;
        const float beat = startBeat + static_cast<float>(k) * stepBeats;
        // Mixing in the beat, in 1/96 steps, makes repeated hits differ while each run renders the
        // same. Unsigned overflow simply wraps.
        const auto hitSeed = seed + static_cast<std::uint32_t>(std::lround(beat * 96.0f)) * 2654435761u;
        add(stem, hit(velocity, hitSeed), beat, gain);
    }
}

}  // namespace sg
