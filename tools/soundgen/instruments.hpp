// Melodic voices and drum hits. Each call renders one note, including its release tail.
#pragma once

#include <functional>

#include "dsp.hpp"

namespace sg {

struct NoteOn {
    float hz;
    float gate;      // seconds the key is held
    float velocity;  // 0..1
};

using Instrument = std::function<Buffer(const NoteOn&)>;
using DrumHit = std::function<Buffer(float velocity, std::uint32_t seed)>;

// Melodic
Buffer softPad(const NoteOn& note);     // warm, slow detuned-saw pad
Buffer stringPad(const NoteOn& note);   // brighter ensemble pad
Buffer bellPiano(const NoteOn& note);   // FM electric piano / bell
Buffer flute(const NoteOn& note);       // breathy sine lead with delayed vibrato
Buffer roundBass(const NoteOn& note);   // soft sine bass
Buffer sawBass(const NoteOn& note);     // punchy filtered saw bass
Buffer synthLead(const NoteOn& note);   // detuned saw/square lead
Buffer pluck(const NoteOn& note);       // short filtered pluck for arpeggios
Instrument brass(float brightness);     // swelling saw brass; brightness ~0.4 (muted) .. 1.2 (bright)

// Drums
Buffer kick(float velocity, std::uint32_t seed);
Buffer softKick(float velocity, std::uint32_t seed);
Buffer snare(float velocity, std::uint32_t seed);
Buffer closedHat(float velocity, std::uint32_t seed);
Buffer openHat(float velocity, std::uint32_t seed);
Buffer shaker(float velocity, std::uint32_t seed);
Buffer crash(float velocity, std::uint32_t seed);
DrumHit tom(float hz);
DrumHit timpani(float hz);

}  // namespace sg
