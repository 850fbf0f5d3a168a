/*
 * Synthesises single notes and drum hits as float buffers. A melodic instrument sizes its buffer
 * as gate plus release, then for each sample runs oscillators through a filter or waveshaping and
 * multiplies by an envelope that falls to zero as the buffer ends. Drums instead layer finished
 * tone, noise and ring buffers with mixInto, where the first layer fixes the length, and scale the
 * sum by velocity last. Synthesis state is local to a call, and noise comes from explicit seeds,
 * so equal arguments give equal samples. brass, tom and timpani return callables that carry their
 * own setting.
 */
#include "instruments.hpp"

#include <algorithm>

namespace sg {

namespace {

// Vibrato that fades in after `delay` seconds, as a frequency ratio.
float vibrato(float t, float delay, float rateHz, float depth) {
    // The depth grows from 0 to full over 0.4 s once the delay has passed, so the start of a note
    // stays steady. A depth of 0.006 swings the pitch by about 10 cents each way.
    const float amount = std::clamp((t - delay) / 0.4f, 0.0f, 1.0f);
    return 1.0f + depth * amount * std::sin(kTwoPi * rateHz * t);
}

// Ties the noise to the pitch, so the same note repeats exactly: 440 Hz gives 57657.
std::uint32_t seedFromHz(float hz) { return static_cast<std::uint32_t>(hz * 131.0f) + 17u; }

// A stack of detuned oscillators of one wave shape.
class Unison {
public:
    // `cents` needs at least one entry, because tick() divides by the number of voices.
    Unison(Wave wave, std::vector<float> cents) {
        for (std::size_t i = 0; i < cents.size(); ++i) {
            oscs_.emplace_back(wave, static_cast<float>(i) * 0.37f);
            // Converted once here so that tick() only multiplies; -9 cents is a ratio of about
            // 0.995.
            ratios_.push_back(centsToRatio(cents[i]));
        }
    }
    float tick(float hz) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < oscs_.size(); ++i) sum += oscs_[i].tick(hz * ratios_[i]);
        // Averaging keeps the level comparable whatever the number of voices.
        return sum / static_cast<float>(oscs_.size());
    }

private:
    // Parallel vectors: ratios_[i] belongs to oscs_[i].
    std::vector<Oscillator> oscs_;
    std::vector<float> ratios_;
};

}  // namespace

Buffer softPad(const NoteOn& note) {
    const Adsr env{0.9f, 1.2f, 0.75f, 1.8f};
    // Including the release gives the envelope room to reach zero; a shorter buffer would cut the
    // note off audibly.
    Buffer out(samplesFor(note.gate + env.release));
    Unison saws(Wave::Saw, {-9.0f, 0.0f, 8.0f});
    Oscillator sub(Wave::Triangle);
    Svf lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float e = env.at(t, note.gate);
        const float breathe = 0.5f + 0.5f * std::sin(kTwoPi * 0.21f * t);
        // The envelope opens the filter as well as the volume, and a slow 0.21 Hz wave drifts it
        // further. The cutoff stays between 380 and 1540 Hz.
        lp.set(380.0f + 900.0f * e + 260.0f * breathe, 0.7f);
        // The triangle sounds an octave below the note to add weight.
        const float s = saws.tick(note.hz) + 0.2f * sub.tick(note.hz * 0.5f);
        out[i] = lp.tick(s, FilterMode::LowPass) * e * note.velocity * 0.3f;
    }
    return out;
}

Buffer stringPad(const NoteOn& note) {
    const Adsr env{0.25f, 0.6f, 0.85f, 0.7f};
    Buffer out(samplesFor(note.gate + env.release));
    Unison saws(Wave::Saw, {-13.0f, -4.0f, 5.0f, 12.0f});
    Svf lp;
    // The cutoff is fixed here, so one call before the loop is enough.
    lp.set(1700.0f, 0.6f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float s = saws.tick(note.hz * vibrato(t, 0.3f, 4.8f, 0.0018f));
        out[i] = lp.tick(s, FilterMode::LowPass) * env.at(t, note.gate) * note.velocity * 0.3f;
    }
    return out;
}

Buffer bellPiano(const NoteOn& note) {
    const float release = 0.4f;
    Buffer out(samplesFor(note.gate + release));
    // Phases are counted in cycles and kept by hand, since Oscillator offers no way to modulate
    // its phase from outside.
    float carrier = 0.0f, modulator = 0.0f, tine = 0.0f;
    const float step = note.hz / static_cast<float>(kSampleRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // The modulation index sets the brightness. At velocity 1 it falls from 1.95 towards 0.25,
        // so harder notes start brighter and then mellow.
        const float index = 0.25f + 1.7f * note.velocity * std::exp(-t / 0.2f);
        const float body = std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator));
        // A short strike two octaves above the note, fading with a 60 ms time constant.
        const float bell = 0.22f * std::sin(kTwoPi * tine) * std::exp(-t / 0.06f);
        const float amp = hitEnvelope(t, 0.002f, 0.9f) * releaseGain(t, note.gate, release);
        out[i] = (body + bell) * amp * note.velocity * 0.4f;
        // Carrier and modulator advance at the same rate, which keeps the overtones harmonic.
        // Wrapping to one cycle preserves float precision over long notes.
        carrier = std::fmod(carrier + step, 1.0f);
        modulator = std::fmod(modulator + step, 1.0f);
        tine = std::fmod(tine + step * 4.0f, 1.0f);
    }
    return out;
}

Buffer flute(const NoteOn& note) {
    const Adsr env{0.07f, 0.3f, 0.8f, 0.35f};
    Buffer out(samplesFor(note.gate + env.release));
    Oscillator fundamental(Wave::Sine), body(Wave::Triangle), octave(Wave::Sine, 0.25f);
    Svf breathBand;
    // The breath noise is centred an octave above the written pitch and does not follow the
    // vibrato.
    breathBand.set(note.hz * 2.0f, 1.5f);
    Rng rng(seedFromHz(note.hz));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float hz = note.hz * vibrato(t, 0.25f, 5.0f, 0.005f);
        const float breath = breathBand.tick(rng.bipolar(), FilterMode::BandPass);
        // The three pitched weights add up to 1, and the breath comes on top.
        const float s = 0.7f * fundamental.tick(hz) + 0.22f * body.tick(hz) + 0.08f * octave.tick(2.0f * hz) +
                        0.1f * breath;
        out[i] = s * env.at(t, note.gate) * note.velocity * 0.5f;
    }
    return out;
}

Buffer roundBass(const NoteOn& note) {
    const Adsr env{0.008f, 0.4f, 0.6f, 0.25f};
    Buffer out(samplesFor(note.gate + env.release));
    Oscillator sine(Wave::Sine), tri(Wave::Triangle);
    OnePole lp(700.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // tanh adds harmonics to the bass and the low-pass then softens them. Velocity is applied
        // afterwards, so it changes loudness but not tone.
        const float s = std::tanh(1.3f * (sine.tick(note.hz) + 0.35f * tri.tick(note.hz)));
        out[i] = lp.lowpass(s) * env.at(t, note.gate) * note.velocity * 0.6f;
    }
    return out;
}

Buffer sawBass(const NoteOn& note) {
    const Adsr env{0.003f, 0.18f, 0.7f, 0.07f};
    Buffer out(samplesFor(note.gate + env.release));
    Unison saws(Wave::Saw, {-6.0f, 6.0f});
    Oscillator sub(Wave::Square);
    Svf lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // Velocity acts through the filter here rather than as an output gain. At velocity 1 the
        // cutoff drops from 1870 Hz to about 795 Hz after 80 ms, heading for 170 Hz.
        lp.set(170.0f + 1700.0f * note.velocity * std::exp(-t / 0.08f), 1.4f);
        const float s = saws.tick(note.hz) + 0.4f * sub.tick(note.hz * 0.5f);
        out[i] = std::tanh(1.6f * lp.tick(s, FilterMode::LowPass)) * env.at(t, note.gate) * 0.5f;
    }
    return out;
}

Buffer synthLead(const NoteOn& note) {
    const Adsr env{0.012f, 0.25f, 0.75f, 0.18f};
    Buffer out(samplesFor(note.gate + env.release));
    Unison saws(Wave::Saw, {-8.0f, 8.0f});
    Oscillator square(Wave::Square);
    Svf lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float hz = note.hz * vibrato(t, 0.2f, 5.5f, 0.006f);
        // The cutoff falls from 3500 Hz towards 1100 Hz at the same rate for any velocity.
        lp.set(1100.0f + 2400.0f * std::exp(-t / 0.3f), 0.9f);
        const float s = saws.tick(hz) + 0.35f * square.tick(hz);
        out[i] = lp.tick(s, FilterMode::LowPass) * env.at(t, note.gate) * note.velocity * 0.35f;
    }
    return out;
}

Buffer pluck(const NoteOn& note) {
    const float release = 0.08f;
    Buffer out(samplesFor(note.gate + release));
    Oscillator saw(Wave::Saw), square(Wave::Square, 0.5f);
    Svf lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        // The filter closes with a 50 ms time constant against 160 ms for the volume, so the
        // brightness goes first and a duller tail remains.
        lp.set(400.0f + 3500.0f * note.velocity * std::exp(-t / 0.05f), 1.8f);
        const float s = saw.tick(note.hz) + 0.5f * square.tick(note.hz);
        // There is no sustain: the note dies away even while held, and letting go only shortens
        // it.
        const float amp = hitEnvelope(t, 0.002f, 0.16f) * releaseGain(t, note.gate, release);
        out[i] = lp.tick(s, FilterMode::LowPass) * amp * note.velocity * 0.35f;
    }
    return out;
}

Instrument brass(float brightness) {
    // `brightness` is captured by value, so the returned instrument stays valid after this call
    // ends.
    return [brightness](const NoteOn& note) {
        const Adsr env{0.04f, 0.3f, 0.8f, 0.35f};
        Buffer out(samplesFor(note.gate + env.release));
        Unison saws(Wave::Saw, {-7.0f, 0.0f, 7.0f});
        Svf lp;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = timeAt(i);
            const float e = env.at(t, note.gate);
            // A separate filter envelope that peaks at 80 ms, later than the 40 ms volume attack,
            // so the tone opens up after the note has begun.
            const float swell = t < 0.08f ? t / 0.08f : std::exp(-(t - 0.08f) / 0.3f);
            // At full brightness and velocity the cutoff peaks near 2370 Hz, then settles towards
            // 890 Hz while the note is held.
            lp.set(250.0f + brightness * (1400.0f * swell + 800.0f * e) * note.velocity, 0.8f);
            const float s = saws.tick(note.hz * vibrato(t, 0.3f, 5.0f, 0.004f));
            out[i] = lp.tick(s, FilterMode::LowPass) * e * note.velocity * 0.35f;
        }
        return out;
    };
}

// --- Drums ------------------------------------------------------------------------

Buffer kick(float velocity, std::uint32_t seed) {
    // The pitch drops fast from 160 Hz and is near 88 Hz after 35 ms, which gives the thump.
    Buffer out = tone(0.45f, {160.0f, 46.0f, 0.035f}, 0.001f, 0.17f);
    // A 20 ms noise click marks the attack. Equal start and end hold the cutoff constant, but the
    // glide still divides by its time constant, so that must not be zero.
    mixInto(out, filteredNoise(0.02f, seed, FilterMode::HighPass, {2500.0f, 2500.0f, 1.0f}, 0.7f, 0.0005f, 0.004f),
            0, 0.35f);
    // Saturating before the velocity gain keeps the timbre the same for soft and loud hits.
    saturate(out, 1.6f);
    applyGain(out, velocity);
    return out;
}

Buffer softKick(float velocity, std::uint32_t seed) {
    (void)seed;
    Buffer out = tone(0.35f, {110.0f, 50.0f, 0.04f}, 0.003f, 0.12f);
    applyGain(out, velocity);
    return out;
}

Buffer snare(float velocity, std::uint32_t seed) {
    Buffer out = tone(0.25f, {240.0f, 185.0f, 0.02f}, 0.001f, 0.05f);
    applyGain(out, 0.7f);
    mixInto(out, tone(0.2f, {340.0f, 330.0f, 1.0f}, 0.001f, 0.035f), 0, 0.3f);
    // The 0.25 s tone set the buffer length, so only that much of this 0.3 s layer is mixed in.
    mixInto(out, filteredNoise(0.3f, seed, FilterMode::BandPass, {5000.0f, 3000.0f, 0.1f}, 0.6f, 0.001f, 0.1f), 0,
            0.9f);
    // A different seed gives this layer its own noise instead of a copy of the one above.
    mixInto(out, filteredNoise(0.2f, seed + 1, FilterMode::HighPass, {1500.0f, 1500.0f, 1.0f}, 0.7f, 0.001f, 0.06f),
            0, 0.4f);
    saturate(out, 1.3f);
    applyGain(out, velocity);
    return out;
}

Buffer closedHat(float velocity, std::uint32_t seed) {
    Buffer out = filteredNoise(0.1f, seed, FilterMode::HighPass, {8000.0f, 7000.0f, 0.02f}, 0.8f, 0.0008f, 0.022f);
    applyGain(out, velocity);
    return out;
}

Buffer openHat(float velocity, std::uint32_t seed) {
    Buffer out = filteredNoise(0.45f, seed, FilterMode::HighPass, {7500.0f, 6500.0f, 0.1f}, 0.8f, 0.001f, 0.14f);
    applyGain(out, velocity);
    return out;
}

Buffer shaker(float velocity, std::uint32_t seed) {
    // The 6 ms attack is slower than the hats' and gives a softer onset.
    Buffer out = filteredNoise(0.1f, seed, FilterMode::BandPass, {6500.0f, 6500.0f, 1.0f}, 1.2f, 0.006f, 0.03f);
    applyGain(out, velocity);
    return out;
}

Buffer crash(float velocity, std::uint32_t seed) {
    Buffer out = filteredNoise(2.2f, seed, FilterMode::HighPass, {4500.0f, 3000.0f, 0.4f}, 0.7f, 0.001f, 0.55f);
    mixInto(out, filteredNoise(1.2f, seed + 1, FilterMode::BandPass, {8000.0f, 6000.0f, 0.3f}, 1.0f, 0.001f, 0.3f),
            0, 0.5f);
    // The partials are not whole-number multiples (835 / 540 is about 1.55), so they sound
    // metallic rather than pitched.
    mixInto(out, ring(1.5f, {{540.0f, 0.3f, 0.05f}, {835.0f, 0.25f, 0.05f}, {1290.0f, 0.2f, 0.04f}}), 0, 1.0f);
    // Half a second of fade over the mixed layers, on top of the short fade each one already has.
    fadeOut(out, 0.5f);
    applyGain(out, velocity);
    return out;
}

DrumHit tom(float hz) {
    return [hz](float velocity, std::uint32_t seed) {
        // Starts a fifth above the target and settles quickly: a 100 Hz tom begins at 150 Hz and
        // is near 118 Hz after 40 ms.
        Buffer out = tone(0.5f, {hz * 1.5f, hz, 0.04f}, 0.001f, 0.18f);
        mixInto(out, filteredNoise(0.1f, seed, FilterMode::LowPass, {2000.0f, 800.0f, 0.02f}, 0.7f, 0.001f, 0.03f),
                0, 0.3f);
        saturate(out, 1.4f);
        applyGain(out, velocity);
        return out;
    };
}

DrumHit timpani(float hz) {
    return [hz](float velocity, std::uint32_t seed) {
        Buffer out = tone(2.0f, {hz * 1.04f, hz, 0.1f}, 0.002f, 0.8f);
        // The upper partials decay faster than the 0.8 s fundamental, so the hit ends on a nearly
        // pure tone.
        mixInto(out, ring(1.5f, {{hz * 1.5f, 0.5f, 0.45f}, {hz * 1.99f, 0.3f, 0.3f}, {hz * 2.44f, 0.2f, 0.15f}}), 0,
                1.0f);
        mixInto(out, filteredNoise(0.1f, seed, FilterMode::LowPass, {400.0f, 200.0f, 0.03f}, 0.7f, 0.001f, 0.03f), 0,
                0.6f);
        // Bounds the summed layers to about 1.2 before velocity is applied.
        saturate(out, 1.2f);
        applyGain(out, velocity);
        return out;
    };
}

}  // namespace sg
