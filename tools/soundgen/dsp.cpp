/*
 * Renders sound offline into mono float buffers at kSampleRate. The building blocks size a buffer
 * with samplesFor, then walk it sample by sample, ticking oscillators, noise and filters and
 * multiplying the result by an envelope computed from timeAt. Oscillators, filters and delay lines
 * carry state from tick to tick, so an instance belongs to one voice and must be ticked once per
 * output sample, in order. Envelopes hold no state and depend only on time. The buffer utilities
 * then mix, shape or measure finished buffers.
 */
#include "dsp.hpp"

#include <algorithm>
#include <array>

namespace sg {

std::size_t samplesFor(double seconds) {
    // A negative length cast to the unsigned size would become a huge count, so it yields zero
    // samples instead.
    if (seconds <= 0.0) return 0;
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz; fractional notes work too.
float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
float centsToRatio(float cents) { return std::pow(2.0f, cents / 1200.0f); }
float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

namespace {

// Polynomial correction around a waveform discontinuity; removes most aliasing.
float polyBlep(float t, float dt) {
    // Just after the wrap the result climbs from -1 to 0. With dt at 0 neither branch is taken, so
    // nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the wrap it climbs from 0 to 1, the mirror image of the case above.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

float Oscillator::tick(float hz) {
    // The 0.45 cap (9922.5 Hz) keeps the two polyBlep zones from overlapping and lets a single
    // subtraction wrap the phase. A negative frequency holds the phase still.
    const float dt = std::clamp(hz / static_cast<float>(kSampleRate), 0.0f, 0.45f);
    float out = 0.0f;
    switch (wave_) {
    case Wave::Sine:
        out = std::sin(kTwoPi * phase_);
        break;
    case Wave::Triangle:
        out = 1.0f - 4.0f * std::fabs(phase_ - 0.5f);
        break;
    case Wave::Saw:
        // At phase 0 the raw saw is -1 and polyBlep is -1, so the output is 0, the middle of the
        // jump.
        out = 2.0f * phase_ - 1.0f - polyBlep(phase_, dt);
        break;
    case Wave::Square: {
        // The square also jumps at half a cycle; shifting the phase by 0.5 moves that falling edge
        // to 0, where polyBlep can correct it with the opposite sign.
        float shifted = phase_ + 0.5f;
        if (shifted >= 1.0f) shifted -= 1.0f;
        out = (phase_ < 0.5f ? 1.0f : -1.0f) + polyBlep(phase_, dt) - polyBlep(shifted, dt);
        break;
    }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return out;
}

float Adsr::at(float t, float gate) const {
    // Level while the key is down. The decay is exponential: after `decay` seconds about 0.7% of
    // the distance to `sustain` is left.
    const auto held = [this](float x) {
        if (x < attack) return x / std::max(attack, 1e-4f);
        const float d = x - attack;
        return sustain + (1.0f - sustain) * std::exp(-5.0f * d / std::max(decay, 1e-4f));
    };
    if (t < 0.0f) return 0.0f;
    if (t < gate) return held(t);
    // The release starts from the level reached at `gate`, so a note let go halfway up its attack
    // falls from 0.5 without a jump.
    return held(gate) * releaseGain(t, gate, release);
}

float hitEnvelope(float t, float attack, float tau) {
    if (t < 0.0f) return 0.0f;
    // An attack of 0 never gets here, so it cannot divide by zero; `tau` has no such guard and
    // must be positive.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

float releaseGain(float t, float gate, float release) {
    if (t < gate) return 1.0f;
    const float x = (t - gate) / std::max(release, 1e-4f);
    if (x >= 1.0f) return 0.0f;
    // The exponential alone would still be near 0.05 at the end; the linear factor brings it to
    // zero.
    return std::exp(-3.0f * x) * (1.0f - x);
}

// Replaces only the coefficients and leaves the integrator states alone, so the cutoff can move
// between ticks. It must run before the first tick, because the default coefficients are zero.
void Svf::set(float hz, float q) {
    // The upper limit keeps tan() well away from its pole at half the sample rate.
    const float cutoff = std::clamp(hz, 10.0f, 0.45f * static_cast<float>(kSampleRate));
    const float g = std::tan(kPi * cutoff / static_cast<float>(kSampleRate));
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float Svf::tick(float x, FilterMode mode) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Both outputs must be computed before the states change, since v2 still reads the old ic1_.
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode) {
    case FilterMode::LowPass: return v2;
    case FilterMode::BandPass: return k_ * v1;  // a gain of one at the centre
    case FilterMode::HighPass: return x - k_ * v1 - v2;
    }
    return v2;
}

void OnePole::set(float hz) { coef_ = std::exp(-kTwoPi * hz / static_cast<float>(kSampleRate)); }

// The line holds at least one sample, so indexing and the modulo in tick() work even for a zero
// delay.
Echo::Echo(float seconds, float feedback, float toneHz)
    : line_(std::max<std::size_t>(1, samplesFor(seconds)), 0.0f), feedback_(feedback), tone_(toneHz) {}

float Echo::tick(float in) {
    const float delayed = line_[pos_];
    // The old sample is read before this overwrites it, making the delay equal to the line length.
    // Each trip round the loop is filtered again, so later repeats get duller.
    line_[pos_] = in + feedback_ * tone_.lowpass(delayed);
    pos_ = (pos_ + 1) % line_.size();
    return delayed;
}

// A roomSize from 0 to 1 gives a comb feedback of 0.7 to 0.98; it must stay below 1 for the tail
// to die away.
Reverb::Reverb(float roomSize, float damping)
    : feedback_(0.7f + 0.28f * roomSize), damp_(0.4f * damping) {
    // Classic tunings (in samples at 44.1 kHz), scaled to our rate.
    constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<int, 4> kAllpasses = {556, 441, 341, 225};
    // At 22050 Hz the scale is 0.5, so 1116 becomes 558 and 225 is truncated to 112.
    const double scale = kSampleRate / 44100.0;
    for (int length : kCombs) {
        combs_.push_back({std::vector<float>(static_cast<std::size_t>(length * scale), 0.0f)});
    }
    for (int length : kAllpasses) {
        allpasses_.push_back({std::vector<float>(static_cast<std::size_t>(length * scale), 0.0f)});
    }
}

float Reverb::tick(float in) {
    const float input = in * 0.015f;
    float out = 0.0f;
    // The combs run in parallel on the same input and are summed; the allpasses below run in
    // series, each taking the previous one's output.
    for (Comb& c : combs_) {
        const float y = c.line[c.pos];
        c.store = y * (1.0f - damp_) + c.store * damp_;
        c.line[c.pos] = input + c.store * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    for (Allpass& a : allpasses_) {
        const float b = a.line[a.pos];
        // Must come before `out` is replaced, because the line stores this stage's input.
        a.line[a.pos] = out + b * 0.5f;
        a.pos = (a.pos + 1) % a.line.size();
        out = b - out;
    }
    return out * 3.0f;
}

// --- Building blocks --------------------------------------------------------------

Buffer tone(float seconds, Glide hz, float attack, float tau, Wave wave) {
    Buffer out(samplesFor(seconds));
    Oscillator osc(wave);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        out[i] = osc.tick(hz.at(t)) * hitEnvelope(t, attack, tau);
    }
    // The exponential never reaches zero, so the end is faded to avoid a click: 10 ms, or a fifth
    // of the length for sounds under 50 ms.
    fadeOut(out, std::min(0.01f, seconds * 0.2f));
    return out;
}

Buffer filteredNoise(float seconds, std::uint32_t seed, FilterMode mode, Glide cutoff, float q,
                     float attack, float tau) {
    Buffer out(samplesFor(seconds));
    Rng rng(seed);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        filter.set(cutoff.at(t), q);
        out[i] = filter.tick(rng.bipolar(), mode) * hitEnvelope(t, attack, tau);
    }
    fadeOut(out, std::min(0.01f, seconds * 0.2f));
    return out;
}

Buffer whoosh(float seconds, std::uint32_t seed, float lowHz, float highHz, float peakAt) {
    Buffer out(samplesFor(seconds));
    Rng rng(seed);
    Svf band;
    Svf body;
    // The floor keeps the time constant positive even when the peak lies at or beyond the end.
    const float fallTau = std::max(0.01f, 0.3f * (seconds - peakAt));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeAt(i);
        const float rise = std::clamp(t / peakAt, 0.0f, 1.0f);
        const float fall = t > peakAt ? 1.0f - std::exp(-(t - peakAt) / fallTau) : 0.0f;
        const float amp = t < peakAt ? rise * rise * rise : std::exp(-(t - peakAt) / fallTau);
        // The rise is geometric, so equal times cover equal musical intervals: from 200 to 3200
        // Hz, halfway is 800. After the peak the cutoff sinks towards 55% of highHz.
        const float cutoff = lowHz * std::pow(highHz / lowHz, rise) * (1.0f - 0.45f * fall);
        band.set(cutoff, 1.6f);
        body.set(cutoff * 0.5f, 0.7f);
        const float n = rng.bipolar();
        out[i] = (band.tick(n, FilterMode::BandPass) + 0.5f * body.tick(n, FilterMode::LowPass)) * amp;
    }
    fadeOut(out, std::min(0.01f, seconds * 0.2f));
    return out;
}

Buffer ring(float seconds, const std::vector<Partial>& partials) {
    Buffer out(samplesFor(seconds), 0.0f);
    for (const Partial& p : partials) {
        Oscillator osc(Wave::Sine);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += p.level * osc.tick(p.hz) * hitEnvelope(timeAt(i), 0.0005f, p.tau);
        }
    }
    fadeOut(out, std::min(0.01f, seconds * 0.2f));
    return out;
}

// --- Buffer utilities -------------------------------------------------------------

void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain) {
    // dst never grows: whatever runs past its end is dropped, and an offset beyond the end adds
    // nothing.
    for (std::size_t i = 0; i < src.size() && offset + i < dst.size(); ++i) {
        dst[offset + i] += gain * src[i];
    }
}

void layer(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    mixInto(dst, src, samplesFor(atSeconds), gain);
}

void applyGain(Buffer& buffer, float gain) {
    for (float& s : buffer) s *= gain;
}

float peakOf(const Buffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer) peak = std::max(peak, std::fabs(s));
    return peak;
}

float rmsOf(const Buffer& buffer) {
    if (buffer.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : buffer) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buffer.size())));
}

void saturate(Buffer& buffer, float drive) {
    // Scales the curve so that an input of 1 stays at 1 while quieter samples are lifted; drive
    // must not be zero.
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : buffer) s = std::tanh(drive * s) * norm;
}

void softLimit(Buffer& buffer, float threshold) {
    const float room = 1.0f - threshold;
    for (float& s : buffer) {
        const float a = std::fabs(s);
        // Peaks are squeezed into the room between threshold and 1. With a threshold of 0.8, a
        // sample of 1.0 becomes about 0.95.
        if (a > threshold) s = std::copysign(threshold + room * std::tanh((a - threshold) / room), s);
    }
}

void normalizePeak(Buffer& buffer, float db) {
    const float peak = peakOf(buffer);
    // A silent buffer is left as it is, which avoids dividing by zero.
    if (peak > 0.0f) applyGain(buffer, dbToGain(db) / peak);
}

void fadeIn(Buffer& buffer, float seconds) {
    const std::size_t n = std::min(buffer.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n);
        buffer[i] *= x * x;
    }
}

void fadeOut(Buffer& buffer, float seconds) {
    const std::size_t n = std::min(buffer.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n);
        // Counts back from the end, so the very last sample is multiplied by 0.
        buffer[buffer.size() - 1 - i] *= x * x;
    }
}

void removeDc(Buffer& buffer) {
    // Subtracting a 20 Hz low-pass removes the slow offset and leaves audible content nearly
    // untouched.
    OnePole dc(20.0f);
    for (float& s : buffer) s = dc.highpass(s);
}

Buffer withReverb(const Buffer& dry, float wet, float roomSize, float damping) {
    Reverb reverb(roomSize, damping);
    Buffer out(dry.size());
    for (std::size_t i = 0; i < dry.size(); ++i) out[i] = dry[i] + wet * reverb.tick(dry[i]);
    return out;
}

}  // namespace sg
