// A tiny sequencer: note phrases written as text, drum step patterns, and a
// timeline that places rendered notes in time (wrapping tails around for loops).
#pragma once

#include <string_view>

#include "instruments.hpp"

namespace sg {

struct Note {
    float beat;
    float beats;
    float pitch;  // MIDI note number
    float velocity;
};

// Parses a melody such as "F#5:1.5 E5:.5 C#5 A4 | r:2 G4:1/3 ...".
// Each token is a note name (or `r` for a rest) with an optional length in beats
// after the colon; the length carries over to following notes. A trailing `>`
// accents the note. `|` marks a bar line and must fall on a multiple of four beats.
std::vector<Note> phrase(std::string_view text, float startBeat = 0.0f, float velocity = 0.8f);
// Every pitch of `names` ("D3 F#3 A3") as one chord.
std::vector<Note> chord(std::string_view names, float beat, float beats, float velocity = 0.8f);
std::vector<float> pitchesOf(std::string_view names);
void append(std::vector<Note>& dst, const std::vector<Note>& src);

class Timeline {
public:
    // A looping timeline is exactly `beats` long and wraps anything that rings past
    // the end back to the start. A one-shot timeline gets `tailSeconds` of room.
    Timeline(float bpm, float beats, bool loop, float tailSeconds = 0.0f);

    float beatSeconds() const { return 60.0f / bpm_; }
    bool looping() const { return loop_; }
    std::size_t size() const { return size_; }
    Buffer blank() const { return Buffer(size_, 0.0f); }
    std::size_t sampleAt(float beat) const;

    void add(Buffer& stem, const Buffer& sound, float beat, float gain) const;
    void play(Buffer& stem, const std::vector<Note>& notes, const Instrument& instrument, float gain,
              float legato = 0.92f) const;
    // Step pattern: 'X' = 1.0, 'x' = 0.8, 'o' = 0.55, '-' = 0.3, '.' = rest.
    void pattern(Buffer& stem, float startBeat, std::string_view steps, float stepBeats, const DrumHit& hit,
                 float gain, std::uint32_t seed) const;

    // Runs an effect over a stem. On a loop the effect first hears the whole loop once,
    // so the reverb and echo tails at the start come from the end: the seam is inaudible.
    template <class Effect>
    Buffer apply(const Buffer& in, Effect&& effect) const {
        Buffer out(in.size());
        if (loop_) {
            for (float x : in) static_cast<void>(effect(x));
        }
        for (std::size_t i = 0; i < in.size(); ++i) out[i] = effect(in[i]);
        return out;
    }

private:
    float bpm_;
    bool loop_;
    std::size_t size_;
};

}  // namespace sg
